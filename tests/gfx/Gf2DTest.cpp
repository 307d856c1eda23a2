// The drawing device: origin and clip, the stacks, fills and the present.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "SurfaceFixtures.h"
#include "support/TempFolder.h"
#include "engine/gfx/GC.h"
#include "engine/gfx/Gf2D.h"
#include "platform/headless/HeadlessDisplay.h"
#include "platform/headless/HeadlessMessageBox.h"
#include "platform/headless/HeadlessWindow.h"

namespace {

class Gf2DTest : public ::testing::Test {
protected:
    // Makes the display available and clears the recorded presents and message boxes before each
    // test, so counts such as GetPresentCount start from zero here.
    void SetUp() override {
        platform::headless::SetDisplayAvailable(true);
        platform::headless::ResetDisplay();
        platform::headless::ClearMessageBoxes();
        window = platform::headless::CreateHeadlessWindow(640, 480);
        ASSERT_EQ(gf.Create(window, 0), 1);
        // A 10 x 10 picture whose pixels hold their column + 1.
        columns.Create(10, 10);
        // Values start at 1 because DrawnInRow takes 0 (a cleared pixel) as undrawn, so every
        // drawn pixel also shows which source column landed there.
        std::vector<uint16_t> px;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) px.push_back(static_cast<uint16_t>(x + 1));
        FillSurface(columns, px);
    }
    void TearDown() override {
        gf.Destroy();
        platform::headless::DestroyHeadlessWindow(window);
    }

    // Indexes by pitch, not width, so rows stay correct if the back buffer's pitch is wider than
    // the picture.
    uint16_t At(int x, int y) const { return gf.GetBackBuffer()->GetPixels()[y * gf.GetBackBuffer()->GetPitch() + x]; }
    // The screen columns of row y that were drawn, with their values.
    std::vector<std::pair<int, int>> DrawnInRow(int y) const {
        // Scans the whole width and keeps only the nonzero pixels, so anything drawn outside the
        // expected run also shows up as a mismatch.
        std::vector<std::pair<int, int>> out;
        for (int x = 0; x < gf.GetWidth(); ++x)
            if (At(x, y)) out.push_back({x, At(x, y)});
        return out;
    }
    // Builds the expected run of n consecutive screen columns with rising values; for example
    // Run(5, 6, 5) gives {5,6}, {6,7} and so on up to {9,10}.
    static std::vector<std::pair<int, int>> Run(int fromX, int firstValue, int n) {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < n; ++i) out.push_back({fromX + i, firstValue + i});
        return out;
    }

    platform::Window* window = nullptr;
    Gf2D gf;
    Surface columns;
};

TEST_F(Gf2DTest, CreateMakesA640x480BackBuffer) {
    EXPECT_EQ(gf.GetWidth(), 640);
    EXPECT_EQ(gf.GetHeight(), 480);
    EXPECT_EQ(gf.GetWindow(), window);
    EXPECT_NE(gf.GetBackBuffer()->GetGC(), nullptr);
    EXPECT_EQ(gf.AreStacksEmpty(), 1);
    // A fresh device has no clip edges set, and an unset edge reads back as kClipUnset.
    EXPECT_EQ(gf.GetClipLeft(), kClipUnset);
    EXPECT_EQ(gf.GetClipBottom(), kClipUnset);

    platform::Window* doubled = platform::headless::CreateHeadlessWindow(1280, 960);
    // Creating again on a 1280 x 960 window with flag 1 keeps the 640 x 480 back buffer and turns
    // on the doubled display.
    EXPECT_EQ(gf.Create(doubled, 1), 1);
    EXPECT_EQ(gf.GetWidth(), 640);
    EXPECT_EQ(gf.GetHeight(), 480);
    EXPECT_TRUE(platform::headless::IsDisplayDoubled());
    gf.Destroy();
    // Destroy clears the window and the size, so the fixture's TearDown can call it a second time.
    EXPECT_EQ(gf.GetWindow(), nullptr);
    EXPECT_EQ(gf.GetWidth(), 0);
    platform::headless::DestroyHeadlessWindow(doubled);
}

TEST_F(Gf2DTest, CreateWithoutWindowFails) {
    testsupport::TempFolder tmp;
    tmp.MakeDir("Log");
    // Create with a null window returns 0 and writes one log file into the Log folder made above.
    EXPECT_EQ(gf.Create(nullptr, 0), 0);
    std::vector<std::string> logs = tmp.Names("Log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(tmp.Read("Log/" + logs[0]).find("Error : GetDC failed at Gf2D::Create"), std::string::npos);
    EXPECT_EQ(gf.GetWidth(), 0);
    // After the failed Create, every draw, fill, clear and present still returns 1, yet nothing
    // reaches the display.
    EXPECT_EQ(gf.DrawSurface(&columns, 0, 0, 0, Color(), 0, 1.0f), 1);
    EXPECT_EQ(gf.FillRect(0, 0, 5, 5, Color(255, 255, 255)), 1);
    EXPECT_EQ(gf.Clear(Color()), 1);
    EXPECT_EQ(gf.Present(), 1);
    EXPECT_EQ(platform::headless::GetPresentCount(), 0);
}

// The edge cases of origin and clip, each drawing the column picture once.
TEST_F(Gf2DTest, OriginAndClipTable) {
    // Each case starts from a reset device; want lists every nonzero (column, value) pair expected
    // in the given screen row.
    struct Case {
        const char* what;
        std::function<void(Gf2D&)> setUp;
        int drawX, drawY;
        int row;  // screen row to look at
        std::vector<std::pair<int, int>> want;
    };
    // A fractional origin truncates toward zero. So 100.7 gives 100, and -3.9 gives -3: three
    // columns then fall off the left, and values 4..10 land at 0..6.
    const std::vector<Case> cases = {
        {"clip right 5 shows columns 0..4", [](Gf2D& g) { g.SetClipRight(5); }, 0, 0, 0, Run(0, 1, 5)},
        {"clip left 5 shows columns 5..9 in place", [](Gf2D& g) { g.SetClipLeft(5); }, 0, 0, 0, Run(5, 6, 5)},
        {"fractional origin truncates", [](Gf2D& g) { g.SetOrigin(Vec2(100.7f, 20.2f), 0); }, 0, 0, 20,
         Run(100, 1, 10)},
        {"translate with the clip keeps the clip on the screen",
         [](Gf2D& g) {
             g.SetOrigin(Vec2(100.7f, 20.2f), 0);
             g.SetClipLeft(10);
             // Translating with flag 1 keeps the clip fixed on the screen. The local left edge
             // moves by -5.5 to 4.5 and truncates to 4, while the origin becomes 106.2, i.e.
             // column 106. The clip then sits at screen 110, so values 5..10 land at 110..115.
             g.Translate(Vec2(5.5f, 0.0f), 1);
             EXPECT_EQ(g.GetClipLeft(), 4);
         },
         0, 0, 20, Run(110, 5, 6)},
        {"translate without the clip moves the clip along",
         [](Gf2D& g) {
             g.SetClipLeft(10);
             // With flag 0 the clip stays 10 in local terms and moves with the origin to screen
             // 15. A draw at local 5 starts at screen 10, so only values 6..10 appear, at 15..19.
             g.Translate(Vec2(5.0f, 0.0f), 0);
             EXPECT_EQ(g.GetClipLeft(), 10);
         },
         5, 0, 0, Run(15, 6, 5)},
        {"clip top and bottom", [](Gf2D& g) { g.SetClip(kClipUnset, 3, kClipUnset, 5); }, 0, 0, 4, Run(0, 1, 10)},
        {"rows above the top clip are cut", [](Gf2D& g) { g.SetClip(kClipUnset, 3, kClipUnset, 5); }, 0, 0, 2, {}},
        {"rows from the bottom clip on are cut", [](Gf2D& g) { g.SetClip(kClipUnset, 3, kClipUnset, 5); }, 0, 0, 5,
         {}},
        {"negative visible width draws nothing",
         [](Gf2D& g) {
             // A left edge past the right edge leaves a negative visible width, and the draw must
             // not go on to draw anything.
             g.SetClipLeft(5);
             g.SetClipRight(3);
         },
         0, 0, 0, {}},
        {"edges below the unset value count as unset", [](Gf2D& g) { g.SetClipRight(-70000); }, 0, 0, 0,
         Run(0, 1, 10)},
        {"partly off screen is cut by the blitter", [](Gf2D& g) { g.SetOrigin(Vec2(-3.9f, 0.0f), 0); }, 0, 0, 0,
         Run(0, 4, 7)},
    };
    // Clip, origin and pixels are reset before each setUp, so no case depends on the one before
    // it.
    for (const Case& c : cases) {
        gf.ResetClip();
        gf.SetOrigin(Vec2(), 0);
        gf.Clear(Color());
        c.setUp(gf);
        EXPECT_EQ(gf.DrawSurface(&columns, c.drawX, c.drawY, 0, Color(), 0, 1.0f), 1) << c.what;
        EXPECT_EQ(DrawnInRow(c.row), c.want) << c.what;
    }
}

TEST_F(Gf2DTest, DrawSurfaceRectTakesItsSourceRectangle) {
    gf.SetClipLeft(2);
    EXPECT_EQ(gf.DrawSurfaceRect(&columns, 3, 0, 4, 1, 0, 7, 0, Color(), 0, 1.0f), 1);
    // Columns 3..6 at 0..3, with the first two cut: source 5, 6 at 2, 3.
    EXPECT_EQ(DrawnInRow(7), (std::vector<std::pair<int, int>>{{2, 6}, {3, 7}}));
    // The source rectangle is one row high, so the row below stays empty.
    EXPECT_EQ(DrawnInRow(8), (std::vector<std::pair<int, int>>{}));
}

// A picture hanging over an edge of the back buffer keeps its one column or
// row (over a corner, its one pixel) on the screen; one pixel further it
// draws nothing at all.
TEST_F(Gf2DTest, PicturesAtTheEdgesOfTheBackBuffer) {
    // The fixed origin (5, 3) is added to the drawing point below, so each case's x, y is the
    // picture's screen top left. At -9 only the last column (value 10) is seen, and at 639 only
    // the first (value 1).
    const struct {
        int x, y;            // screen point of the picture's top left
        int pixels;          // how many screen pixels it covers
        int seenX, seenY;    // one of them
        uint16_t value;      // its value there (the picture's column + 1)
    } cases[] = {
        {-9, 0, 10, 0, 0, 10},  {-10, 0, 0, 0, 0, 0},  {639, 0, 10, 639, 0, 1},  {640, 0, 0, 0, 0, 0},
        {0, -9, 10, 0, 0, 1},   {0, -10, 0, 0, 0, 0},  {0, 479, 10, 0, 479, 1},  {0, 480, 0, 0, 0, 0},
        {-9, -9, 1, 0, 0, 10},  {639, 479, 1, 639, 479, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // Clearing to black before each case means only this draw's pixels are counted.
        gf.Clear(Color(0, 0, 0));
        gf.SetOrigin(Vec2(5.0f, 3.0f), 0);
        EXPECT_EQ(gf.DrawSurface(&columns, c.x - 5, c.y - 3, 0, Color(), 0, 1.0f), 1);
        int drawn = 0;
        for (int y = 0; y < gf.GetHeight(); ++y)
            drawn += static_cast<int>(DrawnInRow(y).size());
        EXPECT_EQ(drawn, c.pixels);
        if (c.pixels > 0) {
            EXPECT_EQ(At(c.seenX, c.seenY), c.value);
        }
    }
}

// Draws that miss the clip or the back buffer are told before any cut: a
// rectangle swept across every edge, under several clips and origins, must
// draw exactly the pixels of the rule (inside the rectangle, the set clip
// edges and the back buffer), and MissesTarget must say so exactly when that
// is none.
TEST_F(Gf2DTest, DrawsThatMissAreToldExactlyAtEveryEdge) {
    // A small 20 x 14 back buffer keeps the sweep over every position, edge and state affordable.
    platform::Window* small = platform::headless::CreateHeadlessWindow(20, 14);
    Gf2D g;
    ASSERT_EQ(g.Create(small, 0), 1);
    const int srcX = 2, srcY = 1, w = 5, h = 4;  // a part of the column picture
    const struct {
        int left, top, right, bottom;
        Vec2 origin;
    } states[] = {
        {kClipUnset, kClipUnset, kClipUnset, kClipUnset, Vec2(0.0f, 0.0f)},
        {3, 2, 15, 11, Vec2(0.0f, 0.0f)},
        {3, 2, 15, 11, Vec2(-4.7f, 2.9f)},
        {kClipUnset, kClipUnset, 30, 30, Vec2(5.2f, -3.5f)},
        {-3, -70000, 9, kClipUnset, Vec2(2.0f, 1.0f)},
        {8, 2, 6, 11, Vec2(0.0f, 0.0f)},  // left past right: nothing is visible
    };
    const Surface* back = g.GetBackBuffer();
    for (const auto& st : states) {
        // The clip is set before the origin, with flag 0, so the edges stay as given in local
        // coordinates; the -70000 top edge lies below kClipUnset and counts as unset.
        g.SetClip(st.left, st.top, st.right, st.bottom);
        g.SetOrigin(st.origin, 0);
        // The model truncates the origin as the device does: (-4.7, 2.9) gives (-4, 2), and (5.2,
        // -3.5) gives (5, -3).
        const int ox = static_cast<int>(st.origin.x), oy = static_cast<int>(st.origin.y);
        // An edge at or below kClipUnset is ignored; the low edge is inclusive and the high edge
        // exclusive.
        const auto inClip = [](int v, int low, int high) {
            return (low <= kClipUnset || v >= low) && (high <= kClipUnset || v < high);
        };
        for (int y = -10; y <= 20; ++y) {
            for (int x = -12; x <= 28; ++x) {
                SCOPED_TRACE(testing::Message() << "clip " << st.left << " " << st.top << " " << st.right << " "
                                                << st.bottom << ", origin " << st.origin.x << " " << st.origin.y
                                                << ", at " << x << ", " << y);
                g.Clear(Color());
                ASSERT_EQ(g.DrawSurfaceRect(&columns, srcX, srcY, w, h, x, y, 0, Color(), 0, 1.0f), 1);
                int expectedDrawn = 0;
                for (int by = 0; by < back->GetHeight(); ++by) {
                    for (int bx = 0; bx < back->GetWidth(); ++bx) {
                        // Maps each screen pixel back to local coordinates. A drawn pixel holds
                        // srcX + (lx - x) + 1 because the picture stores column + 1, so the first
                        // column of the part reads 3.
                        const int lx = bx - ox, ly = by - oy;  // local point of this screen pixel
                        const bool drawn = lx >= x && lx < x + w && ly >= y && ly < y + h &&
                                           inClip(lx, st.left, st.right) && inClip(ly, st.top, st.bottom);
                        const uint16_t want = drawn ? static_cast<uint16_t>(srcX + (lx - x) + 1) : 0;
                        expectedDrawn += drawn ? 1 : 0;
                        ASSERT_EQ(back->GetPixels()[by * back->GetPitch() + bx], want) << bx << ", " << by;
                    }
                }
                // Checked after the draw: MissesTarget must be true exactly when the rule left no
                // pixel drawn.
                ASSERT_EQ(g.MissesTarget(x, y, w, h), expectedDrawn == 0);
            }
        }
    }
    g.Destroy();
    platform::headless::DestroyHeadlessWindow(small);
}

// The draw area is kept between draws: after every change of origin, clip
// or back buffer it must be the area worked out afresh from them.
TEST_F(Gf2DTest, DrawAreaKeptBetweenDrawsIsTheAreaWorkedOutAfresh) {
    // A 100 x 50 window, so creating on it changes the back buffer's size and therefore the area.
    platform::Window* other = platform::headless::CreateHeadlessWindow(100, 50);
    // Recomputes the area in local coordinates: the back buffer shifted by minus the truncated
    // origin, then narrowed by each set clip edge. For example, origin (5.2, -3.5) on 640 x 480
    // gives left -5, top 3, right 635, bottom 483.
    const auto afresh = [this]() {
        const long long ox = static_cast<int>(gf.GetOrigin().x), oy = static_cast<int>(gf.GetOrigin().y);
        DrawArea a{-ox, -oy, gf.GetWidth() - ox, gf.GetHeight() - oy};
        if (gf.GetClipLeft() > kClipUnset) a.left = std::max<long long>(a.left, gf.GetClipLeft());
        if (gf.GetClipTop() > kClipUnset) a.top = std::max<long long>(a.top, gf.GetClipTop());
        if (gf.GetClipRight() > kClipUnset) a.right = std::min<long long>(a.right, gf.GetClipRight());
        if (gf.GetClipBottom() > kClipUnset) a.bottom = std::min<long long>(a.bottom, gf.GetClipBottom());
        return a;
    };
    // The changes are applied one after another, without a reset, so each is tested on the state
    // the earlier ones left; the pops undo the PushState above.
    const std::pair<const char*, std::function<void(Gf2D&)>> changes[] = {
        {"SetClipLeft", [](Gf2D& g) { g.SetClipLeft(7); }},
        {"SetClipTop", [](Gf2D& g) { g.SetClipTop(-4); }},
        {"SetClipRight", [](Gf2D& g) { g.SetClipRight(300); }},
        {"SetClipBottom", [](Gf2D& g) { g.SetClipBottom(200); }},
        {"PushState", [](Gf2D& g) { g.PushState(); }},
        {"IntersectClipLeft", [](Gf2D& g) { g.IntersectClipLeft(20); }},
        {"IntersectClipTop", [](Gf2D& g) { g.IntersectClipTop(10); }},
        {"IntersectClipRight", [](Gf2D& g) { g.IntersectClipRight(250); }},
        {"IntersectClipBottom", [](Gf2D& g) { g.IntersectClipBottom(150); }},
        {"Translate", [](Gf2D& g) { g.Translate(Vec2(12.5f, -3.25f), 0); }},
        {"Translate with the clip", [](Gf2D& g) { g.Translate(Vec2(-30.0f, 8.0f), 1); }},
        {"SetOrigin", [](Gf2D& g) { g.SetOrigin(Vec2(-700.0f, 2.0f), 0); }},
        {"SetOrigin with the clip", [](Gf2D& g) { g.SetOrigin(Vec2(5.0f, 5.0f), 1); }},
        {"PopOrigin", [](Gf2D& g) { g.PopOrigin(); }},
        {"PopClip", [](Gf2D& g) { g.PopClip(); }},
        {"SetClip", [](Gf2D& g) { g.SetClip(1, 2, 3, 4); }},
        {"ResetClip", [](Gf2D& g) { g.ResetClip(); }},
        {"Create on another window", [other](Gf2D& g) { g.Create(other, 0); }},
        {"Destroy", [](Gf2D& g) { g.Destroy(); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.first);
        // Asking for the area first ensures a kept area exists, so the check shows that the change
        // refreshes it rather than just computing it for the first time.
        gf.GetDrawArea();  // kept before the change
        change.second(gf);
        const DrawArea kept = gf.GetDrawArea(), fresh = afresh();
        EXPECT_EQ(kept.left, fresh.left);
        EXPECT_EQ(kept.top, fresh.top);
        EXPECT_EQ(kept.right, fresh.right);
        EXPECT_EQ(kept.bottom, fresh.bottom);
    }
    platform::headless::DestroyHeadlessWindow(other);
}

TEST_F(Gf2DTest, NullAndEmptySurfacesDrawNothing) {
    Surface empty;
    EXPECT_EQ(gf.DrawSurface(nullptr, 0, 0, 0, Color(), 0, 1.0f), 1);
    EXPECT_EQ(gf.DrawSurface(&empty, 0, 0, 0, Color(), 1, 0.5f), 1);
    EXPECT_EQ(gf.DrawSurfaceRect(&empty, 0, 0, 10, 10, 0, 0, 0, Color(), 0, 1.0f), 1);
    EXPECT_EQ(DrawnInRow(0).size(), 0u);
    // Data-driven extremes neither overflow nor draw.
    gf.SetOrigin(Vec2(3e9f, -3e9f), 0);
    // An origin of 3e9 plus a point near the int limits must be handled without overflow; the call
    // still returns 1 and draws nothing.
    EXPECT_EQ(gf.DrawSurface(&columns, 2147483647, -2147483647, 0, Color(), 0, 1.0f), 1);
    gf.SetOrigin(Vec2(std::numeric_limits<float>::quiet_NaN(), 0.0f), 0);
    EXPECT_EQ(gf.DrawSurface(&columns, 0, 0, 0, Color(), 0, 1.0f), 1);
    EXPECT_EQ(DrawnInRow(0), Run(0, 1, 10));  // NaN origin counts as 0
}

TEST_F(Gf2DTest, IntersectClip) {
    // Right and bottom edges only move inward (the minimum); left and top only move up (the
    // maximum).
    gf.IntersectClipRight(300);
    EXPECT_EQ(gf.GetClipRight(), 300);
    gf.IntersectClipRight(400);
    EXPECT_EQ(gf.GetClipRight(), 300);
    // Intersecting with kClipUnset leaves a set edge as it was.
    gf.IntersectClipRight(kClipUnset);
    EXPECT_EQ(gf.GetClipRight(), 300);
    gf.IntersectClipRight(200);
    EXPECT_EQ(gf.GetClipRight(), 200);

    gf.IntersectClipLeft(kClipUnset);
    EXPECT_EQ(gf.GetClipLeft(), kClipUnset);
    // On an unset left edge, any intersect value sets it, even a negative one.
    gf.IntersectClipLeft(-100);
    EXPECT_EQ(gf.GetClipLeft(), -100);
    gf.IntersectClipLeft(-200);
    EXPECT_EQ(gf.GetClipLeft(), -100);

    gf.IntersectClipTop(5);
    gf.IntersectClipTop(3);
    EXPECT_EQ(gf.GetClipTop(), 5);
    gf.IntersectClipBottom(50);
    gf.IntersectClipBottom(60);
    EXPECT_EQ(gf.GetClipBottom(), 50);
}

TEST_F(Gf2DTest, SetOriginMovesTheClipByTheDifference) {
    gf.SetOrigin(Vec2(10.0f, 10.0f), 0);
    gf.SetClip(20, 20, 40, kClipUnset);
    gf.SetOrigin(Vec2(4.5f, 30.0f), 1);  // d = (-5.5, 20)
    EXPECT_EQ(gf.GetClipLeft(), 25);      // trunc(25.5)
    EXPECT_EQ(gf.GetClipRight(), 45);
    // Top moves from 20 by -20 to 0, and the unset bottom edge is not moved.
    EXPECT_EQ(gf.GetClipTop(), 0);
    EXPECT_EQ(gf.GetClipBottom(), kClipUnset);
    EXPECT_FLOAT_EQ(gf.GetOrigin().x, 4.5f);
    // Only the exact unset value stays; other low edges move.
    gf.SetClipBottom(-70000);
    gf.Translate(Vec2(0.0f, 1.0f), 1);
    EXPECT_EQ(gf.GetClipBottom(), -70001);
    // Translate returns the new origin: 4.5 + 1 = 5.5.
    EXPECT_EQ(gf.Translate(Vec2(1.0f, 1.0f), 0).x, 5.5f);
}

TEST_F(Gf2DTest, FillRectAfterOriginAndClip) {
    // With no origin or clip, only the 10 x 10 quarter inside the back buffer is filled.
    EXPECT_EQ(gf.FillRect(-10, -10, 20, 20, Color(255, 255, 255)), 1);
    int filled = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (At(x, y)) {
                ++filled;
                EXPECT_LT(x, 10);
                EXPECT_LT(y, 10);
            }
    EXPECT_EQ(filled, 100);

    gf.Clear(Color());
    // The origin 100.9 truncates to 100, and clip right 5 is local, so the fill lands only on
    // screen columns 100..104.
    gf.SetOrigin(Vec2(100.9f, 0.0f), 0);
    gf.SetClipRight(5);
    gf.FillRect(0, 0, 10, 1, Color(255, 255, 255));
    EXPECT_EQ(DrawnInRow(0).size(), 5u);
    EXPECT_EQ(DrawnInRow(0).front().first, 100);

    gf.Clear(Color());
    gf.ResetClip();
    gf.SetOrigin(Vec2(), 0);
    gf.FillRect(640, 0, 10, 10, Color(255, 255, 255));  // left >= width
    gf.FillRect(-10, 0, 10, 10, Color(255, 255, 255));  // right == 0: passes, fills nothing
    gf.FillRect(630, 470, 100, 100, Color(255, 0, 0));
    EXPECT_EQ(DrawnInRow(0).size(), 0u);
    // The 100 x 100 fill at (630, 470) is cut to the last 10 columns of the bottom rows.
    EXPECT_EQ(DrawnInRow(479).size(), 10u);
}

TEST_F(Gf2DTest, Stacks) {
    // Popping an empty stack returns 0 and changes nothing.
    EXPECT_EQ(gf.PopState(), 0);
    EXPECT_EQ(gf.PopOrigin(), 0);
    EXPECT_EQ(gf.PopClip(), 0);

    gf.SetOrigin(Vec2(1.0f, 2.0f), 0);
    gf.SetClip(1, 2, 3, 4);
    EXPECT_EQ(gf.PushState(), 1);
    EXPECT_EQ(gf.AreStacksEmpty(), 0);
    gf.Translate(Vec2(5.0f, 5.0f), 1);
    gf.IntersectClipRight(-10);
    EXPECT_EQ(gf.PushOrigin(), 1);
    gf.SetOrigin(Vec2(9.0f, 9.0f), 0);
    EXPECT_EQ(gf.PopOrigin(), 1);
    // PopOrigin restores the origin that Translate made, 1 + 5 = 6, not the one pushed with the
    // state.
    EXPECT_FLOAT_EQ(gf.GetOrigin().x, 6.0f);
    // PopState restores both the origin and the clip pushed together, undoing the translate and
    // the intersect.
    EXPECT_EQ(gf.PopState(), 1);
    EXPECT_FLOAT_EQ(gf.GetOrigin().x, 1.0f);
    EXPECT_FLOAT_EQ(gf.GetOrigin().y, 2.0f);
    EXPECT_EQ(gf.GetClipLeft(), 1);
    EXPECT_EQ(gf.GetClipTop(), 2);
    EXPECT_EQ(gf.GetClipRight(), 3);
    EXPECT_EQ(gf.GetClipBottom(), 4);
    EXPECT_EQ(gf.AreStacksEmpty(), 1);

    // The clip pops only when the origin did.
    gf.PushClip();
    EXPECT_EQ(gf.PopState(), 0);
    EXPECT_EQ(gf.AreStacksEmpty(), 0);
    // PopClip then takes the lone clip entry, so the stacks are empty again.
    EXPECT_EQ(gf.PopClip(), 1);

    // Deep nesting grows the stacks.
    for (int i = 0; i < 100; ++i) gf.PushState();
    // A hundred nested pushes all pop back, each returning 1.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(gf.PopState(), 1);
    EXPECT_EQ(gf.AreStacksEmpty(), 1);
}

// A scene that keeps the back buffer's pointer and reads it later in the
// frame sees every draw made so far, also when the frame repeats the last.
TEST_F(Gf2DTest, AKeptBackBufferPointerSeesEveryDrawSoFar) {
    Surface backdrop;
    backdrop.Create(640, 480);
    backdrop.Clear(Color::FromRGB565(0x1234));
    // The pointer is fetched once, before any frame, and read after each draw; this holds even
    // when later frames repeat the first.
    const Surface* kept = gf.GetBackBuffer();
    const auto pixel = [kept](int x, int y) { return kept->GetPixels()[y * kept->GetPitch() + x]; };
    for (int frame = 0; frame < 3; ++frame) {
        gf.DrawSurface(&backdrop, 0, 0, 0, Color(), 0, 1.0f);
        // Each frame's backdrop must replace what the last frame drew at once, not only at
        // Present.
        EXPECT_EQ(pixel(12, 12), 0x1234) << "frame " << frame << ": the last frame's picture is drawn over";
        gf.DrawSurface(&columns, 10, 10, 0, Color(), 0, 1.0f);
        // Screen (12, 12) is column 2 of the picture drawn at (10, 10), so its value is 3.
        EXPECT_EQ(pixel(12, 12), 3) << "frame " << frame;
        gf.FillRect(100, 100, 4, 4, Color::FromRGB565(0xF800));
        EXPECT_EQ(pixel(101, 101), 0xF800) << "frame " << frame;
        ASSERT_EQ(gf.Present(), 1);
    }
}

TEST_F(Gf2DTest, PresentShowsExactlyTheBackBuffer) {
    for (int y = 0; y < 480; y += 7) gf.FillRect(y, y / 2, 33, 3, Color(y, 255 - y / 2, y * 3));
    gf.DrawSurface(&columns, 600, 470, 0, Color(), 0, 1.0f);
    EXPECT_EQ(gf.Present(), 1);
    const platform::headless::Frame& f = platform::headless::GetLastFrame();
    EXPECT_EQ(f.width, 640);
    EXPECT_EQ(f.height, 480);
    // The presented frame must equal the back buffer pixel for pixel, with no message box raised.
    EXPECT_EQ(f.pixels, PixelsOf(*gf.GetBackBuffer()));
    EXPECT_EQ(platform::headless::GetPresentCount(), 1);
    EXPECT_TRUE(platform::headless::GetMessageBoxes().empty());
}

TEST_F(Gf2DTest, UnbalancedStacksAtPresent) {
    gf.PushState();
    // With a pushed state still open, Present returns 0, shows an owned error box and shows no
    // frame; once the stack is popped it presents normally.
    EXPECT_EQ(gf.Present(), 0);
    ASSERT_EQ(platform::headless::GetMessageBoxes().size(), 1u);
    const platform::headless::MessageBoxRecord& box = platform::headless::GetMessageBoxes()[0];
    EXPECT_EQ(box.text, "Stack Is Not Empty Before Present");
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.icon, platform::MessageBoxIcon::Error);
    EXPECT_TRUE(box.hasOwner);
    EXPECT_EQ(platform::headless::GetPresentCount(), 0);
    gf.PopState();
    EXPECT_EQ(gf.Present(), 1);
    EXPECT_EQ(platform::headless::GetPresentCount(), 1);
}

TEST_F(Gf2DTest, PresentWithoutDisplayShowsNothing) {
    platform::headless::SetDisplayAvailable(false);
    // Create succeeds without the display, and Present returns 1 while nothing is shown.
    EXPECT_EQ(gf.Create(window, 0), 1);  // the display's failure is not consulted
    EXPECT_EQ(gf.Present(), 1);
    EXPECT_EQ(platform::headless::GetPresentCount(), 0);
    platform::headless::SetDisplayAvailable(true);
}

TEST_F(Gf2DTest, BlendModeStaysOnTheBackBuffer) {
    Surface grey;
    grey.Create(1, 1);
    FillSurface(grey, {Pack565(10, 20, 10)});
    gf.FillRect(0, 0, 2, 1, Color(160, 160, 160));  // (20, 40, 20)
    EXPECT_EQ(gf.SetBlendMode(1), 1);
    // Additive at alpha 0.5 adds half of the grey: 20 + 5, 40 + 10, 20 + 5.
    gf.DrawSurface(&grey, 0, 0, 0, Color(), 1, 0.5f);
    gf.DrawSurface(&grey, 1, 0, 0, Color(), 1, 1.0f);  // opaque draws copy in either mode
    EXPECT_EQ(At(0, 0), Pack565(25, 50, 25));
    EXPECT_EQ(At(1, 0), Pack565(10, 20, 10));
    // An unknown mode returns 0, yet it is still stored on the back buffer's GC.
    EXPECT_EQ(gf.SetBlendMode(7), 0);
    EXPECT_EQ(gf.GetBackBuffer()->GetGC()->GetBlendMode(), 7);
    // Puts normal blending back so later draws in this fixture are not additive.
    EXPECT_EQ(gf.SetBlendMode(0), 1);
}

}  // namespace

namespace {

// Random pictures and back buffers for the keyed copies; `key` appears often
// so that keyed runs and gaps of every length occur.
std::vector<uint16_t> RandomPixels(std::mt19937& rng, size_t n, uint16_t key) {
    // About one pixel in three is the key, so keyed runs and gaps of many lengths occur.
    std::vector<uint16_t> px(n);
    for (uint16_t& p : px) p = rng() % 3 == 0 ? key : static_cast<uint16_t>(rng());
    return px;
}

}  // namespace

// The keyed copies draw every piece exactly as DrawSurfaceRect draws it, over
// random pictures, pieces (also beyond the picture), positions (also beyond
// the back buffer), clips, origins, keys, alphas and blend modes; where they
// are not usable DrawSurfaceRect is the only way.
TEST(Gf2DKeyedCopies, DrawEveryPixelAsDrawSurfaceRectDoes) {
    // Two devices on equal windows. One draws through KeyedCopies where they are usable, and the
    // other always through DrawSurfaceRect. After each trial the two back buffers are compared.
    platform::headless::SetDisplayAvailable(true);
    platform::Window* wa = platform::headless::CreateHeadlessWindow(37, 29);
    platform::Window* wb = platform::headless::CreateHeadlessWindow(37, 29);
    Gf2D fast, general;
    ASSERT_EQ(fast.Create(wa, 0), 1);
    ASSERT_EQ(general.Create(wb, 0), 1);
    std::mt19937 rng(4511);
    const auto pick = [&rng](int low, int high) { return low + static_cast<int>(rng() % (high - low + 1)); };
    int drawn = 0, usable = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        // Uses a fixed key on every fiftieth trial and a random one otherwise.
        const uint16_t key565 = trial % 50 == 49 ? Color(255, 0, 255).ToRGB565() : static_cast<uint16_t>(rng());
        const Color key = Color::FromRGB565(key565);
        Surface glyphs;
        const int gw = pick(1, 40), gh = pick(1, 20);
        glyphs.Create(gw, gh);
        std::vector<uint8_t> plane(static_cast<size_t>(gw) * gh);
        for (uint8_t& a : plane) a = static_cast<uint8_t>(rng());
        // Every ninth trial gives the picture a plane, which makes the copies unusable.
        FillSurface(glyphs, RandomPixels(rng, static_cast<size_t>(gw) * gh, key565), trial % 9 == 0 ? &plane : nullptr);
        const std::vector<uint16_t> under = RandomPixels(rng, 37u * 29u, key565);
        // Both back buffers start from the same pixels, so any later difference comes from the
        // draws.
        FillSurface(*fast.GetBackBuffer(), under);
        FillSurface(*general.GetBackBuffer(), under);
        const int edges[4] = {pick(-5, 20), pick(-5, 15), pick(10, 45), pick(8, 35)};
        const Vec2 origin(static_cast<float>(pick(-80, 80)) / 10.0f, static_cast<float>(pick(-80, 80)) / 10.0f);
        const int alphaEnable = pick(0, 1);
        const float alphas[] = {1.0f, 0.5f, 0.0f};
        const float alpha = alphas[pick(0, 2)];
        const int blend = trial % 11 == 0 ? 1 : 0;
        for (Gf2D* g : {&fast, &general}) {
            // The rng is consulted separately for each device, so the two may get different clips;
            // the line after copies the fast device's clip onto the general one.
            g->SetClip(rng() % 4 ? edges[0] : kClipUnset, rng() % 4 ? edges[1] : kClipUnset,
                       rng() % 4 ? edges[2] : kClipUnset, rng() % 4 ? edges[3] : kClipUnset);
            g->SetOrigin(origin, 0);
            g->SetBlendMode(blend);
        }
        general.SetClip(fast.GetClipLeft(), fast.GetClipTop(), fast.GetClipRight(), fast.GetClipBottom());
        // Built from the fast device after its clip, origin and blend mode are set, so it sees the
        // state it will draw with.
        const Gf2D::KeyedCopies copies(fast, glyphs, key, alphaEnable, alpha);
        // The copies must be usable exactly when there is no plane, normal blending, opaque alpha
        // and a key for which IsKey is false.
        const bool plain = trial % 9 != 0 && blend == 0 && (!alphaEnable || alpha == 1.0f) && !key.IsKey();
        ASSERT_EQ(plain, copies.Usable()) << "trial " << trial;
        usable += plain ? 1 : 0;
        for (int piece = 0; piece < 6; ++piece) {
            // Pieces may start before the picture, run past it or have zero or negative size, and
            // positions may lie beyond the back buffer.
            const int sx = pick(-6, gw + 2), sy = pick(-6, gh + 2), w = pick(-2, 24), h = pick(-2, 16);
            const int x = pick(-25, 40), y = pick(-20, 32);
            // Where the copies are unusable, the fast device falls back to the same
            // DrawSurfaceRect call, so the comparison still holds.
            if (copies.Usable())
                copies.Draw(sx, sy, w, h, x, y);
            else
                fast.DrawSurfaceRect(&glyphs, sx, sy, w, h, x, y, 1, key, alphaEnable, alpha);
            general.DrawSurfaceRect(&glyphs, sx, sy, w, h, x, y, 1, key, alphaEnable, alpha);
        }
        const std::vector<uint16_t> got = PixelsOf(*fast.GetBackBuffer());
        ASSERT_EQ(PixelsOf(*general.GetBackBuffer()), got) << "trial " << trial;
        // Counts the trials that changed any pixel, to show the comparisons are not of untouched
        // buffers.
        drawn += got != under ? 1 : 0;
    }
    // The cases are no empty ones: most trials draw, many through the copies.
    EXPECT_GT(drawn, 800);
    EXPECT_GT(usable, 1200);
    fast.Destroy();
    general.Destroy();
    platform::headless::DestroyHeadlessWindow(wa);
    platform::headless::DestroyHeadlessWindow(wb);
}
