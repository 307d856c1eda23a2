// The SDL game window on the dummy video driver (a 1024 x 768 desktop): the
// full-screen window covers the display, the doubled one falls back where it
// does not fit, mouse positions come back in picture pixels, and the pump of
// a long load keeps the close request and drops the input.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/Events.h"
#include "platform/GameWindow.h"

namespace {

std::vector<platform::Event> DrainEvents() {
    std::vector<platform::Event> out;
    platform::Event e;
    while (platform::PollEvent(&e))
        out.push_back(e);
    return out;
}

void PushMouse(Uint32 type, int x, int y) {
    SDL_Event ev{};
    ev.type = type;
    if (type == SDL_MOUSEMOTION) {
        ev.motion.x = x;
        ev.motion.y = y;
    } else {
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = x;
        ev.button.y = y;
    }
    SDL_PushEvent(&ev);
}

TEST(SdlWindow, FullScreenCoversTheDisplayAndTheMouseMapsOntoThePicture) {
    platform::Window* w = platform::CreateGameWindow("plomver-test", "Plomver Ruzo test", false);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    platform::ShowGameWindow(w);
    SDL_Rect bounds;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    SDL_Window* sdl = SDL_GetWindowFromID(1);
    ASSERT_NE(sdl, nullptr);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(sdl, &ww, &wh);
    EXPECT_EQ(ww, bounds.w);
    EXPECT_EQ(wh, bounds.h);
    EXPECT_FALSE(platform::IsGameWindowDoubled(w));
    DrainEvents();
    // The picture fills 1024 x 768, scaled by 1.6.
    PushMouse(SDL_MOUSEMOTION, 160, 80);
    PushMouse(SDL_MOUSEBUTTONDOWN, 1023, 767);
    PushMouse(SDL_MOUSEBUTTONUP, -5, -5);  // off the window: clamped to the picture
    std::vector<platform::Event> mouse;
    for (const platform::Event& e : DrainEvents())
        if (e.type == platform::EventType::MouseMove || e.type == platform::EventType::LeftDown ||
            e.type == platform::EventType::LeftUp)
            mouse.push_back(e);
    ASSERT_EQ(mouse.size(), 3u);
    EXPECT_EQ(mouse[0].x, 100);
    EXPECT_EQ(mouse[0].y, 50);
    EXPECT_EQ(mouse[1].x, 639);
    EXPECT_EQ(mouse[1].y, 479);
    EXPECT_EQ(mouse[2].x, 0);
    EXPECT_EQ(mouse[2].y, 0);
    platform::DestroyGameWindow(w);
}

TEST(SdlWindow, DoubledWindowLargerThanTheDesktopFallsBackToFullScreen) {
    platform::Window* w = platform::CreateGameWindow("plomver-test", "Plomver Ruzo test", true);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    EXPECT_FALSE(platform::IsGameWindowDoubled(w));  // 1280 x 960 > 1024 x 768
    int cw = 0, ch = 0;
    ASSERT_TRUE(platform::GetWindowClientSize(w, &cw, &ch));
    EXPECT_EQ(cw, 640);
    EXPECT_EQ(ch, 480);
    platform::DestroyGameWindow(w);
}

TEST(SdlWindow, PumpDuringALoadKeepsTheCloseRequestAndDropsInput) {
    platform::Window* w = platform::CreateGameWindow("plomver-test", "Plomver Ruzo test", false);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    platform::ShowGameWindow(w);
    DrainEvents();
    PushMouse(SDL_MOUSEBUTTONDOWN, 300, 300);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    PushMouse(SDL_MOUSEMOTION, 310, 300);
    platform::PumpEventsDuringLoad();
    SDL_Event left;
    EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);  // SDL's queue is empty
    std::vector<platform::EventType> types;
    for (const platform::Event& e : DrainEvents())
        types.push_back(e.type);
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0], platform::EventType::Quit);
    platform::DestroyGameWindow(w);
}

}  // namespace
