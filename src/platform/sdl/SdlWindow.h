// The SDL backend's game window, shared by its window, display and event
// files.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/WindowLayout.h"

namespace platform {

struct Window {
    SDL_Window* sdl = nullptr;
    bool doubled = false;
    int clientWidth = 640;   // what the game is told: 640 x 480 or 1280 x 960
    int clientHeight = 480;
    bool shown = false;
    bool focusLost = false;
    // Display: frames go straight into the window's own pixels (shared
    // memory on X11), so no renderer and no GPU context is ever made.
    bool displayReady = false;
    SDL_Surface* surface = nullptr;  // the window's, owned by SDL
    SDL_Surface* staging = nullptr;  // 32-bit pixels where the window has another format
    int frameWidth = 0;
    int frameHeight = 0;
    double refreshSeconds = 1.0 / 60.0;
    uint64_t lastPresentEnd = 0;  // monotonic clock, nanoseconds
    bool progressPresents = false;
    // Where the picture lands, from the window surface's real size (a
    // desktop without a window manager may not give the size asked for).
    int windowW = 0;  // window coordinates, as mouse events come
    int windowH = 0;
    int outputW = 0;  // the window surface's pixels
    int outputH = 0;
    ScreenRect picture;
    // The frame last shown, compared with each new one so that only its
    // changed parts are scaled and shown; an identical frame is not shown
    // again. Stale when the frame is not shown, and when the window's pixels
    // are new or exposed (then cleared, so the next is shown whole); the
    // display tests compare it with the frame shown and partial presents
    // with whole ones.
    std::vector<uint16_t> shownFrame;
    // The window rectangles the last present wrote and sent (all of the
    // window when it was shown whole; none for an unchanged frame).
    std::vector<SDL_Rect> sentRects;
    bool redraw = true;      // the next frame is shown whole even when unchanged
    bool drawBars = true;    // the bars around the picture are drawn at the next frame
};

namespace sdl {

// The one game window, or null.
Window* CurrentWindow();
// Reads the window's real size (and, with a display, takes its surface
// again where SDL made a new one, whatever its size) and places the picture;
// a new surface or a change of size makes the next frame show whole, bars
// included, even when unchanged. Called at every present and at every
// size-change event.
void UpdateLayout(Window* w);
// Forgets the frame shown, so that the next present shows the whole frame
// and the bars around it, even when unchanged: the window's pixels are new
// or were exposed. Null does nothing.
void ShowWholeAtNextPresent(Window* w);
// Where the desktop gave the framed window more room than its usable area
// has (full screen turned off leaves it at the screen's size under a title
// bar), shrinks and moves it to fit there. Called at every move and size
// change; a window without a frame (full screen, or no window manager) is
// left as it is.
void KeepFrameOnDesktop(Window* w);
// Restores and raises the window (a second copy asked for it).
void RaiseWindow(Window* w);
// Maps the pages of a new window surface's pixels for writing, in one call.
// The memory is fresh (shared memory on X11): the first present, writing the
// bars and the picture, would otherwise take each page from the system one
// fault at a time, about twice as long in all for a full screen
// (bench_window_pages_sdl). Called on the game's one thread whenever the
// display takes a new surface.
void MapPixelPages(void* pixels, size_t size);
// Whether SDL's video runs on a driver that shows windows (not its dummy or
// offscreen ones): only there can a message box be seen.
bool VideoShowsWindows();
// Polls the one-copy socket; true when a later copy asked for the window.
bool TakeRaiseRequest();

}  // namespace sdl
}  // namespace platform
