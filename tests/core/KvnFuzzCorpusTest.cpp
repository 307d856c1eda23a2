// Every seed of fuzz_kvn loads a value table with entries: a target whose
// decoding rejected everything would fuzz nothing.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../fuzz/KvnFuzzing.h"
#include "StreamFixture.h"

namespace {

class KvnFuzzCorpus : public StreamTest {};

TEST_F(KvnFuzzCorpus, EverySeedLoadsEntries) {
    int seeds = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::string(PLOMVER_SOURCE_DIR) + "/fuzz/corpus/fuzz_kvn")) {
        std::ifstream f(e.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(kvnfuzz::DecodeValueTable(bytes.data(), bytes.size())) << e.path();
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
}

// The decoder notices what is not there: a lying length loads nothing.
TEST_F(KvnFuzzCorpus, DecoderRejectsAnEmptyTable) {
    const uint8_t lying[8] = {0xFF, 0xFF, 0, 0, 'a', ';', '1', ';'};
    EXPECT_FALSE(kvnfuzz::DecodeValueTable(lying, sizeof lying));
    EXPECT_FALSE(kvnfuzz::DecodeValueTable(nullptr, 0));
}

}  // namespace
