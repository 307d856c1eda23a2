/*
 * Checks the pure stage rules used in play: the board grid for each level, frame-step clamping,
 * score totals capped in 64-bit arithmetic, and the board and panel slides over stage time. It
 * also covers combo sound cues, click multipliers and gauge rates, the egg's flight to the house,
 * and each cue's minimum replay interval. Each test feeds chosen inputs, extreme ints and NaN
 * among them, and compares the exact outputs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "play/StageRules.h"

TEST(StageRulesTest, BoardGridGrowsWithTheLevel) {
    // Columns grow first and then rows, one step per level.
    const int expected[][2] = {{6, 6}, {7, 6}, {7, 7}, {8, 7}, {8, 8}, {9, 8}, {9, 9}, {10, 9}, {10, 10}};
    for (int level = 0; level <= 8; ++level) {
        int c = 0, r = 0;
        BoardGridForLevel(level, &c, &r);
        EXPECT_EQ(c, expected[level][0]) << level;
        EXPECT_EQ(r, expected[level][1]) << level;
    }
    // Any level past 8 gives 9 x 8, not the 10 x 10 of level 8.
    for (int level : {9, 100, std::numeric_limits<int>::max()}) {
        int c = 0, r = 0;
        BoardGridForLevel(level, &c, &r);
        EXPECT_EQ(c, 9);
        EXPECT_EQ(r, 8);
    }
    // Negative levels give the smallest grid.
    for (int level : {-1, std::numeric_limits<int>::min()}) {
        int c = 0, r = 0;
        BoardGridForLevel(level, &c, &r);
        EXPECT_EQ(c, 6);
        EXPECT_EQ(r, 6);
    }
}

TEST(StageRulesTest, FrameStepIsClamped) {
    // Steps are held between 0.002 and 0.1 s: zero, negatives and NaN give 0.002, and anything
    // above 0.1, infinity included, gives 0.1.
    EXPECT_FLOAT_EQ(ClampFrameStep(0.0f), 0.002f);
    EXPECT_FLOAT_EQ(ClampFrameStep(0.002f), 0.002f);
    EXPECT_FLOAT_EQ(ClampFrameStep(-5.0f), 0.002f);
    EXPECT_FLOAT_EQ(ClampFrameStep(std::numeric_limits<float>::quiet_NaN()), 0.002f);
    EXPECT_FLOAT_EQ(ClampFrameStep(0.016f), 0.016f);
    EXPECT_FLOAT_EQ(ClampFrameStep(0.1f), 0.1f);
    EXPECT_FLOAT_EQ(ClampFrameStep(1e30f), 0.1f);
    EXPECT_FLOAT_EQ(ClampFrameStep(std::numeric_limits<float>::infinity()), 0.1f);
}

TEST(StageRulesTest, AccountingIsCappedIn64Bits) {
    // S = 1000 at stage 3 adds 1600 to the total.
    EXPECT_EQ(StageEndTotal(0, 3, 1000), 1600);
    EXPECT_EQ(CappedSum(kScoreCap - 1000, 5000), kScoreCap);
    // (stage + 5) * S would overflow 32 bits.
    EXPECT_EQ(StageEndTotal(0, 100, 100000000), kScoreCap);
    // A total just under the cap plus a small stage score lands exactly on the cap, not past it.
    EXPECT_EQ(StageEndTotal(1999999990, 0, 50), kScoreCap);
    // INT_MAX in every argument must still come out at the cap, not wrap.
    EXPECT_EQ(StageEndTotal(std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
                            std::numeric_limits<int>::max()),
              kScoreCap);
}

TEST(StageRulesTest, BoardSlidesInAndOut) {
    // 6 x 6 board of 46 px: W = H = 276, ox = 107, oy = 92.
    Point unslid;
    Point p = BoardOrigin(6, 46, 6, 46, 10.0f, false, &unslid);
    EXPECT_EQ(unslid.x, 107);
    EXPECT_EQ(unslid.y, 92);
    EXPECT_EQ(p.x, 107);
    EXPECT_EQ(p.y, 92);
    // k = 1: the right edge lies 263 px left of the screen.
    EXPECT_EQ(BoardOrigin(6, 46, 6, 46, 2.0f, false, nullptr).x, 107 - (107 + 276 + 263));
    // From 2 s through 3 s the board stays fully off-screen.
    EXPECT_EQ(BoardOrigin(6, 46, 6, 46, 3.0f, false, nullptr).x, 107 - 646);
    // k = 0.5: 646 / 16 = 40.375, the whole value truncated.
    EXPECT_EQ(BoardOrigin(6, 46, 6, 46, 4.0f, false, nullptr).x, static_cast<int>(107.0f - 40.375f));
    // From 5 s to 305 s the board rests at its origin.
    EXPECT_EQ(BoardOrigin(6, 46, 6, 46, 5.0f, false, nullptr).x, 107);
    EXPECT_EQ(BoardOrigin(6, 46, 6, 46, 305.0f, false, nullptr).x, 107);
    // At 306 s the board starts sliding out by the same 40 px it still had to travel at 4 s, and
    // by 307.5 s it is fully out again.
    EXPECT_EQ(BoardOrigin(6, 46, 6, 46, 306.0f, false, nullptr).x, static_cast<int>(107.0f - 40.375f));
    EXPECT_EQ(BoardOrigin(6, 46, 6, 46, 307.5f, false, nullptr).x, 107 - 646);
    // Automatic play keeps its board after 305 s.
    EXPECT_EQ(BoardOrigin(6, 46, 6, 46, 306.0f, true, nullptr).x, 107);
}

TEST(StageRulesTest, PanelSlide) {
    // The panel sits 150 px aside at the stage start and still at 309.5 s, and is in place at 100
    // s and at 310.5 s; with the flag set it is already in place at 309.5 s.
    EXPECT_FLOAT_EQ(PanelSlideX(0.5f, false), 150.0f);
    EXPECT_FLOAT_EQ(PanelSlideX(309.5f, false), 150.0f);
    EXPECT_FLOAT_EQ(PanelSlideX(309.5f, true), 0.0f);
    EXPECT_FLOAT_EQ(PanelSlideX(310.5f, false), 0.0f);
    EXPECT_FLOAT_EQ(PanelSlideX(100.0f, false), 0.0f);
}

TEST(StageRulesTest, ComboCues) {
    const int milestones[][2] = {{50, 21}, {100, 26}, {200, 24}, {300, 28}, {500, 26}, {700, 31}, {900, 29}};
    for (auto& m : milestones)
        EXPECT_EQ(ComboMilestoneCue(m[0]), m[1]);
    EXPECT_EQ(ComboMilestoneCue(51), -1);
    // Falling from 45 plays cue 20; from 15 or 200 nothing.
    EXPECT_EQ(ComboEndCue(45), 20);
    EXPECT_EQ(ComboEndCue(15), -1);
    EXPECT_EQ(ComboEndCue(200), -1);
    // A combo ending at exactly 50 or at 500 plays nothing, while 501 plays cue 25.
    EXPECT_EQ(ComboEndCue(50), -1);
    EXPECT_EQ(ComboEndCue(75), 23);
    EXPECT_EQ(ComboEndCue(400), 30);
    EXPECT_EQ(ComboEndCue(500), -1);
    EXPECT_EQ(ComboEndCue(501), 25);
}

TEST(StageRulesTest, ClickShareOfTheBoard) {
    // 36 of 36 cells gives x 7, 33 gives x 3, 29 gives x 2 and 28 gives no text.
    EXPECT_STREQ(ClickMultiplierText(36, 36), " x 7");
    EXPECT_STREQ(ClickMultiplierText(33, 36), " x 3");
    EXPECT_STREQ(ClickMultiplierText(29, 36), " x 2");
    EXPECT_STREQ(ClickMultiplierText(28, 36), "");
    // Half the board (18 of 36 cells) adds 0.4 to the gauge.
    EXPECT_FLOAT_EQ(GaugeGain(18, 36), 0.4f);
    // Stage 0: 1/80 per second; stage 30: 1/20.
    EXPECT_FLOAT_EQ(GaugeDrain(1.0f, 0), 1.0f / 80.0f);
    EXPECT_FLOAT_EQ(GaugeDrain(1.0f, 30), 1.0f / 20.0f);
}

TEST(StageRulesTest, FlightHopsToTheHouseThenDrops) {
    const Vec2 start(46.0f, 92.0f);
    const int ox = 107;
    const Vec2 p0 = EggFlightPoint(start, 0.0f, ox);
    EXPECT_NEAR(p0.x, start.x, 1e-3);
    EXPECT_NEAR(p0.y, start.y, 1e-3);
    // h is the point of the flight where the hop ends: 0.5 + (640 - 46) / 1920, about 0.809, for
    // this start.
    const float h = 0.5f + (640.0f - start.x) / 1920.0f;
    const Vec2 ph = EggFlightPoint(start, h, ox);
    // At h the egg sits at x = 508 - ox, the house's position relative to the board origin, back
    // at its starting height.
    EXPECT_NEAR(ph.x, 508.0f - ox, 1e-2);
    EXPECT_NEAR(ph.y, start.y, 1e-2);
    // Halfway through the hop the egg is above its cell.
    EXPECT_LT(EggFlightPoint(start, h / 2.0f, ox).y, start.y);
    const Vec2 p1 = EggFlightPoint(start, 1.0f, ox);
    EXPECT_FLOAT_EQ(p1.x, 508.0f - ox);
    // At 1 the egg has dropped straight down to y = 640.
    EXPECT_FLOAT_EQ(p1.y, 640.0f);
}

// The shortest time between two plays of each cue, in seconds, cue by cue.
TEST(StageRulesTest, CueIntervals) {
    const float kIntervals[kCueCount] = {
        0.33f, 0.44f, 0.46f, 0.48f, 0.63f, 0.16f, 0.96f, 0.78f, 1.12f, 1.0f, 0.8f,  // 0..10
        0.33f, 2.29f, 2.29f, 1.63f, 2.29f, 1.73f, 0.8f,  0.16f, 0.5f,  2.3f, 1.6f,  // 11..21
        1.74f, 2.3f,  2.3f,  1.74f, 1.74f, 1.19f, 1.74f, 1.74f, 2.3f,  2.3f, 0.63f, // 22..32
    };
    for (int cue = 0; cue < kCueCount; ++cue)
        EXPECT_FLOAT_EQ(CueMinInterval(cue), kIntervals[cue]) << "cue " << cue;
    // Cue numbers outside 0 to kCueCount - 1 give an interval of 0.
    EXPECT_FLOAT_EQ(CueMinInterval(kCueCount), 0.0f);
    EXPECT_FLOAT_EQ(CueMinInterval(-1), 0.0f);
}
