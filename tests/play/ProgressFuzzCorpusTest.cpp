// Every seed of fuzz_progress loads a record whole: a target whose seeds all
// failed to load would fuzz nothing but the refusal.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../fuzz/ProgressFuzzing.h"
#include "support/TempFolder.h"

TEST(ProgressFuzzCorpus, EverySeedLoads)
{
    testsupport::TempFolder tmp;
    int nSeeds = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::string(PLOMVER_SOURCE_DIR) + "/fuzz/corpus/fuzz_progress")) {
        std::ifstream f(e.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(progressfuzz::DecodeRecords(bytes.data(), bytes.size())) << e.path();
        ++nSeeds;
    }
    EXPECT_GT(nSeeds, 0);
    // The decoder itself tells a refused file from a loaded one.
    const uint8_t shortFile[10] = {};
    EXPECT_FALSE(progressfuzz::DecodeRecords(shortFile, sizeof shortFile));
}

TEST(ProgressFuzzCorpus, ProgressSeedHoldsItsValues)
{
    testsupport::TempFolder tmp;
    std::filesystem::copy_file(std::string(PLOMVER_SOURCE_DIR) + "/fuzz/corpus/fuzz_progress/progress92", tmp.Host("Current.Opt"));
    GameProgress p;
    ASSERT_EQ(p.LoadFromFile("Current.Opt"), 1);
    EXPECT_EQ(p.Verify(), 1);
    EXPECT_EQ(p.GetMoney(), 12345);
    EXPECT_EQ(p.GetBoardSize(), 3);
}
