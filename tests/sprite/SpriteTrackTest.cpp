// Time rules of a sprite layer: track indices, loop reduction, interpolated
// values and durations.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteLayer.h"
#include "engine/sprite/SpriteMath.h"

namespace {

// Copies the brace list into an Array<float> in the given order, so a case table can pass its
// times straight to the static TrackIndexAt.
Array<float> Times(std::initializer_list<float> ts) {
    Array<float> a;
    for (float t : ts)
        a.Add(t);
    return a;
}

// A layer whose picture track has `frames` entries (missing pictures still
// count for the index).
SpriteLayer* FrameLayer(std::initializer_list<float> times, int loop) {
    // Each time gets a null picture beside it, so the picture track and its times have equal
    // length; the loop argument is the first flag of SetFlags, and the caller deletes the layer.
    SpriteLayer* layer = new SpriteLayer;
    for (float t : times) {
        layer->AddPicture(nullptr);
        layer->AddFrameTime(t);
    }
    layer->SetFlags(loop, 0, 0, 0, 0);
    return layer;
}

// Here the loop and interpolate arguments go to the second and third flags of SetFlags; each key's
// address is passed with the time that follows it.
SpriteLayer* PositionLayer(const std::vector<std::pair<float, Vec2>>& keys, int loop, int interpolate) {
    SpriteLayer* layer = new SpriteLayer;
    for (const auto& k : keys) {
        layer->AddPositionKey(&k.second);
        layer->AddPositionTime(k.first);
    }
    layer->SetFlags(0, loop, interpolate, 0, 0);
    return layer;
}

// Traced: 0.25 mod 0.2 leaves 0.05, an exact multiple leaves 0, a divisor of 0 returns the value
// unchanged, and -0.25 gives -0.05 because the quotient is cut toward zero.
TEST(SpriteTrack, FModTruncatesTowardZeroAndKeepsTheSign) {
    using spritemath::FMod;
    EXPECT_FLOAT_EQ(FMod(0.25f, 0.2f), 0.25f - 0.2f);
    EXPECT_EQ(FMod(0.2f, 0.2f), 0.0f);
    EXPECT_EQ(FMod(3.0f, 0.0f), 3.0f);
    EXPECT_FLOAT_EQ(FMod(-0.25f, 0.2f), -0.25f + 0.2f);
    // Values no int can hold stay floats (no undefined conversion).
    EXPECT_TRUE(std::isfinite(FMod(3e30f, 0.1f)));
    // Infinity has no remainder, so NaN comes back rather than a number.
    EXPECT_TRUE(std::isnan(FMod(std::numeric_limits<float>::infinity(), 1.0f)));
}

// With loop set and a last time of 0.2, t is reduced mod 0.2 first, so 0.2 becomes 0 and lands on
// index 0. Without loop, any t at or past the last time holds index 2, and any t before the first
// time gives -1.
TEST(SpriteTrack, IndexRules) {
    struct Case {
        std::initializer_list<float> times;
        int loop;
        float t;
        int index;
    };
    const Case cases[] = {
        {{0.0f, 0.1f, 0.2f}, 1, 0.25f, 0},   // 0.25 reduces to 0.05
        {{0.0f, 0.1f, 0.2f}, 1, 0.2f, 0},    // the last key of a loop is never reached
        {{0.0f, 0.1f, 0.2f}, 1, 0.15f, 1},
        {{0.0f, 0.1f, 0.2f}, 0, 0.2f, 2},
        {{0.0f, 0.1f, 0.2f}, 0, 99.0f, 2},   // a track holds its last key
        {{0.0f, 0.1f, 0.2f}, 0, -0.01f, -1},
        {{0.5f, 1.0f}, 0, 0.49f, -1},        // nothing before the first time
        {{0.5f, 1.0f}, 0, 0.5f, 0},
        {{0.0f}, 1, 7.5f, 0},                // last time 0: t is not reduced
        {{0.0f, 0.0f, 1.0f}, 0, 0.0f, 1},    // of equal times the last applies
        {{0.0f, 0.1f, 0.2f}, 1, -0.05f, -1}, // negative t stays negative
        {{}, 0, 0.0f, -1},
    };
    for (const Case& c : cases) {
        Array<float> times = Times(c.times);
        // The streamed t and loop name the failing row, since the rows share one EXPECT.
        EXPECT_EQ(SpriteLayer::TrackIndexAt(times, c.loop, c.t), c.index) << "t=" << c.t << " loop=" << c.loop;
    }
}

// A frame time with no picture entry gives -1, so the frame index counts only entries that have a
// picture, even a null one.
TEST(SpriteTrack, PictureTrackNeedsPictures) {
    SpriteLayer layer;
    layer.AddFrameTime(0.0f);
    EXPECT_EQ(layer.FrameIndexAt(0.0f), -1);
    layer.AddPicture(nullptr);
    EXPECT_EQ(layer.FrameIndexAt(0.0f), 0);
    EXPECT_EQ(layer.PictureAt(0.0f), nullptr);  // a missing picture shows nothing
}

TEST(SpriteTrack, LoopingFramesNeverShowTheLastPicture) {
    SpriteLayer* layer = FrameLayer({0.0f, 0.1f, 0.2f}, 1);
    // About 300 samples over fifteen loops of 0.2 s; each reduces below 0.2, so index 2 at time
    // 0.2 never shows.
    for (float t = 0.0f; t < 3.0f; t += 0.01f)
        EXPECT_NE(layer->FrameIndexAt(t), 2) << t;
    delete layer;
}

// Keys go from (0,0) at 0 to (10,20) at 1. Without loop, 0.5 is halfway (5,10) and any t from 1
// holds (10,20). With loop, 1.0 reduces to 0 and gives (0,0), and 1.5 reduces to 0.5 and gives
// (5,10).
TEST(SpriteTrack, InterpolatedPositions) {
    struct Case {
        int loop;
        float t;
        float x, y;
    };
    const Case cases[] = {
        {0, 0.5f, 5.0f, 10.0f}, {0, 1.0f, 10.0f, 20.0f}, {0, 4.0f, 10.0f, 20.0f},
        {1, 1.0f, 0.0f, 0.0f},  {1, 1.5f, 5.0f, 10.0f},  {1, 0.25f, 2.5f, 5.0f},
    };
    for (const Case& c : cases) {
        SpriteLayer* layer = PositionLayer({{0.0f, Vec2(0, 0)}, {1.0f, Vec2(10, 20)}}, c.loop, 1);
        // Preset to (-1,-1) so that a call returning 1 without writing would fail the checks.
        Vec2 p(-1, -1);
        ASSERT_EQ(layer->GetPositionAt(&p, c.t), 1);
        EXPECT_FLOAT_EQ(p.x, c.x) << "t=" << c.t << " loop=" << c.loop;
        EXPECT_FLOAT_EQ(p.y, c.y) << "t=" << c.t << " loop=" << c.loop;
        delete layer;
    }
}

TEST(SpriteTrack, HeldPositionsAndMissingKeys) {
    // Interpolation is off, so 0.9 keeps the first key (1,2) instead of moving toward (10,20).
    SpriteLayer* held = PositionLayer({{0.0f, Vec2(1, 2)}, {1.0f, Vec2(10, 20)}}, 0, 0);
    Vec2 p;
    ASSERT_EQ(held->GetPositionAt(&p, 0.9f), 1);
    EXPECT_EQ(p.x, 1.0f);
    delete held;

    // Before the first time, and a missing key, give no value; the out value
    // stays as it was.
    SpriteLayer layer;
    layer.AddPositionKey(nullptr);
    layer.AddPositionTime(0.0f);
    Vec2 key(3, 1);
    layer.AddPositionKey(&key);
    layer.AddPositionTime(1.0f);
    layer.AddPositionTime(2.0f);  // a time without a key
    Vec2 out(7, 7);
    // t of -1 is before the first time; 0.5 finds index 0, whose key is null; 2.5 finds index 2,
    // past the two keys.
    EXPECT_EQ(layer.GetPositionAt(&out, -1.0f), 0);
    EXPECT_EQ(layer.GetPositionAt(&out, 0.5f), 0);
    EXPECT_EQ(layer.GetPositionAt(&out, 2.5f), 0);
    EXPECT_EQ(out.x, 7.0f);
    ASSERT_EQ(layer.GetPositionAt(&out, 1.5f), 1);
    EXPECT_EQ(out.x, 3.0f);

    SpriteLayer empty;
    EXPECT_EQ(empty.GetPositionAt(&out, 0.0f), 0);
}

// From 0 to 1 the next key is null, so 0.5 keeps the value (4,4) rather than moving toward it.
TEST(SpriteTrack, InterpolationHoldsWhenTheNextKeyIsMissingOrAtTheSameTime) {
    SpriteLayer layer;
    Vec2 a(4, 4);
    layer.AddPositionKey(&a);
    layer.AddPositionTime(0.0f);
    layer.AddPositionKey(nullptr);
    layer.AddPositionTime(1.0f);
    layer.SetFlags(0, 0, 1, 0, 0);
    Vec2 out;
    ASSERT_EQ(layer.GetPositionAt(&out, 0.5f), 1);
    EXPECT_EQ(out.x, 4.0f);

    SpriteLayer same;
    Vec2 b(8, 8);
    same.AddPositionKey(&a);
    same.AddPositionTime(0.0f);
    same.AddPositionKey(&b);
    same.AddPositionTime(0.0f);
    same.AddPositionKey(&a);
    same.AddPositionTime(0.0f);
    same.SetFlags(0, 0, 1, 0, 0);
    ASSERT_EQ(same.GetPositionAt(&out, 0.0f), 1);  // index 2, next held (no loop)
    EXPECT_EQ(out.x, 4.0f);
}

// Keys run from 0 at t 0 to 1 at t 2, and the last two flags turn on alpha looping and
// interpolation, so t 1 is halfway.
TEST(SpriteTrack, AlphaFollowsTheSameRules) {
    SpriteLayer layer;
    const float a0 = 0.0f, a1 = 1.0f;
    layer.AddAlphaKey(&a0);
    layer.AddAlphaTime(0.0f);
    layer.AddAlphaKey(&a1);
    layer.AddAlphaTime(2.0f);
    layer.SetFlags(0, 0, 0, 1, 1);
    float alpha = -1.0f;
    ASSERT_EQ(layer.GetAlphaAt(&alpha, 1.0f), 1);
    EXPECT_FLOAT_EQ(alpha, 0.5f);
    ASSERT_EQ(layer.GetAlphaAt(&alpha, 3.0f), 1);  // loops back to 1.0 → 0.5 of the way
    EXPECT_FLOAT_EQ(alpha, 0.5f);
    // Looping reduces 2.0 to 0, which gives index 0, not the index of the key at 2.0.
    EXPECT_EQ(layer.AlphaIndexAt(2.0f), 0);
}

TEST(SpriteTrack, Durations) {
    SpriteLayer* layer = FrameLayer({0.0f, 0.5f}, 0);
    Vec2 k;
    layer->AddPositionKey(&k);
    layer->AddPositionTime(3.0f);
    layer->AddPositionKey(&k);
    layer->AddPositionTime(2.0f);  // the last entry counts, not the largest
    const float a = 1.0f;
    layer->AddAlphaKey(&a);
    layer->AddAlphaTime(1.0f);
    // The three last times are 0.5, 2.0 and 1.0, and the expected 2.0 is the largest of them.
    EXPECT_EQ(layer->GetDuration(), 2.0f);

    SpriteAnim anim;
    // An anim with no layers lasts 0. A null layer can be added: it takes index 0 and leaves the
    // duration at the 4.5 of the third layer.
    EXPECT_EQ(anim.GetDuration(), 0.0f);
    anim.AddLayer(nullptr);
    anim.AddLayer(layer);
    anim.AddLayer(FrameLayer({4.5f}, 0));
    EXPECT_EQ(anim.GetDuration(), 4.5f);
    EXPECT_EQ(anim.GetLayer(0), nullptr);
    EXPECT_EQ(anim.GetLayer(3), nullptr);
    EXPECT_EQ(anim.GetLayer(-1), nullptr);
}

// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3.
TEST(SpriteTrack, SaturatingRounding) {
    using spritemath::RoundHalfAway;
    EXPECT_EQ(RoundHalfAway(2.5f), 3);
    EXPECT_EQ(RoundHalfAway(-2.5f), -3);
    EXPECT_EQ(RoundHalfAway(9.4f), 9);
    EXPECT_EQ(RoundHalfAway(9.5f), 10);
    // A value past the int range is clamped to the range's end, and NaN gives 0.
    EXPECT_EQ(RoundHalfAway(3e10f), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundHalfAway(-3e10f), std::numeric_limits<int>::min());
    EXPECT_EQ(RoundHalfAway(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
