// Every seed of fuzz_board_record loads and plays; the seed
// "huge_tablet_bonus" once overflowed the click's 64-bit score product.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../fuzz/BoardFuzzing.h"

TEST(BoardFuzzCorpus, EverySeedLoadsAndPlays)
{
    int nSeeds = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::string(PLOMVER_SOURCE_DIR) + "/fuzz/corpus/fuzz_board_record")) {
        std::ifstream f(e.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(boardfuzz::ExerciseRecord(bytes.data(), bytes.size())) << e.path();
        ++nSeeds;
    }
    EXPECT_GE(nSeeds, 3);
}
