// The display on the game window: the RGB565 frame is converted and scaled
// in one pass straight into the window's own surface (shared memory on X11),
// placed by that surface's real size and paced to the display's refresh by a
// sleep. Only the parts of a frame that changed since the last one shown are
// scaled and sent to the window, each exactly as a whole present would show
// it. No renderer is made, so no GPU context is set up (and none is made
// only to find a software rasteriser behind it).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <sys/mman.h>
#include <unistd.h>

#include "platform/Display.h"
#include "platform/sdl/FrameChanges.h"
#include "platform/sdl/FrameScaler.h"
#include "platform/sdl/SdlWindow.h"

namespace platform {
namespace {

// The monotonic clock in nanoseconds: the one an absolute sleep can wait on.
uint64_t MonotonicNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

// Sleeps until the monotonic clock reaches `target`: one absolute sleep, so
// the wake-up is not pushed late by the time spent reading the clock, and
// nothing is read again after it (a signal only makes it sleep on).
void SleepUntil(uint64_t target) {
    timespec ts;
    ts.tv_sec = static_cast<time_t>(target / 1000000000u);
    ts.tv_nsec = static_cast<long>(target % 1000000000u);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

// Window surfaces in 32-bit pixels with red, green and blue where the
// scaler writes them (the top byte unused or opaque alpha) take the frame
// directly; any other format goes through a staging surface and SDL's blit.
bool TakesScaledPixels(const SDL_Surface* s) {
    return s->format->format == SDL_PIXELFORMAT_RGB888 || s->format->format == SDL_PIXELFORMAT_ARGB8888;
}

void FreeStaging(Window* w) {
    if (w->staging)
        SDL_FreeSurface(w->staging);
    w->staging = nullptr;
}

}  // namespace

namespace sdl {

void MapPixelPages(void* pixels, size_t size) {
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = reinterpret_cast<uintptr_t>(pixels) & ~(page - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(pixels) + size;
    if (!pixels || end <= begin)
        return;
    // Refused before Linux 5.14 (EINVAL): the first write then maps the pages
    // one fault at a time, as it would have anyway.
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

}  // namespace sdl

namespace {

// The window's surface, taken again where SDL made a new one: after a
// resize, and at the same size too (leaving and entering full screen). A
// surface this display took carries the window in its user data, so a new
// one is known even where SDL gave it the old one's address or pixels. A new
// surface holds nothing of the frame shown: the next present shows it whole.
// False when the window has none.
bool FetchSurface(Window* w) {
    SDL_Surface* s = SDL_GetWindowSurface(w->sdl);
    if (!s) {
        w->surface = nullptr;
        return false;
    }
    if (s == w->surface && s->userdata == w)
        return true;
    w->surface = s;
    s->userdata = w;
    sdl::ShowWholeAtNextPresent(w);
    sdl::MapPixelPages(s->pixels, static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h));
    FreeStaging(w);
    if (!TakesScaledPixels(s)) {
        w->staging = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_RGB888);
        if (!w->staging) {
            w->surface = nullptr;
            return false;
        }
    }
    return true;
}

// Black over everything of the window surface around the picture.
void DrawBars(Window* w) {
    const ScreenRect& p = w->picture;
    const int ow = w->surface->w, oh = w->surface->h;
    const SDL_Rect bars[] = {
        {0, 0, ow, p.y},                              // above
        {0, p.y + p.h, ow, oh - p.y - p.h},           // below
        {0, p.y, p.x, p.h},                           // left
        {p.x + p.w, p.y, ow - p.x - p.w, p.h},        // right
    };
    const Uint32 black = SDL_MapRGB(w->surface->format, 0, 0, 0);
    for (const SDL_Rect& r : bars)
        if (r.w > 0 && r.h > 0)
            SDL_FillRect(w->surface, &r, black);
}

// Converts and scales the changed parts of the frame into the window's
// pixels, and keeps in w->sentRects the window rectangles that the changed
// frame rectangles (which hold the parts) reach. False when nothing could
// be written.
bool DrawPicture(Window* w, const uint16_t* pixels, int pitch, const ScreenRect* changed, int n,
                 const std::vector<ScreenRect>& parts) {
    SDL_Surface* target = w->staging ? w->staging : w->surface;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)
        return false;
    bool drawn = true;
    for (size_t i = 0; i < parts.size() && drawn; ++i) {
        ScreenRect r;
        drawn = sdl::ScaleFramePart(pixels, pitch, w->frameWidth, w->frameHeight, parts[i],
                                    static_cast<uint8_t*>(target->pixels), target->pitch, target->w, target->h,
                                    w->picture, &r);
    }
    for (int i = 0; i < n && drawn; ++i) {
        ScreenRect r;
        drawn = sdl::WindowPartOf(w->frameWidth, w->frameHeight, changed[i], w->picture, &r);
        if (drawn)
            w->sentRects.push_back(SDL_Rect{w->picture.x + r.x, w->picture.y + r.y, r.w, r.h});
    }
    if (SDL_MUSTLOCK(target))
        SDL_UnlockSurface(target);
    if (!drawn)
        return false;
    if (w->staging)
        for (SDL_Rect& r : w->sentRects) {
            SDL_Rect d = r;
            if (SDL_BlitSurface(w->staging, &r, w->surface, &d) != 0)
                return false;
        }
    return true;
}

}  // namespace

namespace sdl {

void ShowWholeAtNextPresent(Window* w) {
    if (!w)
        return;
    w->shownFrame.clear();
    w->redraw = true;
    w->drawBars = true;
}

void UpdateLayout(Window* w) {
    if (!w || !w->sdl)
        return;
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(w->sdl, &ww, &wh);
    if (w->displayReady && FetchSurface(w)) {
        ow = w->surface->w;
        oh = w->surface->h;
    } else {
        ow = ww;
        oh = wh;
    }
    if (ww == w->windowW && wh == w->windowH && ow == w->outputW && oh == w->outputH)
        return;
    w->windowW = ww;
    w->windowH = wh;
    w->outputW = ow;
    w->outputH = oh;
    // The frame fills the client area: 640 x 480 scaled to the screen, or the
    // doubled window's 1280 x 960.
    w->picture = FitPicture(ow, oh, w->clientWidth, w->clientHeight);
    ShowWholeAtNextPresent(w);
}

}  // namespace sdl

bool GetWindowClientSize(const Window* w, int* width, int* height) {
    if (!w)
        return false;
    *width = w->clientWidth;
    *height = w->clientHeight;
    return true;
}

bool DisplayInit(Window* w, int width, int height, bool) {
    DisplayShutdown();
    if (!w || !w->sdl || width <= 0 || height <= 0)
        return false;
    // The window's own pixels, not a texture of a renderer behind them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    w->frameWidth = width;
    w->frameHeight = height;
    w->shownFrame.clear();
    w->surface = nullptr;
    w->displayReady = true;
    w->windowW = w->windowH = w->outputW = w->outputH = 0;
    sdl::UpdateLayout(w);
    if (!w->surface) {
        std::fprintf(stderr, "plomver: no window surface: %s\n", SDL_GetError());
        DisplayShutdown();
        return false;
    }
    SDL_RaiseWindow(w->sdl);
    return true;
}

bool DisplayIsReady() {
    Window* w = sdl::CurrentWindow();
    return w && w->displayReady;
}

void SetProgressPresents(bool on) {
    if (Window* w = sdl::CurrentWindow())
        w->progressPresents = on;
}

bool DisplayPresent(const uint16_t* pixels, int pitch, int width, int height) {
    Window* w = sdl::CurrentWindow();
    if (!DisplayIsReady() || !pixels || width != w->frameWidth || height != w->frameHeight || pitch < width)
        return false;
    const uint64_t period = static_cast<uint64_t>(w->refreshSeconds * 1e9);
    const uint64_t start = MonotonicNs();
    // A load's progress: no display shows more than one frame a refresh, and
    // the load never waits for one.
    if (w->progressPresents && w->lastPresentEnd != 0 && start - w->lastPresentEnd < period)
        return false;
    sdl::UpdateLayout(w);
    if (!w->surface) {
        w->shownFrame.clear();
        return false;
    }
    // Only the parts that changed are written and shown, unless the whole
    // window must be shown again. The frame is compared with the kept copy
    // either way, so the copy follows every frame shown.
    ScreenRect changed[sdl::kMaxChangedRects];
    // A plain static, refilled at each present: the game presents on its one
    // thread.
    static std::vector<ScreenRect> parts;
    int n = sdl::FindChangedRects(pixels, pitch, width, height, &w->shownFrame, changed, &parts);
    if (w->redraw) {
        changed[0] = ScreenRect{0, 0, width, height};
        n = 1;
        parts.assign(1, changed[0]);
    }
    w->sentRects.clear();
    if (n > 0) {
        if (w->drawBars)
            DrawBars(w);
        if (!DrawPicture(w, pixels, pitch, changed, n, parts)) {
            w->shownFrame.clear();
            w->sentRects.clear();
            return false;
        }
        if (w->redraw) {
            SDL_UpdateWindowSurface(w->sdl);
            w->sentRects.assign(1, SDL_Rect{0, 0, w->surface->w, w->surface->h});
        } else {
            SDL_UpdateWindowSurfaceRects(w->sdl, w->sentRects.data(), static_cast<int>(w->sentRects.size()));
        }
        w->redraw = false;
        w->drawBars = false;
    }
    // The window's pixels are shown at once, without waiting for the display:
    // sleep to the refresh period, so the game never runs faster than the
    // display. A present that took a period or longer sleeps no more.
    const uint64_t after = MonotonicNs();
    if (!w->progressPresents && w->lastPresentEnd != 0 && after - w->lastPresentEnd < period - period / 8) {
        SleepUntil(w->lastPresentEnd + period);
        w->lastPresentEnd += period;
    } else {
        w->lastPresentEnd = after;
    }
    return true;
}

void DisplayShutdown() {
    Window* w = sdl::CurrentWindow();
    if (!w)
        return;
    FreeStaging(w);
    w->surface = nullptr;
    w->displayReady = false;
    w->shownFrame.clear();
}

}  // namespace platform
