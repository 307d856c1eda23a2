#include "platform/WindowLayout.h"

#include <gtest/gtest.h>

namespace {

using platform::ScreenRect;

TEST(WindowLayout, DoubledWindowPlacementOnUsableAreas) {
    struct Case {
        ScreenRect usable;
        bool fits;
        int x, y;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, true, 100, 100},    // room at (100, 100)
        {{0, 0, 1380, 1060}, true, 100, 100},    // exactly room
        {{0, 0, 1280, 1024}, true, 0, 32},       // the window fits, (100, 100) does not: centred
        {{0, 0, 1379, 1200}, true, 49, 120},     // one column short on the right
        {{0, 0, 1600, 1059}, true, 160, 49},     // one row short at the bottom
        {{0, 120, 1920, 1000}, true, 320, 140},  // a panel above: (100, 100) is off the usable area
        {{1920, 0, 1920, 1200}, true, 2240, 120},  // a second display to the right
        {{0, 0, 1280, 960}, true, 0, 0},         // exactly the window
        {{0, 0, 1279, 1024}, false, 0, 0},       // too narrow: full screen without doubling
        {{0, 0, 1280, 959}, false, 0, 0},        // too low
        {{0, 0, 0, 0}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usable.x << "," << c.usable.y << " " << c.usable.w << "x" << c.usable.h);
        int x = -1, y = -1;
        ASSERT_EQ(platform::PlaceDoubledWindow(c.usable, 1280, 960, &x, &y), c.fits);
        if (c.fits) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        }
    }
}

TEST(WindowLayout, AFramedWindowLargerThanTheUsableAreaIsFittedIntoIt) {
    const platform::FrameBorders bar{20, 1, 5, 1};  // a title bar and thin edges
    struct Case {
        ScreenRect usable;
        platform::FrameBorders frame;
        int w, h;
        bool fitted;
        ScreenRect want;
    };
    const Case cases[] = {
        {{0, 0, 1024, 768}, bar, 1024, 768, true, {1, 20, 1022, 743}},       // full screen turned off
        {{0, 0, 1366, 768}, bar, 1366, 768, true, {1, 20, 1364, 743}},
        {{0, 0, 1024, 768}, bar, 1022, 743, false, {}},                      // exactly fits
        {{0, 0, 1024, 768}, bar, 1023, 743, true, {1, 20, 1022, 743}},       // one column too wide
        {{0, 0, 1024, 768}, bar, 1022, 744, true, {1, 20, 1022, 743}},       // one row too high
        {{0, 0, 1920, 1080}, bar, 1280, 960, false, {}},                     // the doubled window
        {{0, 32, 1920, 1048}, bar, 1920, 1080, true, {1, 52, 1918, 1023}},   // below a panel
        {{1920, 0, 1280, 1024}, bar, 1920, 1080, true, {1921, 20, 1278, 999}},  // on a second display
        {{0, 0, 1024, 768}, bar, 800, 900, true, {1, 20, 800, 743}},         // only too high: the width stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usable.x << "," << c.usable.y << " " << c.usable.w << "x" << c.usable.h
                                        << ", window " << c.w << "x" << c.h);
        ScreenRect r{-1, -1, -1, -1};
        ASSERT_EQ(platform::FitFramedWindow(c.usable, c.frame, c.w, c.h, &r), c.fitted);
        const ScreenRect want = c.fitted ? c.want : ScreenRect{-1, -1, -1, -1};
        EXPECT_EQ(r.x, want.x);
        EXPECT_EQ(r.y, want.y);
        EXPECT_EQ(r.w, want.w);
        EXPECT_EQ(r.h, want.h);
    }
}

TEST(WindowLayout, PictureKeepsAWholeFactorThatNearlyFillsElseScalesToFit) {
    struct Case {
        int ow, oh;
        ScreenRect want;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},         // x1 exactly
        {800, 600, {0, 0, 800, 600}},         // x1 is 80 % of x1.25: scaled to fit
        {1024, 768, {0, 0, 1024, 768}},       // x1 is 62.5 % of x1.6
        {1280, 1024, {0, 32, 1280, 960}},     // x2, bars above and below
        {1366, 768, {171, 0, 1024, 768}},     // x1.6 by the height, bars at the sides
        {1920, 1080, {320, 60, 1280, 960}},   // x2 is 89 % of x2.25: kept
        {2560, 1440, {320, 0, 1920, 1440}},   // x3 fills the height exactly
        {3840, 2160, {640, 120, 2560, 1920}}, // x4 is 89 % of x4.5
        {1080, 1920, {0, 555, 1080, 810}},    // portrait: x1.6875 by the width
        {1280, 960, {0, 0, 1280, 960}},       // the doubled window
        {1088, 816, {0, 0, 1088, 816}},       // x1 is 58.8 % of x1.7
        {1505, 1200, {112, 120, 1280, 960}},  // x2 is just over 85 % of x2.352
        {1506, 1200, {0, 35, 1506, 1129}},    // just under 85 %: scaled to fit
        {320, 480, {0, 120, 320, 240}},       // smaller than the picture: shrunk to fit the width
        {640, 240, {160, 0, 320, 240}},       // shrunk to fit the height
        {0, 480, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ow << "x" << c.oh);
        const ScreenRect r = platform::FitPicture(c.ow, c.oh, 640, 480);
        EXPECT_EQ(r.x, c.want.x);
        EXPECT_EQ(r.y, c.want.y);
        EXPECT_EQ(r.w, c.want.w);
        EXPECT_EQ(r.h, c.want.h);
    }
}

TEST(WindowLayout, MouseMapsThroughThePictureToClientPixels) {
    struct Case {
        int x, y;             // window coordinates
        int ww, wh, ow, oh;   // window and output sizes
        ScreenRect picture;
        int cw, ch;           // client area
        int cx, cy;
    };
    const ScreenRect screen2x{0, 32, 1280, 960};
    const Case cases[] = {
        {0, 32, 1280, 1024, 1280, 1024, screen2x, 640, 480, 0, 0},
        {1279, 991, 1280, 1024, 1280, 1024, screen2x, 640, 480, 639, 479},
        {640, 512, 1280, 1024, 1280, 1024, screen2x, 640, 480, 320, 240},
        {641, 513, 1280, 1024, 1280, 1024, screen2x, 640, 480, 320, 240},  // a picture pixel is 2 x 2
        {10, 5, 1280, 1024, 1280, 1024, screen2x, 640, 480, 5, 0},         // on the bar above: clamped
        {10, 1020, 1280, 1024, 1280, 1024, screen2x, 640, 480, 5, 479},    // on the bar below
        {-30, 2000, 1280, 1024, 1280, 1024, screen2x, 640, 480, 0, 479},   // a captured drag outside
        // A scaled desktop: the window reports half the output's pixels.
        {320, 256, 640, 512, 1280, 1024, screen2x, 640, 480, 320, 240},
        // The doubled window: client pixels 1:1, halved later by the game.
        {1279, 959, 1280, 960, 1280, 960, {0, 0, 1280, 960}, 1280, 960, 1279, 959},
        {700, 300, 1280, 960, 1280, 960, {0, 0, 1280, 960}, 1280, 960, 700, 300},
        // A window that stayed 640 x 480 shows the picture 1:1.
        {639, 479, 640, 480, 640, 480, {0, 0, 640, 480}, 640, 480, 639, 479},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " in " << c.ww << "x" << c.wh);
        int cx = -1, cy = -1;
        platform::MapMouseToClient(c.x, c.y, c.ww, c.wh, c.ow, c.oh, c.picture, c.cw, c.ch, &cx, &cy);
        EXPECT_EQ(cx, c.cx);
        EXPECT_EQ(cy, c.cy);
    }
}

}  // namespace
