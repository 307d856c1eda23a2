// Every seed of the stream fuzz targets decodes: a target whose decoding
// rejected everything would fuzz nothing.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../fuzz/StreamFuzzing.h"
#include "StreamFixture.h"

namespace {

std::vector<std::filesystem::path> Seeds(const std::string& target) {
    std::vector<std::filesystem::path> seeds;
    for (const auto& e : std::filesystem::directory_iterator(std::string(PLOMVER_SOURCE_DIR) + "/fuzz/corpus/" + target))
        seeds.push_back(e.path());
    return seeds;
}

std::vector<uint8_t> Load(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class FuzzCorpus : public StreamTest {};

TEST_F(FuzzCorpus, EveryContainerSeedInflates) {
    const auto seeds = Seeds("fuzz_compressed");
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds) {
        const std::vector<uint8_t> bytes = Load(seed);
        EXPECT_TRUE(streamfuzz::DecodeContainer(bytes.data(), bytes.size())) << seed;
    }
}

TEST_F(FuzzCorpus, EveryStringSeedYieldsText) {
    const auto seeds = Seeds("fuzz_readstring");
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds) {
        const std::vector<uint8_t> bytes = Load(seed);
        EXPECT_TRUE(streamfuzz::DecodeStrings(bytes.data(), bytes.size())) << seed;
    }
}

// The decoders themselves notice what they must: plain bytes are no
// container, and a lone length is no text.
TEST_F(FuzzCorpus, DecodersRejectWhatIsNotThere) {
    const std::vector<uint8_t> plain = Pattern(50);
    EXPECT_FALSE(streamfuzz::DecodeContainer(plain.data(), plain.size()));
    const uint8_t lonely[4] = {0, 0, 0, 0};
    EXPECT_FALSE(streamfuzz::DecodeStrings(lonely, 4));
}

}  // namespace
