#include "platform/sdl/SdlWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/GameWindow.h"
#include "platform/InstanceLock.h"
#include "platform/WindowLayout.h"
#include "platform/sdl/X11Desktop.h"

namespace platform {
namespace {

Window* g_window = nullptr;
InstanceLock g_lock;
// The game's entry claims the data folder before anything in it is read, and
// the start-up asks again: a claim held is kept, never let go and taken anew.
bool g_claimed = false;

// SDL's video drivers that draw into memory only: a window on them is seen
// by nobody ("evdev" is the dummy driver reading the console's input).
bool IsWindowless(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                      std::strcmp(driver, "evdev") == 0);
}

}  // namespace

bool OpenDisplay(std::string* why) {
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    const char* named = std::getenv("SDL_VIDEODRIVER");
    if (named && *named) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return true;
        *why = std::string("no display: the video driver SDL_VIDEODRIVER names (") + named +
               ") cannot start: " + SDL_GetError();
        return false;
    }
    // SDL would fall back to its offscreen driver and run the game unseen:
    // only a driver that shows a window is tried, each in SDL's order.
    std::string tried;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (!driver || IsWindowless(driver))
            continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return true;
        tried += std::string(tried.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    *why = "no display: the game needs a desktop to show its window" +
           (tried.empty() ? std::string() : " (" + tried + ")");
    return false;
}

namespace sdl {

Window* CurrentWindow() { return g_window; }

void RaiseWindow(Window* w) {
    if (!w || !w->sdl)
        return;
    SDL_RestoreWindow(w->sdl);
    SDL_RaiseWindow(w->sdl);
    std::fprintf(stderr, "plomver: another copy was started; raising this window\n");
}

bool TakeRaiseRequest() { return g_lock.TakeRaiseRequest(SDL_GetTicks()); }

bool VideoShowsWindows() {
    return SDL_WasInit(SDL_INIT_VIDEO) && !IsWindowless(SDL_GetCurrentVideoDriver());
}

}  // namespace sdl

InstanceClaim ClaimSingleInstance(const char* className, std::string* message) {
    message->clear();
    if (g_claimed)
        return InstanceClaim::Held;
    switch (g_lock.Acquire(className ? className : "plomver", message)) {
        case InstanceLock::Result::First: g_claimed = true; return InstanceClaim::Held;
        case InstanceLock::Result::Raised: return InstanceClaim::Raised;
        case InstanceLock::Result::InUse:
        case InstanceLock::Result::Unlockable: break;
    }
    return InstanceClaim::Refused;
}

void ReleaseSingleInstance() {
    g_lock.Release();
    g_claimed = false;
}

namespace {

// The primary display's bounds and usable area; 640 x 480 at (0, 0) where SDL
// cannot tell.
void DisplayAreas(ScreenRect* bounds, ScreenRect* usable) {
    SDL_Rect b{0, 0, 640, 480};
    if (SDL_GetDisplayBounds(0, &b) != 0)
        b = SDL_Rect{0, 0, 640, 480};
    SDL_Rect u = b;
    if (SDL_GetDisplayUsableBounds(0, &u) != 0)
        u = b;
    *bounds = ScreenRect{b.x, b.y, b.w, b.h};
    *usable = ScreenRect{u.x, u.y, u.w, u.h};
}

}  // namespace

Window* CreateGameWindow(const char* className, const char* title, bool doubled) {
    if (g_window)
        return nullptr;
    // The game draws its own cursor and is paced by presenting: no screen saver
    // inhibition is wanted beyond SDL's default.
    std::string why;
    if (!OpenDisplay(&why)) {
        std::fprintf(stderr, "plomver: %s\n", why.c_str());
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "plomver: no video: %s\n", SDL_GetError());
        return nullptr;
    }
    ScreenRect bounds, usable;
    DisplayAreas(&bounds, &usable);
    int x = 0, y = 0;
    if (doubled && !PlaceDoubledWindow(usable, 1280, 960, &x, &y)) {
        std::fprintf(stderr,
                     "plomver: the doubled 1280 x 960 window does not fit the desktop's %d x %d; full screen without "
                     "doubling\n",
                     usable.w, usable.h);
        doubled = false;
    }
    Window* w = new Window;
    w->doubled = doubled;
    // Resizable: a window manager may change the window's size and state
    // (full screen on and off, maximised); the display scales the picture
    // into whatever size it gets.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    if (doubled) {
        w->clientWidth = 1280;
        w->clientHeight = 960;
        w->sdl = SDL_CreateWindow(title, x, y, 1280, 960, flags);
    } else {
        // Asked for at the display's own size and place: without a window
        // manager nobody else makes a full-screen window cover the display.
        // There, a borderless window so placed is the whole screen, and it is
        // not marked full screen: SDL would wait, on showing it, for a window
        // manager to confirm the full-screen state (about 100 ms for nothing).
        flags |= sdl::OnBareX11Display() ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_FULLSCREEN_DESKTOP;
        w->sdl = SDL_CreateWindow(title, bounds.x, bounds.y, bounds.w, bounds.h, flags);
    }
    if (!w->sdl) {
        std::fprintf(stderr, "plomver: no window: %s\n", SDL_GetError());
        delete w;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    sdl::SetX11WindowClass(w->sdl, className);
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(w->sdl, &mode) == 0 && mode.refresh_rate > 0)
        w->refreshSeconds = 1.0 / mode.refresh_rate;
    SDL_StartTextInput();
    g_window = w;
    sdl::UpdateLayout(w);
    return w;
}

namespace sdl {

void KeepFrameOnDesktop(Window* w) {
    if (!w || !w->sdl || !w->shown)
        return;
    FrameBorders frame;
    // No frame: full screen, or a desktop without a window manager, where
    // the window has the size it must have.
    if (SDL_GetWindowBordersSize(w->sdl, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0 ||
        frame.top + frame.left + frame.bottom + frame.right == 0)
        return;
    // The usable area of the display the window is on.
    SDL_Rect u;
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(w->sdl)), &u) != 0)
        return;
    const ScreenRect usable{u.x, u.y, u.w, u.h};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w->sdl, &ww, &wh);
    ScreenRect client;
    if (!FitFramedWindow(usable, frame, ww, wh, &client))
        return;
    // SDL still counts a window the desktop took out of full screen as full
    // screen, and would not resize it.
    if (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_FULLSCREEN)
        SDL_SetWindowFullscreen(w->sdl, 0);
    SDL_SetWindowSize(w->sdl, client.w, client.h);
    SDL_SetWindowPosition(w->sdl, client.x, client.y);
}

}  // namespace sdl

bool IsGameWindowDoubled(const Window* w) { return w && w->doubled; }

void SetGameWindowIcon(Window* w, const uint8_t* rgba, int width, int height) {
    if (!w || !w->sdl || !rgba || width <= 0 || height <= 0)
        return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon)
        return;
    SDL_SetWindowIcon(w->sdl, icon);  // SDL keeps a copy
    SDL_FreeSurface(icon);
}

void ShowGameWindow(Window* w) {
    if (!w || !w->sdl)
        return;
    SDL_ShowWindow(w->sdl);
    SDL_RaiseWindow(w->sdl);
    if (!w->doubled) {
        // Where the window came back smaller than the display, ask again.
        ScreenRect bounds, usable;
        DisplayAreas(&bounds, &usable);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w->sdl, &ww, &wh);
        if (ww < bounds.w || wh < bounds.h) {
            SDL_SetWindowPosition(w->sdl, bounds.x, bounds.y);
            SDL_SetWindowSize(w->sdl, bounds.w, bounds.h);
        }
    }
    w->shown = true;
    w->focusLost = false;
    sdl::UpdateLayout(w);
}

void GetGameWindowState(const Window* w, bool* notMinimised, bool* active) {
    *notMinimised = false;
    *active = false;
    if (!w || !w->sdl)
        return;
    const Uint32 flags = SDL_GetWindowFlags(w->sdl);
    *notMinimised = (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
    // Some window managers (and Xvfb) never report a focus gain: a shown
    // window counts as active until the focus is reported lost.
    *active = w->shown && !w->focusLost;
}

void DestroyGameWindow(Window* w) {
    if (!w)
        return;
    DisplayShutdown();
    SDL_StopTextInput();
    if (w->sdl)
        SDL_DestroyWindow(w->sdl);
    if (g_window == w)
        g_window = nullptr;
    delete w;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Quit();
}

void ShowSystemCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

}  // namespace platform
