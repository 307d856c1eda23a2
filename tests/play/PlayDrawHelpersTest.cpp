#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>

#include "play/PlayDrawHelpers.h"

TEST(PlayDrawHelpersTest, BackgroundPhaseAndGaugeTime) {
    EXPECT_EQ(GetBackgroundPhase(0.0f, false), BackgroundPhase::kIntro);
    EXPECT_EQ(GetBackgroundPhase(4.99f, true), BackgroundPhase::kIntro);
    EXPECT_EQ(GetBackgroundPhase(5.0f, false), BackgroundPhase::kStill);
    EXPECT_EQ(GetBackgroundPhase(305.0f, false), BackgroundPhase::kStill);
    EXPECT_EQ(GetBackgroundPhase(305.5f, false), BackgroundPhase::kOutro);
    EXPECT_EQ(GetBackgroundPhase(400.0f, true), BackgroundPhase::kStill);

    EXPECT_FLOAT_EQ(GaugePictureTime(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(GaugePictureTime(0.25f), 0.75f);
    EXPECT_FLOAT_EQ(GaugePictureTime(-0.5f), 1.0f);
    EXPECT_FLOAT_EQ(GaugePictureTime(1.5f), 0.0f);
}

TEST(PlayDrawHelpersTest, TimerText) {
    const struct { float t; const char* text; } cases[] = {
        {0.0f, "Ready"}, {2.0f, "Ready"}, {2.5f, "Go"}, {4.0f, "Go"}, {5.0f, "300"},
        {5.5f, "299"},   {300.0f, "5"},   {304.9f, "0"}, {305.0f, "0"}, {306.0f, "-"},
    };
    for (const auto& c : cases) EXPECT_STREQ(StageTimerText(c.t).GetData(), c.text) << c.t;
    EXPECT_EQ(TimerTextX(41), 570 - 20);
    // A time that is not a number shows 0 (the sanitizer build checks the
    // conversion).
    EXPECT_STREQ(StageTimerText(std::nanf("")).GetData(), "0");
}

TEST(PlayDrawHelpersTest, ScoreTextAndItsRightEdge) {
    EXPECT_STREQ(ScoreText(1000.0f).GetData(), "1,000");
    EXPECT_STREQ(ScoreText(999.9f).GetData(), "999");
    EXPECT_STREQ(ScoreText(1234567.0f).GetData(), "1,234,567");
    EXPECT_STREQ(ScoreText(0.0f).GetData(), "0");
    EXPECT_STREQ(ScoreText(1e12f).GetData(), "2,147,483,647");
    // A text of width w ends at x 620 whatever its width.
    for (int w : {0, 35, 120}) EXPECT_EQ(ScoreTextX(w) + w, 620);
}

// The kept texts follow the frames: the same number keeps its text, a new
// number (or a word of the timer) gives the new text, going back included.
TEST(PlayDrawHelpersTest, PanelTextsFollowWhatTheyShow) {
    PlayPanelTexts texts;
    const struct { float score; const char* scoreText; float t; const char* timerText; } frames[] = {
        {0.0f, "0", 0.0f, "Ready"},         {0.5f, "0", 2.5f, "Go"},         {999.9f, "999", 5.0f, "300"},
        {1000.0f, "1,000", 5.5f, "299"},    {1000.7f, "1,000", 5.9f, "299"}, {12.0f, "12", 306.0f, "-"},
        {1e12f, "2,147,483,647", 1.0f, "Ready"}, {0.0f, "0", std::nanf(""), "0"},
    };
    for (const auto& f : frames) {
        EXPECT_STREQ(texts.Score(f.score).GetData(), f.scoreText) << f.score;
        EXPECT_STREQ(texts.Timer(f.t).GetData(), f.timerText) << f.t;
    }
}

TEST(PlayDrawHelpersTest, EggPoses) {
    // Highlighted: anim 6 in a group, 0 alone, at a diagonal phase.
    EggPose p = GetEggPose(2, 3, 10.0f, true, 5);
    EXPECT_EQ(p.nAnim, 6);
    EXPECT_FLOAT_EQ(p.fTime, 0.4f * 5 + 10.0f + 160.0f);
    EXPECT_EQ(GetEggPose(2, 3, 10.0f, true, 1).nAnim, 0);
    // Idle: tau = 35.25 r + 22.35 c + clock + 160; anim 1 except in the second
    // where trunc(tau) is a multiple of 29 (anim trunc(tau) % 6).
    p = GetEggPose(0, 0, 14.5f, false, 0);  // tau 174.5: 174 = 6 * 29
    EXPECT_EQ(p.nAnim, 174 % 6);
    EXPECT_FLOAT_EQ(p.fTime, 174.5f);
    EXPECT_EQ(GetEggPose(0, 0, 15.0f, false, 0).nAnim, 1);  // 175
    EXPECT_EQ(GetEggPose(0, 0, 43.0f, false, 0).nAnim, 203 % 6);  // 203 = 7 * 29
    // Clocks past the int range idle on anim 1 rather than convert undefined;
    // a clock that is not a number counts as 0 (trunc 0 is a multiple of 29).
    EXPECT_EQ(GetEggPose(0, 0, 1e30f, false, 0).nAnim, 1);
    EXPECT_EQ(GetEggPose(0, 0, std::nanf(""), false, 0).nAnim, 0);
}

TEST(PlayDrawHelpersTest, BoomSelection) {
    // A click of 3 eggs: the clicked one leaves a frame first (age 0.2), the
    // rest together (0.1, 0.1); then a lone angel click (0.05).
    const float ages[] = {0.2f, 0.1f, 0.1f, 0.05f};
    const bool alone[] = {true, false, false, true};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(BoomStandsAlone(ages, 4, i), alone[i]) << i;
    const float first[] = {-1.0f, 3.0f};
    EXPECT_FALSE(BoomStandsAlone(first, 2, 0));  // an age of -1 matches the one before the first
    EXPECT_FALSE(BoomStandsAlone(ages, 4, 4));

    EXPECT_EQ(BoomAnims(1000, false, 0), 0);
    EXPECT_EQ(BoomAnims(1000, true, 0), 1);
    EXPECT_EQ(BoomAnims(1400, false, 600), 1);
    const struct { int combo, anims; } byCombo[] = {{29, 1}, {30, 3}, {249, 3}, {250, 5}, {499, 5}, {500, 7}};
    for (const auto& c : byCombo) EXPECT_EQ(BoomAnims(2000, true, c.combo), c.anims) << c.combo;
}

TEST(PlayDrawHelpersTest, GroupLabel) {
    const struct { int n, cells; const char* suffix; } cases[] = {
        {7, 36, ""},
        {28, 36, ""},
        {29, 36, "\r\n( Double x2 )"},
        {33, 36, "\r\n( Triple x3 )"},
        {36, 36, "\r\n( Perfect x7 )"},
        {72, 90, "\r\n( Double x2 )"},   // exactly 80 %
        {81, 90, "\r\n( Triple x3 )"},   // exactly 90 %
        {99, 100, "\r\n( Triple x3 )"},
    };
    for (const auto& c : cases) EXPECT_STREQ(GroupLabelSuffix(c.n, c.cells), c.suffix) << c.n << "/" << c.cells;
    EXPECT_STREQ(GroupLabelSuffix(0, 0), "");
    // Centred on the cell, plus 2.
    const Point p = GroupLabelPosition(3, 2, 46, 46, 10, 16);
    EXPECT_EQ(p.x, 3 * 46 + 18 + 2);
    EXPECT_EQ(p.y, 2 * 46 + 15 + 2);
}

TEST(PlayDrawHelpersTest, ClickTextsRiseAndFade) {
    EXPECT_TRUE(IsClickTextShown(1.0f));
    EXPECT_FALSE(IsClickTextShown(1.01f));
    EXPECT_FLOAT_EQ(ClickTextAlpha(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(ClickTextAlpha(0.75f), 1.0f);
    EXPECT_FLOAT_EQ(ClickTextAlpha(0.875f), 0.5f);
    const Vec2 corner(92.0f, 46.0f);
    Point g = GainTextPosition(corner, 46, 46, 20, 16, 0.5f);
    EXPECT_EQ(g.x, 92 + 13 + 2);
    EXPECT_EQ(g.y, 46 + 15 + 2 - 23);
    Point c = ComboTextPosition(corner, 46, 46, 60, 0.25f);
    EXPECT_EQ(c.x, 92 - 7 + 2);
    EXPECT_EQ(c.y, static_cast<int>(46.0f + 48.0f - 11.5f));
    EXPECT_STREQ(ComboText(12).GetData(), "12 Combo\r\n");
}

// Whatever point and time the texts of the last click are given, their
// positions stay far inside the int range, so the shadow's one-pixel offset
// (and any translation the drawing adds) cannot overflow.
TEST(PlayDrawHelpersTest, ClickTextPositionsAreHeldForAnyPointAndTime) {
    const float nan = std::nanf("");
    const float inf = INFINITY;
    const struct {
        float x, y, t;
    } cases[] = {
        {3e38f, 3e38f, 0.5f},  {-3e38f, -3e38f, 0.5f}, {0.0f, 0.0f, -3e38f}, {0.0f, 0.0f, -2147483648.0f},
        {0.0f, 0.0f, 3e38f},   {inf, -inf, 0.0f},      {nan, nan, nan},      {2147483648.0f, 0.0f, -inf},
    };
    for (const auto& c : cases) {
        const Vec2 p(c.x, c.y);
        for (const Point q : {GainTextPosition(p, 46, 46, 20, 16, c.t), ComboTextPosition(p, 46, 46, 60, c.t)}) {
            EXPECT_LE(std::abs(q.x), static_cast<int>(kMaxTextOffset)) << c.x << "," << c.y << " at " << c.t;
            EXPECT_LE(std::abs(q.y), static_cast<int>(kMaxTextOffset)) << c.x << "," << c.y << " at " << c.t;
        }
    }
    // NaN lands on the origin's side of the clamp, not at an end.
    EXPECT_EQ(GainTextPosition(Vec2(nan, 0.0f), 46, 46, 20, 16, 0.0f).x, 0);
    // Label positions and the shadow offset hold at the int range.
    const Point far = GroupLabelPosition(INT_MAX, INT_MIN, 255, 255, 0, 0);
    EXPECT_EQ(far.x, INT_MAX);
    EXPECT_EQ(far.y, INT_MIN);
    EXPECT_EQ(AddHeld(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(AddHeld(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(AddHeld(41, 1), 42);
}
