// The display on the game window: the RGB565 frame goes into a 32-bit
// streaming texture (the software renderer then scales by a plain nearest
// stretch instead of a per-pixel format conversion), placed by the renderer's
// real output size and paced to the display's refresh.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/Display.h"
#include "platform/sdl/SdlWindow.h"

namespace platform {
namespace {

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

// RGB565 to XRGB8888, each channel widened by repeating its top bits.
void ConvertFrame(const uint16_t* src, int srcPitch, int width, int height, uint8_t* dst, int dstPitch) {
    for (int y = 0; y < height; ++y) {
        const uint16_t* s = src + static_cast<ptrdiff_t>(y) * srcPitch;
        uint32_t* d = reinterpret_cast<uint32_t*>(dst + static_cast<ptrdiff_t>(y) * dstPitch);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = s[x];
            const uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
            d[x] = ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
        }
    }
}

// True when the frame equals the one last shown; else it becomes that one.
bool SameAsShown(Window* w, const uint16_t* pixels, int pitch, int width, int height) {
    const size_t row = static_cast<size_t>(width);
    const size_t size = row * static_cast<size_t>(height);
    bool same = w->shownFrame.size() == size;
    for (int y = 0; same && y < height; ++y)
        same = std::memcmp(&w->shownFrame[row * y], pixels + static_cast<ptrdiff_t>(y) * pitch, row * 2) == 0;
    if (same)
        return true;
    w->shownFrame.resize(size);
    for (int y = 0; y < height; ++y)
        std::memcpy(&w->shownFrame[row * y], pixels + static_cast<ptrdiff_t>(y) * pitch, row * 2);
    return false;
}

// True when the renderer draws through OpenGL on a software rasteriser (a
// machine without a GPU): SDL's own software renderer, writing straight into
// the window, costs a fraction of that.
bool IsSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name)
        return false;
    const char* text = reinterpret_cast<const char*>(name);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (std::strstr(text, soft))
            return true;
    return false;
}

SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
    // The window's own pixels, not a texture of another renderer behind them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

SDL_Renderer* CreateRenderer(SDL_Window* window) {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver && SDL_strcasecmp(driver, "software") == 0)
        return CreateSoftwareRenderer(window);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (r && IsSoftwareGl(r)) {
        SDL_DestroyRenderer(r);
        r = nullptr;
    }
    if (!r)
        r = CreateSoftwareRenderer(window);
    if (!r)
        r = SDL_CreateRenderer(window, -1, 0);
    return r;
}

void SetVsync(Window* w, bool on) {
    if (w->vsync == on)
        return;
    SDL_RenderSetVSync(w->renderer, on ? 1 : 0);
    w->vsync = on;
}

}  // namespace

namespace sdl {

void RecreateTexture(Window* w) {
    if (!w || !w->renderer)
        return;
    if (w->texture)
        SDL_DestroyTexture(w->texture);
    w->texture = SDL_CreateTexture(w->renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w->frameWidth,
                                   w->frameHeight);
    if (w->texture)
        SDL_SetTextureScaleMode(w->texture, SDL_ScaleModeNearest);
    w->redraw = true;
}

void UpdateLayout(Window* w) {
    if (!w || !w->sdl)
        return;
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(w->sdl, &ww, &wh);
    if (!w->renderer || SDL_GetRendererOutputSize(w->renderer, &ow, &oh) != 0) {
        ow = ww;
        oh = wh;
    }
    if (ww == w->windowW && wh == w->windowH && ow == w->outputW && oh == w->outputH)
        return;
    w->windowW = ww;
    w->windowH = wh;
    w->outputW = ow;
    w->outputH = oh;
    // The frame fills the client area: 640 x 480 scaled up, or the doubled
    // window's 1280 x 960.
    w->picture = FitPicture(ow, oh, w->clientWidth, w->clientHeight);
    w->redraw = true;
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
    w->renderer = CreateRenderer(w->sdl);
    if (!w->renderer) {
        std::fprintf(stderr, "plomver: no renderer: %s\n", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    const bool known = SDL_GetRendererInfo(w->renderer, &info) == 0;
    w->vsync = known && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    w->keepsPicture = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    w->frameWidth = width;
    w->frameHeight = height;
    w->shownFrame.clear();
    w->windowW = w->windowH = w->outputW = w->outputH = 0;
    sdl::UpdateLayout(w);
    sdl::RecreateTexture(w);
    if (!w->texture) {
        DisplayShutdown();
        return false;
    }
    SDL_RaiseWindow(w->sdl);
    return true;
}

bool DisplayIsReady() {
    Window* w = sdl::CurrentWindow();
    return w && w->renderer && w->texture;
}

void SetProgressPresents(bool on) {
    if (Window* w = sdl::CurrentWindow())
        w->progressPresents = on;
}

bool DisplayPresent(const uint16_t* pixels, int pitch, int width, int height) {
    Window* w = sdl::CurrentWindow();
    if (!DisplayIsReady() || !pixels || width != w->frameWidth || height != w->frameHeight || pitch < width)
        return false;
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t period = static_cast<uint64_t>(w->refreshSeconds * static_cast<double>(freq));
    const uint64_t start = SDL_GetPerformanceCounter();
    // A load's progress: no display shows more than one frame a refresh, and
    // the load never waits for one.
    if (w->progressPresents && w->lastPresentEnd != 0 && start - w->lastPresentEnd < period)
        return false;
    SetVsync(w, !w->progressPresents);
    sdl::UpdateLayout(w);
    const bool unchanged = SameAsShown(w, pixels, pitch, width, height) && !w->redraw;
    if (!unchanged) {
        void* texels = nullptr;
        int texPitch = 0;
        if (SDL_LockTexture(w->texture, nullptr, &texels, &texPitch) != 0) {
            sdl::RecreateTexture(w);
            w->shownFrame.clear();
            return false;
        }
        ConvertFrame(pixels, pitch, width, height, static_cast<uint8_t*>(texels), texPitch);
        SDL_UnlockTexture(w->texture);
        const SDL_Rect dst{w->picture.x, w->picture.y, w->picture.w, w->picture.h};
        // The bars around the picture: the software renderer draws into the
        // window's own pixels, which keep them; other renderers lose their
        // back buffer at every present.
        const bool letterboxed = dst.x > 0 || dst.y > 0 || dst.w < w->outputW || dst.h < w->outputH;
        if (letterboxed && (w->redraw || !w->keepsPicture)) {
            SDL_SetRenderDrawColor(w->renderer, 0, 0, 0, 255);
            SDL_RenderClear(w->renderer);
        }
        SDL_RenderCopy(w->renderer, w->texture, nullptr, &dst);
        SDL_RenderPresent(w->renderer);
        w->redraw = false;
    }
    // A present that came back early did not wait for the display (software
    // renderers claim vsync and do not wait; an unchanged frame waits for
    // nothing): sleep to the refresh period, so the game never runs faster
    // than the display. A present that waited for the flip comes back about
    // a period after the last one and sleeps no more.
    const uint64_t after = SDL_GetPerformanceCounter();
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
    if (w->texture)
        SDL_DestroyTexture(w->texture);
    if (w->renderer)
        SDL_DestroyRenderer(w->renderer);
    w->texture = nullptr;
    w->renderer = nullptr;
    w->shownFrame.clear();
}

}  // namespace platform
