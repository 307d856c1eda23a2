// The drawing device on the SDL display, where the display refuses a frame
// and keeps the one it shows (a progress frame within the refresh period):
// what the device drew for the refused frame still reaches the window with
// the next frame it takes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/gfx/Gf2D.h"
#include "platform/Display.h"
#include "platform/GameWindow.h"
#include "platform/sdl/FrameScaler.h"
#include "platform/sdl/SdlWindow.h"

namespace {

uint32_t WindowPixel(const SDL_Surface* s, int x, int y) {
    return static_cast<const uint32_t*>(s->pixels)[static_cast<size_t>(y) * (s->pitch / 4) + x] & 0xFFFFFF;
}

TEST(Gf2DOnSdl, WhatARefusedFrameDrewIsShownWithTheNextFrame) {
    platform::Window* w = platform::CreateGameWindow("plomver-test", "Plomver Ruzo test", false);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    platform::ShowGameWindow(w);
    {
        Gf2D gf;
        ASSERT_EQ(gf.Create(w, 0), 1);
        gf.Clear(Color(0, 0, 0));
        ASSERT_EQ(gf.Present(), 1);
        SDL_Surface* s = w->surface;
        ASSERT_NE(s, nullptr);
        // An egg-sized square in a progress frame the display does not take.
        const double refresh = w->refreshSeconds;
        w->refreshSeconds = 3600;  // the refusal does not hang on the machine's speed
        platform::SetProgressPresents(true);
        gf.FillRect(100, 200, 46, 46, Color(255, 255, 0));
        ASSERT_EQ(gf.Present(), 1);
        platform::SetProgressPresents(false);
        w->refreshSeconds = refresh;
        const platform::ScreenRect& p = w->picture;
        const int squareX = p.x + 123 * p.w / 640, squareY = p.y + 223 * p.h / 480;
        ASSERT_EQ(WindowPixel(s, squareX, squareY), 0u) << "the progress frame was shown";
        // The next frame, taken, draws elsewhere only.
        gf.FillRect(400, 50, 46, 46, Color(0, 0, 255));
        ASSERT_EQ(gf.Present(), 1);
        const Surface* back = gf.GetBackBuffer();
        std::vector<uint32_t> whole(static_cast<size_t>(s->w) * s->h);
        ASSERT_TRUE(platform::sdl::ScaleFrame(back->GetPixels(), back->GetPitch(), 640, 480,
                                              reinterpret_cast<uint8_t*>(whole.data()), s->w * 4, s->w, s->h, p));
        size_t wrong = 0;
        for (int y = p.y; y < p.y + p.h; ++y)
            for (int x = p.x; x < p.x + p.w; ++x)
                wrong += WindowPixel(s, x, y) != (whole[static_cast<size_t>(y) * s->w + x] & 0xFFFFFF);
        EXPECT_EQ(wrong, 0u) << "window pixels unlike the frame scaled whole";
        EXPECT_EQ(WindowPixel(s, squareX, squareY), 0xFFFF00u);
    }
    platform::DestroyGameWindow(w);
}

}  // namespace
