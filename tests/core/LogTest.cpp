/*
 * Checks that the local date and time come from the headless clock, and that the log file name is
 * built from the date. Also checks that WriteLog appends each record to that day's file, but only
 * inside a Log folder that already exists, which may have any letter case. A record is CRLF, then
 * HH:MM:SS, then a tab, then the message's bytes, then a space. Tests that fake the clock switch
 * back to real clocks at their end, and the LogFile fixture does this in TearDown.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include "engine/core/LocalTime.h"
#include "platform/headless/HeadlessClock.h"
#include "support/TempFolder.h"

namespace {

using testsupport::TempFolder;
namespace headless = platform::headless;

TEST(LocalTime, DateAndTimeComeFromTheClock) {
    headless::SetLocalDateTime({2006, 3, 3, 9, 5, 7});
    LocalDate d = GetLocalDate();
    LocalTimeOfDay t = GetLocalTimeOfDay();
    EXPECT_EQ(3, d.day);
    EXPECT_EQ(3, d.month);
    EXPECT_EQ(2006, d.year);
    EXPECT_EQ(9, t.hour);
    EXPECT_EQ(5, t.minute);
    EXPECT_EQ(7, t.second);
    headless::UseRealClocks();
}

TEST(Log, FileNameHasTheUnpaddedYearAndTwoDigitMonthAndDay) {
    // The year is not padded, as 999 shows, while month and day always take two digits. A
    // backslash separates the folder from the name.
    EXPECT_EQ("Log\\2006_03_03.txt", LogFilePath(2006, 3, 3));
    EXPECT_EQ("Log\\2024_12_31.txt", LogFilePath(2024, 12, 31));
    EXPECT_EQ("Log\\999_01_10.txt", LogFilePath(999, 1, 10));
}

class LogFile : public ::testing::Test {
protected:
    void TearDown() override { headless::UseRealClocks(); }
    TempFolder tmp;
};

TEST_F(LogFile, RecordsAppendToTheDaysFile) {
    tmp.MakeDir("Log");
    headless::SetLocalDateTime({2006, 3, 3, 9, 5, 7});
    WriteLog("abc");
    // 15 bytes: 2 for CRLF, 8 for the time, 1 for the tab, 3 for "abc" and 1 for the space.
    EXPECT_EQ(std::string("\r\n09:05:07\tabc ", 15), tmp.Read("Log/2006_03_03.txt"));

    headless::SetLocalDateTime({2006, 3, 3, 23, 59, 59});
    // An empty message still writes a 12-byte record, and the zero byte in the next one is kept.
    // That gives 15 + 12 + 15 = 42 bytes in all.
    WriteLog("");
    WriteLog(String("a") + '\0' + "b");  // the message's bytes, a zero included
    EXPECT_EQ(std::string("\r\n09:05:07\tabc \r\n23:59:59\t \r\n23:59:59\ta\0b ", 42),
              tmp.Read("Log/2006_03_03.txt"));

    // A new day goes to a new file, and the previous day's file stays as it was.
    headless::SetLocalDateTime({2006, 3, 4, 0, 0, 0});
    WriteLog("Error : GetDC failed at Gf2D::Create");
    EXPECT_EQ("\r\n00:00:00\tError : GetDC failed at Gf2D::Create ", tmp.Read("Log/2006_03_04.txt"));
    EXPECT_EQ((std::vector<std::string>{"2006_03_03.txt", "2006_03_04.txt"}), tmp.Names("Log"));
}

// The existing upper-case folder and file are reused. The record follows "old" directly, and no
// second "Log" folder is created.
TEST_F(LogFile, FolderAndFileAreFoundCaseBlind) {
    tmp.MakeDir("LOG");
    tmp.Write("LOG/2006_03_03.TXT", "old");
    headless::SetLocalDateTime({2006, 3, 3, 12, 0, 1});
    WriteLog("x");
    EXPECT_EQ("old\r\n12:00:01\tx ", tmp.Read("LOG/2006_03_03.TXT"));
    EXPECT_EQ((std::vector<std::string>{"LOG"}), tmp.Names());
}

TEST_F(LogFile, WithoutTheLogFolderNothingIsWritten) {
    headless::SetLocalDateTime({2006, 3, 3, 9, 5, 7});
    WriteLog("abc");
    EXPECT_TRUE(tmp.Names().empty());

    // A plain file named Log is not treated as the folder. It is left untouched and no records are
    // written.
    tmp.Write("Log", "a file, not a folder");
    WriteLog("abc");
    EXPECT_EQ("a file, not a folder", tmp.Read("Log"));
    EXPECT_EQ((std::vector<std::string>{"Log"}), tmp.Names());
}

TEST_F(LogFile, LongMessagesArriveWhole) {
    tmp.MakeDir("Log");
    headless::SetLocalDateTime({2006, 3, 3, 9, 5, 7});
    std::string big(10000, 'm');
    WriteLog(big.c_str());
    EXPECT_EQ("\r\n09:05:07\t" + big + " ", tmp.Read("Log/2006_03_03.txt"));
}

}  // namespace
