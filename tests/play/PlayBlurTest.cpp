#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "play/PlayBlur.h"

namespace {

// A picture with edges, gradients and noise, so that every channel and every
// clamped border matters.
void FillPicture(Surface* s, int w = kOverlayWidth, int h = kOverlayHeight) {
    ASSERT_EQ(s->Create(w, h), 1);
    int pitch = 0;
    uint16_t* p = s->LockPixels(&pitch);
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            uint16_t v = static_cast<uint16_t>(seed >> 16);
            if ((x / 37 + y / 23) % 3 == 0) v = 0xFFFF;
            if (x == 0 || y == h - 1) v = 0xF800;
            p[y * pitch + x] = v;
        }
}

// The pixels row by row, without any padding of the pitch.
std::vector<uint16_t> Pixels(const Surface& s) {
    std::vector<uint16_t> out;
    for (int y = 0; y < s.GetHeight(); ++y)
        out.insert(out.end(), s.GetPixels() + y * s.GetPitch(), s.GetPixels() + y * s.GetPitch() + s.GetWidth());
    return out;
}

// The plain 3 x 3 box blur, one pixel at a time through Color.
std::vector<uint16_t> ReferenceBlur(const std::vector<uint16_t>& in, int w = kOverlayWidth, int h = kOverlayHeight) {
    std::vector<uint16_t> out(in.size());
    auto clampTo = [](int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const Color c = Color::FromRGB565(in[clampTo(y + dy, h - 1) * w + clampTo(x + dx, w - 1)]);
                    r += c.GetRed();
                    g += c.GetGreen();
                    b += c.GetBlue();
                }
            out[y * w + x] = Color(r / 9, g / 9, b / 9).ToRGB565();
        }
    return out;
}

// The blur step as it was first written, one pixel at a time in 8-bit
// channels: the faster step must give the same pixels after every step.
struct ReferenceStepper {
    int w, h;
    std::vector<uint16_t> snapshot, work;

    static int StepEnd(int nOffset, int nPass) {
        for (int k = 1; k < kBlurStepsPerPass; ++k) {
            const int b = static_cast<int>(static_cast<long long>(k) * nPass / kBlurStepsPerPass);
            if (b > nOffset) return b;
        }
        return nPass;
    }

    void BlurPixel(int x, int y) {
        auto clampTo = [](int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); };
        int red = 0, green = 0, blue = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const uint16_t p = snapshot[clampTo(y + dy, h - 1) * w + clampTo(x + dx, w - 1)];
                red += (p >> 11) << 3;
                green += ((p >> 5) & 63) << 2;
                blue += (p & 31) << 3;
            }
        work[y * w + x] = static_cast<uint16_t>(((red / 9) >> 3) << 11 | ((green / 9) >> 2) << 5 | (blue / 9) >> 3);
    }

    void Step(int* pnProgress, int nPasses) {
        const int pass = w * h;
        if (static_cast<long long>(*pnProgress) >= static_cast<long long>(nPasses) * pass) return;
        int n = *pnProgress;
        const int passStart = n - n % pass;
        const int end = passStart + StepEnd(n - passStart, pass);
        for (; n < end; ++n) {
            BlurPixel(n % w, (n / w) % h);
            if ((n + 1) % pass == 0) snapshot = work;
        }
        *pnProgress = end;
    }
};

// Random pixels from a seed.
void FillRandom(Surface* s, int w, int h, uint32_t seed) {
    ASSERT_EQ(s->Create(w, h), 1);
    int pitch = 0;
    uint16_t* p = s->LockPixels(&pitch);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            p[y * pitch + x] = static_cast<uint16_t>(seed >> 16);
        }
    s->UnlockPixels();
}

} // namespace

TEST(PlayBlurTest, TwelveStepsAreOneBoxBlurPass) {
    Surface snapshot, work;
    FillPicture(&snapshot);
    ASSERT_EQ(work.Create(kOverlayWidth, kOverlayHeight), 1);
    const std::vector<uint16_t> original = Pixels(snapshot);
    const std::vector<uint16_t> once = ReferenceBlur(original);

    int progress = 0;
    for (int i = 0; i < 11; ++i) EXPECT_EQ(BlurOverlayStep(&snapshot, &work, &progress, 7), 1);
    // Mid-pass the snapshot still holds the picture the pass reads.
    EXPECT_EQ(Pixels(snapshot), original);
    BlurOverlayStep(&snapshot, &work, &progress, 7);
    EXPECT_EQ(progress, kBlurPassPixels);
    EXPECT_EQ(Pixels(snapshot), once);

    for (int i = 0; i < 12; ++i) BlurOverlayStep(&snapshot, &work, &progress, 7);
    EXPECT_EQ(Pixels(snapshot), ReferenceBlur(once));
}

TEST(PlayBlurTest, CompletesAfter84FramesOr420BehindATutorialPage) {
    EXPECT_EQ(BlurPasses(false), 7);
    EXPECT_EQ(BlurPasses(true), 35);
    for (bool tutorial : {false, true}) {
        Surface snapshot, work;
        FillPicture(&snapshot);
        ASSERT_EQ(work.Create(kOverlayWidth, kOverlayHeight), 1);
        const int passes = BlurPasses(tutorial);
        const int frames = tutorial ? 420 : 84;
        int progress = 0;
        for (int i = 0; i < frames - 1; ++i) BlurOverlayStep(&snapshot, &work, &progress, passes);
        EXPECT_FALSE(IsBlurComplete(progress, passes));
        BlurOverlayStep(&snapshot, &work, &progress, passes);
        EXPECT_TRUE(IsBlurComplete(progress, passes));
        EXPECT_EQ(progress, frames * kBlurStepPixels);
        const std::vector<uint16_t> done = Pixels(snapshot);
        BlurOverlayStep(&snapshot, &work, &progress, passes);
        EXPECT_EQ(progress, frames * kBlurStepPixels);
        EXPECT_EQ(Pixels(snapshot), done);
    }
}

// A smaller screen blurs its own picture in the same twelve frames a pass,
// also where a twelfth of it is not whole rows or pixels (its steps then
// start and end inside rows), and stops after the same number of frames.
TEST(PlayBlurTest, AnyScreenSizeBlursInTwelveStepsAPass) {
    const struct {
        int w, h;
    } sizes[] = {{80, 60}, {50, 7}, {13, 1}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
        Surface snapshot, work;
        FillPicture(&snapshot, size.w, size.h);
        ASSERT_EQ(work.Create(size.w, size.h), 1);
        const std::vector<uint16_t> once = ReferenceBlur(Pixels(snapshot), size.w, size.h);
        int progress = 0;
        for (int i = 0; i < kBlurStepsPerPass; ++i) BlurOverlayStep(&snapshot, &work, &progress, 7);
        EXPECT_EQ(Pixels(snapshot), once);
        const int pass = size.w * size.h;
        for (int i = kBlurStepsPerPass; i < 84; ++i) {
            EXPECT_FALSE(IsBlurComplete(progress, 7, pass)) << i;
            BlurOverlayStep(&snapshot, &work, &progress, 7);
        }
        EXPECT_TRUE(IsBlurComplete(progress, 7, pass));
        EXPECT_EQ(progress, 7 * pass);
    }
}

TEST(PlayBlurTest, SurfacesOfTheWrongSizeAreLeftAlone) {
    Surface small, work, none;
    ASSERT_EQ(small.Create(320, 240), 1);
    ASSERT_EQ(work.Create(kOverlayWidth, kOverlayHeight), 1);
    int progress = 0;
    EXPECT_EQ(BlurOverlayStep(&small, &work, &progress, 7), 1);
    EXPECT_EQ(BlurOverlayStep(&none, &work, &progress, 7), 1);
    EXPECT_EQ(BlurOverlayStep(&work, &work, &progress, 7), 1);
    EXPECT_EQ(progress, 0);

    // The copy takes the overlap from the top-left corner.
    small.SetPixel(319, 239, Color(255, 0, 0));
    EXPECT_EQ(CopySurfacePixels(small, &work), 1);
    EXPECT_EQ(work.GetPixel(319, 239), Color::FromRGB565(Color(255, 0, 0).ToRGB565()));
    EXPECT_EQ(CopySurfacePixels(none, &work), 0);
}

// Odd and even sizes, narrower than the eight pixels the step takes at a
// time and wider than the columns it sums at a time, with steps that start
// and end inside rows; the work surface starts full of other pixels, so a
// pixel written outside its step shows too.
TEST(PlayBlurTest, EveryStepGivesThePixelsOfTheReferenceStep) {
    const struct {
        int w, h;
    } sizes[] = {{640, 480}, {1, 1}, {1, 13}, {13, 1}, {2, 2}, {7, 5}, {8, 8}, {9, 2},
                 {17, 3}, {255, 3}, {256, 2}, {257, 5}, {258, 1}, {97, 31}, {300, 17}, {513, 4}};
    uint32_t seed = 7;
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
        Surface snapshot, work;
        FillRandom(&snapshot, size.w, size.h, ++seed);
        FillRandom(&work, size.w, size.h, ++seed);
        ReferenceStepper ref{size.w, size.h, Pixels(snapshot), Pixels(work)};
        int progress = 0, refProgress = 0;
        // Two passes, each copied back into the snapshot, and a step into the third.
        for (int step = 0; step <= 2 * kBlurStepsPerPass; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            BlurOverlayStep(&snapshot, &work, &progress, 3);
            ref.Step(&refProgress, 3);
            ASSERT_EQ(progress, refProgress);
            ASSERT_EQ(Pixels(work), ref.work);
            ASSERT_EQ(Pixels(snapshot), ref.snapshot);
        }
    }
}

// A picture three rows high whose middle row reaches every sum of nine
// fields in every channel (0 to 9 x 31 for red and blue, 0 to 9 x 63 for
// green): the column sums climb by one every third column, so the sums of
// three neighbouring columns take every value. Its 1,710 pixels make steps
// that start and end inside the row.
TEST(PlayBlurTest, EverySumOfNineRoundsDownAsTheReference) {
    const int w = 570, h = 3;
    Surface snapshot, work;
    ASSERT_EQ(snapshot.Create(w, h), 1);
    ASSERT_EQ(work.Create(w, h), 1);
    int pitch = 0;
    uint16_t* p = snapshot.LockPixels(&pitch);
    for (int x = 0; x < w; ++x) {
        // The column sums, spread over the three rows.
        const int red = x / 3 < 93 ? x / 3 : 93, green = x / 3, blue = 93 - red;
        for (int y = 0; y < h; ++y) {
            auto part = [y](int sum, int most) {
                const int left = sum - y * most;
                return left < 0 ? 0 : (left > most ? most : left);
            };
            p[y * pitch + x] = static_cast<uint16_t>(part(red, 31) << 11 | part(green, 63) << 5 | part(blue, 31));
        }
    }
    snapshot.UnlockPixels();
    const std::vector<uint16_t> picture = Pixels(snapshot);
    // The fixture does reach every green sum (red climbs and blue falls the same way).
    std::vector<bool> reached(9 * 63 + 1, false);
    for (int x = 0; x < w; ++x) {
        int sum = 0;
        for (int dx = -1; dx <= 1; ++dx)
            for (int y = 0; y < h; ++y) {
                const int xx = x + dx < 0 ? 0 : (x + dx >= w ? w - 1 : x + dx);
                sum += (picture[y * w + xx] >> 5) & 63;
            }
        reached[sum] = true;
    }
    EXPECT_EQ(std::count(reached.begin(), reached.end(), true), 9 * 63 + 1);

    int progress = 0;
    for (int i = 0; i < kBlurStepsPerPass; ++i) BlurOverlayStep(&snapshot, &work, &progress, 7);
    EXPECT_EQ(Pixels(snapshot), ReferenceBlur(picture, w, h));
}
