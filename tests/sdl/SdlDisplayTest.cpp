// The SDL display on the dummy video driver: frames land in the window's own
// pixels, scaled to the window's real size; after a resize the surface is
// taken again, the picture is placed anew and black bars are drawn once.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/GameWindow.h"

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
