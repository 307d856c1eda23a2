// The changed parts of a frame: the rectangles sent hold the changed tiles,
// and the tiles drawn again are just those that changed.
#include "platform/sdl/FrameChanges.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using platform::ScreenRect;

bool Inside(const ScreenRect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

TEST(FrameChanges, OnlyTheChangedTilesAreDrawnAgainInsideTheRectanglesSent) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> pixels;  // inverted in the second frame
        int tiles;                                // the changed tiles, drawn again
        size_t parts;                             // in so many pieces
    };
    const Case cases[] = {
        {"nothing", {}, 0, 0},
        // Tiles that meet at a corner are sent as one rectangle of four
        // tiles, but only the two are drawn.
        {"a diagonal", {{20, 20}, {40, 40}}, 2, 2},
        {"a staircase", {{5, 5}, {20, 20}, {36, 36}, {52, 52}, {70, 70}}, 5, 5},
        // A column of tiles down five bands is one part; with a band
        // between, two; a wider run below is a part of its own.
        {"a bar", {{300, 40}, {300, 50}, {300, 60}, {300, 70}, {300, 80}, {300, 90}, {300, 100}, {300, 110}}, 5, 1},
        {"a broken bar", {{300, 40}, {300, 50}, {300, 90}}, 3, 2},
        {"an L", {{100, 200}, {100, 216}, {100, 232}, {116, 232}, {132, 232}}, 5, 2},
        {"the corners", {{0, 0}, {639, 0}, {0, 479}, {639, 479}}, 4, 4},
    };
    std::vector<uint16_t> before(640 * 480);
    for (size_t i = 0; i < before.size(); ++i)
        before[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint16_t> after = before, shown;
        for (const auto& p : c.pixels)
            after[static_cast<size_t>(p.second) * 640 + static_cast<size_t>(p.first)] ^= 0xFFFF;
        ScreenRect rects[platform::sdl::kMaxChangedRects];
        std::vector<ScreenRect> parts;
        ASSERT_EQ(platform::sdl::FindChangedRects(before.data(), 640, 640, 480, &shown, rects, &parts), 1);
        ASSERT_EQ(parts.size(), 1u);  // the first frame is drawn whole
        const int n = platform::sdl::FindChangedRects(after.data(), 640, 640, 480, &shown, rects, &parts);
        ASSERT_TRUE(shown == after);
        int area = 0;
        for (const ScreenRect& part : parts) {
            area += part.w * part.h;
            bool held = false;
            for (int i = 0; i < n; ++i)
                held = held || (Inside(rects[i], part.x, part.y) &&
                                Inside(rects[i], part.x + part.w - 1, part.y + part.h - 1));
            EXPECT_TRUE(held) << "part " << part.x << "," << part.y << " outside the rectangles sent";
        }
        EXPECT_EQ(area, c.tiles * platform::sdl::kTileSize * platform::sdl::kTileSize);
        EXPECT_EQ(parts.size(), c.parts);
        // No pixel is drawn twice, and every changed one is drawn.
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j) {
                const ScreenRect &a = parts[i], &b = parts[j];
                EXPECT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h);
            }
        for (const auto& p : c.pixels) {
            bool drawn = false;
            for (const ScreenRect& part : parts)
                drawn = drawn || Inside(part, p.first, p.second);
            EXPECT_TRUE(drawn) << p.first << "," << p.second;
        }
        if (c.tiles == 0) {
            EXPECT_EQ(n, 0);
            EXPECT_TRUE(parts.empty());
        }
    }
    // A frame that changes everywhere is drawn as one part, the whole frame.
    std::vector<uint16_t> shown = before, all = before;
    for (uint16_t& p : all)
        p = static_cast<uint16_t>(~p);
    ScreenRect rects[platform::sdl::kMaxChangedRects];
    std::vector<ScreenRect> parts;
    ASSERT_EQ(platform::sdl::FindChangedRects(all.data(), 640, 640, 480, &shown, rects, &parts), 1);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].w * parts[0].h, 640 * 480);
}

}  // namespace
