// The SDL display on the dummy video driver: frames land in the window's own
// pixels, scaled to the window's real size; after a resize the surface is
// taken again, the picture is placed anew and black bars are drawn once.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/GameWindow.h"
#include "platform/sdl/FrameScaler.h"
#include "platform/sdl/SdlWindow.h"
#include "SurfaceReuse.h"

#include <string>
#include <utility>

namespace {

uint32_t PixelAt(SDL_Surface* s, int x, int y) {
    return static_cast<const uint32_t*>(s->pixels)[static_cast<size_t>(y) * (s->pitch / 4) + x] & 0xFFFFFF;
}

void Fill(SDL_Surface* s, uint32_t colour) { SDL_FillRect(s, nullptr, colour); }

TEST(SdlDisplay, PictureFollowsTheWindowSurfaceAndBarsAreDrawnOnceAfterAResize) {
    platform::Window* w = platform::CreateGameWindow("plomver-test", "Plomver Ruzo test", false);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    platform::ShowGameWindow(w);
    ASSERT_TRUE(platform::DisplayInit(w, 640, 480, false));
    SDL_Window* sdl = SDL_GetWindowFromID(1);
    ASSERT_NE(sdl, nullptr);
    // Quarters of the frame: red, green / blue, white.
    std::vector<uint16_t> frame(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            frame[static_cast<size_t>(y) * 640 + x] = y < 240 ? (x < 320 ? 0xF800 : 0x07E0) : (x < 320 ? 0x001F : 0xFFFF);

    // 1024 x 768: the picture fills the window, filtered.
    ASSERT_TRUE(platform::DisplayPresent(frame.data(), 640, 640, 480));
    SDL_Surface* s = SDL_GetWindowSurface(sdl);
    ASSERT_EQ(s->w, 1024);
    ASSERT_EQ(s->format->format, SDL_PIXELFORMAT_RGB888);
    EXPECT_EQ(PixelAt(s, 0, 0), 0xFF0000u);
    EXPECT_EQ(PixelAt(s, 1023, 0), 0x00FF00u);
    EXPECT_EQ(PixelAt(s, 0, 767), 0x0000FFu);
    EXPECT_EQ(PixelAt(s, 1023, 767), 0xFFFFFFu);

    // 1280 x 1024: a new surface, the picture doubled at (0, 32) between
    // bars, shown although the frame did not change.
    SDL_SetWindowFullscreen(sdl, 0);
    SDL_SetWindowSize(sdl, 1280, 1024);
    platform::Event e;
    while (platform::PollEvent(&e)) {
    }
    s = SDL_GetWindowSurface(sdl);
    ASSERT_EQ(s->w, 1280);
    ASSERT_EQ(s->h, 1024);
    Fill(s, 0x808080);
    ASSERT_TRUE(platform::DisplayPresent(frame.data(), 640, 640, 480));
    for (int y : {0, 31, 992, 1023})
        EXPECT_EQ(PixelAt(s, 640, y), 0u) << "bar row " << y;
    EXPECT_EQ(PixelAt(s, 0, 32), 0xFF0000u);
    EXPECT_EQ(PixelAt(s, 639, 32 + 479), 0xFF0000u);
    EXPECT_EQ(PixelAt(s, 639, 32 + 480), 0x0000FFu);
    EXPECT_EQ(PixelAt(s, 640, 32 + 480), 0xFFFFFFu);  // a whole factor: the exact quarter, not a blend
    EXPECT_EQ(PixelAt(s, 1279, 991), 0xFFFFFFu);

    // A later frame writes the picture only: the bars are not drawn again.
    SDL_Rect bar{0, 0, 1280, 32};
    SDL_FillRect(s, &bar, 0x808080);
    frame[0] = 0x07E0;
    ASSERT_TRUE(platform::DisplayPresent(frame.data(), 640, 640, 480));
    EXPECT_EQ(PixelAt(s, 0, 32), 0x00FF00u);
    EXPECT_EQ(PixelAt(s, 640, 0), 0x808080u);
    platform::DestroyGameWindow(w);
}

}  // namespace

namespace {

// The window surface's bytes, row by row without the padding.
std::vector<uint32_t> SurfacePixels(SDL_Surface* s) {
    std::vector<uint32_t> px(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            px[static_cast<size_t>(y) * s->w + x] = static_cast<const uint32_t*>(s->pixels)[static_cast<size_t>(y) * (s->pitch / 4) + x];
    return px;
}

// A frame of pixels that differ from their neighbours.
std::vector<uint16_t> NoiseFrame() {
    std::vector<uint16_t> f(640 * 480);
    for (size_t i = 0; i < f.size(); ++i)
        f[i] = static_cast<uint16_t>(i * 2654435761u >> 13);
    return f;
}

void Invert(std::vector<uint16_t>* f, int x, int y) { (*f)[static_cast<size_t>(y) * 640 + x] ^= 0xFFFF; }

void Square(std::vector<uint16_t>* f, int x0, int y0, uint16_t colour) {
    for (int y = y0; y < y0 + 46; ++y)
        for (int x = x0; x < x0 + 46; ++x)
            (*f)[static_cast<size_t>(y) * 640 + x] = colour;
}

struct FramePair {
    const char* name;
    std::vector<uint16_t> before, after;
};

std::vector<FramePair> FramePairs() {
    const std::vector<uint16_t> noise = NoiseFrame();
    std::vector<FramePair> pairs;
    pairs.push_back({"no change", noise, noise});
    FramePair edges{"one pixel at each corner and edge", noise, noise};
    for (int x : {0, 320, 639})
        for (int y : {0, 240, 479})
            if (x != 320 || y != 240)
                Invert(&edges.after, x, y);
    pairs.push_back(edges);
    // On either side of tile borders, each its own rectangle.
    FramePair scattered{"scattered pixels", noise, noise};
    for (const auto& p : {std::pair<int, int>{32, 100}, {95, 200}, {300, 64}, {400, 95}, {517, 333}, {222, 447}})
        Invert(&scattered.after, p.first, p.second);
    pairs.push_back(scattered);
    // More apart than rectangles are kept: they join.
    FramePair many{"many scattered pixels", noise, noise};
    for (int i = 0; i < 60; ++i)
        Invert(&many.after, (i * 211 + 7) % 640, (i * 97 + 3) % 480);
    pairs.push_back(many);
    FramePair sprite{"a moving sprite", noise, noise};
    Square(&sprite.before, 101, 203, 0xFFE0);
    Square(&sprite.after, 104, 205, 0xFFE0);
    pairs.push_back(sprite);
    FramePair full{"a full change", noise, noise};
    for (uint16_t& p : full.after)
        p = static_cast<uint16_t>(~p);
    pairs.push_back(full);
    return pairs;
}

TEST(SdlDisplay, APresentOfTheChangedPartsShowsWhatAWholePresentShows) {
    platform::Window* w = platform::CreateGameWindow("plomver-test", "Plomver Ruzo test", false);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    platform::ShowGameWindow(w);
    SDL_SetWindowFullscreen(w->sdl, 0);
    // Filtered, doubled between bars, filtered between bars.
    const std::pair<int, int> sizes[] = {{1024, 768}, {1280, 1024}, {1366, 768}};
    const std::vector<FramePair> pairs = FramePairs();
    for (const auto& size : sizes) {
        SDL_SetWindowSize(w->sdl, size.first, size.second);
        platform::Event e;
        while (platform::PollEvent(&e)) {
        }
        for (const FramePair& pair : pairs) {
            SCOPED_TRACE(testing::Message() << size.first << " x " << size.second << ", " << pair.name);
            // The first frame shown whole, then the second as a present shows it.
            ASSERT_TRUE(platform::DisplayInit(w, 640, 480, false));
            ASSERT_TRUE(platform::DisplayPresent(pair.before.data(), 640, 640, 480));
            SDL_Surface* s = w->surface;
            ASSERT_EQ(s->w, size.first);
            ASSERT_EQ(s->h, size.second);
            const std::vector<uint32_t> shownBefore = SurfacePixels(s);
            ASSERT_TRUE(platform::DisplayPresent(pair.after.data(), 640, 640, 480));
            const std::vector<uint32_t> shown = SurfacePixels(s);
            const std::vector<SDL_Rect> sent = w->sentRects;
            EXPECT_TRUE(w->shownFrame == pair.after) << "the frame kept for comparison";
            // And back: the frame kept for comparison followed the second.
            ASSERT_TRUE(platform::DisplayPresent(pair.before.data(), 640, 640, 480));
            EXPECT_TRUE(SurfacePixels(s) == shownBefore) << "the first frame shown again";
            ASSERT_TRUE(platform::DisplayPresent(pair.after.data(), 640, 640, 480));
            EXPECT_TRUE(SurfacePixels(s) == shown) << "the second frame shown again";
            // The second frame shown whole.
            ASSERT_TRUE(platform::DisplayInit(w, 640, 480, false));
            ASSERT_TRUE(platform::DisplayPresent(pair.after.data(), 640, 640, 480));
            const std::vector<uint32_t> whole = SurfacePixels(w->surface);
            ASSERT_EQ(shown.size(), whole.size());
            size_t wrong = 0, unsent = 0, changed = 0;
            for (int y = 0; y < s->h; ++y)
                for (int x = 0; x < s->w; ++x) {
                    const size_t i = static_cast<size_t>(y) * s->w + x;
                    wrong += shown[i] != whole[i];
                    if (whole[i] == shownBefore[i])
                        continue;
                    ++changed;
                    const SDL_Point p{x, y};
                    bool in = false;
                    for (const SDL_Rect& r : sent)
                        in = in || SDL_PointInRect(&p, &r);
                    unsent += !in;
                }
            EXPECT_EQ(wrong, 0u) << "pixels unlike a whole present";
            EXPECT_EQ(unsent, 0u) << "changed pixels outside the rectangles sent";
            for (const SDL_Rect& r : sent) {
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= s->w && r.y + r.h <= s->h)
                    << r.x << "," << r.y << " " << r.w << " x " << r.h;
            }
            if (changed == 0) {
                EXPECT_TRUE(sent.empty());
            }
            // Only the full change is sent as the whole picture.
            const bool all = sent.size() == 1 && sent[0].w == w->picture.w && sent[0].h == w->picture.h;
            EXPECT_EQ(all, std::string(pair.name) == "a full change");
        }
    }
    platform::DestroyGameWindow(w);
}

TEST(SdlDisplay, ALongRunOfSmallChangesKeepsThePictureOfEachFrame) {
    // Rectangles of every size inverted and inverted back in turn, so parts
    // of tiles return to what they were a few frames before: after each
    // present the picture equals the frame scaled whole.
    platform::Window* w = platform::CreateGameWindow("plomver-test", "Plomver Ruzo test", false);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    platform::ShowGameWindow(w);
    SDL_SetWindowFullscreen(w->sdl, 0);
    for (const auto& size : {std::pair<int, int>{1024, 768}, std::pair<int, int>{1280, 960}}) {
        SDL_SetWindowSize(w->sdl, size.first, size.second);
        platform::Event e;
        while (platform::PollEvent(&e)) {
        }
        ASSERT_TRUE(platform::DisplayInit(w, 640, 480, false));
        std::vector<uint16_t> frame = NoiseFrame();
        uint32_t seed = 12345;
        auto next = [&seed](uint32_t n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % n;
        };
        for (int step = 0; step < 40; ++step) {
            SCOPED_TRACE(testing::Message() << size.first << " x " << size.second << ", frame " << step);
            for (int k = 0; k < 3; ++k) {
                const int rw = 1 + static_cast<int>(next(40)), rh = 1 + static_cast<int>(next(40));
                const int x0 = static_cast<int>(next(640 - rw)), y0 = static_cast<int>(next(480 - rh));
                for (int y = y0; y < y0 + rh; ++y)
                    for (int x = x0; x < x0 + rw; ++x)
                        frame[static_cast<size_t>(y) * 640 + x] ^= 0x7BEF;
            }
            ASSERT_TRUE(platform::DisplayPresent(frame.data(), 640, 640, 480));
            // The frame kept for the next comparison is the one shown.
            ASSERT_TRUE(w->shownFrame == frame);
            SDL_Surface* s = w->surface;
            std::vector<uint32_t> whole(static_cast<size_t>(s->w) * s->h);
            ASSERT_TRUE(platform::sdl::ScaleFrame(frame.data(), 640, 640, 480, reinterpret_cast<uint8_t*>(whole.data()),
                                                  s->w * 4, s->w, s->h, w->picture));
            const std::vector<uint32_t> shown = SurfacePixels(s);
            size_t wrong = 0;
            for (int y = w->picture.y; y < w->picture.y + w->picture.h; ++y)
                for (int x = w->picture.x; x < w->picture.x + w->picture.w; ++x)
                    wrong += shown[static_cast<size_t>(y) * s->w + x] != whole[static_cast<size_t>(y) * s->w + x];
            ASSERT_EQ(wrong, 0u);
        }
    }
    platform::DestroyGameWindow(w);
}

// Drains SDL's queue as the game's loop does, so that size changes and
// exposes reach the window.
void TakeEvents() {
    platform::Event e;
    while (platform::PollEvent(&e)) {
    }
}

void PushWindowEvent(SDL_Window* sdl, Uint8 event) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = event;
    ev.window.windowID = SDL_GetWindowID(sdl);
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
}

// What a new or exposed window shows before the game paints it again: here
// a grey, so that every pixel the present leaves alone is seen.
void Scribble(platform::Window* w, Uint8 grey = 0x80) {
    SDL_Surface* s = SDL_GetWindowSurface(w->sdl);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, grey, grey, grey));
}

struct WindowChange {
    const char* name;
    // Done after the first frame was shown; gives the frame presented next.
    std::function<std::vector<uint16_t>(platform::Window*, const std::vector<uint16_t>&)> between;
    bool windowRepainted;  // the window's pixels were lost: all of it must be sent again
};

TEST(SdlDisplay, AfterAWindowChangeOrARefusedFrameThePresentShowsWhatAWholePresentShows) {
    platform::Window* w = platform::CreateGameWindow("plomver-test", "Plomver Ruzo test", false);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    platform::ShowGameWindow(w);
    const std::vector<WindowChange> changes = {
        {"an expose",
         [](platform::Window* win, const std::vector<uint16_t>& shown) {
             PushWindowEvent(win->sdl, SDL_WINDOWEVENT_EXPOSED);
             TakeEvents();
             Scribble(win);
             return shown;
         },
         true},
        {"full screen left and entered: a new surface of the same size",
         [](platform::Window* win, const std::vector<uint16_t>& shown) {
             SDL_SetWindowFullscreen(win->sdl, 0);
             SDL_SetWindowFullscreen(win->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
             TakeEvents();
             Scribble(win);
             return shown;
         },
         true},
        // An allocator may give a new surface the block the old one had:
        // here SDL always does, so the new one is known by more than its
        // address.
        {"full screen left and entered: a new surface at the old one's address",
         [](platform::Window* win, const std::vector<uint16_t>& shown) {
             SDL_Surface* old = win->surface;
             sdltest::BeginSurfaceReuse();
             SDL_SetWindowFullscreen(win->sdl, 0);
             SDL_SetWindowFullscreen(win->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
             TakeEvents();
             SDL_Surface* renewed = SDL_GetWindowSurface(win->sdl);
             EXPECT_GT(sdltest::EndSurfaceReuse(), 0) << "SDL made no new surface";
             EXPECT_EQ(renewed, old) << "SDL made the new surface elsewhere";
             Scribble(win);
             return shown;
         },
         true},
        {"resized and back between two presents: a new surface of the same size, with bars",
         [](platform::Window* win, const std::vector<uint16_t>& shown) {
             SDL_SetWindowFullscreen(win->sdl, 0);
             SDL_SetWindowSize(win->sdl, 1280, 1024);
             TakeEvents();
             EXPECT_TRUE(platform::DisplayPresent(shown.data(), 640, 640, 480));
             SDL_SetWindowSize(win->sdl, 800, 600);
             SDL_SetWindowSize(win->sdl, 1280, 1024);
             TakeEvents();
             Scribble(win);
             return shown;
         },
         true},
        {"a window of another size, with bars",
         [](platform::Window* win, const std::vector<uint16_t>& shown) {
             SDL_SetWindowFullscreen(win->sdl, 0);
             SDL_SetWindowSize(win->sdl, 1280, 1024);
             TakeEvents();
             Scribble(win);
             return shown;
         },
         true},
        // A progress frame within the refresh period is not taken; the frame
        // after it still differs from the one shown where the refused one did.
        {"a refused frame",
         [](platform::Window* win, const std::vector<uint16_t>& shown) {
             std::vector<uint16_t> refused = shown;
             Square(&refused, 101, 203, 0xFFE0);
             const double refresh = win->refreshSeconds;
             win->refreshSeconds = 3600;  // the refusal does not hang on the machine's speed
             platform::SetProgressPresents(true);
             EXPECT_FALSE(platform::DisplayPresent(refused.data(), 640, 640, 480));
             platform::SetProgressPresents(false);
             win->refreshSeconds = refresh;
             std::vector<uint16_t> next = refused;
             Square(&next, 400, 50, 0x001F);
             return next;
         },
         false},
    };
    const std::vector<uint16_t> first = NoiseFrame();
    for (const WindowChange& change : changes) {
        SCOPED_TRACE(change.name);
        SDL_SetWindowFullscreen(w->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
        TakeEvents();
        ASSERT_TRUE(platform::DisplayInit(w, 640, 480, false));
        ASSERT_TRUE(platform::DisplayPresent(first.data(), 640, 640, 480));
        const std::vector<uint16_t> next = change.between(w, first);
        ASSERT_TRUE(platform::DisplayPresent(next.data(), 640, 640, 480));
        SDL_Surface* s = w->surface;
        const std::vector<uint32_t> shown = SurfacePixels(s);
        const std::vector<SDL_Rect> sent = w->sentRects;
        // The same frame shown whole, over another grey: a pixel neither
        // present wrote differs.
        ASSERT_TRUE(platform::DisplayInit(w, 640, 480, false));
        Scribble(w, 0x40);
        ASSERT_TRUE(platform::DisplayPresent(next.data(), 640, 640, 480));
        ASSERT_EQ(w->surface, s);
        const std::vector<uint32_t> whole = SurfacePixels(s);
        size_t wrong = 0;
        for (size_t i = 0; i < whole.size(); ++i)
            wrong += shown[i] != whole[i];
        EXPECT_EQ(wrong, 0u) << "pixels unlike a whole present, of " << whole.size();
        if (change.windowRepainted) {
            EXPECT_TRUE(sent.size() == 1 && sent[0].x == 0 && sent[0].y == 0 && sent[0].w == s->w &&
                        sent[0].h == s->h)
                << "not all of the window sent";
        }
    }
    platform::DestroyGameWindow(w);
}

}  // namespace
