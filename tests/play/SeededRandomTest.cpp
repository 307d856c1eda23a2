/*
 * Pins the seeded generator: each draw depends only on a 32-bit counter that the draw advances, so
 * any earlier value can be drawn again by setting the counter back.
 */
#include <gtest/gtest.h>

#include "play/SeededRandom.h"

namespace {

TEST(SeededRandom, KnownValues)
{
    SetRandomSeed(0);
    const uint32_t expected[] = {0x74D1F5A9u, 0x16CFDEAFu, 0x28036EA3u, 0xCEDC0FEDu};
    for (uint32_t v : expected)
        EXPECT_EQ(NextRandom32(), v);
    EXPECT_EQ(GetRandomSeed(), 4u);

    SetRandomSeed(1000);
    EXPECT_EQ(NextRandom32(), 0x915AFF7Fu);

    // Random access: a value depends only on the counter it was drawn from.
    SetRandomSeed(2);
    EXPECT_EQ(NextRandom32(), 0x28036EA3u);

    SetRandomSeed(0xFFFFFFFFu);
    NextRandom32();
    // The counter wraps from 0xFFFFFFFF to 0.
    EXPECT_EQ(GetRandomSeed(), 0u);
}

TEST(SeededRandom, RandomUpToIsUnsignedModulo)
{
    SetRandomSeed(0);
    const int expected[] = {1, 3, 3, 1, 2, 1, 0, 1, 1, 1, 2, 3};
    for (int v : expected)
        EXPECT_EQ(RandomUpTo(3), v);
    SetRandomSeed(0);
    // RandomUpTo(n) takes the draw modulo n + 1, so n itself can come out.
    EXPECT_EQ(RandomUpTo(39), static_cast<int>(0x74D1F5A9u % 40u));
}

}  // namespace
