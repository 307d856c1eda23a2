// The frame scaler: whole factors give exact k x k blocks of the widened
// colours and touch nothing outside the picture; other factors are filtered
// into exactly their rectangle, with the frame's edges kept pure.
#include "platform/sdl/FrameScaler.h"

#include <gtest/gtest.h>
#include <pixman.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

using platform::ScreenRect;
using platform::sdl::FilterKernels;

constexpr uint32_t kCanary = 0x12345678u;

// RGB565 widened by repeating the top bits of each channel, opaque.
uint32_t Reference(uint16_t p) {
    const uint32_t r5 = p >> 11, g6 = (p >> 5) & 0x3F, b5 = p & 0x1F;
    const uint32_t r = r5 * 8 + r5 / 4, g = g6 * 4 + g6 / 16, b = b5 * 8 + b5 / 4;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

struct Image {
    int w, h;
    std::vector<uint32_t> px;
    Image(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height, kCanary) {}
    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(px.data()); }
    int pitch() const { return w * 4; }
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

// The filter's kernel sets, each with its name; a test runs the filter on
// every one this processor can run.
struct KernelSet {
    FilterKernels kernels;
    const char* name;
};
const KernelSet kKernelSets[] = {{FilterKernels::kBaseline, "baseline"}, {FilterKernels::kAvx2, "AVX2"}};

// The filter runs `kernels` while this lives (the test seam), then what it
// ran before.
class ScopedFilterKernels {
public:
    explicit ScopedFilterKernels(FilterKernels kernels)
        : before_(platform::sdl::FilterKernelsInUse()), chosen_(platform::sdl::UseFilterKernels(kernels)) {}
    ~ScopedFilterKernels() { platform::sdl::UseFilterKernels(before_); }
    ScopedFilterKernels(const ScopedFilterKernels&) = delete;
    ScopedFilterKernels& operator=(const ScopedFilterKernels&) = delete;
    bool chosen() const { return chosen_; }

private:
    FilterKernels before_;
    bool chosen_;
};

// `check` once for each kernel set this processor runs, with that set chosen.
void OnEachKernelSet(const std::function<void()>& check) {
    for (const KernelSet& set : kKernelSets) {
        ScopedFilterKernels chosen(set.kernels);
        if (!chosen.chosen()) {
            std::printf("[   NOTE   ] no %s on this processor: its kernels are not tested\n", set.name);
            continue;
        }
        SCOPED_TRACE(testing::Message() << set.name << " kernels");
        check();
        if (testing::Test::HasFatalFailure())
            return;
    }
}

TEST(FrameScaler, TheFilterRunsTheFastestKernelsTheProcessorHas) {
    const FilterKernels fastest =
        platform::sdl::CanRunFilterKernels(FilterKernels::kAvx2) ? FilterKernels::kAvx2 : FilterKernels::kBaseline;
    EXPECT_EQ(platform::sdl::FilterKernelsInUse(), fastest);
    EXPECT_TRUE(platform::sdl::CanRunFilterKernels(FilterKernels::kBaseline));
}

TEST(FrameScaler, WideningMatchesTheReferenceForEveryColour) {
    EXPECT_EQ(Reference(0x0000), 0xFF000000u);
    EXPECT_EQ(Reference(0xFFFF), 0xFFFFFFFFu);
    EXPECT_EQ(Reference(0x8410), 0xFF848284u);
    EXPECT_EQ(Reference(0xF800), 0xFFFF0000u);
    // Every RGB565 value once, as a 256 x 256 frame through the 1x kernel.
    std::vector<uint16_t> frame(256 * 256);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<uint16_t>(i);
    Image out(256, 256);
    platform::sdl::ScaleWhole(frame.data(), 256, 256, 256, 1, out.bytes(), out.pitch());
    for (int i = 0; i < 65536; ++i)
        ASSERT_EQ(out.px[static_cast<size_t>(i)], Reference(static_cast<uint16_t>(i))) << std::hex << i;
}

TEST(FrameScaler, WholeFactorsWriteExactBlocksInsideThePicture) {
    // 13 x 3 (eight pixels at a time and a tail), rows 16 pixels apart.
    const int fw = 13, fh = 3, pitch = 16;
    std::vector<uint16_t> frame(pitch * fh, 0xFFFF);
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x)
            frame[static_cast<size_t>(y * pitch + x)] = static_cast<uint16_t>((x * 7919 + y * 104729) * 40503u);
    // At x = 0 the rows start on 16-byte boundaries (rows of whole groups of
    // four pixels), at x = 2 they do not.
    for (int k : {1, 2, 3, 5})
        for (int left : {0, 2}) {
        SCOPED_TRACE(testing::Message() << "factor " << k << " at " << left);
        Image out((fw * k + 5 + 3) / 4 * 4, fh * k + 3);
        const ScreenRect rect{left, 1, fw * k, fh * k};
        ASSERT_EQ(platform::sdl::WholeFactor(fw, fh, rect), k);
        ASSERT_TRUE(platform::sdl::ScaleFrame(frame.data(), pitch, fw, fh, out.bytes(), out.pitch(), out.w, out.h,
                                              rect));
        for (int y = 0; y < out.h; ++y)
            for (int x = 0; x < out.w; ++x) {
                const bool inside = x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
                const uint32_t want =
                    inside ? Reference(frame[static_cast<size_t>((y - rect.y) / k * pitch + (x - rect.x) / k)])
                           : kCanary;
                ASSERT_EQ(out.at(x, y), want) << x << "," << y;
            }
        }
}

TEST(FrameScaler, WholeFactorOnlyForExactMultiplesInBothSides) {
    struct Case {
        ScreenRect rect;
        int factor;
    };
    const Case cases[] = {
        {{0, 0, 640, 480}, 1},   {{320, 60, 1280, 960}, 2}, {{0, 0, 2560, 1920}, 4},
        {{0, 0, 1024, 768}, 0},  {{0, 0, 1280, 961}, 0},    {{0, 0, 1920, 960}, 0},
        {{0, 0, 320, 240}, 0},   {{0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::sdl::WholeFactor(640, 480, c.rect), c.factor) << c.rect.w << "x" << c.rect.h;
}

TEST(FrameScaler, OtherFactorsAreFilteredIntoExactlyTheirRectangle) {
    // Left half red, right half blue, scaled by 1.625 x 1.5 into (3, 2).
    const int fw = 8, fh = 6;
    std::vector<uint16_t> frame(fw * fh);
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x)
            frame[static_cast<size_t>(y * fw + x)] = x < fw / 2 ? 0xF800 : 0x001F;
    Image out(20, 13);
    const ScreenRect rect{3, 2, 13, 9};
    ASSERT_EQ(platform::sdl::WholeFactor(fw, fh, rect), 0);
    ASSERT_TRUE(platform::sdl::ScaleFrame(frame.data(), fw, fw, fh, out.bytes(), out.pitch(), out.w, out.h, rect));
    int blends = 0;
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const bool inside = x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
            const uint32_t p = out.at(x, y);
            if (!inside) {
                ASSERT_EQ(p, kCanary);
                continue;
            }
            EXPECT_EQ(p & 0x0000FF00u, 0u);  // no green anywhere
            if (x == rect.x) {
                EXPECT_EQ(p & 0xFFFFFFu, 0xFF0000u);  // the edges stay pure: nothing creeps in
            }
            if (x == rect.x + rect.w - 1) {
                EXPECT_EQ(p & 0xFFFFFFu, 0x0000FFu);
            }
            if ((p >> 16 & 0xFF) != 0 && (p & 0xFF) != 0)
                ++blends;
        }
    EXPECT_EQ(blends % rect.h, 0);  // whole columns blend, the same in every row
    EXPECT_GT(blends, 0);           // filtered, not the nearest pixel
    // A picture that does not fit is refused and nothing is written.
    Image small(10, 8);
    EXPECT_FALSE(platform::sdl::ScaleFrame(frame.data(), fw, fw, fh, small.bytes(), small.pitch(), small.w, small.h,
                                           ScreenRect{3, 2, 13, 9}));
    for (uint32_t p : small.px)
        ASSERT_EQ(p, kCanary);
}

// A frame, then the same with a rectangle changed: writing only the part of
// the picture it reaches over the first picture gives the second picture,
// pixel for pixel, and that part holds every pixel that changed.
void CheckChangedParts() {
    const int fw = 24, fh = 20;
    std::vector<uint16_t> before(fw * fh);
    for (size_t i = 0; i < before.size(); ++i)
        before[i] = static_cast<uint16_t>(i * 2654435761u >> 13);
    const ScreenRect changes[] = {{0, 9, fw, 3}, {5, 4, 3, 2}, {0, 0, 1, 1}, {23, 19, 1, 1}, {11, 0, 1, fh}, {0, 0, fw, fh}};
    const ScreenRect rects[] = {{1, 2, 48, 40}, {0, 1, 72, 60}, {2, 1, 38, 32}, {0, 0, 61, 51}, {0, 0, 17, 13}};
    for (const ScreenRect& c : changes) {
        std::vector<uint16_t> after = before;
        for (int y = c.y; y < c.y + c.h; ++y)
            for (int x = c.x; x < c.x + c.w; ++x)
                after[static_cast<size_t>(y * fw + x)] ^= 0x5A5A;
        for (const ScreenRect& rect : rects) {
            SCOPED_TRACE(testing::Message() << "change " << c.x << "," << c.y << " " << c.w << " x " << c.h << " into "
                                            << rect.w << " x " << rect.h);
            Image whole(80, 64), part(80, 64), first(80, 64);
            ASSERT_TRUE(platform::sdl::ScaleFrame(after.data(), fw, fw, fh, whole.bytes(), whole.pitch(), whole.w,
                                                  whole.h, rect));
            ASSERT_TRUE(platform::sdl::ScaleFrame(before.data(), fw, fw, fh, part.bytes(), part.pitch(), part.w,
                                                  part.h, rect));
            first.px = part.px;
            // Another frame scaled in between leaves nothing behind that the
            // part could pick up.
            std::vector<uint16_t> other(fw * fh, 0xFFFF);
            Image elsewhere(80, 64);
            ASSERT_TRUE(platform::sdl::ScaleFrame(other.data(), fw, fw, fh, elsewhere.bytes(), elsewhere.pitch(),
                                                  elsewhere.w, elsewhere.h, rect));
            ScreenRect written;
            ASSERT_TRUE(platform::sdl::ScaleFramePart(after.data(), fw, fw, fh, c, part.bytes(), part.pitch(), part.w,
                                                      part.h, rect, &written));
            for (int y = 0; y < whole.h; ++y)
                for (int x = 0; x < whole.w; ++x) {
                    ASSERT_EQ(part.at(x, y), whole.at(x, y)) << x << "," << y;
                    if (whole.at(x, y) != first.at(x, y)) {
                        ASSERT_TRUE(x >= written.x && x < written.x + written.w && y >= written.y &&
                                    y < written.y + written.h)
                            << x << "," << y << " changed outside the part written";
                    }
                }
            EXPECT_GE(written.x, rect.x);
            EXPECT_GE(written.y, rect.y);
            EXPECT_LE(written.x + written.w, rect.x + rect.w);
            EXPECT_LE(written.y + written.h, rect.y + rect.h);
            if (c.w * c.h < fw * fh / 4) {
                EXPECT_LT(written.w * written.h, rect.w * rect.h / 2);
            }
        }
    }
}

TEST(FrameScaler, AChangedPartGivesWhatTheWholeFrameGives) { OnEachKernelSet(CheckChangedParts); }

// Part `part` (counted from the picture's corner) of the frame scaled into
// `rect` by pixman's bilinear filter, the frame's edges padded: the picture
// the scaler's own filter must give exactly.
void PixmanScale(std::vector<uint32_t>& wide, int fw, int fh, Image* out, const ScreenRect& rect,
                 const ScreenRect& part) {
    pixman_image_t* from = pixman_image_create_bits(PIXMAN_x8r8g8b8, fw, fh, wide.data(), fw * 4);
    pixman_image_t* to = pixman_image_create_bits(PIXMAN_x8r8g8b8, out->w, out->h, out->px.data(), out->pitch());
    ASSERT_TRUE(from && to);
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(static_cast<double>(fw) / rect.w),
                                pixman_double_to_fixed(static_cast<double>(fh) / rect.h));
    pixman_image_set_transform(from, &t);
    pixman_image_set_filter(from, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, part.x, part.y, 0, 0, rect.x + part.x,
                             rect.y + part.y, part.w, part.h);
    pixman_image_unref(from);
    pixman_image_unref(to);
}

// Frames that catch a weight or a rounding that is off: noise over every
// bit, every colour (a widening that is off for any), the largest steps
// between neighbours, smooth ramps (where a wrong rounding shows as a step
// of one) and lone pixels on a dark ground.
struct FrameKind {
    const char* name;
    std::function<uint16_t(int x, int y, std::mt19937* random)> pixel;
};
const FrameKind kFrameKinds[] = {
    {"noise", [](int, int, std::mt19937* r) { return static_cast<uint16_t>((*r)() >> 7); }},
    {"every colour", [](int x, int y, std::mt19937*) { return static_cast<uint16_t>(y * 640 + x); }},
    {"extremes", [](int x, int y, std::mt19937*) { return static_cast<uint16_t>((x + y) % 2 ? 0xFFFF : 0x0000); }},
    {"channel steps",
     [](int x, int y, std::mt19937*) {
         static const uint16_t kSteps[] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x07FF, 0xF81F, 0xFFE0};
         return kSteps[(x / 3 + y / 2) % 8];
     }},
    {"ramps",
     [](int x, int y, std::mt19937*) {
         return static_cast<uint16_t>((x * 31 / 640) << 11 | ((y * 63 / 480) << 5) | ((x + y) * 31 / 1120));
     }},
    {"lone pixels",
     [](int x, int y, std::mt19937*) { return static_cast<uint16_t>(x % 37 == 5 && y % 29 == 3 ? 0xFFFF : 0x0841); }},
};

// The frame into the pictures the desktops give it (the screen's own size,
// or the largest that fits beside bars), odd sizes, nearly 1 : 1, smaller
// than the frame and under half of it.
void CheckAgainstPixman() {
    const ScreenRect kRects[] = {
        {0, 0, 1024, 768},  {171, 0, 1024, 768}, {0, 0, 1066, 800}, {3, 0, 1440, 1080}, {0, 0, 1001, 751},
        {0, 0, 641, 481},   {0, 0, 500, 375},    {1, 2, 1279, 959}, {2, 1, 300, 200},
    };
    const int fw = 640, fh = 480;
    std::mt19937 random(12345);
    for (const FrameKind& kind : kFrameKinds) {
        std::vector<uint16_t> frame(static_cast<size_t>(fw) * fh);
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < fw; ++x)
                frame[static_cast<size_t>(y) * fw + static_cast<size_t>(x)] = kind.pixel(x, y, &random);
        std::vector<uint32_t> wide(frame.size());
        for (size_t i = 0; i < frame.size(); ++i)
            wide[i] = Reference(frame[i]);
        for (const ScreenRect& rect : kRects) {
            SCOPED_TRACE(testing::Message() << kind.name << " into " << rect.w << " x " << rect.h << " at "
                                            << rect.x << "," << rect.y);
            ASSERT_EQ(platform::sdl::WholeFactor(fw, fh, rect), 0);
            Image ours(rect.x + rect.w + 2, rect.y + rect.h + 1), theirs(ours.w, ours.h);
            ASSERT_TRUE(platform::sdl::ScaleFrame(frame.data(), fw, fw, fh, ours.bytes(), ours.pitch(), ours.w,
                                                  ours.h, rect));
            PixmanScale(wide, fw, fh, &theirs, rect, ScreenRect{0, 0, rect.w, rect.h});
            int wrong = 0;
            for (size_t i = 0; i < ours.px.size() && wrong < 5; ++i)
                if (ours.px[i] != theirs.px[i]) {
                    ADD_FAILURE() << "at " << i % static_cast<size_t>(ours.w) << "," << i / static_cast<size_t>(ours.w)
                                  << std::hex << ": " << ours.px[i] << " against pixman's " << theirs.px[i];
                    ++wrong;
                }
            // Parts of the picture, each written alone over a canvas, as
            // pixman composites the same part.
            const ScreenRect kChanges[] = {{0, 0, 1, 1}, {639, 479, 1, 1}, {0, 240, 640, 3}, {317, 0, 5, 480},
                                           {100, 150, 46, 46}, {1, 1, 638, 478}};
            Image part(ours.w, ours.h), reference(ours.w, ours.h);
            for (const ScreenRect& c : kChanges) {
                part.px.assign(part.px.size(), kCanary);
                reference.px = part.px;
                ScreenRect written;
                ASSERT_TRUE(platform::sdl::ScaleFramePart(frame.data(), fw, fw, fh, c, part.bytes(), part.pitch(),
                                                          part.w, part.h, rect, &written));
                ScreenRect inPicture{written.x - rect.x, written.y - rect.y, written.w, written.h};
                PixmanScale(wide, fw, fh, &reference, rect, inPicture);
                ASSERT_EQ(part.px, reference.px) << "change " << c.x << "," << c.y << " " << c.w << " x " << c.h;
            }
        }
    }
}

TEST(FrameScaler, TheFilterGivesPixmansPictureByteForByte) { OnEachKernelSet(CheckAgainstPixman); }

}  // namespace
