/*
 * Checks GameProgress, a record of game values kept as 32-bit words, each with a mirror word. A
 * check decides whether the record is valid. The helpers fill a record from a Values set, read
 * every value back and write it to a MemoryWriter. The tests cover the 92-byte layout, repair
 * after any changed byte, writes to a failing record, short streams and a kept check that must
 * always match one worked out afresh. They also cover saving and loading through the compressed
 * file container, a failed replace, and the per-mode folders GetModeFolder creates under a
 * profile.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/CompressedFile.h"
#include "engine/core/Stream.h"
#include "play/GameProgress.h"
#include "support/TempFolder.h"
#include "platform/FileTestSeams.h"

namespace {

// Every value a record exposes, in the order the tests compare them.
struct Values {
    int nMode, anEgg[4], nBoardSize, nAngels, nStage, nMoney, nTotal, nCombo;
};

Values ValuesOf(const GameProgress& p)
{
    return {p.GetMode(),
            {p.GetEggLevel(0), p.GetEggLevel(1), p.GetEggLevel(2), p.GetEggLevel(3)},
            p.GetBoardSize(), p.GetAngelRuzo(), p.GetStage(), p.GetMoney(), p.GetTotalScore(), p.GetComboShot()};
}

void ExpectValues(const GameProgress& p, const Values& v)
{
    const Values got = ValuesOf(p);
    EXPECT_EQ(got.nMode, v.nMode);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(got.anEgg[c], v.anEgg[c]) << "colour " << c;
    EXPECT_EQ(got.nBoardSize, v.nBoardSize);
    EXPECT_EQ(got.nAngels, v.nAngels);
    EXPECT_EQ(got.nStage, v.nStage);
    EXPECT_EQ(got.nMoney, v.nMoney);
    EXPECT_EQ(got.nTotal, v.nTotal);
    EXPECT_EQ(got.nCombo, v.nCombo);
}

// kFull sets every field to a nonzero value except colour 1's level. kZero is what a new or failed
// record reads.
const Values kFull = {2, {1, 0, 1, 1}, 7, 3, 12, 5000, 987654, 1};
const Values kZero = {0, {0, 0, 0, 0}, 0, 0, 0, 0, 0, 0};

// Sets each field through its setter. On a failing record every setter except SetMode writes the
// encoding of zero.
void Fill(GameProgress& p, const Values& v)
{
    p.SetMode(v.nMode);
    for (int c = 0; c < 4; ++c)
        p.SetEggLevel(c, v.anEgg[c]);
    p.SetBoardSize(v.nBoardSize);
    p.SetAngelRuzo(v.nAngels);
    p.SetStage(v.nStage);
    p.SetMoney(v.nMoney);
    p.SetTotalScore(v.nTotal);
    p.SetComboShot(v.nCombo);
}

// Serializes through Write, the same bytes that reads and saves use.
std::vector<uint8_t> Bytes(const GameProgress& p)
{
    MemoryWriter writer;
    p.Write(&writer);
    return writer.GetBytes();
}

}  // namespace

TEST(GameProgress, NewRecordPassesAndReadsZero)
{
    GameProgress p;
    // A new record already passes the check, so its words hold the encoding of zero, not raw
    // zeroes.
    EXPECT_EQ(p.Verify(), 1);
    ExpectValues(p, kZero);
}

TEST(GameProgress, ValuesLandInTheirWordsAndRoundTrip)
{
    GameProgress p;
    Fill(p, kFull);
    ExpectValues(p, kFull);
    EXPECT_EQ(p.Verify(), 1);

    const std::vector<uint8_t> bytes = Bytes(p);
    // 92 bytes are 23 little-endian words. Words 0 to 10 hold values from the mode on, and words
    // 11 to 21 are their mirrors.
    ASSERT_EQ(bytes.size(), 92u);
    // Word 3 is colour 2's level; every mirror is its value word ^ mask B.
    const GameProgress zero;
    // Colour 2's level is 1 in kFull, and a stored word is its value XOR the zero record's word.
    EXPECT_EQ(p.GetWord(3) ^ zero.GetWord(3), 1u);
    // The XOR of each mirror with its value word is one constant mask, the same as in a zero
    // record.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(p.GetWord(11 + i) ^ p.GetWord(i), zero.GetWord(11) ^ zero.GetWord(0));
    // Little-endian words in order.
    EXPECT_EQ(bytes[32] | bytes[33] << 8 | bytes[34] << 16 | static_cast<uint32_t>(bytes[35]) << 24, p.GetWord(8));

    GameProgress q;
    MemoryReader reader(bytes.data(), static_cast<unsigned>(bytes.size()));
    EXPECT_EQ(q.Read(&reader), 1);
    ExpectValues(q, kFull);
}

TEST(GameProgress, EveryTamperedByteIsRepairedOrZeroesAll)
{
    GameProgress p;
    Fill(p, kFull);
    const std::vector<uint8_t> bytes = Bytes(p);
    Values kept = kZero;
    kept.nMode = kFull.nMode;
    for (int nOffset = 0; nOffset < 92; ++nOffset) {
        // Each byte is flipped in its lowest bit, its highest bit and all bits.
        for (uint8_t uFlip : {0x01, 0x80, 0xFF}) {
            std::vector<uint8_t> tampered = bytes;
            tampered[nOffset] ^= uFlip;
            GameProgress q;
            MemoryReader reader(tampered.data(), 92);
            // Read accepts every damaged 92-byte stream. The damage shows only in Verify and the
            // values.
            ASSERT_EQ(q.Read(&reader), 1);
            SCOPED_TRACE("byte " + std::to_string(nOffset) + " flip " + std::to_string(uFlip));
            // Bytes 0 to 3 are the mode word and bytes 44 to 47 its mirror, 11 words later. Damage
            // there fails the record and zeroes everything. Damage anywhere else keeps only the
            // mode and zeroes the rest while the record still passes.
            const bool bModeWord = nOffset < 4 || (nOffset >= 44 && nOffset < 48);
            if (bModeWord) {
                EXPECT_EQ(q.Verify(), 0);
                ExpectValues(q, kZero);
            } else {
                EXPECT_EQ(q.Verify(), 1);
                ExpectValues(q, kept);
            }
        }
    }
}

TEST(GameProgress, FailedRecordStoresZeroExceptTheMode)
{
    GameProgress p;
    Fill(p, kFull);
    std::vector<uint8_t> bytes = Bytes(p);
    bytes[0] ^= 0x10;  // mode word: the record keeps failing after Read
    MemoryReader reader(bytes.data(), 92);
    p.Read(&reader);
    ASSERT_EQ(p.Verify(), 0);

    // Money is word 8. While the record fails, the setter stores the fresh record's word, so the
    // getter reads 0.
    p.SetMoney(777);
    EXPECT_EQ(p.GetWord(8), GameProgress().GetWord(8)) << "a failed record stores the encoding of 0";
    EXPECT_EQ(p.GetMoney(), 0);
    // SetMode ignores the check, and rewriting the mode mends the record.
    p.SetMode(1);
    EXPECT_EQ(p.Verify(), 1);
    EXPECT_EQ(p.GetMode(), 1);
    p.SetMoney(777);
    EXPECT_EQ(p.GetMoney(), 777);
}

TEST(GameProgress, ShortStreamOrBadColourLeavesTheRecord)
{
    GameProgress p;
    Fill(p, kFull);
    GameProgress other;
    other.SetMoney(1);
    const std::vector<uint8_t> bytes = Bytes(other);
    // One byte short of 92: Read returns 0 and leaves every earlier value in place.
    MemoryReader reader(bytes.data(), 91);
    EXPECT_EQ(p.Read(&reader), 0);
    ExpectValues(p, kFull);

    // Colours outside 0 to 3 are refused, and the getter reads 0 for them.
    EXPECT_EQ(p.SetEggLevel(4, 9), 0);
    EXPECT_EQ(p.SetEggLevel(-1, 9), 0);
    EXPECT_EQ(p.GetEggLevel(4), 0);
    ExpectValues(p, kFull);
}

// The check kept between changes answers as the check of the same words
// worked out afresh, through every kind of change a record sees.
TEST(GameProgress, KeptCheckIsTheCheckWorkedOutAfresh)
{
    // Verify's result followed by every value, so two records can be compared in one step.
    const auto Seen = [](const GameProgress& p) {
        const Values v = ValuesOf(p);
        return std::vector<int>{p.Verify(), v.nMode,   v.anEgg[0], v.anEgg[1], v.anEgg[2], v.anEgg[3],
                                v.nBoardSize, v.nAngels, v.nStage, v.nMoney, v.nTotal, v.nCombo};
    };
    // A round trip through Write and Read, so the copy's check is worked out from the words alone.
    const auto Fresh = [](const GameProgress& p) {
        const std::vector<uint8_t> bytes = Bytes(p);
        GameProgress q;
        MemoryReader reader(bytes.data(), static_cast<unsigned>(bytes.size()));
        EXPECT_EQ(q.Read(&reader), 1);
        return q;
    };
    GameProgress full;
    Fill(full, kFull);
    std::vector<uint8_t> badMoney = Bytes(full);
    // Flips a bit of the money word, which Read repairs.
    badMoney[32] ^= 0x04;
    std::vector<uint8_t> badMode = Bytes(full);
    // Flips a bit of the mode word, which leaves the record failing.
    badMode[1] ^= 0x20;
    const auto ReadInto = [](GameProgress& p, const std::vector<uint8_t>& bytes, unsigned nSize) {
        MemoryReader reader(bytes.data(), nSize);
        p.Read(&reader);
    };

    GameProgress p;
    GameProgress failing;
    ReadInto(failing, badMode, 92);
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    const std::vector<Step> steps = {
        {"filled", [&] { Fill(p, kFull); }},
        {"a damaged money word read", [&] { ReadInto(p, badMoney, 92); }},
        {"money set", [&] { p.SetMoney(4321); }},
        {"a damaged mode word read", [&] { ReadInto(p, badMode, 92); }},
        {"stage set on the failing record", [&] { p.SetStage(9); }},
        {"a short record read", [&] { ReadInto(p, Bytes(full), 91); }},
        {"the mode set", [&] { p.SetMode(1); }},
        {"levels set", [&] { p.SetEggLevel(3, 2); p.SetEggLevel(7, 1); }},
        {"checksum rewritten", [&] { p.UpdateChecksum(); }},
        {"a failing record copied in", [&] { p = failing; }},
        {"reset", [&] { p.Reset(); }},
        {"a whole record read", [&] { ReadInto(p, Bytes(full), 92); }},
    };
    bool bFailedOnce = false;
    for (const Step& step : steps) {
        step.run();
        // Makes sure the script really passes through a failing record, so the comparison also
        // covers that state.
        bFailedOnce = bFailedOnce || p.Verify() == 0;
        EXPECT_EQ(Seen(p), Seen(Fresh(p))) << "after " << step.what;
    }
    EXPECT_TRUE(bFailedOnce) << "the script passes through a failing record";
    // The last step reads a whole record, so the script ends on a record that passes.
    EXPECT_EQ(Seen(p)[0], 1);
}

TEST(GameProgress, SavesThroughTheContainer)
{
    testsupport::TempFolder tmp;
    GameProgress p;
    Fill(p, kFull);
    ASSERT_EQ(p.SaveToFile("Current.Opt"), 1);

    CompressedFileReader raw("Current.Opt");
    ASSERT_EQ(raw.IsOpen(), 1);
    // The container holds only the 92 record bytes. Its size is what tells this form apart.
    EXPECT_EQ(raw.GetSize(), 92) << "the progress-alone form is told apart by its size";
    EXPECT_EQ(tmp.Read("Current.Opt").substr(0, 12), "KZVERSION1.0");

    GameProgress q;
    // The load names the file in another case and still finds it.
    EXPECT_EQ(q.LoadFromFile("current.opt"), 1);
    ExpectValues(q, kFull);

    GameProgress untouched;
    untouched.SetMoney(3);
    // A missing file returns 0 and leaves the record's values as they were.
    EXPECT_EQ(untouched.LoadFromFile("Missing.Opt"), 0);
    EXPECT_EQ(untouched.GetMoney(), 3);
    // Saving into a folder that does not exist fails instead of creating it.
    EXPECT_EQ(p.SaveToFile("NoFolder\\Current.Opt"), 0);
}

TEST(GameProgress, FailedSaveKeepsTheOldFile)
{
    testsupport::TempFolder tmp;
    GameProgress p;
    Fill(p, kFull);
    ASSERT_EQ(p.SaveToFile("Current.Opt"), 1);
    const std::string before = tmp.Read("Current.Opt");

    GameProgress q;
    q.SetMoney(1);
    // Makes the replacing write fail, so the save must leave the old file as it was.
    platform::FailReplaceWritesForTests(1, 10);
    EXPECT_EQ(q.SaveToFile("Current.Opt"), 0);
    // Turns the failure back off so later tests save normally.
    platform::FailReplaceWritesForTests(0, 0);
    EXPECT_EQ(tmp.Read("Current.Opt"), before);
    // A failed save leaves no temporary file behind.
    EXPECT_EQ(tmp.Names(), std::vector<std::string>{"Current.Opt"}) << "no temporary file is left";
}

TEST(GameProgress, ModeFolders)
{
    struct Case {
        int nMode;
        const char* pProfile;
        const char* pExpected;
        const char* pCreated;  // host path that must be a folder, or null
    };
    // Mode -1 maps to HOF and modes 0 to 2 to their own subfolders, each ending in a backslash.
    // Mode 5 returns the profile unchanged. A trailing backslash on the profile is not doubled,
    // and an empty profile gives the bare folder name.
    const Case kCases[] = {
        {-1, "profile\\Ann", "profile\\Ann\\HOF\\", "profile/Ann/HOF"},
        {0, "profile\\Ann", "profile\\Ann\\Classic_Mode\\", "profile/Ann/Classic_Mode"},
        {1, "profile\\Ann", "profile\\Ann\\Relax_Mode\\", "profile/Ann/Relax_Mode"},
        {2, "profile\\Ann", "profile\\Ann\\ShortGame_Mode\\", "profile/Ann/ShortGame_Mode"},
        {5, "profile\\Ann", "profile\\Ann", "profile/Ann"},
        {2, "profile\\Ann\\", "profile\\Ann\\ShortGame_Mode\\", "profile/Ann/ShortGame_Mode"},
        {-1, "", "HOF\\", "HOF"},
        {0, "", "Classic_Mode\\", "Classic_Mode"},
        {1, "", "Relax_Mode\\", "Relax_Mode"},
        {2, "", "ShortGame_Mode\\", "ShortGame_Mode"},
        {5, "", "", nullptr},
    };
    for (const Case& c : kCases) {
        testsupport::TempFolder tmp;
        SCOPED_TRACE(std::string(c.pProfile) + " mode " + std::to_string(c.nMode));
        // Nothing exists yet: every missing level is created.
        EXPECT_EQ(GetModeFolder(c.nMode, c.pProfile), c.pExpected);
        if (c.pCreated)
            EXPECT_TRUE(platform::FolderExists(c.pCreated));
        else
            EXPECT_TRUE(tmp.Names().empty());
        // A second call finds the folder it made.
        EXPECT_EQ(GetModeFolder(c.nMode, c.pProfile), c.pExpected);
    }
    testsupport::TempFolder tmp;
    GameProgress p;
    // GetModeFolder creates the folder before the save, so the first save into it succeeds.
    EXPECT_EQ(p.SaveToFile(GetModeFolder(0, "profile\\Bob") + "Current.Opt"), 1) << "a first save finds its folder";
    EXPECT_TRUE(tmp.Exists("profile/Bob/Classic_Mode/Current.Opt"));
}

TEST(GameProgress, ModeFolderRefusesNamesThatLeaveTheProfile)
{
    testsupport::TempFolder tmp;
    // Each of these names would leave the profile or is not a plain folder name. The test checks
    // only that nothing is created.
    for (const char* pProfile : {"profile\\..", "profile\\.", "profile\\a/b", "profile\\a:b", "profile\\\\x",
                                 "profile\\a\tb", "\\profile\\Ann"}) {
        SCOPED_TRACE(pProfile);
        GetModeFolder(0, pProfile);
        EXPECT_TRUE(tmp.Names().empty());
    }
}
