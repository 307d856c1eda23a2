#include <gtest/gtest.h>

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
