// The drawing device's memory of a repeated frame: frames drawn with it equal
// the same frames drawn with every draw made when it comes, whatever changes
// between and inside frames; it serves the frames that repeat, and the
// display is told a tile is unchanged only when it is.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "SurfaceFixtures.h"
#include "engine/gfx/Gf2D.h"
#include "platform/headless/HeadlessDisplay.h"
#include "platform/headless/HeadlessWindow.h"

namespace {

std::vector<uint16_t> RandomPixels(std::mt19937& rng, int n) {
    std::vector<uint16_t> px(static_cast<size_t>(n));
    for (uint16_t& p : px) p = static_cast<uint16_t>(rng());
    return px;
}

std::vector<uint8_t> RandomPlane(std::mt19937& rng, int n) {
    std::vector<uint8_t> plane(static_cast<size_t>(n));
    for (uint8_t& a : plane) a = static_cast<uint8_t>(rng() % 3 == 0 ? 0 : rng() % 2 ? 63 : rng() % 64);
    return plane;
}

// The pictures both devices draw from, shared: a change to one reaches both.
struct Sources {
    Surface screen;  // 640 x 480
    Surface sprite;  // 40 x 30 with a plane
    Surface glyphs;  // 24 x 12, keyed on black
    explicit Sources(std::mt19937& rng) {
        screen.Create(640, 480);
        FillSurface(screen, RandomPixels(rng, 640 * 480));
        LoadSprite(rng);
        glyphs.Create(24, 12);
        std::vector<uint16_t> g = RandomPixels(rng, 24 * 12);
        for (size_t i = 0; i < g.size(); i += 3) g[i] = 0;
        FillSurface(glyphs, g);
    }
    void LoadSprite(std::mt19937& rng) {
        sprite.Create(40, 30);
        const std::vector<uint8_t> plane = RandomPlane(rng, 40 * 30);
        FillSurface(sprite, RandomPixels(rng, 40 * 30), &plane);
    }
};

// What a frame does, in order: draws, and changes made between them.
enum class Do {
    kBackdrop,         // the screen picture, opaque over everything
    kClear,            // the back buffer cleared
    kWholeFill,        // a fill over the whole back buffer
    kSprite,           // the sprite through its plane
    kBrightSprite,     // the sprite at an alpha above 1 (a level map)
    kAdditiveSprite,   // the sprite in additive mode
    kGlyphs,           // a row of keyed glyphs
    kFill,             // a small fill
    kClipped,          // the sprite through an origin and a clip
    kSnapshotDrawn,    // the device's snapshot of its back buffer, half seen through
    kSelfDrawn,        // a part of the back buffer drawn onto it, through a pointer kept from before
    // Changes (one frame only, never repeated):
    kScreenPixelSet,   // the backdrop's source changed
    kSpritePixelSet,   // a sprite's source changed after it was drawn
    kSpriteLoaded,     // the sprite made again
    kBackBufferPixel,  // the back buffer written past the device
    kSnapshot,         // the back buffer copied into the device's snapshot
};
constexpr int kDraws = static_cast<int>(Do::kSelfDrawn) + 1;
constexpr int kChanges = static_cast<int>(Do::kSnapshot) - kDraws + 1;

struct Step {
    Do what;
    int x, y;
    uint16_t colour;
};

const char* NameOf(Do d) {
    static const char* const kNames[] = {"backdrop",  "clear",         "whole fill",       "sprite",
                                         "bright sprite", "additive sprite", "glyphs",       "fill",
                                         "clipped",   "snapshot drawn", "self drawn", "screen pixel set", "sprite pixel set",
                                         "sprite loaded", "back buffer pixel", "snapshot"};
    return kNames[static_cast<int>(d)];
}

class World {
public:
    explicit World(std::mt19937& rng) : rng_(rng), sources_(rng) {
        platform::headless::SetDisplayAvailable(true);
        for (int i = 0; i < 2; ++i) {
            windows_[i] = platform::headless::CreateHeadlessWindow(640, 480);
            devices_[i].Create(windows_[i], 0);
            snapshots_[i].Create(640, 480);
            kept_[i] = devices_[i].GetBackBuffer();
        }
        // [1] draws every draw when it comes; only [0] shows its frames.
        devices_[1].SetFrameRepeat(false);
        platform::headless::ResetDisplay();
    }
    ~World() {
        for (int i = 0; i < 2; ++i) {
            devices_[i].Destroy();
            platform::headless::DestroyHeadlessWindow(windows_[i]);
        }
    }

    void Run(const Step& s) {
        switch (s.what) {
            case Do::kScreenPixelSet:
                sources_.screen.SetPixel(s.x % 640, s.y % 480, Color::FromRGB565(s.colour));
                return;
            case Do::kSpritePixelSet:
                sources_.sprite.SetPixel(s.x % 40, s.y % 30, Color::FromRGB565(s.colour));
                return;
            case Do::kSpriteLoaded:
                sources_.LoadSprite(rng_);
                return;
            default:
                for (int i = 0; i < 2; ++i) Draw(i, s);
        }
    }
    void Present() {
        devices_[0].Present();
        // The reference's frame boundary changes nothing of its drawing.
    }
    bool Same(int* firstDiff) const {
        const uint16_t* a = devices_[0].GetBackBuffer()->GetPixels();
        const uint16_t* b = devices_[1].GetBackBuffer()->GetPixels();
        for (int i = 0; i < 640 * 480; ++i)
            if (a[i] != b[i]) {
                *firstDiff = i;
                return false;
            }
        return std::memcmp(snapshots_[0].GetPixels(), snapshots_[1].GetPixels(), 640 * 480 * 2) == 0 ||
               (*firstDiff = -1, false);
    }
    const Gf2D& Device() const { return devices_[0]; }

private:
    void Draw(int i, const Step& s) {
        Gf2D& g = devices_[i];
        const Color black(0, 0, 0);
        switch (s.what) {
            case Do::kBackdrop:
                g.DrawSurface(&sources_.screen, 0, 0, 0, black, 0, 1.0f);
                break;
            case Do::kClear:
                g.Clear(Color::FromRGB565(s.colour));
                break;
            case Do::kWholeFill:
                g.FillRect(-5, -5, 700, 500, Color::FromRGB565(s.colour));
                break;
            case Do::kSprite:
                g.DrawSurface(&sources_.sprite, s.x, s.y, 0, black, 0, 1.0f);
                break;
            case Do::kBrightSprite:
                g.DrawSurface(&sources_.sprite, s.x, s.y, 0, black, 1, 1.25f + 0.25f * static_cast<float>(s.colour % 4));
                break;
            case Do::kAdditiveSprite:
                g.SetBlendMode(1);
                g.DrawSurface(&sources_.sprite, s.x, s.y, 0, black, 0, 1.0f);
                g.SetBlendMode(0);
                break;
            case Do::kGlyphs:
                for (int k = 0; k < 6; ++k) g.DrawSurfaceRect(&sources_.glyphs, 8, 0, 8, 12, s.x + 9 * k, s.y, 1, black, 0, 1.0f);
                break;
            case Do::kFill:
                g.FillRect(s.x, s.y, 1 + s.colour % 60, 1 + s.colour % 40, Color::FromRGB565(s.colour));
                break;
            case Do::kClipped:
                g.PushState();
                g.Translate(Vec2(static_cast<float>(s.y % 50), 7.5f), 1);
                g.IntersectClipRight(s.x + 17);
                g.DrawSurface(&sources_.sprite, s.x, s.y, 0, black, 0, 1.0f);
                g.PopState();
                break;
            case Do::kSnapshotDrawn:
                g.DrawSurfaceRect(&snapshots_[i], s.x % 200, 0, 200, 150, s.x, s.y, 0, black, 1, 0.5f);
                break;
            case Do::kSelfDrawn:
                g.DrawSurfaceRect(kept_[i], s.x % 300, s.y % 200, 60, 40, s.x, s.y, 0, black, 1, 0.5f);
                break;
            case Do::kBackBufferPixel:
                g.GetBackBuffer()->SetPixel(s.x % 640, s.y % 480, Color::FromRGB565(s.colour));
                break;
            case Do::kSnapshot:
                snapshots_[i].Blit(g.GetBackBuffer(), 0, 0, 640, 480, 0, 0, 0, black, 0, 1.0f);
                break;
            default:
                break;
        }
    }

    std::mt19937& rng_;
    Sources sources_;
    platform::Window* windows_[2] = {nullptr, nullptr};
    Gf2D devices_[2];
    Surface snapshots_[2];
    Surface* kept_[2] = {nullptr, nullptr};
};

Step RandomStep(std::mt19937& rng, int first, int count) {
    return Step{static_cast<Do>(first + static_cast<int>(rng() % static_cast<unsigned>(count))),
                static_cast<int>(rng() % 700) - 40, static_cast<int>(rng() % 540) - 40,
                static_cast<uint16_t>(rng())};
}

// A frame's draws: mostly beginning with something that covers the whole
// back buffer, at times with a blend over what the last frame left.
std::vector<Step> FreshFrame(std::mt19937& rng) {
    std::vector<Step> f;
    const unsigned start = rng() % 8;
    if (start < 5) f.push_back(Step{Do::kBackdrop, 0, 0, 0});
    else if (start == 5) f.push_back(Step{Do::kClear, 0, 0, static_cast<uint16_t>(rng())});
    else if (start == 6) f.push_back(Step{Do::kWholeFill, 0, 0, static_cast<uint16_t>(rng())});
    const int n = 1 + static_cast<int>(rng() % 6);
    for (int i = 0; i < n; ++i) f.push_back(RandomStep(rng, static_cast<int>(Do::kSprite), kDraws - 3));
    return f;
}

// The next frame: most often the last one again, else the last one a little
// changed (a draw moved, fewer or more draws at the end, a colour or
// brightness changed, a draw of the snapshot, a draw put in or taken out
// between others), or a new one.
std::vector<Step> NextFrame(std::mt19937& rng, const std::vector<Step>& last) {
    std::vector<Step> f = last;
    const unsigned how = rng() % 14;
    if (last.empty()) return FreshFrame(rng);
    if (how < 6) return f;
    if (how == 6) {
        f[rng() % f.size()].x += 3;
    } else if (how == 7 && f.size() > 1) {
        f.resize(1 + rng() % (f.size() - 1));
    } else if (how == 8) {
        f.push_back(RandomStep(rng, static_cast<int>(Do::kSprite), kDraws - 3));
    } else if (how == 9 && rng() % 2) {
        f[rng() % f.size()].colour += 1;
    } else if (how == 9) {
        f.push_back(Step{Do::kSnapshotDrawn, static_cast<int>(rng() % 400), static_cast<int>(rng() % 300), 0});
    } else if (how == 10) {
        f.insert(f.begin() + static_cast<std::ptrdiff_t>(1 + rng() % f.size()),
                 RandomStep(rng, static_cast<int>(Do::kSprite), kDraws - 3));
    } else if (how == 11 && f.size() > 2) {
        f.erase(f.begin() + static_cast<std::ptrdiff_t>(1 + rng() % (f.size() - 1)));
    } else {
        f = FreshFrame(rng);
    }
    return f;
}

TEST(FrameRepeat, FramesEqualTheSameDrawsMadeWhenTheyCome) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 rng(seed);
        World w(rng);
        std::vector<Step> last;
        for (int frame = 0; frame < 400; ++frame) {
            last = NextFrame(rng, last);
            // A change now and then, at any place of the frame, once.
            std::vector<Step> steps = last;
            if (rng() % 4 == 0) {
                const size_t at = rng() % (steps.size() + 1);
                steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(at), RandomStep(rng, kDraws, kChanges));
            }
            std::string names;
            for (const Step& s : steps) {
                names += std::string(" / ") + NameOf(s.what);
                w.Run(s);
            }
            w.Present();
            int diff = 0;
            ASSERT_TRUE(w.Same(&diff)) << "seed " << seed << " frame " << frame << " first difference " << diff
                                       << ":" << names;
        }
        // The memory served the repeated frames, and the display was told of
        // them truly.
        EXPECT_GT(w.Device().GetFrameRepeat().GetRepeatedFrames(), 60) << "seed " << seed;
        EXPECT_GT(w.Device().GetFrameRepeat().GetPartlyRepeatedFrames(), 15) << "seed " << seed;
        EXPECT_GT(platform::headless::GetUnchangedHintCount(), 60) << "seed " << seed;
        EXPECT_EQ(platform::headless::GetWrongHintCount(), 0) << "seed " << seed;
    }
}

}  // namespace
