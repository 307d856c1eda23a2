// A save that fails (a full disk, a folder in the file's place): the log
// names the file and the reason, the player is told once in a run, and the
// old file stays whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/app/ShareData.h"
#include "engine/core/SaveFailures.h"
#include "platform/FileTestSeams.h"
#include "platform/Files.h"
#include "platform/headless/HeadlessMessageBox.h"
#include "play/GameProgress.h"
#include "play/TrophyCounters.h"
#include "play/TutorialFlags.h"
#include "scenes/HighScoreTable.h"
#include "support/SmallDisk.h"
#include "support/TempFolder.h"

namespace {

using testsupport::TempFolder;

std::string LogText(const TempFolder& folder) {
    std::string all;
    for (const std::string& name : folder.Names("Log")) all += folder.Read("Log/" + name);
    return all;
}

TEST(SaveFailures, EveryKindOfSaveIsLoggedAndOnlyTheFirstIsShown) {
    TempFolder folder;
    for (const char* dir : {"Log", "Classic_Mode", "HOF", "data", "profile", "Relax_Mode"}) folder.MakeDir(dir);
    folder.MakeDir("Relax_Mode/Current.Opt");  // a folder where the file goes
    ShareData share;
    share.m_sPlayerName = "Bo";
    ResetSaveFailureNoticeForTests();
    platform::headless::ClearMessageBoxes();

    const std::string kFull = ": No space left on device";
    const struct {
        const char* what;
        const char* gamePath;
        const char* hostPath;
        bool fullDisk;  // else the open fails: the path is a folder
        std::function<int()> save;
    } cases[] = {
        {"progress", "Classic_Mode\\Current.Opt", "Classic_Mode/Current.Opt", true,
         [] {
             GameProgress p;
             p.SetMoney(500);
             return p.SaveToFile("Classic_Mode\\Current.Opt");
         }},
        {"trophies", "HOF\\HOF.dat", "HOF/HOF.dat", true, [] { return TrophyCounters().SaveToFile("HOF\\HOF.dat"); }},
        {"tips", "HOF\\TTR.dat", "HOF/TTR.dat", true, [] { return TutorialFlags().Save("HOF\\TTR.dat"); }},
        {"high scores", kHighScoreFile, "data/hscore.dat", true,
         [] {
             HighScoreTables t;
             t.Reset();
             return t.Save();
         }},
        {"sound setting", "Sound.dat", "Sound.dat", true, [&share] { return share.SaveSoundSetting(); }},
        {"player name", "profile\\nplay.dat", "profile/nplay.dat", true, [&share] { return share.SavePlayerName(); }},
        {"progress in a folder's place", "Relax_Mode\\Current.Opt", nullptr, false,
         [] { return GameProgress().SaveToFile("Relax_Mode\\Current.Opt"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.hostPath) folder.Write(c.hostPath, std::string("the old file"));
        if (c.fullDisk) platform::FailReplaceWritesForTests(1, 3);
        EXPECT_EQ(c.save(), 0);
        platform::FailReplaceWritesForTests(0, 0);
        const std::string line = std::string("Could not save ") + c.gamePath + (c.fullDisk ? kFull : ": Is a directory");
        EXPECT_NE(LogText(folder).find("\t" + line + " "), std::string::npos) << LogText(folder);
        if (c.hostPath) {
            EXPECT_EQ(folder.Read(c.hostPath), "the old file");
            const std::string dir = std::string(c.hostPath).find('/') == std::string::npos
                                        ? std::string()
                                        : std::string(c.hostPath).substr(0, std::string(c.hostPath).find('/'));
            for (const std::string& name : folder.Names(dir)) EXPECT_FALSE(platform::IsTemporaryName(name)) << name;
        }
        // One box in the whole run: the first failure's.
        const auto& boxes = platform::headless::GetMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Error");
        EXPECT_EQ(boxes[0].text, "Your game in progress could not be saved: No space left on device.\n\nThe file: " +
                                     folder.Host("Classic_Mode/Current.Opt"));
        EXPECT_EQ(boxes[0].icon, platform::MessageBoxIcon::Error);
    }
    // The same saves go through again once there is room.
    GameProgress p;
    p.SetMoney(500);
    EXPECT_EQ(p.SaveToFile("Classic_Mode\\Current.Opt"), 1);
    EXPECT_EQ(share.SaveSoundSetting(), 1);
    EXPECT_EQ(platform::headless::GetMessageBoxes().size(), 1u);
    share.m_sPlayerName = "";
}

// The box says in the player's words what was not saved, told by the file's
// name in any letter case, and where the file lies in the data folder: the
// folders on the way as they are spelt there, the rest as the game names
// them; never the content folder's copy, never a backslash. The log keeps
// the game's own path.
TEST(SaveFailures, TheBoxNamesWhatWasNotSavedAndWhereItLies) {
    TempFolder folder;
    folder.MakeDir("Log");
    folder.MakeDir("PROFILE");
    folder.MakeDir("PROFILE/Disk");
    TempFolder content;  // made second: the data folder stays the base
    platform::SetBaseFolder(folder.Path());
    content.MakeDir("profile");
    content.MakeDir("profile/Disk");
    content.MakeDir("profile/Disk/Classic_Mode");
    content.Write("profile/Disk/Classic_Mode/Current.Opt", std::string("an old copy"));
    platform::SetContentFolder(content.Path());
    const struct {
        const char* gamePath;
        const char* hostPath;  // below the data folder
        const char* what;
    } cases[] = {
        {"profile\\Disk\\Classic_Mode\\Current.Opt", "PROFILE/Disk/Classic_Mode/Current.Opt", "Your game in progress"},
        {"profile\\Disk\\Relax_Mode\\current.opt", "PROFILE/Disk/Relax_Mode/current.opt", "Your game in progress"},
        {"profile\\Disk\\Classic_Mode\\LastGame.Opt", "PROFILE/Disk/Classic_Mode/LastGame.Opt",
         "The last stage of your finished game"},
        {"profile\\Disk\\Classic_Mode\\Replay.Opt", "PROFILE/Disk/Classic_Mode/Replay.Opt",
         "The replay of your last stage"},
        {"profile\\Disk\\HOF\\HOF.dat", "PROFILE/Disk/HOF/HOF.dat", "Your trophies"},
        {"profile\\Disk\\HOF\\TTR.dat", "PROFILE/Disk/HOF/TTR.dat", "The tips you have seen"},
        {"data\\hscore.dat", "data/hscore.dat", "The high scores"},
        {"Sound.dat", "Sound.dat", "Your sound setting"},
        {"profile\\nplay.dat", "PROFILE/nplay.dat", "The name of the current player"},
        {"Replay\\Best run.RP", "Replay/Best run.RP", "Your replay"},
        {"profile\\Disk\\notes.txt", "PROFILE/Disk/notes.txt", "Some of your game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gamePath);
        ResetSaveFailureNoticeForTests();
        platform::headless::ClearMessageBoxes();
        EXPECT_EQ(ReportSaveFailure(String(c.gamePath), 28 /* ENOSPC */, SaveNotice::kTellPlayer), 0);
        const auto& boxes = platform::headless::GetMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Error");
        EXPECT_EQ(boxes[0].text, std::string(c.what) + " could not be saved: No space left on device.\n\nThe file: " +
                                     folder.Host(c.hostPath));
        EXPECT_EQ(boxes[0].text.find('\\'), std::string::npos);
        EXPECT_NE(LogText(folder).find(std::string("\tCould not save ") + c.gamePath + ": No space left on device"),
                  std::string::npos)
            << LogText(folder);
    }
    platform::ClearContentFolder();
}

// Without a "profile" folder there never was a player: the name is not
// saved and nothing is said.
TEST(SaveFailures, NoProfileFolderIsNoFailure) {
    TempFolder folder;
    folder.MakeDir("Log");
    ResetSaveFailureNoticeForTests();
    platform::headless::ClearMessageBoxes();
    {
        ShareData share;
        EXPECT_EQ(share.SavePlayerName(), 0);
    }
    EXPECT_EQ(LogText(folder), "");
    EXPECT_TRUE(platform::headless::GetMessageBoxes().empty());
}

// A run that starts on a data folder where nothing can be written says so at
// once, in the run's one save box, and plays on: the saves that then fail
// are only logged, and the files from before stay whole. Where there is room,
// nothing is said and the first failed save still shows its own box.
TEST(SaveFailures, AStartWhereNothingCanBeWrittenSaysSoOnceAndPlaysOn) {
    const struct {
        const char* name;
        const char* reason;  // null: the data folder has room
        bool readOnly;
    } rows[] = {
        {"a full disk", "No space left on device", false},
        {"a read-only file system", "Read-only file system", true},
        {"room to write", nullptr, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::SmallDisk disk;
        if (!disk.Ready()) GTEST_SKIP() << "no tmpfs can be mounted here (not root?)";
        std::ofstream(disk.Path() + "/Sound.dat", std::ios::binary) << std::string("\x01\0\0\0", 4);
        if (row.reason && !row.readOnly) {
            ASSERT_TRUE(disk.Fill());
        }
        if (row.readOnly) {
            ASSERT_TRUE(disk.MakeReadOnly());
        }
        platform::SetBaseFolder(disk.Path());
        ResetSaveFailureNoticeForTests();
        platform::headless::ClearMessageBoxes();

        EXPECT_EQ(row.reason == nullptr, TellIfNothingCanBeSaved());
        const auto& boxes = platform::headless::GetMessageBoxes();
        if (row.reason) {
            ASSERT_EQ(1u, boxes.size());
            EXPECT_EQ("Error", boxes[0].caption);
            EXPECT_EQ(std::string("Nothing can be saved in your data folder: ") + row.reason +
                          ". You can play, but what you do is not kept.\n\nThe folder: " + disk.Path(),
                      boxes[0].text);
        } else {
            EXPECT_TRUE(boxes.empty());
            platform::FailReplaceWritesForTests(1, 3);
        }
        ShareData share;
        share.m_bSoundOn = 0;
        EXPECT_EQ(0, share.SaveSoundSetting());
        platform::FailReplaceWritesForTests(0, 0);
        ASSERT_EQ(1u, boxes.size()) << "one box in the run";
        if (!row.reason) {
            EXPECT_EQ(0u, boxes[0].text.find("Your sound setting could not be saved")) << boxes[0].text;
        }
        std::ifstream in(disk.Path() + "/Sound.dat", std::ios::binary);
        EXPECT_EQ(std::string("\x01\0\0\0", 4), std::string(std::istreambuf_iterator<char>(in), {}));
        for (const auto& e : std::filesystem::directory_iterator(disk.Path()))
            EXPECT_FALSE(platform::IsTemporaryName(e.path().filename().string())) << e.path();
    }
}

}  // namespace
