/*
 * Tests the trophy counters and tutorial flags: their values and index bounds, the thresholds at
 * which a trophy is earned, and the saved record. The record holds each value in two separate
 * copies, with fill bytes around them. Bytes turns a record into memory bytes and Inflate reads
 * back a saved compressed file, so the file tests can check that the file holds exactly the
 * in-memory record. The tamper cases flip single bytes to show that a value whose two copies
 * disagree loads as 0, and that fill bytes are ignored.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/CompressedFile.h"
#include "engine/core/Stream.h"
#include "play/TrophyCounters.h"
#include "play/TutorialFlags.h"
#include "support/TempFolder.h"

namespace {

// Works for any record with a Write member that takes a MemoryWriter, so a whole record can be
// compared, or changed byte by byte before it is read back.
template <class T>
std::vector<uint8_t> Bytes(const T& record)
{
    MemoryWriter writer;
    record.Write(&writer);
    return writer.GetBytes();
}

// The decompressed content of a container file.
std::vector<uint8_t> Inflate(const char* pPath)
{
    CompressedFileReader reader(pPath);
    // The buffer is sized from the reader's decompressed size, so the result is the whole content
    // and can be compared directly with Bytes of the same record.
    std::vector<uint8_t> bytes(static_cast<size_t>(reader.GetSize()));
    reader.Read(bytes.data(), static_cast<unsigned>(bytes.size()));
    return bytes;
}

}  // namespace

TEST(TrophyCounters, ThresholdsAreAtLeast)
{
    TrophyCounters t;
    for (int i = 0; i < kTrophyCount; ++i)
        EXPECT_EQ(t.IsTrophyEarned(i), 0) << i;

    struct Case {
        int nIndex, nValue, nEarned;
    };
    // The cases run in order on one record and each one overwrites a single counter. Each pair
    // sits just below and then at its threshold, for example counter 4 is unearned at 999 and
    // earned at 1000. Counter 0 at -5 shows that a negative value earns nothing.
    const Case kCases[] = {
        {4, 999, 0},      {4, 1000, 1},     {7, 999999, 0},   {7, 1000000, 1},  {20, 999999, 0},
        {20, 1000000, 1}, {11, 1, 0},       {11, 2, 1},       {10, 3, 0},       {10, 4, 1},
        {23, 99999999, 0}, {23, 100000000, 1}, {15, 1, 1},    {0, -5, 0},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(t.Set(c.nValue, c.nIndex), 1);
        EXPECT_EQ(t.Get(c.nIndex), c.nValue);
        EXPECT_EQ(t.IsTrophyEarned(c.nIndex), c.nEarned) << c.nIndex << " at " << c.nValue;
    }
    // Set refuses these indices with 0, and they read as 0 and unearned; 1000 checks an index far
    // out of range, not only the two next to it.
    for (int nBad : {-1, 24, 1000}) {
        EXPECT_EQ(t.Set(5, nBad), 0);
        EXPECT_EQ(t.Get(nBad), 0);
        EXPECT_EQ(t.IsTrophyEarned(nBad), 0);
    }
}

TEST(TrophyCounters, TableTextsFitTheirSlots)
{
    for (int i = 0; i < kTrophyCount; ++i) {
        // The length must be strictly below the slot, so the text and its terminating zero both
        // fit in kTrophyTextSlot chars.
        EXPECT_LT(std::strlen(GetTrophyText(i)), static_cast<size_t>(kTrophyTextSlot));
        EXPECT_GT(GetTrophyThreshold(i), 0);
    }
    EXPECT_STREQ(GetTrophyText(12), "5 Perfects In 1 Game\r\n");
    EXPECT_STREQ(GetTrophyText(17), "Perfect On Color2 Upgraded\r\n( Classics Mode Only )");
    // Out-of-range indices give an empty text and a zero threshold rather than failing.
    EXPECT_STREQ(GetTrophyText(24), "");
    EXPECT_EQ(GetTrophyThreshold(-1), 0);
}

TEST(TrophyCounters, RecordShapeAndTamper)
{
    TrophyCounters t;
    for (int i = 0; i < kTrophyCount; ++i)
        t.Set(1000 + i, i);
    const std::vector<uint8_t> bytes = Bytes(t);
    // 2592 bytes: copy one at bytes 400 to 495 and copy two at 1296 to 1391, each 96 bytes for 24
    // four-byte counters, with zero fill everywhere else.
    ASSERT_EQ(bytes.size(), 2592u);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const bool bCopy = (i >= 400 && i < 496) || (i >= 1296 && i < 1392);
        if (!bCopy) {
            ASSERT_EQ(bytes[i], 0) << "fill at " << i;
        }
    }

    // One byte of copy one, then of copy two: only that counter reads 0,
    // and it is rewritten as 0.
    for (size_t nOffset : {400u + 4 * 5 + 2, 1296u + 4 * 23}) {
        std::vector<uint8_t> tampered = bytes;
        tampered[nOffset] ^= 0x40;
        TrophyCounters u;
        MemoryReader reader(tampered.data(), 2592);
        ASSERT_EQ(u.Read(&reader), 1);
        // Maps the changed byte back to its counter: 422 gives (422 - 400) / 4 = 5, and 1388 gives
        // (1388 - 1296) / 4 = 23.
        const int nHit = static_cast<int>((nOffset - (nOffset < 1296 ? 400 : 1296)) / 4);
        for (int i = 0; i < kTrophyCount; ++i)
            EXPECT_EQ(u.Get(i), i == nHit ? 0 : 1000 + i) << i;
        const std::vector<uint8_t> rewritten = Bytes(u);
        // In copy one, the zeroed counter is written with the same four bytes as in a freshly
        // built record.
        EXPECT_EQ(std::memcmp(&rewritten[400 + 4 * nHit], &Bytes(TrophyCounters())[400 + 4 * nHit], 4), 0);
    }
    // Fill bytes are ignored.
    for (size_t nOffset : {0u, 399u, 496u, 1295u, 1392u, 2591u}) {
        std::vector<uint8_t> tampered = bytes;
        tampered[nOffset] = 0xA5;
        TrophyCounters u;
        MemoryReader reader(tampered.data(), 2592);
        ASSERT_EQ(u.Read(&reader), 1);
        for (int i = 0; i < kTrophyCount; ++i)
            EXPECT_EQ(u.Get(i), 1000 + i);
    }
    // A record cut short changes nothing.
    TrophyCounters u;
    u.Set(7, 3);
    // One byte short of 2592: counter 3 keeps the 7 set above, and counter 4 stays 0 rather than
    // taking the record's 1004.
    MemoryReader reader(bytes.data(), 2591);
    EXPECT_EQ(u.Read(&reader), 0);
    EXPECT_EQ(u.Get(3), 7);
    EXPECT_EQ(u.Get(4), 0);
}

TEST(TrophyCounters, SavesAsHofDat)
{
    testsupport::TempFolder tmp;
    TrophyCounters t;
    t.Set(123456, 6);
    t.Set(1, 15);
    // The saved file must inflate to exactly the 2592 bytes of the in-memory record.
    ASSERT_EQ(t.SaveToFile(kTrophyFileName), 1);
    std::vector<uint8_t> content = Inflate(kTrophyFileName);
    ASSERT_EQ(content.size(), 2592u);
    EXPECT_EQ(content, Bytes(t));

    TrophyCounters u;
    ASSERT_EQ(u.LoadFromFile(kTrophyFileName), 1);
    EXPECT_EQ(u.Get(6), 123456);
    EXPECT_EQ(u.IsTrophyEarned(6), 1);
    EXPECT_EQ(u.IsTrophyEarned(15), 1);

    TrophyCounters fresh;
    // A missing file makes LoadFromFile return 0 and leaves every counter at 0.
    EXPECT_EQ(fresh.LoadFromFile("Missing.dat"), 0);
    for (int i = 0; i < kTrophyCount; ++i)
        EXPECT_EQ(fresh.Get(i), 0);
}

TEST(TutorialFlags, ValuesRecordAndFile)
{
    testsupport::TempFolder tmp;
    TutorialFlags f;
    for (int i = 0; i < TutorialFlags::kCount; ++i)
        EXPECT_EQ(f.IsShown(i), 0);
    EXPECT_EQ(f.SetValue(1, kTutorialAngelEggs), 1);
    // A negative value is stored as given but does not count as shown.
    EXPECT_EQ(f.SetValue(-3, kTutorialGroups), 1);
    EXPECT_EQ(f.IsShown(kTutorialAngelEggs), 1);
    EXPECT_EQ(f.IsShown(kTutorialGroups), 0) << "shown means above 0";
    EXPECT_EQ(f.GetValue(kTutorialGroups), -3);
    // Index 12 is refused: SetValue returns 0 and nothing is stored.
    EXPECT_EQ(f.SetValue(1, 12), 0);
    EXPECT_EQ(f.IsShown(12), 0);
    EXPECT_EQ(f.GetValue(-1), 0);

    const std::vector<uint8_t> bytes = Bytes(f);
    // 2496 bytes, with copy two starting at 1248. Flipping a bit there makes the eggs flag load as
    // 0, while the changed fill byte at 448 leaves the other value of -3 intact.
    ASSERT_EQ(bytes.size(), 2496u);
    std::vector<uint8_t> tampered = bytes;
    tampered[1248 + 4 * kTutorialAngelEggs] ^= 1;  // copy two
    tampered[448] = 0x11;                          // fill
    TutorialFlags g;
    MemoryReader reader(tampered.data(), 2496);
    ASSERT_EQ(g.Read(&reader), 1);
    EXPECT_EQ(g.IsShown(kTutorialAngelEggs), 0);
    EXPECT_EQ(g.GetValue(kTutorialGroups), -3);

    ASSERT_EQ(f.Save(kTutorialFileName), 1);
    EXPECT_EQ(Inflate(kTutorialFileName), bytes);
    TutorialFlags h;
    // Saving and loading keep the flag, and a missing file makes Load return 0.
    ASSERT_EQ(h.Load(kTutorialFileName), 1);
    EXPECT_EQ(h.IsShown(kTutorialAngelEggs), 1);
    EXPECT_EQ(h.Load("Missing.dat"), 0);
}
