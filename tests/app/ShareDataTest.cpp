/*
 * Tests of what a ShareData or GameShareData loads when it is built, and what it writes back. It
 * reads the sound setting from Sound.dat and the player name from Profile/nplay.dat, and builds
 * the profile folder from that name. It writes the name back when destroyed, and it keeps one
 * Sound per cue. Each case runs in a fresh TempGameFolder, so no file from one case reaches the
 * next. Stored builds the layout of the name file: a four-byte length followed by the name's
 * bytes.
 */
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "engine/app/ShareData.h"
#include "platform/headless/HeadlessAudio.h"

namespace {

// The length's bytes are copied as they lie in memory. On a little-endian host "Bo" becomes 02 00
// 00 00 followed by 'B' and 'o'.
std::string Stored(const std::string& name) {
    const uint32_t n = static_cast<uint32_t>(name.size());
    std::string s(reinterpret_cast<const char*>(&n), 4);
    return s + name;
}

TEST(ShareData, SoundSetting) {
    const struct {
        const char* name;
        bool present;
        std::string bytes;
        // A missing or empty file means sound on (1), and a single zero byte reads as off. A
        // stored 2 comes back as 2 and is not turned into 1.
        int on;
    } cases[] = {
        {"missing", false, "", 1},
        {"int32 0", true, std::string("\0\0\0\0", 4), 0},
        {"int32 1", true, std::string("\1\0\0\0", 4), 1},
        {"one byte 00", true, std::string("\0", 1), 0},
        {"empty file", true, "", 1},
        {"two", true, std::string("\2\0\0\0", 4), 2},
    };
    for (const auto& c : cases) {
        apptest::TempGameFolder dir;
        if (c.present)
            dir.WriteFile("Sound.dat", c.bytes);
        GameShareData share;
        EXPECT_EQ(share.m_bSoundOn, c.on) << c.name;
        // The other fields keep their starting values whatever Sound.dat holds.
        EXPECT_EQ(share.m_nGameMode, 0);
        EXPECT_EQ(share.m_bHighScorePending, 1);
    }
}

TEST(ShareData, PlayerNameFile) {
    const struct {
        const char* name;
        bool present;
        std::string bytes;
        const char* player;
    } cases[] = {
        {"five letters", true, Stored("Alpha"), "Alpha"},
        {"missing", false, "", ""},
        {"length 0", true, Stored(""), ""},
        {"embedded zero", true, Stored(std::string("Ab\0cd", 5)), "Ab"},
        {"parent path", true, Stored("..\\..\\x"), ""},
        {"slash", true, Stored("a/b"), ""},
        {"dot dot", true, Stored(".."), ""},
        {"dot", true, Stored("."), ""},
        {"hidden", true, Stored(".Bob"), ""},
        {"dot in the middle", true, Stored("Bo.b"), "Bo.b"},
        {"colon", true, Stored("c:x"), ""},
        {"control byte", true, Stored("a\tb"), ""},
        {"Thai", true, Stored("\xA1\xB2"), "\xA1\xB2"},
        {"lying length", true, std::string("\xff\xff\xff\x7f" "abc", 7), ""},
    };
    // Names that could leave or change the folder are dropped to "": slashes, backslashes, ".",
    // "..", a leading dot, a colon, or a control byte. So is a length larger than the file. Bytes
    // above 0x7F are kept, and an embedded zero ends the name.
    for (const auto& c : cases) {
        apptest::TempGameFolder dir;
        if (c.present) {
            dir.MakeFolder("Profile");  // found case-blind
            dir.WriteFile("Profile/nplay.dat", c.bytes);
        }
        ShareData share;
        EXPECT_EQ(share.m_sPlayerName, c.player) << c.name;
        // The profile folder is "profile\" followed by the name, or empty when there is no name.
        const std::string folder = c.player[0] ? std::string("profile\\") + c.player : "";
        EXPECT_EQ(share.GetProfileFolder(), folder.c_str()) << c.name;
    }
}

TEST(ShareData, SavingTheName) {
    {
        apptest::TempGameFolder dir;
        dir.MakeFolder("profile");
        { ShareData share; }
        EXPECT_EQ(dir.ReadFile("profile/nplay.dat"), std::string(4, '\0'));
        {
            ShareData share;
            share.m_sPlayerName = "Bo";
        }
        EXPECT_EQ(dir.ReadFile("profile/nplay.dat"), Stored("Bo"));
    }
    {
        apptest::TempGameFolder dir;  // no "profile" folder: nothing is written
        ShareData share;
        share.m_sPlayerName = "Bo";
        // Without a profile folder, SavePlayerName returns 0 and does not create the folder.
        EXPECT_EQ(share.SavePlayerName(), 0);
        EXPECT_FALSE(platform::FolderExists("profile"));
    }
}

// Cues 4 and 32 name the same file, but each loads into its own Sound. Stopping one leaves the
// other playing.
TEST(ShareData, CueFourAndCueThirtyTwoAreTwoSounds) {
    apptest::TempGameFolder dir;
    dir.MakeFolder("Data/Sound");
    dir.WriteFile("Data/Sound/P_01.Wav", "RIFF");
    ASSERT_EQ(InitSound(), 1);
    {
        ShareData share;
        EXPECT_STREQ(kSoundCueFiles[4], kSoundCueFiles[32]);
        ASSERT_EQ(share.m_aSounds[4].Load(kSoundCueFiles[4]), 1);
        ASSERT_EQ(share.m_aSounds[32].Load(kSoundCueFiles[32]), 1);
        share.m_aSounds[4].Play(1);
        share.m_aSounds[32].Play(1);
        share.m_aSounds[4].Stop();
        EXPECT_EQ(share.m_aSounds[4].IsPlaying(), 0);
        EXPECT_EQ(share.m_aSounds[32].IsPlaying(), 1);
    }
    EXPECT_EQ(ShutdownSound(), 1);
}

}  // namespace
