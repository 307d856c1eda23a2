// Surfaces and blits: each path with hand-computed pixels, the cuts, the key
// rules, and random blits against the reference blitter.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "BlitReference.h"
#include "SurfaceFixtures.h"
#include "engine/gfx/GC.h"
#include "engine/gfx/Surface.h"

namespace {

// Checks the 16-bit RGB565 surface: creation and release, pixel and alpha-plane access, rectangle
// fills cut to the surface, and the Blit and BlitAdditive paths. The small cases build surfaces
// with FillSurface, draw, and compare PixelsOf with hand-computed words. The randomized cases
// instead repeat each draw on RefImage copies through ReferenceBlit and require the same answer
// and the same pixels. Every blit call takes its arguments in one order: source, source rectangle,
// target position, useKey, key colour, alphaEnable and alpha.
const uint16_t kWhite = 0xFFFF;
const uint16_t kBlack = 0;
// Quiet NaN used as an alpha and as a plane factor; every comparison with it is false, so the
// cases check that it ends in a skipped draw rather than some arbitrary level.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Surface, CreateAndRelease) {
    Surface s;
    EXPECT_EQ(s.GetWidth(), 0);
    // Create answers 1 on success, and a fresh surface reads black, so (2, 1), the last pixel of a
    // 3 x 2 surface, is zero.
    EXPECT_EQ(s.Create(3, 2), 1);
    EXPECT_EQ(s.GetWidth(), 3);
    EXPECT_EQ(s.GetHeight(), 2);
    EXPECT_EQ(s.GetPixel(2, 1), Color(0, 0, 0));
    EXPECT_EQ(s.CreateGC(), 1);
    ASSERT_NE(s.GetGC(), nullptr);
    // The GC keeps a pointer back to the surface that created it.
    EXPECT_EQ(s.GetGC()->GetSurface(), &s);
    EXPECT_EQ(s.CreateAlphaPlane(), 1);
    EXPECT_EQ(s.HasAlpha(), 1);
    // Release drops the GC and the alpha plane along with the pixels, leaving the same state as a
    // surface that was never created.
    EXPECT_EQ(s.Release(), 1);
    EXPECT_EQ(s.GetGC(), nullptr);
    EXPECT_EQ(s.HasAlpha(), 0);
    EXPECT_FALSE(s.HasPixels());
    EXPECT_EQ(s.GetWidth(), 0);
}

TEST(Surface, FailedCreateLeavesAnEmptySurface) {
    // Zero, negative and very large sizes. Each is tried on a surface that already holds 4 x 4
    // pixels, so a refused Create must also throw the old pixels away.
    const int sizes[][2] = {{0, 5}, {5, 0}, {-1, 5}, {100000, 100000}, {65536, 1025}};
    for (const auto& wh : sizes) {
        Surface s;
        s.Create(4, 4);
        EXPECT_EQ(s.Create(wh[0], wh[1]), 0) << wh[0] << "x" << wh[1];
        EXPECT_EQ(s.GetWidth(), 0);
        EXPECT_EQ(s.GetHeight(), 0);
        EXPECT_FALSE(s.HasPixels());
        // With no pixels there is nothing to attach a plane to, so CreateAlphaPlane also answers
        // 0.
        EXPECT_EQ(s.CreateAlphaPlane(), 0);
    }
}

TEST(Surface, PixelAccessOutsideIsHarmless) {
    Surface s;
    s.Create(2, 2);
    s.SetPixel(1, 1, Color(255, 255, 255));
    // Full white does not read back as 255. The pixel keeps 5, 6 and 5 bits, and reading shifts
    // them back up, so 31 becomes 248 and 63 becomes 252.
    EXPECT_EQ(s.GetPixel(1, 1), Color(248, 252, 248));
    // Both negative coordinates and coordinates at or past the size are outside; 1 << 30 checks
    // that a large value cannot wrap back into range.
    const int outside[][2] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {1 << 30, 1 << 30}};
    for (const auto& p : outside) {
        s.SetPixel(p[0], p[1], Color(255, 255, 255));
        EXPECT_EQ(s.GetPixel(p[0], p[1]), Color(0, 0, 0));
        EXPECT_EQ(s.GetAlpha(p[0], p[1]), 0);
    }
    // Only the in-range write at (1, 1) landed; none of the writes outside touched a pixel.
    EXPECT_EQ(PixelsOf(s), (std::vector<uint16_t>{0, 0, 0, 0xFFFF}));
    EXPECT_EQ(s.GetAlpha(0, 0), 0);  // no plane
    s.CreateAlphaPlane();
    // The plane is stored row by row at the surface width, so index 1 is (1, 0).
    s.GetAlphaPlane()[1] = 40;
    EXPECT_EQ(s.GetAlpha(1, 0), 40);
    // Index 2 of the plane exists as (0, 1), but x equal to the width is outside and must read 0,
    // not the start of the next row.
    EXPECT_EQ(s.GetAlpha(2, 0), 0);  // (width, 0)
    Surface empty;
    EXPECT_EQ(empty.GetPixel(0, 0), Color(0, 0, 0));
    // Writing into a surface with no pixels must simply do nothing.
    empty.SetPixel(0, 0, Color(1, 2, 3));
}

TEST(Surface, FillRectIsCutToTheSurface) {
    Surface s;
    s.Create(4, 3);
    // Rect takes left, top, right, bottom; with right and bottom exclusive this fills only (1, 1)
    // and (2, 1).
    s.FillRect(Rect(1, 1, 3, 2), Color(255, 0, 0));  // right and bottom exclusive
    EXPECT_EQ(PixelsOf(s), (std::vector<uint16_t>{0, 0, 0, 0, 0, 0xF800, 0xF800, 0, 0, 0, 0, 0}));
    // A rectangle far outside on three sides is cut to column 0 of every row; blue packs to 31.
    s.FillRect(Rect(-10, -10, 1, 100), Color(0, 0, 255));
    EXPECT_EQ(PixelsOf(s), (std::vector<uint16_t>{31, 0, 0, 0, 31, 0xF800, 0xF800, 0, 31, 0, 0, 0}));
    // Rows below the first, away from the left edge.
    s.FillRect(Rect(2, 0, 4, 3), Color(255, 255, 255));
    EXPECT_EQ(PixelsOf(s), (std::vector<uint16_t>{31, 0, 0xFFFF, 0xFFFF, 31, 0xF800, 0xFFFF, 0xFFFF, 31, 0, 0xFFFF,
                                                   0xFFFF}));
    // Clear fills every pixel and answers 1; pure green packs to 0x07E0.
    EXPECT_EQ(s.Clear(Color(0, 255, 0)), 1);
    EXPECT_EQ(PixelsOf(s), std::vector<uint16_t>(12, 0x07E0));
}

// One pixel blended over another: source s (with plane value a, or -1 for
// no plane) over destination d.
struct PixelCase {
    const char* what;
    // s is the source pixel and d the destination pixel before the draw.
    uint16_t s, d;
    // Plane value for the source pixel, or -1 to build the source without a plane.
    int a;
    int alphaEnable;
    // The case names show alpha scaled by 64 to a level: 0.5 gives 32, 0.999 gives 63, 1.0 gives
    // the opaque copy, and 1.5 gives 96, which is skipped.
    float alpha;
    // True to call BlitAdditive, which adds the weighted source to the destination instead of
    // mixing the two.
    bool additive;
    // Expected destination word after the one-pixel blit.
    uint16_t want;
};

// With a plane, the level is the plane value times the factor: 63 at 0.5 is 31, 20 at 2.0 is 40,
// and 63 at 2.0 is 126, which is out of range and skipped. Plane values 0 and 64 are skipped too.
// In additive mode, white over black at level 63 gives (31, 62, 31), not white, so only the
// level-64 path is a true copy.
const PixelCase kPixelCases[] = {
    {"alpha 0.5 is level 32", kWhite, kBlack, -1, 1, 0.5f, false, Pack565(16, 32, 16)},
    {"alpha 0 draws nothing", kWhite, kBlack, -1, 1, 0.0f, false, kBlack},
    {"alpha 1/64 is level 1", kWhite, kBlack, -1, 1, 1.0f / 64, false, Pack565(0, 1, 0)},
    {"level 62", kBlack, kWhite, -1, 1, 62.0f / 64, false, Pack565(1, 2, 1)},
    {"alpha 0.999 is level 63: a copy", Pack565(3, 5, 7), Pack565(20, 40, 20), -1, 1, 0.999f, false,
     Pack565(3, 5, 7)},
    {"alpha 1.0 is an opaque copy", Pack565(3, 5, 7), Pack565(20, 40, 20), -1, 1, 1.0f, false, Pack565(3, 5, 7)},
    {"alphaEnable 0 is an opaque copy", Pack565(3, 5, 7), Pack565(20, 40, 20), -1, 0, 0.25f, false,
     Pack565(3, 5, 7)},
    {"sums are clamped", kWhite, kWhite, -1, 1, 0.5f, false, kWhite},
    {"alpha 1.5 is level 96: skipped", kWhite, kBlack, -1, 1, 1.5f, false, kBlack},
    {"negative alpha: skipped", kWhite, kBlack, -1, 1, -0.5f, false, kBlack},
    {"NaN alpha: skipped", kWhite, kBlack, -1, 1, kNaN, false, kBlack},
    {"huge alpha: skipped", kWhite, kBlack, -1, 1, 1e30f, false, kBlack},
    {"plane 63 alone copies", Pack565(3, 5, 7), kBlack, 63, 0, 0.0f, false, Pack565(3, 5, 7)},
    {"plane 32 alone", kWhite, kBlack, 32, 0, 0.0f, false, Pack565(16, 32, 16)},
    {"plane 0: skipped", kWhite, kBlack, 0, 0, 0.0f, false, kBlack},
    {"plane 64: skipped", kWhite, kBlack, 64, 0, 0.0f, false, kBlack},
    {"plane 63 at alpha 0.5 is level 31", kWhite, kBlack, 63, 1, 0.5f, false, Pack565(15, 31, 15)},
    {"plane 63 at alpha 1.0 copies", Pack565(3, 5, 7), kBlack, 63, 1, 1.0f, false, Pack565(3, 5, 7)},
    {"plane 20 at factor 2 is level 40", kWhite, kBlack, 20, 1, 2.0f, false, Pack565(19, 39, 19)},
    {"plane 63 at factor 2 vanishes", kWhite, kBlack, 63, 1, 2.0f, false, kBlack},
    {"negative factor: skipped", kWhite, kBlack, 40, 1, -1.0f, false, kBlack},
    {"NaN factor: skipped", kWhite, kBlack, 40, 1, kNaN, false, kBlack},
    {"additive level 32", Pack565(10, 20, 10), Pack565(20, 40, 20), -1, 1, 0.5f, true, Pack565(25, 50, 25)},
    {"additive saturates", kWhite, Pack565(20, 40, 20), -1, 1, 0.5f, true, kWhite},
    {"additive level 63 adds", kWhite, kBlack, -1, 1, 0.999f, true, Pack565(31, 62, 31)},
    {"additive plane 63 adds", kWhite, kBlack, 63, 0, 0.0f, true, Pack565(31, 62, 31)},
    {"additive alpha 1.0 copies", Pack565(1, 2, 3), Pack565(20, 40, 20), -1, 1, 1.0f, true, Pack565(1, 2, 3)},
    {"additive alphaEnable 0 copies", Pack565(1, 2, 3), Pack565(20, 40, 20), -1, 0, 0.5f, true, Pack565(1, 2, 3)},
    {"additive level 96: skipped", kWhite, kBlack, -1, 1, 1.5f, true, kBlack},
    {"additive level 0: skipped", kWhite, Pack565(3, 3, 3), -1, 1, 0.01f, true, Pack565(3, 3, 3)},
};

TEST(Blit, SoftwareLoopLevels) {
    for (const PixelCase& c : kPixelCases) {
        Surface src, dst;
        src.Create(1, 1);
        dst.Create(1, 1);
        // The plane vector is built for every case but passed only when a is 0 or more; otherwise
        // the source gets no plane.
        std::vector<uint8_t> plane{static_cast<uint8_t>(c.a < 0 ? 0 : c.a)};
        FillSurface(src, {c.s}, c.a >= 0 ? &plane : nullptr);
        FillSurface(dst, {c.d});
        const Color key(255, 255, 255);  // never matches: useKey is 0
        int r = c.additive ? dst.BlitAdditive(&src, 0, 0, 1, 1, 0, 0, 0, key, c.alphaEnable, c.alpha)
                           : dst.Blit(&src, 0, 0, 1, 1, 0, 0, 0, key, c.alphaEnable, c.alpha);
        // Every one of these draws answers 1, the skipped ones included: skipping a pixel is not a
        // failure.
        EXPECT_EQ(r, 1) << c.what;
        EXPECT_EQ(PixelsOf(dst)[0], c.want) << c.what;
    }
}

// Which paths skip a key-coloured source pixel for useKey 0, 1 and 2.
TEST(Blit, KeyRulesPerPath) {
    const Color key(8, 4, 8);  // RGB565 (1, 1, 1)
    // The left source pixel is the key and the right one is not; dstPx marks a target pixel that
    // was left untouched.
    const uint16_t keyPx = Pack565(1, 1, 1), other = Pack565(5, 5, 5), dstPx = Pack565(20, 40, 20);
    struct PathCase {
        const char* what;
        bool plane;
        int alphaEnable;
        float alpha;
        // Whether pixel 0 is left unchanged for useKey 0, 1 and 2, in that order.
        bool keyedFor[3];
    };
    // useKey 0 never keys and 1 keys on every path. useKey 2 keys everywhere except the opaque
    // copy chosen by alphaEnable 0.
    const PathCase cases[] = {
        {"opaque, alphaEnable 0", false, 0, 0.0f, {false, true, false}},
        {"opaque, alpha 1.0", false, 1, 1.0f, {false, true, true}},
        {"software, level 63", false, 1, 0.999f, {false, true, true}},
        {"software, plane 63", true, 0, 0.0f, {false, true, true}},
    };
    for (const PathCase& c : cases) {
        for (int useKey = 0; useKey < 3; ++useKey) {
            for (bool additive : {false, true}) {
                Surface src, dst;
                src.Create(2, 1);
                dst.Create(2, 1);
                std::vector<uint8_t> plane{63, 63};
                FillSurface(src, {keyPx, other}, c.plane ? &plane : nullptr);
                FillSurface(dst, {dstPx, dstPx});
                if (additive)
                    dst.BlitAdditive(&src, 0, 0, 2, 1, 0, 0, useKey, key, c.alphaEnable, c.alpha);
                else
                    dst.Blit(&src, 0, 0, 2, 1, 0, 0, useKey, key, c.alphaEnable, c.alpha);
                std::vector<uint16_t> got = PixelsOf(dst);
                // A keyed pixel leaves the destination as it was. The other pixel must always be
                // drawn, so got[1] must differ from dstPx.
                bool keyed = got[0] == dstPx;
                EXPECT_EQ(keyed, c.keyedFor[useKey]) << c.what << " useKey " << useKey << " add " << additive;
                EXPECT_NE(got[1], dstPx) << c.what;
            }
        }
    }
}

TEST(Blit, MagentaKeyRefusesEveryDraw) {
    Surface src, dst;
    src.Create(2, 2);
    dst.Create(2, 2);
    FillSurface(src, {1, 2, 3, 4});
    for (int useKey = 0; useKey < 3; ++useKey)
        for (int alphaEnable = 0; alphaEnable < 2; ++alphaEnable) {
            // A pure magenta key makes both calls refuse the whole draw with 0, whatever useKey
            // and alphaEnable are, even with useKey 0.
            EXPECT_EQ(dst.Blit(&src, 0, 0, 2, 2, 0, 0, useKey, Color(255, 0, 255), alphaEnable, 1.0f), 0);
            EXPECT_EQ(dst.BlitAdditive(&src, 0, 0, 2, 2, 0, 0, useKey, Color(255, 0, 255), alphaEnable, 0.5f), 0);
        }
    EXPECT_EQ(PixelsOf(dst), std::vector<uint16_t>(4, 0));
    // Changing the blue channel by one is enough to draw again.
    EXPECT_EQ(dst.Blit(&src, 0, 0, 2, 2, 0, 0, 0, Color(255, 0, 254), 0, 1.0f), 1);
    EXPECT_EQ(PixelsOf(dst), (std::vector<uint16_t>{1, 2, 3, 4}));
}

TEST(Blit, PixellessSurfacesDrawNothing) {
    Surface empty, s;
    s.Create(2, 2);
    // A pixelless source, a pixelless target and a null source each answer 1 and draw nothing.
    EXPECT_EQ(s.Blit(&empty, 0, 0, 2, 2, 0, 0, 0, Color(), 0, 1.0f), 1);
    EXPECT_EQ(empty.Blit(&s, 0, 0, 2, 2, 0, 0, 0, Color(), 1, 0.5f), 1);
    EXPECT_EQ(s.BlitAdditive(nullptr, 0, 0, 2, 2, 0, 0, 0, Color(), 1, 0.5f), 1);
    EXPECT_EQ(PixelsOf(s), std::vector<uint16_t>(4, 0));
}

// The cuts: a source of 12 x 4 whose pixels name their place, drawn into a
// 10 x 6 target; the expected result is a source rectangle at a position.
TEST(Blit, CutsAtEveryEdge) {
    struct CutCase {
        const char* what;
        int srcX, srcY, w, h, x, y;
        int wantSrcX, wantSrcY, wantW, wantH, wantX, wantY;  // wantW 0: nothing
    };
    // With x = -5 and w 10, the five columns left of the target are dropped. srcX -3 at x 2 drops
    // three source columns that do not exist and moves the drawing 3 to the right, to x 5 with
    // width 3. A source rectangle at (9, 2) sized 6 x 6 is cut to the 3 x 2 that remains in the
    // source.
    const CutCase cases[] = {
        {"inside", 1, 1, 3, 2, 2, 3, 1, 1, 3, 2, 2, 3},
        {"x = -5 draws source columns 5..9 at 0..4", 0, 0, 10, 4, -5, 0, 5, 0, 5, 4, 0, 0},
        {"past the right edge", 0, 0, 12, 4, 4, 0, 0, 0, 6, 4, 4, 0},
        {"both sides", 0, 0, 12, 4, -1, 0, 1, 0, 10, 4, 0, 0},
        {"above the top", 0, 0, 4, 4, 0, -2, 0, 2, 4, 2, 0, 0},
        {"past the bottom", 0, 0, 4, 4, 0, 4, 0, 0, 4, 2, 0, 4},
        {"negative srcX moves x", -3, 0, 6, 2, 2, 1, 0, 0, 3, 2, 5, 1},
        {"negative srcY moves y", 0, -1, 3, 3, 0, 0, 0, 0, 3, 2, 0, 1},
        {"source rect past the source", 9, 2, 6, 6, 0, 0, 9, 2, 3, 2, 0, 0},
        {"x == target width", 0, 0, 4, 4, 10, 0, 0, 0, 0, 0, 0, 0},
        {"x + w == 0", 0, 0, 4, 4, -4, 0, 0, 0, 0, 0, 0, 0},
        {"x + w < 0", 0, 0, 4, 4, -5, 0, 0, 0, 0, 0, 0, 0},
        {"y > target height", 0, 0, 4, 4, 0, 7, 0, 0, 0, 0, 0, 0},
        {"negative width", 0, 0, -3, 4, 5, 0, 0, 0, 0, 0, 0, 0},
        {"source entirely left of the source", -20, 0, 5, 4, 0, 0, 0, 0, 0, 0, 0, 0},
        {"huge values do not overflow", 0, 0, 2147483647, 2147483647, -2147483647, -2147483647, 0, 0, 0, 0, 0, 0},
    };
    std::vector<uint16_t> srcPx;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 12; ++x) srcPx.push_back(static_cast<uint16_t>(y * 16 + x + 1));
    for (const CutCase& c : cases) {
        // Every path shares the cuts; the additive one included.
        for (int mode = 0; mode < 4; ++mode) {
            Surface src, dst;
            src.Create(12, 4);
            dst.Create(10, 6);
            FillSurface(src, srcPx);
            // Modes 0 and 1 are the opaque copies and modes 2 and 3 the software loop at level 63;
            // only mode 3 changes the pixel values.
            if (mode == 0) dst.Blit(&src, c.srcX, c.srcY, c.w, c.h, c.x, c.y, 0, Color(), 0, 1.0f);
            if (mode == 1) dst.BlitAdditive(&src, c.srcX, c.srcY, c.w, c.h, c.x, c.y, 0, Color(), 0, 1.0f);
            if (mode == 2) dst.Blit(&src, c.srcX, c.srcY, c.w, c.h, c.x, c.y, 0, Color(), 1, 0.999f);
            if (mode == 3) dst.BlitAdditive(&src, c.srcX, c.srcY, c.w, c.h, c.x, c.y, 0, Color(), 1, 0.999f);
            std::vector<uint16_t> want(60, 0);
            for (int i = 0; i < c.wantH; ++i)
                for (int j = 0; j < c.wantW; ++j) {
                    uint16_t s = srcPx[(c.wantSrcY + i) * 12 + c.wantSrcX + j];
                    // Additive level 63 adds T[63][v] to black.
                    want[(c.wantY + i) * 10 + c.wantX + j] = mode == 3 ? RefPixel(s, 0, 63, true) : s;
                }
            EXPECT_EQ(PixelsOf(dst), want) << c.what << " mode " << mode;
        }
    }
}

TEST(Blit, SameSurfaceCopy) {
    Surface s;
    s.Create(6, 1);
    FillSurface(s, {1, 2, 3, 4, 5, 6});
    // Source and target overlap, shifted right by two. The result equals a copy from the untouched
    // row; a plain left-to-right loop would instead repeat 1, 2.
    s.Blit(&s, 0, 0, 4, 1, 2, 0, 0, Color(), 0, 1.0f);
    EXPECT_EQ(PixelsOf(s), (std::vector<uint16_t>{1, 2, 1, 2, 3, 4}));
}

// Random surfaces, rectangles and arguments against the reference.
TEST(Blit, RandomBlitsMatchTheReference) {
    std::mt19937 rng(2024);
    // Inclusive range lo to hi, taken as the generator output modulo the span.
    auto rnd = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    // Mixes valid alphas with ones that must be skipped: above 1, negative, NaN and huge values.
    const float alphas[] = {0.0f, 0.5f, 1.0f, 0.999f, 0.015625f, 0.3f, 1.5f, -0.25f, 2.0f, kNaN, 1e30f, -1e30f};
    for (int round = 0; round < 3000; ++round) {
        RefImage S, T;
        S.w = rnd(1, 40);
        S.h = rnd(1, 12);
        T.w = rnd(1, 40);
        T.h = rnd(1, 12);
        const uint16_t keyPx = static_cast<uint16_t>(rng());
        // About one source pixel in five is the key pixel, so keying is exercised on every path.
        for (int i = 0; i < S.w * S.h; ++i) S.px.push_back(rnd(0, 4) == 0 ? keyPx : static_cast<uint16_t>(rng()));
        for (int i = 0; i < T.w * T.h; ++i) T.px.push_back(static_cast<uint16_t>(rng()));
        if (rnd(0, 1)) {
            S.hasPlane = true;
            // The plane is built in runs of 1 to 20 values of one kind: all 0, all 63, or random.
            // Both fully transparent and fully opaque stretches therefore occur.
            for (int i = 0; i < S.w * S.h;) {
                int run = rnd(1, 20), kind = rnd(0, 3);
                for (int k = 0; k < run && i < S.w * S.h; ++k, ++i)
                    S.plane.push_back(static_cast<uint8_t>(kind == 0 ? 0 : kind == 1 ? 63 : rnd(0, 63)));
            }
        }
        // Rectangles and positions range past every edge and include negative widths and heights,
        // so the cuts are exercised together with the levels.
        const int srcX = rnd(-8, S.w + 4), srcY = rnd(-4, S.h + 2);
        const int w = rnd(-2, 50), h = rnd(-2, 14);
        const int x = rnd(-45, T.w + 2), y = rnd(-14, T.h + 2);
        const int useKey = rnd(0, 2);
        // The key colour as a Color whose RGB565 is keyPx (or magenta now and then).
        Color key = Color::FromRGB565(keyPx);
        // One round in 51 uses magenta, which must refuse the draw.
        if (rnd(0, 50) == 0) key = Color(255, 0, 255);
        const int alphaEnable = rnd(0, 1);
        // One round in four takes an exact multiple of 1/64 from 0 to 64/64; the rest pick from
        // the list.
        const float alpha = rnd(0, 3) == 0 ? static_cast<float>(rnd(0, 64)) / 64.0f : alphas[rnd(0, 11)];
        const bool additive = rnd(0, 1) == 1;

        Surface src, dst;
        MakeSurface(src, S);
        MakeSurface(dst, T);
        int got = additive ? dst.BlitAdditive(&src, srcX, srcY, w, h, x, y, useKey, key, alphaEnable, alpha)
                           : dst.Blit(&src, srcX, srcY, w, h, x, y, useKey, key, alphaEnable, alpha);
        // ReferenceBlit draws into T and returns the expected answer; T.px then holds the expected
        // pixels.
        int want = ReferenceBlit(T, S, srcX, srcY, w, h, x, y, useKey, key.GetValue(), alphaEnable, alpha, additive);
        ASSERT_EQ(got, want) << "round " << round;
        ASSERT_EQ(PixelsOf(dst), T.px) << "round " << round << " src " << srcX << "," << srcY << " " << w << "x" << h
                                       << " at " << x << "," << y << " useKey " << useKey << " alphaEnable "
                                       << alphaEnable << " alpha " << alpha << " additive " << additive;
    }
}

// Keyed copies of glyph-sized rectangles: every width from 1 to 24 at every
// alignment of the target, cut at the target's left and right edges, with a
// third of the source in the key colour; the pixels around the rectangle
// must stay as they were.
TEST(Blit, NarrowKeyedCopiesMatchTheReference) {
    std::mt19937 rng(31);
    RefImage S;
    S.w = 40;
    S.h = 6;
    // A fixed key pixel; about a third of the source pixels are set to it.
    const uint16_t keyPx = 0x0821;
    for (int i = 0; i < S.w * S.h; ++i) S.px.push_back(rng() % 3 == 0 ? keyPx : static_cast<uint16_t>(rng()));
    Surface src;
    MakeSurface(src, S);
    struct Place {
        int x;       // target column of the rectangle's left edge
        int srcX;
    };
    // The places cover several alignments of the target column. x = -3 cuts at the left edge, and
    // x 30 and 35 cut at the right of the 48-wide target once w is large enough.
    const Place places[] = {{0, 0}, {1, 3}, {2, 7}, {3, 1}, {5, 9}, {7, 2}, {8, 16}, {-3, 4}, {30, 5}, {35, 0}};
    for (int w = 1; w <= 24; ++w)
        for (const Place& p : places)
            for (int useKey : {1, 2}) {
                RefImage T;
                T.w = 48;
                T.h = 8;
                for (int i = 0; i < T.w * T.h; ++i) T.px.push_back(static_cast<uint16_t>(rng()));
                Surface dst;
                MakeSurface(dst, T);
                // The rectangle covers rows 1 to 5 of the 8-row target, so rows 0, 6 and 7 and the
                // columns beside it must not change. useKey 2 pairs with alphaEnable 1 at alpha
                // 1.0, and useKey 1 with alphaEnable 0, so both opaque copy paths are keyed.
                dst.Blit(&src, p.srcX, 0, w, 5, p.x, 1, useKey, Color::FromRGB565(keyPx), useKey == 2, 1.0f);
                ReferenceBlit(T, S, p.srcX, 0, w, 5, p.x, 1, useKey, Color::FromRGB565(keyPx).GetValue(), useKey == 2,
                              1.0f, false);
                ASSERT_EQ(PixelsOf(dst), T.px) << "width " << w << " at " << p.x << " from " << p.srcX << " useKey "
                                               << useKey;
            }
}

// Full-screen blits with sprite-like planes hit the run skips at every
// alignment; the result must still be the reference's.
TEST(Blit, LargeSpriteBlitsMatchTheReference) {
    std::mt19937 rng(77);
    RefImage S, T;
    S.w = T.w = 203;
    S.h = T.h = 37;
    S.hasPlane = true;
    for (int y = 0; y < S.h; ++y)
        for (int x = 0; x < S.w; ++x) {
            S.px.push_back(static_cast<uint16_t>(rng()));
            T.px.push_back(static_cast<uint16_t>(rng()));
            int dx = x - 100, dy = y - 18;
            // The plane is an ellipse around (100, 18), three times wider than tall because dy
            // counts nine times. It is 63 inside d2 4000 and falls linearly to 0 at 6000; for
            // example, d2 5000 gives 1000 * 63 / 2000 = 31.
            int d2 = dx * dx + dy * dy * 9;
            S.plane.push_back(static_cast<uint8_t>(d2 < 4000 ? 63 : d2 < 6000 ? (6000 - d2) * 63 / 2000 : 0));
        }
    for (int mode = 0; mode < 4; ++mode) {
        RefImage want = T;
        Surface src, dst;
        MakeSurface(src, S);
        MakeSurface(dst, T);
        // Bit 0 of mode turns on alphaEnable with alpha 0.7, and bit 1 picks the additive blit.
        const float alpha = mode & 1 ? 0.7f : 1.0f;
        const bool additive = mode & 2;
        if (additive)
            dst.BlitAdditive(&src, 0, 0, S.w, S.h, 1, -1, 0, Color(), mode & 1, alpha);
        else
            dst.Blit(&src, 0, 0, S.w, S.h, 1, -1, 0, Color(), mode & 1, alpha);
        ReferenceBlit(want, S, 0, 0, S.w, S.h, 1, -1, 0, 0, mode & 1, alpha, additive);
        EXPECT_EQ(PixelsOf(dst), want.px) << "mode " << mode;
    }
}

TEST(GC, DrawsByBlendModeAndFills) {
    Surface target, src;
    target.Create(2, 1);
    target.CreateGC();
    src.Create(1, 1);
    FillSurface(src, {Pack565(10, 20, 10)});
    FillSurface(target, {Pack565(20, 40, 20), Pack565(20, 40, 20)});
    GC* gc = target.GetGC();
    EXPECT_EQ(gc->GetBlendMode(), 0);
    // Blend mode 0 draws like Blit, here at level 32, as RefPixel computes.
    EXPECT_EQ(gc->DrawSurface(&src, 0, 0, 1, 1, 0, 0, 0, Color(), 1, 0.5f), 1);
    // Mode 1 draws like BlitAdditive: (20, 40, 20) plus half of (10, 20, 10) is (25, 50, 25).
    gc->SetBlendMode(1);
    EXPECT_EQ(gc->DrawSurface(&src, 0, 0, 1, 1, 1, 0, 0, Color(), 1, 0.5f), 1);
    EXPECT_EQ(PixelsOf(target), (std::vector<uint16_t>{RefPixel(Pack565(10, 20, 10), Pack565(20, 40, 20), 32, false),
                                                       Pack565(25, 50, 25)}));
    // A refused draw still answers 1 at this level.
    EXPECT_EQ(gc->DrawSurface(&src, 0, 0, 1, 1, 0, 0, 0, Color(255, 0, 255), 0, 1.0f), 1);
    // Fills the second pixel blue, which packs to 31.
    EXPECT_EQ(gc->FillRect(1, 0, 2, 1, Color(0, 0, 255)), 1);
    EXPECT_EQ(PixelsOf(target)[1], 31);
    EXPECT_EQ(gc->SetPixel(0, 0, Color(255, 0, 0)), 1);
    EXPECT_EQ(PixelsOf(target)[0], 0xF800);
    EXPECT_EQ(gc->Clear(Color()), 1);
    EXPECT_EQ(PixelsOf(target), std::vector<uint16_t>(2, 0));
}

}  // namespace
