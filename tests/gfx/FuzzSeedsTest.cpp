// Every seed of the picture fuzz targets is a picture its reader takes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gfx/Image.h"
#include "engine/gfx/PictureReaders.h"

namespace {

// Reads each file of the target's corpus folder, under the source tree, into one byte vector per
// file, in the order directory_iterator gives. A missing folder makes directory_iterator throw,
// which fails the test.
std::vector<std::vector<uint8_t>> Seeds(const std::string& target) {
    std::vector<std::vector<uint8_t>> seeds;
    const std::filesystem::path folder = std::filesystem::path(PLOMVER_SOURCE_DIR) / "fuzz" / "corpus" / target;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The two istreambuf_iterators copy the whole file as raw bytes into a new vector that is
        // built in place.
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

TEST(FuzzSeeds, EverySeedDecodes) {
    // Without this check an empty corpus would let each loop below pass without testing anything.
    for (const char* target : {"fuzz_tga", "fuzz_bmp", "fuzz_gif", "fuzz_jpeg"}) {
        EXPECT_FALSE(Seeds(target).empty()) << target;
    }
    for (const auto& seed : Seeds("fuzz_tga")) {
        Image image;
        // DecodeTga reports success as 1, not as a bool.
        EXPECT_EQ(1, DecodeTga(seed.data(), seed.size(), &image));
    }
    for (const auto& seed : Seeds("fuzz_bmp")) {
        BmpLayout layout;
        EXPECT_TRUE(ParseBmp(seed.data(), seed.size(), &layout));
    }
    using Decoder = bool (*)(const uint8_t*, size_t, uint8_t**, int*, int*, int64_t);
    const std::pair<const char*, Decoder> decoders[] = {{"fuzz_gif", DecodeGif}, {"fuzz_jpeg", DecodeJpeg}};
    for (const auto& d : decoders) {
        for (const auto& seed : Seeds(d.first)) {
            uint8_t* pixels = nullptr;
            int w = 0, h = 0;
            EXPECT_TRUE(d.second(seed.data(), seed.size(), &pixels, &w, &h, kMaxPicturePixels)) << d.first;
            // Runs whether decoding succeeded or not; when nothing was allocated the pointer is
            // still null, and delete[] on null does nothing.
            delete[] pixels;
        }
    }
}

}  // namespace
