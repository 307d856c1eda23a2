// Blit speed, side by side on the same pixels: our blitters against memcpy,
// SDL2's SDL_BlitSurface and pixman, full screen (640 x 480) and 48 x 48
// sprites, with random and sprite-like alpha. Prints the ratios at the end.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/gfx/Gf2D.h"
#include "engine/gfx/Surface.h"
#include "platform/headless/HeadlessWindow.h"

namespace {

// The full-screen size shared by the screen-sized pictures, the background and the SDL and pixman
// destinations; the screen cases blit kW x kH from (0, 0), so any source picture they use must be
// at least this large.
constexpr int kW = 640;
constexpr int kH = 480;
// The sprite cases blit 1000 sprites of 48 x 48 per iteration, 2,304,000 pixels, which is the item
// count they report.
constexpr int kSprite = 48;
constexpr int kSprites = 1000;

// Random draws each pixel's alpha on its own; Sprite tiles a 48 x 48 soft disc, so its alpha comes
// in long runs of 0 and of 63 with a short ramp between.
enum class AlphaShape { Random, Sprite };

// One picture in every form the three libraries take: RGB565 with a 0..63
// plane (ours), ARGB8888 (SDL, pixman) and an a8 mask (pixman).
struct Picture {
    int w = 0, h = 0;
    std::vector<uint16_t> rgb565;
    std::vector<uint8_t> plane;   // 0..63
    std::vector<uint32_t> argb;   // premultiplied for pixman, see below
    // The same pixels with unpremultiplied alpha, the form the SDL per-pixel alpha surfaces are
    // filled from.
    std::vector<uint32_t> argbStraight;
    std::vector<uint8_t> a8;      // 0..255
};

// Widens a 0..63 plane value to 0..255 by repeating its top bits in the low ones, so both ends map
// exactly: 63 gives 252 | 3 = 255, 0 gives 0, and 32 gives 128 | 2 = 130.
uint8_t PlaneTo8(uint8_t a) { return static_cast<uint8_t>(a << 2 | a >> 4); }

// Builds every form from one random stream seeded by seed, so a seed and shape always give the
// same picture; pixels are pushed row by row, giving packed row-major vectors with no padding.
Picture MakePicture(int w, int h, AlphaShape shape, unsigned seed) {
    std::mt19937 rng(seed);
    Picture p;
    p.w = w;
    p.h = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint16_t px = static_cast<uint16_t>(rng());
            uint8_t a;
            if (shape == AlphaShape::Random) {
                // Random draws a second number per pixel, so its colour sequence differs from that
                // of a Sprite picture with the same seed.
                a = static_cast<uint8_t>(rng() % 64);
            } else {
                // A soft-edged disc: mostly 0 outside, 63 inside, a ramp between.
                float dx = (x % kSprite) - 23.5f, dy = (y % kSprite) - 23.5f;
                float r = std::sqrt(dx * dx + dy * dy);
                // Worked values: r = 10 gives 63; r = 20 gives (22 - 20) / 4 * 63 = 31.5,
                // truncated to 31; r of 22 or more gives 0. The centre 23.5 puts the disc midway
                // in each 48-pixel tile.
                a = r < 18 ? 63 : r < 22 ? static_cast<uint8_t>((22 - r) / 4 * 63) : 0;
            }
            p.rgb565.push_back(px);
            p.plane.push_back(a);
            // Each 565 channel is widened by a plain shift, so white 0xFFFF becomes 248, 252, 248
            // rather than 255.
            uint32_t r8 = (px >> 11) << 3, g8 = ((px >> 5) & 63) << 2, b8 = (px & 31) << 3, a8 = PlaneTo8(a);
            p.argbStraight.push_back(a8 << 24 | r8 << 16 | g8 << 8 | b8);
            // The premultiplied form scales each channel by a8 / 255: r8 = 248 at a8 = 130 stores
            // 248 * 130 / 255 = 126.
            p.argb.push_back(a8 << 24 | (r8 * a8 / 255) << 16 | (g8 * a8 / 255) << 8 | (b8 * a8 / 255));
            p.a8.push_back(a8);
        }
    return p;
}

// Shared inputs, built once through F(); the different seeds keep the sources and the background
// from matching each other.
struct Fixture {
    Picture screenRandom = MakePicture(kW, kH, AlphaShape::Random, 1);
    Picture screenSprite = MakePicture(kW, kH, AlphaShape::Sprite, 2);
    Picture background = MakePicture(kW, kH, AlphaShape::Random, 3);
    Picture sprite = MakePicture(kSprite, kSprite, AlphaShape::Sprite, 4);
    std::vector<std::pair<int, int>> spritePos;
    Fixture() {
        std::mt19937 rng(5);
        // Positions run from 0 to kW - kSprite - 1 and kH - kSprite - 1, so every 48 x 48 sprite
        // lies wholly inside the 640 x 480 destination and none crosses an edge.
        for (int i = 0; i < kSprites; ++i)
            spritePos.push_back({static_cast<int>(rng() % (kW - kSprite)), static_cast<int>(rng() % (kH - kSprite))});
    }
};

// The pictures are generated on the first call, which each benchmark that uses them makes before
// its timing loop, and are reused by all later ones.
Fixture& F() {
    static Fixture f;
    return f;
}

// ---- ours ----

void ToSurface(Surface& s, const Picture& p, bool withPlane) {
    // Copies the RGB565 vector in one block of w * h * 2 bytes, and adds and fills the alpha plane
    // only when withPlane is set, so one picture serves cases with and without per-pixel alpha.
    s.Create(p.w, p.h);
    int pitch;
    std::memcpy(s.LockPixels(&pitch), p.rgb565.data(), p.rgb565.size() * 2);
    if (withPlane) {
        s.CreateAlphaPlane();
        std::memcpy(s.GetAlphaPlane(), p.plane.data(), p.plane.size());
    }
}

// One configuration of Blit or BlitAdditive: plane decides whether the source gets its alpha
// plane, useKey and alphaEnable are passed through as the call's flags, alpha as its constant
// factor.
struct OursCase {
    const Picture* pic;
    bool plane;
    int useKey;
    int alphaEnable;
    float alpha;
    bool additive;
};

// Source and destination are built once per benchmark; the destination is never reset, so each
// iteration blends over the result of the one before.
void RunOursScreen(benchmark::State& state, const OursCase& c) {
    Surface src, dst;
    ToSurface(src, *c.pic, c.plane);
    ToSurface(dst, F().background, false);
    // The key is the source's first pixel, the same colour RunSdl sets as SDL's key, so the two
    // keyed cases work on identical input.
    const Color key = Color::FromRGB565(c.pic->rgb565[0]);
    for (auto _ : state) {
        if (c.additive)
            dst.BlitAdditive(&src, 0, 0, kW, kH, 0, 0, c.useKey, key, c.alphaEnable, c.alpha);
        else
            dst.Blit(&src, 0, 0, kW, kH, 0, 0, c.useKey, key, c.alphaEnable, c.alpha);
        // DoNotOptimize and ClobberMemory make the written pixels count as observed, so the
        // compiler cannot drop the blit as dead work.
        benchmark::DoNotOptimize(dst.GetPixels());
        benchmark::ClobberMemory();
    }
    // Items are pixels, 640 * 480 = 307,200 per iteration, so the reported rate is pixels per
    // second.
    state.SetItemsProcessed(state.iterations() * kW * kH);
}

// Baseline: a memcpy of the same 614,400 bytes, the floor the opaque blit is compared with in the
// ratio table.
void BM_Memcpy(benchmark::State& state) {
    std::vector<uint16_t> a = F().screenRandom.rgb565, b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 2);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kW * kH);
}

// Each case gives the picture and then the OursCase fields in order: plane, useKey, alphaEnable,
// alpha, additive.
void BM_Ours_Opaque(benchmark::State& s) { RunOursScreen(s, {&F().screenRandom, false, 0, 0, 0.0f, false}); }
void BM_Ours_Keyed(benchmark::State& s) { RunOursScreen(s, {&F().screenRandom, false, 1, 0, 0.0f, false}); }
// Constant alpha 0.5 is the counterpart of the SDL alpha mod of 128 in BM_SDL_SurfaceAlpha565.
void BM_Ours_ConstAlpha(benchmark::State& s) { RunOursScreen(s, {&F().screenRandom, false, 0, 1, 0.5f, false}); }
void BM_Ours_PlaneRandom(benchmark::State& s) { RunOursScreen(s, {&F().screenRandom, true, 0, 0, 0.0f, false}); }
void BM_Ours_PlaneSprite(benchmark::State& s) { RunOursScreen(s, {&F().screenSprite, true, 0, 0, 0.0f, false}); }
// Plane alpha with alphaEnable on and a constant of 0.7 as well.
void BM_Ours_PlaneScaledRandom(benchmark::State& s) {
    RunOursScreen(s, {&F().screenRandom, true, 0, 1, 0.7f, false});
}
void BM_Ours_AdditiveConst(benchmark::State& s) { RunOursScreen(s, {&F().screenRandom, false, 0, 1, 0.5f, true}); }
void BM_Ours_AdditivePlaneRandom(benchmark::State& s) {
    RunOursScreen(s, {&F().screenRandom, true, 0, 0, 0.0f, true});
}
void BM_Ours_AdditivePlaneSprite(benchmark::State& s) {
    RunOursScreen(s, {&F().screenSprite, true, 0, 0, 0.0f, true});
}

// A thousand blits of the 48 x 48 sprite with its plane at the fixed positions, so the setup of
// each call is paid 1000 times per iteration.
void BM_Ours_Sprites48(benchmark::State& state) {
    Surface src, dst;
    ToSurface(src, F().sprite, true);
    ToSurface(dst, F().background, false);
    for (auto _ : state) {
        for (const auto& p : F().spritePos) dst.Blit(&src, 0, 0, kSprite, kSprite, p.first, p.second, 0, Color(), 0, 0);
        benchmark::DoNotOptimize(dst.GetPixels());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites * kSprite * kSprite);
}

// Ten 8 x 12 glyphs with a plane through Gf2D: the fixed cost per draw.
void BM_Ours_TextTenGlyphs(benchmark::State& state) {
    // The window is created before the inner block and destroyed after it, so Gf2D is destroyed
    // while its window still exists.
    platform::Window* window = platform::headless::CreateHeadlessWindow(kW, kH);
    {
        Gf2D gf;
        gf.Create(window, 0);
        Surface glyphs;
        // An 80 x 12 sheet with a random plane: glyph i is the 8-pixel column at i * 8, drawn 9
        // pixels apart so neighbours do not overlap.
        ToSurface(glyphs, MakePicture(80, 12, AlphaShape::Random, 9), true);
        for (auto _ : state) {
            gf.PushState();
            gf.Translate(Vec2(100.0f, 200.0f), 1);
            for (int i = 0; i < 10; ++i) gf.DrawSurfaceRect(&glyphs, i * 8, 0, 8, 12, i * 9, 0, 0, Color(), 0, 0);
            gf.PopState();
            benchmark::ClobberMemory();
        }
    }
    platform::headless::DestroyHeadlessWindow(window);
}

// A dialog-sized picture (576 x 288): transparent outside a rounded frame,
// a soft edge, opaque inside, the long runs a page or panel has.
void BM_Ours_PlaneDialog(benchmark::State& state) {
    const int w = 576, h = 288;
    Picture p = MakePicture(w, h, AlphaShape::Random, 12);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance to the nearest border: 0..5 is transparent, 6..9 ramps as (edge - 5) * 12 =
            // 12, 24, 36, 48, and 10 or more is opaque 63, so most rows are long opaque runs
            // between short edges.
            const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            p.plane[static_cast<size_t>(y) * w + x] =
                static_cast<uint8_t>(edge < 6 ? 0 : edge < 10 ? (edge - 5) * 12 : 63);
        }
    Surface src, dst;
    ToSurface(src, p, true);
    ToSurface(dst, F().background, false);
    for (auto _ : state) {
        // Placed at (32, 96), the 576 x 288 picture ends at 608 and 384, inside the 640 x 480
        // background.
        dst.Blit(&src, 0, 0, w, h, 32, 96, 0, Color(), 0, 0);
        benchmark::DoNotOptimize(dst.GetPixels());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}

// A line of 40 keyed glyphs 5 to 12 pixels wide and 14 high through Gf2D,
// as the game draws its text: the cost per glyph of a keyed copy.
void BM_Ours_TextFortyKeyedGlyphs(benchmark::State& state) {
    platform::Window* window = platform::headless::CreateHeadlessWindow(kW, kH);
    {
        Gf2D gf;
        gf.Create(window, 0);
        Surface glyphs;
        Picture sheet = MakePicture(12 * 8, 14, AlphaShape::Random, 11);
        // The sheet is 96 pixels wide, an even count, so zeroing every even index blackens every
        // other column of every row, half of all pixels.
        for (size_t i = 0; i < sheet.rgb565.size(); i += 2) sheet.rgb565[i] = 0;  // the key, black
        ToSurface(glyphs, sheet, false);
        for (auto _ : state) {
            gf.PushState();
            gf.Translate(Vec2(20.0f, 200.0f), 1);
            int x = 0;
            for (int i = 0; i < 40; ++i) {
                // Widths cycle from 5 to 12; a cycle of eight covers 68 pixels, so the forty
                // glyphs span 340 pixels, ending at x = 360 after the translation, and a source
                // column (i % 8) * 12 plus 12 stays within the 96-pixel sheet.
                const int w = 5 + i % 8;
                gf.DrawSurfaceRect(&glyphs, (i % 8) * 12, 0, w, 14, x, 0, 1, Color(0, 0, 0), 0, 1.0f);
                x += w;
            }
            gf.PopState();
            benchmark::ClobberMemory();
        }
        // Items are glyphs, so the report gives a time per glyph.
        state.SetItemsProcessed(state.iterations() * 40);
    }
    platform::headless::DestroyHeadlessWindow(window);
}

// Present alone, with nothing drawn between calls.
void BM_Ours_PresentHeadless(benchmark::State& state) {
    platform::Window* window = platform::headless::CreateHeadlessWindow(kW, kH);
    {
        Gf2D gf;
        gf.Create(window, 0);
        for (auto _ : state) {
            gf.Present();
            benchmark::ClobberMemory();
        }
    }
    platform::headless::DestroyHeadlessWindow(window);
}

// ---- SDL2 ----

SDL_Surface* Sdl565(const Picture& p) {
    // Copies row by row because the surface's pitch may exceed w * 2.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.w, p.h, 16, SDL_PIXELFORMAT_RGB565);
    for (int y = 0; y < p.h; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, &p.rgb565[static_cast<size_t>(y) * p.w], p.w * 2);
    return s;
}

// Straight ARGB with blending on, the form SDL's per-pixel alpha blit reads.
SDL_Surface* SdlArgb(const Picture& p) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.w, p.h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < p.h; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, &p.argbStraight[static_cast<size_t>(y) * p.w],
                    p.w * 4);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    return s;
}

enum class SdlKind { Opaque, Keyed, SurfaceAlpha, PixelAlpha };

// The destination is always a 565 copy of the background; the source is 565 except for per-pixel
// alpha, which takes ARGB, and sprite runs use the 48 x 48 sprite as that source.
void RunSdl(benchmark::State& state, const Picture& pic, SdlKind kind, bool sprites) {
    SDL_Surface* dst = Sdl565(F().background);
    SDL_Surface* src = kind == SdlKind::PixelAlpha ? SdlArgb(sprites ? F().sprite : pic) : Sdl565(pic);
    if (kind == SdlKind::Keyed) SDL_SetColorKey(src, SDL_TRUE, pic.rgb565[0]);
    if (kind == SdlKind::SurfaceAlpha) {
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
        // 128 of 255 matches the constant 0.5 of BM_Ours_ConstAlpha.
        SDL_SetSurfaceAlphaMod(src, 128);
    }
    for (auto _ : state) {
        if (sprites) {
            for (const auto& p : F().spritePos) {
                // The rectangle is rebuilt per blit because SDL_BlitSurface writes the clipped
                // destination back into it.
                SDL_Rect d{p.first, p.second, kSprite, kSprite};
                SDL_BlitSurface(src, nullptr, dst, &d);
            }
        } else {
            SDL_Rect d{0, 0, kW, kH};
            SDL_BlitSurface(src, nullptr, dst, &d);
        }
        benchmark::DoNotOptimize(dst->pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (sprites ? kSprites * kSprite * kSprite : kW * kH));
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

void BM_SDL_Opaque565(benchmark::State& s) { RunSdl(s, F().screenRandom, SdlKind::Opaque, false); }
void BM_SDL_Keyed565(benchmark::State& s) { RunSdl(s, F().screenRandom, SdlKind::Keyed, false); }
void BM_SDL_SurfaceAlpha565(benchmark::State& s) { RunSdl(s, F().screenRandom, SdlKind::SurfaceAlpha, false); }
void BM_SDL_PixelAlphaRandom(benchmark::State& s) { RunSdl(s, F().screenRandom, SdlKind::PixelAlpha, false); }
void BM_SDL_PixelAlphaSprite(benchmark::State& s) { RunSdl(s, F().screenSprite, SdlKind::PixelAlpha, false); }
void BM_SDL_Sprites48(benchmark::State& s) { RunSdl(s, F().sprite, SdlKind::PixelAlpha, true); }

// ---- pixman ----

enum class PixmanKind { Src0565, Over0565_8_0565, Over8888_0565 };

// Wraps copies of the pixels in pixman images over the vectors' own memory, so the vectors stay in
// scope until the images are unreferenced at the end.
void RunPixman(benchmark::State& state, const Picture& pic, PixmanKind kind, bool sprites) {
    std::vector<uint16_t> dstBits = F().background.rgb565;
    const Picture& sp = sprites ? F().sprite : pic;
    std::vector<uint16_t> srcBits = sp.rgb565;
    std::vector<uint32_t> argbBits = sp.argb;
    // a8 rows must be 4-byte aligned.
    const int maskStride = (sp.w + 3) & ~3;
    // Stored as 32-bit words so the first row starts 4-byte aligned; the extra word covers the
    // remainder the division drops.
    std::vector<uint32_t> maskStore(static_cast<size_t>(maskStride) * sp.h / 4 + 1);
    uint8_t* maskBits = reinterpret_cast<uint8_t*>(maskStore.data());
    for (int y = 0; y < sp.h; ++y) std::memcpy(maskBits + y * maskStride, &sp.a8[static_cast<size_t>(y) * sp.w], sp.w);

    pixman_image_t* dst =
        pixman_image_create_bits(PIXMAN_r5g6b5, kW, kH, reinterpret_cast<uint32_t*>(dstBits.data()), kW * 2);
    pixman_image_t* src = nullptr;
    pixman_image_t* mask = nullptr;
    // Over8888_0565 reads the premultiplied ARGB form and the other kinds the 565 pixels; only
    // Over0565_8_0565 gets the a8 mask, so mask stays null for the rest.
    if (kind == PixmanKind::Over8888_0565)
        src = pixman_image_create_bits(PIXMAN_a8r8g8b8, sp.w, sp.h, argbBits.data(), sp.w * 4);
    else
        src = pixman_image_create_bits(PIXMAN_r5g6b5, sp.w, sp.h, reinterpret_cast<uint32_t*>(srcBits.data()), sp.w * 2);
    if (kind == PixmanKind::Over0565_8_0565)
        mask = pixman_image_create_bits(PIXMAN_a8, sp.w, sp.h, reinterpret_cast<uint32_t*>(maskBits), maskStride);
    // Src0565 is a plain copy, the counterpart of the opaque blits; the masked and ARGB kinds
    // blend with OVER.
    const pixman_op_t op = kind == PixmanKind::Src0565 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    for (auto _ : state) {
        if (sprites) {
            // Arguments are source x, y, mask x, y, destination x, y, width and height: each
            // sprite is read from its origin and placed at its position.
            for (const auto& p : F().spritePos)
                pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, p.first, p.second, kSprite, kSprite);
        } else {
            pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, 0, 0, kW, kH);
        }
        benchmark::DoNotOptimize(dstBits.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (sprites ? kSprites * kSprite * kSprite : kW * kH));
    if (mask) pixman_image_unref(mask);
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

void BM_Pixman_Src0565(benchmark::State& s) { RunPixman(s, F().screenRandom, PixmanKind::Src0565, false); }
void BM_Pixman_Over0565_8_0565Random(benchmark::State& s) {
    RunPixman(s, F().screenRandom, PixmanKind::Over0565_8_0565, false);
}
void BM_Pixman_Over0565_8_0565Sprite(benchmark::State& s) {
    RunPixman(s, F().screenSprite, PixmanKind::Over0565_8_0565, false);
}
void BM_Pixman_Over8888_0565Random(benchmark::State& s) {
    RunPixman(s, F().screenRandom, PixmanKind::Over8888_0565, false);
}
void BM_Pixman_Over8888_0565Sprite(benchmark::State& s) {
    RunPixman(s, F().screenSprite, PixmanKind::Over8888_0565, false);
}
void BM_Pixman_Sprites48(benchmark::State& s) { RunPixman(s, F().sprite, PixmanKind::Over8888_0565, true); }

// Registration order sets the run order and puts each of our cases beside its counterparts in the
// table.
BENCHMARK(BM_Memcpy);
BENCHMARK(BM_Ours_Opaque);
BENCHMARK(BM_SDL_Opaque565);
BENCHMARK(BM_Pixman_Src0565);
BENCHMARK(BM_Ours_Keyed);
BENCHMARK(BM_SDL_Keyed565);
BENCHMARK(BM_Ours_ConstAlpha);
BENCHMARK(BM_SDL_SurfaceAlpha565);
BENCHMARK(BM_Ours_PlaneRandom);
BENCHMARK(BM_Ours_PlaneScaledRandom);
BENCHMARK(BM_SDL_PixelAlphaRandom);
BENCHMARK(BM_Pixman_Over0565_8_0565Random);
BENCHMARK(BM_Pixman_Over8888_0565Random);
BENCHMARK(BM_Ours_PlaneSprite);
BENCHMARK(BM_Ours_PlaneDialog);
BENCHMARK(BM_SDL_PixelAlphaSprite);
BENCHMARK(BM_Pixman_Over0565_8_0565Sprite);
BENCHMARK(BM_Pixman_Over8888_0565Sprite);
BENCHMARK(BM_Ours_AdditiveConst);
BENCHMARK(BM_Ours_AdditivePlaneRandom);
BENCHMARK(BM_Ours_AdditivePlaneSprite);
BENCHMARK(BM_Ours_Sprites48);
BENCHMARK(BM_SDL_Sprites48);
BENCHMARK(BM_Pixman_Sprites48);
BENCHMARK(BM_Ours_TextTenGlyphs);
BENCHMARK(BM_Ours_TextFortyKeyedGlyphs);
BENCHMARK(BM_Ours_PresentHeadless);

// Keeps each run's time and prints ours against the others at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Only iteration runs are stored, leaving aggregate rows out of the map; when a name repeats,
    // the later run's time replaces the earlier one.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // Divides our time by the other's for each pair, so below 1 means ours is faster; goal is
    // printed as written and left empty where no target is set.
    void PrintRatios() const {
        struct Pair {
            const char* ours;
            const char* other;
            const char* goal;
        };
        const Pair pairs[] = {
            {"BM_Ours_Opaque", "BM_Memcpy", "<= 1.5"},
            {"BM_Ours_Opaque", "BM_SDL_Opaque565", ""},
            {"BM_Ours_Opaque", "BM_Pixman_Src0565", ""},
            {"BM_Ours_Keyed", "BM_Memcpy", ""},
            {"BM_Ours_Keyed", "BM_SDL_Keyed565", ""},
            {"BM_Ours_ConstAlpha", "BM_SDL_SurfaceAlpha565", ""},
            {"BM_Ours_ConstAlpha", "BM_SDL_PixelAlphaRandom", "<= 0.5"},
            {"BM_Ours_PlaneRandom", "BM_SDL_PixelAlphaRandom", "<= 0.5"},
            {"BM_Ours_PlaneScaledRandom", "BM_SDL_PixelAlphaRandom", "<= 0.5"},
            {"BM_Ours_PlaneRandom", "BM_Pixman_Over0565_8_0565Random", ""},
            {"BM_Ours_PlaneRandom", "BM_Pixman_Over8888_0565Random", ""},
            {"BM_Ours_PlaneSprite", "BM_SDL_PixelAlphaSprite", "<= 0.5"},
            {"BM_Ours_PlaneSprite", "BM_Pixman_Over0565_8_0565Sprite", ""},
            {"BM_Ours_PlaneSprite", "BM_Pixman_Over8888_0565Sprite", ""},
            {"BM_Ours_AdditivePlaneRandom", "BM_SDL_PixelAlphaRandom", "<= 0.5"},
            {"BM_Ours_AdditivePlaneSprite", "BM_SDL_PixelAlphaSprite", "<= 0.5"},
            {"BM_Ours_Sprites48", "BM_SDL_Sprites48", "<= 0.5"},
            {"BM_Ours_Sprites48", "BM_Pixman_Sprites48", ""},
        };
        std::printf("\n%-30s %-34s %8s  %s\n", "ours", "against", "ratio", "goal");
        for (const Pair& p : pairs) {
            auto a = times_.find(p.ours), b = times_.find(p.other);
            // Skips a pair when either benchmark did not run, as when a filter leaves it out, or
            // when the other time is not positive and the division would mean nothing.
            if (a == times_.end() || b == times_.end() || b->second <= 0) continue;
            // No case sets a unit, so both times are in nanoseconds and the ratio has none: 1200
            // ns against 800 ns prints 1.500.
            std::printf("%-30s %-34s %8.3f  %s\n", p.ours, p.other, a->second / b->second, p.goal);
        }
    }

private:
    // Time per iteration by benchmark name, filled as runs finish and read only after all have
    // run.
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Arguments the library did not consume are reported and end the program with 1 before
    // anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    // The reporter prints the usual console table and records the times the ratios are drawn from
    // afterwards.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
