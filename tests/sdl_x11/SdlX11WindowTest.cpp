// The SDL game window on a real X display (run under Xvfb): where no window
// manager runs, the full-screen window is a borderless one at the display's
// size and place, not a full-screen one that SDL would wait to see confirmed;
// where one holds the root window, the window asks it for full screen.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/GameWindow.h"
#include "platform/sdl/SdlWindow.h"

#include <X11/Xlib.h>

namespace {

// Holds the root window's substructure redirection, as every window manager
// does, without managing anything; null where the display cannot be opened.
Display* HoldRootAsAWindowManager() {
    Display* display = XOpenDisplay(nullptr);
    if (display) {
        XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask);
        XSync(display, False);
    }
    return display;
}

TEST(SdlX11Window, FullScreenWindowFollowsWhetherAWindowManagerRuns) {
    ASSERT_NE(SDL_getenv("DISPLAY"), nullptr) << "run under an X server";
    struct Case {
        bool windowManager;
        Uint32 wanted, unwanted;
    };
    const Case cases[] = {
        {false, SDL_WINDOW_BORDERLESS, SDL_WINDOW_FULLSCREEN},
        {true, SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_BORDERLESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowManager ? "a window manager holds the root" : "bare display");
        Display* manager = c.windowManager ? HoldRootAsAWindowManager() : nullptr;
        if (c.windowManager) {
            ASSERT_NE(manager, nullptr);
        }
        platform::Window* w = platform::CreateGameWindow("plomver-test", "Plomver Ruzo test", false);
        ASSERT_NE(w, nullptr) << SDL_GetError();
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
        const Uint32 flags = SDL_GetWindowFlags(w->sdl);
        EXPECT_EQ(flags & c.wanted, c.wanted);
        EXPECT_EQ(flags & c.unwanted, 0u);
        if (!c.windowManager) {
            // Nothing would map a window while the pretend manager holds the
            // root, so only the bare display shows it.
            platform::ShowGameWindow(w);
            SDL_Rect bounds, placed;
            ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
            SDL_GetWindowPosition(w->sdl, &placed.x, &placed.y);
            SDL_GetWindowSize(w->sdl, &placed.w, &placed.h);
            EXPECT_EQ(placed.x, bounds.x);
            EXPECT_EQ(placed.y, bounds.y);
            EXPECT_EQ(placed.w, bounds.w);
            EXPECT_EQ(placed.h, bounds.h);
            EXPECT_EQ(SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_SHOWN, static_cast<Uint32>(SDL_WINDOW_SHOWN));
        }
        platform::DestroyGameWindow(w);
        if (manager)
            XCloseDisplay(manager);
    }
}

}  // namespace
