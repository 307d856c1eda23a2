#include "platform/sdl/SdlWindow.h"

#include <cstdio>
#include <ctime>

#include "platform/GameWindow.h"
#include "platform/InstanceLock.h"

namespace platform {
namespace {

Window* g_window = nullptr;
InstanceLock g_lock;

// Sleeps until the performance counter reaches `target`.
void SleepUntil(uint64_t target) {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    for (;;) {
        const uint64_t now = SDL_GetPerformanceCounter();
        if (now >= target)
            return;
        const double left = static_cast<double>(target - now) / static_cast<double>(freq);
        timespec ts;
        ts.tv_sec = static_cast<time_t>(left);
        ts.tv_nsec = static_cast<long>((left - static_cast<double>(ts.tv_sec)) * 1e9);
        nanosleep(&ts, nullptr);
    }
}

}  // namespace

namespace sdl {

Window* CurrentWindow() { return g_window; }

void RecreateTexture(Window* w) {
    if (!w || !w->renderer)
        return;
    if (w->texture)
        SDL_DestroyTexture(w->texture);
    w->texture = SDL_CreateTexture(w->renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, w->frameWidth,
                                   w->frameHeight);
}

void RaiseWindow(Window* w) {
    if (!w || !w->sdl)
        return;
    SDL_RestoreWindow(w->sdl);
    SDL_RaiseWindow(w->sdl);
    std::fprintf(stderr, "plomver: another copy was started; raising this window\n");
}

bool TakeRaiseRequest() { return g_lock.TakeRaiseRequest(); }

}  // namespace sdl

bool ClaimSingleInstance(const char* className) {
    return g_lock.Acquire(className ? className : "plomver") != InstanceLock::Result::AlreadyRunning;
}

void ReleaseSingleInstance() { g_lock.Release(); }

Window* CreateGameWindow(const char* className, const char* title, bool doubled) {
    if (g_window)
        return nullptr;
    if (className)
        SDL_SetHint("SDL_VIDEO_X11_WMCLASS", className);
    // The game draws its own cursor and is paced by presenting: no screen saver
    // inhibition is wanted beyond SDL's default.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "plomver: no video: %s\n", SDL_GetError());
        return nullptr;
    }
    Window* w = new Window;
    w->doubled = doubled;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (doubled) {
        w->clientWidth = 1280;
        w->clientHeight = 960;
        w->sdl = SDL_CreateWindow(title, 100, 100, 1280, 960, flags);
    } else {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        w->sdl = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480, flags);
    }
    if (!w->sdl) {
        std::fprintf(stderr, "plomver: no window: %s\n", SDL_GetError());
        delete w;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(w->sdl, &mode) == 0 && mode.refresh_rate > 0)
        w->refreshSeconds = 1.0 / mode.refresh_rate;
    SDL_StartTextInput();
    g_window = w;
    return w;
}

void ShowGameWindow(Window* w) {
    if (!w || !w->sdl)
        return;
    SDL_ShowWindow(w->sdl);
    SDL_RaiseWindow(w->sdl);
    w->shown = true;
    w->focusLost = false;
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

bool GetWindowClientSize(const Window* w, int* width, int* height) {
    if (!w)
        return false;
    *width = w->clientWidth;
    *height = w->clientHeight;
    return true;
}

bool DisplayInit(Window* w, int width, int height, bool doubled) {
    DisplayShutdown();
    if (!w || !w->sdl || width <= 0 || height <= 0)
        return false;
    w->renderer = SDL_CreateRenderer(w->sdl, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!w->renderer)
        w->renderer = SDL_CreateRenderer(w->sdl, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    if (!w->renderer)
        w->renderer = SDL_CreateRenderer(w->sdl, -1, 0);
    if (!w->renderer) {
        std::fprintf(stderr, "plomver: no renderer: %s\n", SDL_GetError());
        return false;
    }
    w->frameWidth = width;
    w->frameHeight = height;
    if (!doubled) {
        // The picture fills the desktop, scaled by a whole number where that
        // fits, letterboxed; mouse positions come back in picture pixels.
        SDL_RenderSetLogicalSize(w->renderer, width, height);
        int ow = 0, oh = 0;
        if (SDL_GetRendererOutputSize(w->renderer, &ow, &oh) == 0 && ow >= width && oh >= height)
            SDL_RenderSetIntegerScale(w->renderer, SDL_TRUE);
    }
    sdl::RecreateTexture(w);
    if (!w->texture) {
        DisplayShutdown();
        return false;
    }
    SDL_RaiseWindow(w->sdl);
    return true;
}

bool DisplayIsReady() { return g_window && g_window->renderer && g_window->texture; }

bool DisplayPresent(const uint16_t* pixels, int pitch, int width, int height) {
    Window* w = g_window;
    if (!DisplayIsReady() || !pixels || width != w->frameWidth || height != w->frameHeight || pitch < width)
        return false;
    if (SDL_UpdateTexture(w->texture, nullptr, pixels, pitch * 2) != 0) {
        sdl::RecreateTexture(w);
        return false;
    }
    SDL_SetRenderDrawColor(w->renderer, 0, 0, 0, 255);
    SDL_RenderClear(w->renderer);
    SDL_RenderCopy(w->renderer, w->texture, nullptr, nullptr);
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t before = SDL_GetPerformanceCounter();
    SDL_RenderPresent(w->renderer);
    const uint64_t after = SDL_GetPerformanceCounter();
    // A present that came back at once did not wait for the display: sleep
    // to the refresh period, so the game never runs faster than the display.
    const uint64_t period = static_cast<uint64_t>(w->refreshSeconds * static_cast<double>(freq));
    if (after - before < period / 4 && w->lastPresentEnd != 0 && after - w->lastPresentEnd < period) {
        SleepUntil(w->lastPresentEnd + period);
        w->lastPresentEnd += period;
    } else {
        w->lastPresentEnd = after;
    }
    return true;
}

void DisplayShutdown() {
    Window* w = g_window;
    if (!w)
        return;
    if (w->texture)
        SDL_DestroyTexture(w->texture);
    if (w->renderer)
        SDL_DestroyRenderer(w->renderer);
    w->texture = nullptr;
    w->renderer = nullptr;
}

}  // namespace platform
