// The high-score tables: defaults, where a score enters, the stored form and
// what a damaged file gives.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scenes/HighScoreTable.h"
#include "support/TempFolder.h"

namespace {

// The tests read and write the tables' file directly at data/hscore.dat under the temporary
// folder, the same file Save writes and Load reads here.
std::string HostPath(const testsupport::TempFolder& folder) { return folder.Path() + "/data/hscore.dat"; }

std::vector<unsigned char> ReadAll(const std::string& path) {
    // A file that does not open leaves the stream failed, so the iterator pair reads nothing and
    // the result is empty.
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes) {
    // Truncating matters because the damaged cases write one after another into the same path;
    // without it a shorter file would keep the tail of the longer one before it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void PutInt(std::vector<unsigned char>* b, uint32_t v) {
    // Writes the low byte first: 0x01020304 goes out as 04 03 02 01, and a count of -1 cast to
    // uint32_t goes out as FF FF FF FF.
    for (int i = 0; i < 4; ++i) b->push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A file of two tables whose counts and rows the test chooses.
std::vector<unsigned char> Stored(int32_t classicCount, int classicRows, int32_t shortCount, int shortRows) {
    // The layout built here is a 4-byte count, then for each row a 4-byte name length, the name's
    // bytes and a 4-byte score. The classic rows are "Z0" to "Z4" scoring 900 down to 896, and the
    // short-game rows are "Y" scoring 90 down to 86. The counts need not match the rows written.
    std::vector<unsigned char> b;
    PutInt(&b, static_cast<uint32_t>(classicCount));
    for (int r = 0; r < classicRows; ++r) {
        PutInt(&b, 2);
        b.push_back('Z');
        b.push_back(static_cast<unsigned char>('0' + r));
        PutInt(&b, static_cast<uint32_t>(900 - r));
    }
    PutInt(&b, static_cast<uint32_t>(shortCount));
    for (int r = 0; r < shortRows; ++r) {
        PutInt(&b, 1);
        b.push_back('Y');
        PutInt(&b, static_cast<uint32_t>(90 - r));
    }
    return b;
}

TEST(HighScoreTable, DefaultsAndWhereAScoreEnters) {
    HighScoreTables t;
    // Reset fills both tables with the default rows; without it the tables are empty, as the first
    // save in the damaged-file test shows.
    t.Reset();
    ASSERT_EQ(t.classic.GetCount(), 5);
    EXPECT_STREQ(t.classic.names[0].GetData(), "AAA");
    EXPECT_EQ(t.classic.scores[0], 40000000);
    EXPECT_STREQ(t.shortGame.names[4].GetData(), "EEE");
    EXPECT_EQ(t.shortGame.scores[4], 100000);

    // Mode 0 is the classic table and mode 2 the short game, while modes 1 and 3 have no table and
    // give -1. A score only enters above a row it strictly beats, so a tie with the last row
    // (1000000 classic, 100000 short) gives -1, and a negative score never enters.
    const struct {
        int mode;
        int32_t score;
        int row;
    } cases[] = {
        {0, 5000000, 4},   // equal to DDD: stays below it
        {0, 5000001, 3},   // beats DDD
        {0, 99999999, 0},  // beats everything
        {0, 1000000, -1},  // equal to the last row
        {2, 100000, -1},
        {2, 100001, 4},
        {1, 99999999, -1},  // Relax keeps no table
        {3, 99999999, -1},
        {0, -5, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.FindRow(c.mode, c.score), c.row) << c.mode << " " << c.score;
}

TEST(HighScoreTable, InsertKeepsTheLengthAndDropsTheLastRow) {
    HighScoreTables t;
    t.Reset();
    // 5000001 beats DDD's 5000000 at row 3, so it lands there and the rows below move down one,
    // pushing EEE off the end.
    EXPECT_EQ(t.Insert(0, 5000001, "NEW"), 3);
    ASSERT_EQ(t.classic.GetCount(), 5);
    // Names and scores are checked separately because they are parallel arrays, and both must stay
    // at five.
    ASSERT_EQ(t.classic.names.GetCount(), 5);
    EXPECT_STREQ(t.classic.names[3].GetData(), "NEW");
    EXPECT_EQ(t.classic.scores[3], 5000001);
    EXPECT_STREQ(t.classic.names[4].GetData(), "DDD");  // EEE dropped out
    EXPECT_EQ(t.classic.scores[4], 5000000);
    EXPECT_EQ(t.shortGame.scores[0], 1000000);  // the other table untouched

    // A tie with the short game's last row and a mode without a table both return -1 and change
    // nothing, as the EEE check after them confirms.
    EXPECT_EQ(t.Insert(2, 100000, "TIE"), -1);
    EXPECT_EQ(t.Insert(1, 99999999, "RELAX"), -1);
    EXPECT_STREQ(t.shortGame.names[4].GetData(), "EEE");
}

TEST(HighScoreTable, SavedFileHasTheStoredFormAndReadsBack) {
    testsupport::TempFolder folder;
    folder.MakeDir("data");
    HighScoreTables t;
    t.Reset();
    // Per the read-back below, "Pia" lands at row 1 of the short game and one default row drops
    // out.
    t.Insert(2, 700000, "Pia");
    ASSERT_EQ(t.Save(), 1);
    const std::vector<unsigned char> bytes = ReadAll(HostPath(folder));
    // 8 bytes of counts, 10 rows of length and score, the names' bytes.
    EXPECT_EQ(bytes.size(), 8u + 10u * 8u + 5u * 3u + 4u * 3u + 3u);
    // The size check above comes to 8 + 80 + 30 = 118 bytes, since all ten names are three
    // letters, "Pia" included. This assertion keeps the index reads below inside the vector even
    // if that check failed.
    ASSERT_GE(bytes.size(), 11u);
    // Byte 0 is the low byte of the classic count 5, byte 4 the low byte of the first name's
    // length, and byte 8 that name's first letter, matching the layout Stored writes.
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ(bytes[4], 3);  // "AAA"'s length
    EXPECT_EQ(bytes[8], 'A');

    HighScoreTables back;
    // A separate object shows the values come from the file, not from memory.
    ASSERT_EQ(back.Load(), 1);
    ASSERT_EQ(back.shortGame.GetCount(), 5);
    EXPECT_STREQ(back.shortGame.names[1].GetData(), "Pia");
    EXPECT_EQ(back.shortGame.scores[1], 700000);
    EXPECT_EQ(back.classic.scores[4], 1000000);
}

TEST(HighScoreTable, MissingOrDamagedFilesReadAsNothing) {
    testsupport::TempFolder folder;
    HighScoreTables t;
    EXPECT_EQ(t.Load(), 0);  // no folder, no file
    folder.MakeDir("data");
    // The object was never Reset, so this writes two empty tables, and the damaged cases below
    // then overwrite that file.
    EXPECT_EQ(t.Save(), 1);  // now it can be written (empty tables)

    std::vector<unsigned char> cut = Stored(5, 5, 5, 5);
    // Dropping two bytes cuts the last row's score in half.
    cut.resize(cut.size() - 2);
    std::vector<unsigned char> lying = Stored(5, 5, 5, 5);
    // The first row's length bytes were 02 00 00 00, and with the low two set they read 0xFFFF =
    // 65535, against a file of 8 + 80 + 10 + 5 = 103 bytes.
    lying[4] = 0xFF;  // first name far longer than the file
    lying[5] = 0xFF;
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
    } damaged[] = {
        {"empty", {}},
        {"classic count too big", Stored(9, 5, 5, 5)},
        {"negative count", Stored(-1, 0, 5, 5)},
        {"fewer rows than the layout", Stored(3, 3, 5, 5)},
        {"short game missing", Stored(5, 5, 0, 0)},
        {"cut short", cut},
        {"name longer than the file", lying},
    };
    // A count other than five in either table, a missing second table and any read past the end
    // all count as damage.
    for (const auto& d : damaged) {
        WriteAll(HostPath(folder), d.bytes);
        HighScoreTables read;
        // Reset comes first so the checks below show that a failed Load empties both tables rather
        // than leaving the defaults.
        read.Reset();
        EXPECT_EQ(read.Load(), 0) << d.what;
        EXPECT_EQ(read.classic.GetCount(), 0) << d.what;
        EXPECT_EQ(read.shortGame.GetCount(), 0) << d.what;
    }
    WriteAll(HostPath(folder), Stored(5, 5, 5, 5));
    HighScoreTables good;
    ASSERT_EQ(good.Load(), 1);
    EXPECT_STREQ(good.classic.names[2].GetData(), "Z2");
    // 86 is 90 − 4, the last short-game row.
    EXPECT_EQ(good.shortGame.scores[4], 86);
}

// Whatever follows the two tables is not read: the tables stand as stored,
// and a table that is itself damaged still reads as nothing.
TEST(HighScoreTable, BytesAfterTheTwoTablesAreIgnored) {
    testsupport::TempFolder folder;
    folder.MakeDir("data");
    auto followedBy = [](std::vector<unsigned char> tables, const std::vector<unsigned char>& after) {
        tables.insert(tables.end(), after.begin(), after.end());
        return tables;
    };
    // 0x40 0x42 0x0F 0x00, read low byte first, is 1000000. That case still loads, because nothing
    // after the second table is read.
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        int loads;
    } cases[] = {
        {"one zero byte", followedBy(Stored(5, 5, 5, 5), {0}), 1},
        {"a third table", followedBy(Stored(5, 5, 5, 5), Stored(5, 5, 5, 5)), 1},
        {"a count of a million", followedBy(Stored(5, 5, 5, 5), {0x40, 0x42, 0x0F, 0x00}), 1},
        {"a damaged first table", followedBy(Stored(9, 5, 5, 5), {1, 2, 3}), 0},
        {"a damaged second table", followedBy(Stored(5, 5, 3, 3), std::vector<unsigned char>(64, 0)), 0},
    };
    for (const auto& c : cases) {
        WriteAll(HostPath(folder), c.bytes);
        HighScoreTables read;
        EXPECT_EQ(read.Load(), c.loads) << c.what;
        // A failed Load leaves both tables empty, even with readable bytes after them.
        if (!c.loads) {
            EXPECT_EQ(read.classic.GetCount() + read.shortGame.GetCount(), 0) << c.what;
            continue;
        }
        ASSERT_EQ(read.classic.GetCount(), 5) << c.what;
        ASSERT_EQ(read.shortGame.GetCount(), 5) << c.what;
        EXPECT_STREQ(read.classic.names[2].GetData(), "Z2") << c.what;
        // 896 and 86 are the fifth rows' scores, 900 − 4 and 90 − 4.
        EXPECT_EQ(read.classic.scores[4], 896) << c.what;
        EXPECT_STREQ(read.shortGame.names[0].GetData(), "Y") << c.what;
        EXPECT_EQ(read.shortGame.scores[4], 86) << c.what;
    }
}

}  // namespace
