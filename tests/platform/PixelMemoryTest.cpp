// Pixel memory: blocks of every size are aligned and never overlap, however
// blocks are freed, joined, split and handed back in between.
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/PixelMemory.h"

namespace {

struct Block {
    uint8_t* data;
    size_t size;
    uint8_t mark;
};

// The block still holds the mark it was filled with.
::testing::AssertionResult Intact(const Block& b) {
    for (size_t i = 0; i < b.size; ++i) {
        if (b.data[i] != b.mark) {
            return ::testing::AssertionFailure() << "byte " << i << " of " << b.size << " is " << int(b.data[i])
                                                 << ", not " << int(b.mark);
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(PixelMemory, BlocksStayApartThroughFreesAndReuse) {
    std::mt19937 rng(24);
    // Sizes from heap-sized to several huge pages, picture sizes among them.
    const size_t sizes[] = {100, 4096, 65535, 65536, 150 * 1024, 614400, 307200, 2u << 20, (5u << 20) + 64 * 3};
    std::vector<Block> live;
    for (int step = 0; step < 1500; ++step) {
        const bool allocate = live.size() < 4 || (live.size() < 40 && rng() % 100 < 55);
        if (allocate) {
            const size_t size = sizes[rng() % (sizeof sizes / sizeof sizes[0])] + rng() % 200;
            Block b{static_cast<uint8_t*>(platform::AllocatePixelMemory(size)), size, uint8_t(1 + step % 255)};
            ASSERT_NE(nullptr, b.data);
            ASSERT_EQ(0u, reinterpret_cast<uintptr_t>(b.data) % 64) << size;
            std::memset(b.data, b.mark, size);
            live.push_back(b);
        } else {
            const size_t at = rng() % live.size();
            ASSERT_TRUE(Intact(live[at])) << "step " << step;
            platform::FreePixelMemory(live[at].data);
            live.erase(live.begin() + long(at));
        }
    }
    for (const Block& b : live) {
        EXPECT_TRUE(Intact(b));
        platform::FreePixelMemory(b.data);
    }
    platform::FreePixelMemory(nullptr);
}

// A wrong free would give memory still in use to the next picture: the
// program stops at once, with a message, in every build. (Sanitizer builds
// take every block from the heap, whose checker stops it the same way.)
TEST(PixelMemoryDeathTest, AFreeTwiceOrInsideABlockStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* kStopped =
        "FreePixelMemory: .* is no block in use|attempting double-free|attempting free on address";
    // Block sizes the region serves (the heap serves smaller ones).
    for (const size_t size : {size_t(65536), size_t(614400), size_t(5) << 20}) {
        SCOPED_TRACE(size);
        EXPECT_DEATH(
            {
                void* block = platform::AllocatePixelMemory(size);
                platform::FreePixelMemory(block);
                platform::FreePixelMemory(block);
            },
            kStopped);
        EXPECT_DEATH(
            {
                uint8_t* block = static_cast<uint8_t*>(platform::AllocatePixelMemory(size));
                platform::FreePixelMemory(block + 64);
            },
            kStopped);
    }
    // Frees that are right go on as before.
    void* a = platform::AllocatePixelMemory(65536);
    void* b = platform::AllocatePixelMemory(65536);
    platform::FreePixelMemory(a);
    platform::FreePixelMemory(b);
}

}  // namespace
