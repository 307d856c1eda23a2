// The drawing device's memory of a full-screen backdrop: frames drawn with it
// equal the same frames drawn with every backdrop copied whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "SurfaceFixtures.h"
#include "engine/gfx/Gf2D.h"
#include "platform/headless/HeadlessDisplay.h"
#include "platform/headless/HeadlessWindow.h"

namespace {

// Each pixel takes the low 16 bits of one draw from rng. The sources and the steps share that
// generator, so the order of these calls decides what each seed produces.
std::vector<uint16_t> RandomPixels(std::mt19937& rng, int n) {
    std::vector<uint16_t> px(static_cast<size_t>(n));
    for (uint16_t& p : px) p = static_cast<uint16_t>(rng());
    return px;
}

// The pictures both devices draw from; changed between frames by the steps.
struct Sources {
    Surface screen;   // 640 x 480
    // This picture is 60 columns and 20 rows larger than the screen, so any source offset from 0,
    // 0 to 60, 20 still yields a whole 640 x 480 rectangle inside it.
    Surface larger;   // 700 x 500, drawn from an offset
    Surface sprite;   // 40 x 30 with a plane
    Surface glyphs;   // 24 x 12, keyed
    explicit Sources(std::mt19937& rng) {
        screen.Create(640, 480);
        FillSurface(screen, RandomPixels(rng, 640 * 480));
        larger.Create(700, 500);
        FillSurface(larger, RandomPixels(rng, 700 * 500));
        sprite.Create(40, 30);
        std::vector<uint8_t> plane(40 * 30);
        // About a third of the entries are 0, a third 63, and a third any value from 0 to 63. An
        // entry takes one, two or three draws, which shifts every later draw.
        for (uint8_t& a : plane) a = static_cast<uint8_t>(rng() % 3 == 0 ? 0 : rng() % 2 ? 63 : rng() % 64);
        FillSurface(sprite, RandomPixels(rng, 40 * 30), &plane);
        glyphs.Create(24, 12);
        std::vector<uint16_t> g = RandomPixels(rng, 24 * 12);
        // Every third pixel becomes black, the colour Glyph keys out.
        for (size_t i = 0; i < g.size(); i += 3) g[i] = 0;  // the key, black
        FillSurface(glyphs, g);
    }
};

class Devices {
public:
    // Two devices on two headless windows of the screen's size. Only [1] has backdrop memory
    // switched off; [0] keeps what Create gave it.
    Devices() {
        platform::headless::SetDisplayAvailable(true);
        platform::headless::ResetDisplay();
        for (int i = 0; i < 2; ++i) {
            windows[i] = platform::headless::CreateHeadlessWindow(640, 480);
            devices[i].Create(windows[i], 0);
        }
        devices[1].SetBackdropMemory(false);
    }
    ~Devices() {
        for (int i = 0; i < 2; ++i) {
            devices[i].Destroy();
            platform::headless::DestroyHeadlessWindow(windows[i]);
        }
    }
    // The same draws on both: [0] remembers its backdrop, [1] draws it whole.
    void Both(const std::function<void(Gf2D&)>& draw) {
        // A draw must not take random numbers of its own, or the two devices would get different
        // values and the rest of the seed would shift. Steps therefore draw their values before
        // calling Both.
        draw(devices[0]);
        draw(devices[1]);
    }
    // Compares the first 640 x 480 16-bit pixels of both back buffers byte for byte, so a single
    // differing pixel fails the frame.
    bool Same() const {
        const SurfaceBase& a = *devices[0].GetBackBuffer();
        const SurfaceBase& b = *devices[1].GetBackBuffer();
        return std::memcmp(a.GetPixels(), b.GetPixels(), sizeof(uint16_t) * 640 * 480) == 0;
    }

    platform::Window* windows[2] = {nullptr, nullptr};
    Gf2D devices[2];
};

// A full-screen, unkeyed copy at alpha 1 of the 640 x 480 rectangle at srcX, srcY of s, drawn at
// the screen's corner. This is the draw the backdrop memory is tested on.
void Backdrop(Gf2D& g, const Surface& s, int srcX = 0, int srcY = 0) {
    g.DrawSurfaceRect(&s, srcX, srcY, 640, 480, 0, 0, 0, Color(0, 0, 0), 0, 1.0f);
}

void Sprite(Gf2D& g, const Surface& s, int x, int y) { g.DrawSurface(&s, x, y, 0, Color(0, 0, 0), 0, 1.0f); }

// Draws the 8 x 12 cell that starts at column 8 of the 24 x 12 sheet, keyed on black.
void Glyph(Gf2D& g, const Surface& s, int x, int y) {
    g.DrawSurfaceRect(&s, 8, 0, 8, 12, x, y, 1, Color(0, 0, 0), 0, 1.0f);
}

// One named way of drawing (or changing) something between or inside frames.
struct Step {
    const char* name;
    std::function<void(Devices&, Sources&, std::mt19937&)> run;
};

std::vector<Step> Steps() {
    // rng() % span, less 40. A span of 720 gives x from -40 to 679 and a span of 560 gives y from
    // -40 to 519, so draws reach past every edge of the screen.
    auto at = [](std::mt19937& rng, int span) { return static_cast<int>(rng() % static_cast<unsigned>(span)) - 40; };
    return {
        {"sprites", [at](Devices& d, Sources& s, std::mt19937& rng) {
             for (int i = 0; i < 6; ++i) {
                 const int x = at(rng, 720), y = at(rng, 560);
                 d.Both([&](Gf2D& g) { Sprite(g, s.sprite, x, y); });
             }
         }},
        {"glyphs", [at](Devices& d, Sources& s, std::mt19937& rng) {
             const int x = at(rng, 720), y = at(rng, 560);
             d.Both([&](Gf2D& g) {
                 for (int i = 0; i < 12; ++i) Glyph(g, s.glyphs, x + 9 * i, y);
             });
         }},
        {"a fill", [at](Devices& d, Sources&, std::mt19937& rng) {
             const int x = at(rng, 720), y = at(rng, 560), w = 1 + static_cast<int>(rng() % 90);
             const int h = 1 + static_cast<int>(rng() % 70);
             const Color c = Color::FromRGB565(static_cast<uint16_t>(rng()));
             d.Both([&](Gf2D& g) { g.FillRect(x, y, w, h, c); });
         }},
        {"a sprite through an origin and a clip", [at](Devices& d, Sources& s, std::mt19937& rng) {
             // The origin shifts by -40 to 259 on each axis, and the clip falls 17 pixels right of
             // the sprite's x, inside its 40-pixel width. PushState and PopState keep both from
             // reaching later steps.
             const float ox = static_cast<float>(at(rng, 300)), oy = static_cast<float>(at(rng, 300));
             const int x = at(rng, 200), y = at(rng, 200);
             d.Both([&](Gf2D& g) {
                 g.PushState();
                 g.Translate(Vec2(ox, oy), 1);
                 g.IntersectClipRight(x + 17);
                 Sprite(g, s.sprite, x, y);
                 g.PopState();
             });
         }},
        {"the backdrop clipped", [](Devices& d, Sources& s, std::mt19937& rng) {
             // A left clip of 0 to 299 leaves the backdrop drawn only in part.
             const int left = static_cast<int>(rng() % 300);
             d.Both([&](Gf2D& g) {
                 g.PushState();
                 g.SetClipLeft(left);
                 Backdrop(g, s.screen);
                 g.PopState();
             });
         }},
        {"the backdrop half seen", [](Devices& d, Sources& s, std::mt19937&) {
             d.Both([&](Gf2D& g) { g.DrawSurface(&s.screen, 100, 50, 0, Color(0, 0, 0), 0, 1.0f); });
         }},
        {"the backdrop keyed", [](Devices& d, Sources& s, std::mt19937&) {
             // Keyed on its own first pixel, so every pixel of that colour is left out.
             d.Both([&](Gf2D& g) { g.DrawSurface(&s.screen, 0, 0, 1, Color::FromRGB565(s.screen.GetPixels()[0]), 0, 1.0f); });
         }},
        {"the backdrop at almost full alpha", [](Devices& d, Sources& s, std::mt19937&) {
             d.Both([&](Gf2D& g) { g.DrawSurface(&s.screen, 0, 0, 0, Color(0, 0, 0), 1, 0.999f); });
         }},
        {"the backdrop in additive mode", [](Devices& d, Sources& s, std::mt19937&) {
             d.Both([&](Gf2D& g) {
                 // The mode goes back to 0 so the frame's other draws are not additive.
                 g.SetBlendMode(1);
                 Backdrop(g, s.screen);
                 Sprite(g, s.sprite, 300, 200);
                 g.SetBlendMode(0);
             });
         }},
        {"a pixel of the backdrop's source set", [](Devices&, Sources& s, std::mt19937& rng) {
             // This and the next four steps change the backdrop's source without drawing, each by
             // another route. If a frame's Backdrop reused what [0] remembered, that frame would
             // then differ from [1].
             s.screen.SetPixel(static_cast<int>(rng() % 640), static_cast<int>(rng() % 480),
                               Color::FromRGB565(static_cast<uint16_t>(rng())));
         }},
        {"the backdrop's source written through its pixels", [](Devices&, Sources& s, std::mt19937& rng) {
             int pitch = 0;
             uint16_t* p = s.screen.LockPixels(&pitch);
             // Row 0 to 479 times the pitch, counted in pixels since p points to 16-bit pixels,
             // plus column 0 to 639. The nonzero mask always changes the pixel.
             p[static_cast<size_t>(rng() % 480) * pitch + rng() % 640] ^= 0x1234;
             s.screen.UnlockPixels();
         }},
        {"the backdrop's source drawn into", [](Devices&, Sources& s, std::mt19937& rng) {
             // The 40 x 30 sprite lands at x 0 to 599 and y 0 to 449, so it always lies wholly
             // inside 640 x 480.
             s.screen.Blit(&s.sprite, 0, 0, 40, 30, static_cast<int>(rng() % 600), static_cast<int>(rng() % 450), 0,
                           Color(0, 0, 0), 0, 1.0f);
         }},
        {"the backdrop's source filled", [](Devices&, Sources& s, std::mt19937& rng) {
             Rect r;
             r.left = static_cast<int>(rng() % 600);
             r.top = static_cast<int>(rng() % 400);
             r.right = r.left + 5;
             r.bottom = r.top + 3;
             s.screen.FillRect(r, Color::FromRGB565(static_cast<uint16_t>(rng())));
         }},
        {"the backdrop's source loaded again", [](Devices&, Sources& s, std::mt19937& rng) {
             s.screen.Create(640, 480);
             FillSurface(s.screen, RandomPixels(rng, 640 * 480));
         }},
        {"the back buffer written past the device", [](Devices& d, Sources&, std::mt19937& rng) {
             // The pixel changes through the back buffer itself, not through a device draw.
             const int x = static_cast<int>(rng() % 640), y = static_cast<int>(rng() % 480);
             const Color c = Color::FromRGB565(static_cast<uint16_t>(rng()));
             d.Both([&](Gf2D& g) { g.GetBackBuffer()->SetPixel(x, y, c); });
         }},
        {"the back buffer cleared", [](Devices& d, Sources&, std::mt19937& rng) {
             const Color c = Color::FromRGB565(static_cast<uint16_t>(rng()));
             d.Both([&](Gf2D& g) { g.Clear(c); });
         }},
        {"the other backdrop", [](Devices& d, Sources& s, std::mt19937& rng) {
             // Offsets of 0 to 60 and 0 to 20, so the 640 x 480 rectangle always fits in the 700 x
             // 500 picture.
             const int sx = static_cast<int>(rng() % 61), sy = static_cast<int>(rng() % 21);
             d.Both([&](Gf2D& g) { Backdrop(g, s.larger, sx, sy); });
         }},
        {"the other backdrop from its corner", [](Devices& d, Sources& s, std::mt19937&) {
             d.Both([&](Gf2D& g) { Backdrop(g, s.larger, 60, 20); });
         }},
    };
}

// True when the device would copy the backdrop s only in part.
bool HeldInPart(const Gf2D& g, const Surface& s) {
    // Plans the full-screen blit of s onto [0]'s back buffer without drawing it. It then asks
    // [0]'s backdrop memory whether it holds s for that job and whether its count of drawn pixels
    // is below the whole screen.
    BlitPlan plan;
    g.GetBackBuffer()->PlanBlit(false, &s, 0, 0, 640, 480, 0, 0, 0, Color(0, 0, 0), 0, 1.0f, &plan);
    return g.GetBackdrop().Holds(&s, plan.job, *g.GetBackBuffer()) && g.GetBackdrop().DrawnPixels() < 640 * 480;
}

// Frames that begin with the backdrop and then draw a few random steps; at
// times a step comes before the backdrop or between two of them.
TEST(BackdropMemory, FramesEqualTheSameDrawsWithTheBackdropCopiedWhole) {
    const std::vector<Step> steps = Steps();
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        Sources sources(rng);
        Devices d;
        long long copiedInPart = 0;
        for (int frame = 0; frame < 300; ++frame) {
            std::string names;
            auto runStep = [&](size_t i) {
                names += std::string(" / ") + steps[i].name;
                steps[i].run(d, sources, rng);
            };
            if (rng() % 4 == 0) runStep(rng() % steps.size());
            // Counted before this frame's backdrop is drawn, so it tells whether that draw will be
            // copied in part.
            copiedInPart += HeldInPart(d.devices[0], sources.screen);
            d.Both([&](Gf2D& g) { Backdrop(g, sources.screen); });
            // Then 0 to 3 steps follow, any of which may draw a backdrop of its own.
            const int n = static_cast<int>(rng() % 4);
            for (int i = 0; i < n; ++i) runStep(rng() % steps.size());
            ASSERT_TRUE(d.Same()) << "seed " << seed << " frame " << frame << ":" << names;
        }
        // More than 60 partial copies in 300 frames: the remembered path ran in more than one
        // frame in five, so the equality above was tested on it.
        EXPECT_GT(copiedInPart, 60) << "seed " << seed;
    }
}

}  // namespace
