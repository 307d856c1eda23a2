/*
 * Checks that Random is seeded from the headless tick count only once until ResetForTests clears
 * that state. Later Seed calls do not change the sequence, and a tick that differs by one gives a
 * different sequence. Also checks that Next stays within 0 to 32767 and spreads its values over
 * the whole range. Each test restores the real clocks at the end.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/headless/HeadlessClock.h"

namespace {

namespace headless = platform::headless;

// Draws n values in order from the shared generator.
std::vector<int> Sequence(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(Random::Next());
    return v;
}

TEST(Random, SeedsOnceFromTheTickCount) {
    Random::ResetForTests();
    headless::SetTickCount(123456);
    Random::Seed();
    std::vector<int> once = Sequence(20);

    Random::ResetForTests();
    headless::SetTickCount(123456);
    Random::Seed();
    headless::SetTickCount(999);
    Random::Seed();  // ignored: already seeded
    EXPECT_EQ(once, Sequence(20));

    Random::ResetForTests();
    headless::SetTickCount(123457);
    Random::Seed();
    EXPECT_NE(once, Sequence(20));
    headless::UseRealClocks();
}

TEST(Random, ValuesCoverZeroTo32767AndNoMore) {
    Random::ResetForTests();
    // The largest tick count checks that seeding works at the top of the unsigned range.
    headless::SetTickCount(0xFFFFFFFFu);
    Random::Seed();
    int lo = 32767, hi = 0;
    std::vector<int> buckets(8, 0);
    for (int i = 0; i < 200000; ++i) {
        int v = Random::Next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        // Shifting right by 12 splits 0 to 32767 into 8 buckets of 4096 values each.
        ++buckets[v >> 12];
    }
    EXPECT_LT(lo, 16);
    EXPECT_GT(hi, 32751);
    // An even spread puts 25000 draws in each bucket. The check allows 2000 below that, so each
    // bucket needs more than 23000.
    for (int b : buckets) EXPECT_GT(b, 200000 / 8 - 2000);  // every eighth of the range
    headless::UseRealClocks();
}

}  // namespace
