#include <climits>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "engine/core/FormatThousands.h"
#include "engine/core/Geometry.h"
#include "engine/core/MathConstants.h"

namespace {

uint32_t BitsOf(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

TEST(MathConstants, FloatBits) {
    // Also checked at compile time; this covers compilers without the builtin.
    const struct {
        float value;
        uint32_t bits;
    } cases[] = {
        {kInvPi, 0x3EA2F983u},    {kInvTwoPi, 0x3E22F983u}, {kSqrtHalf, 0x3F3504F3u},
        {kInvSqrt3, 0x3F13CD3Au}, {kDegToRad, 0x3C8EFA36u}, {kRadToDeg, 0x42652EE0u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BitsOf(c.value), c.bits);
    EXPECT_EQ(kColorWhite.GetValue(), 0xFFFFFFu);
    EXPECT_EQ(kColorGreen.GetValue(), 0x00FF00u);
    EXPECT_EQ(kVec2One.x, 1.0f);
    EXPECT_EQ(kVec2Zero.y, 0.0f);
}

TEST(Geometry, Vec2AndPoint) {
    Vec2 v;
    EXPECT_EQ(v.x, 0.0f);
    v.Set(1.5f, -2.0f);
    v += Vec2(0.5f, 1.0f);
    EXPECT_EQ(v.x, 2.0f);
    EXPECT_EQ(v.y, -1.0f);
    v -= Vec2(1.0f, 1.0f);
    Vec2 n;
    v.Negate(n);
    EXPECT_EQ(n.x, -1.0f);
    EXPECT_EQ(n.y, 2.0f);
    const Vec2 s = v * 3.0f;
    const Vec2 t = ScaleVec2(3.0f, v);
    EXPECT_EQ(s.x, 3.0f);
    EXPECT_EQ(t.y, -6.0f);
    const Vec2 d = Vec2(5, 7) - Vec2(1, 2) + Vec2(0.25f, 0);
    EXPECT_EQ(d.x, 4.25f);
    EXPECT_EQ(d.y, 5.0f);

    Point p(3, 4);
    Point q;
    q.Assign(p);
    EXPECT_EQ(q.y, 4);
    q.Zero();
    EXPECT_EQ(q.x, 0);
}

TEST(Geometry, RectEdgesAreInclusive) {
    Rect a;
    a.SetXYWH(10, 20, 5, 5);
    EXPECT_EQ(a.left, 10);
    EXPECT_EQ(a.top, 20);
    EXPECT_EQ(a.right, 15);
    EXPECT_EQ(a.bottom, 25);
    EXPECT_EQ(a.Width(), 6);
    EXPECT_EQ(a.Height(), 6);

    Rect b;
    b.Set(15, 25, 10, 20);
    EXPECT_EQ(b.left, a.left);
    EXPECT_EQ(b.top, a.top);
    EXPECT_EQ(b.right, a.right);
    EXPECT_EQ(b.bottom, a.bottom);

    const struct {
        Point p;
        bool inside;
    } cases[] = {
        {{10, 20}, true}, {{15, 25}, true}, {{10, 25}, true}, {{15, 20}, true}, {{12, 22}, true},
        {{9, 22}, false}, {{16, 22}, false}, {{12, 19}, false}, {{12, 26}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(a.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(Color, ComponentsAndRgb565) {
    Color c(0x112, -1, 0x34);  // components are taken modulo 256
    EXPECT_EQ(c.GetValue(), 0x12FF34u);
    EXPECT_EQ(c.GetRed(), 0x12);
    EXPECT_EQ(c.GetGreen(), 0xFF);
    EXPECT_EQ(c.GetBlue(), 0x34);
    c.SetRGBValue(0xAB123456u);
    EXPECT_EQ(c.GetValue(), 0x123456u);
    EXPECT_EQ(c.SetValue(0xAB123456u).GetValue(), 0xAB123456u);
    c.Clear();
    EXPECT_EQ(c.GetValue(), 0u);

    const Color full = Color::FromRGB565(0xFFFF);
    EXPECT_EQ(full.GetRed(), 248);
    EXPECT_EQ(full.GetGreen(), 252);
    EXPECT_EQ(full.GetBlue(), 248);
    const struct {
        Color color;
        uint16_t rgb565;
    } cases[] = {
        {Color(255, 255, 255), 0xFFFF}, {Color(0, 0, 0), 0x0000}, {Color(255, 0, 0), 0xF800},
        {Color(0, 255, 0), 0x07E0},     {Color(0, 0, 255), 0x001F}, {Color(7, 3, 7), 0x0000},
        {Color(8, 4, 8), 0x0821},
    };
    for (const auto& k : cases)
        EXPECT_EQ(k.color.ToRGB565(), k.rgb565) << std::hex << k.color.GetValue();
    for (int p = 0; p < 65536; p += 257)  // round trip is exact from the 565 side
        EXPECT_EQ(Color::FromRGB565(static_cast<uint16_t>(p)).ToRGB565(), p);
}

TEST(Color, KeyValueRecognisesMagentaOnly) {
    EXPECT_EQ(Color(255, 0, 255).KeyValue(), 0xFF00FF00u);
    EXPECT_NE(Color(255, 0, 254).KeyValue(), 0xFF00FF00u);
    Color high;
    high.SetValue(0xFFFF00FFu);  // bits above 23 do not count
    EXPECT_EQ(high.KeyValue(), 0xFF00FF00u);
    EXPECT_TRUE(Color(255, 0, 254) != Color(255, 0, 255));
    EXPECT_FALSE(Color(1, 2, 3) != Color(1, 2, 3));
}

TEST(FormatThousands, GroupsOfThree) {
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"},           {7, "7"},           {999, "999"},     {1000, "1,000"},
        {12345, "12,345"},  {100000, "100,000"}, {1234567, "1,234,567"},
        {INT_MAX, "2,147,483,647"}, {-1000, "-1,000"}, {-123, "-123"}, {INT_MIN, "-2,147,483,648"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(FormatThousands(c.value) == c.text) << c.value << " -> " << FormatThousands(c.value).GetData();
}

}  // namespace
