// The display: the window that shows the game's frames. The game draws into
// an RGB565 back buffer in plain memory; presenting copies it to the screen
// and waits out the display's refresh period (a sleep where the copy took
// less), which paces the main loop.
// Backends: platform/sdl (the window's own pixels; the 640 x 480 picture
// scaled to the window's real size, or a 1280 x 960 window with every pixel
// doubled) and platform/headless (frames kept in memory, see
// HeadlessDisplay.h).
#pragma once

#include <cstdint>

namespace platform {

// The game window, created by the window layer; opaque to the game. Null
// means no window.
struct Window;

// Client area in pixels, as the game's window code expects: 640 x 480, or
// 1280 x 960 in the doubled mode. False (sizes untouched) for a null window.
// Called by Gf2D::Create.
bool GetWindowClientSize(const Window* window, int* width, int* height);

// Sets the display up on the window for frames of width x height; doubled:
// the window shows every pixel as 2 x 2 and reports client pixels 1:1. Raises
// the window and gives it the input focus. May be called again (re-init).
// False when no display could be set up; presenting then shows nothing.
// Called by Gf2D::Create.
bool DisplayInit(Window* window, int width, int height, bool doubled);

// True between a successful DisplayInit and DisplayShutdown.
bool DisplayIsReady();

// Copies one frame (RGB565, `pitch` pixels from row to row, top row first)
// to the display, then blocks to the end of the refresh period. Only what
// differs from the frame shown is copied (the picture is the same as that of
// a whole copy); a frame equal to it is not copied again, and only the wait
// for the refresh stays.
// False when the frame was not shown (no display; a progress frame skipped;
// the window had no pixels to take it, in which case the next frame is shown
// whole). Called once per frame by Gf2D::Present.
bool DisplayPresent(const uint16_t* pixels, int pitch, int width, int height);

// Progress presents, while a long load holds the main loop and draws its
// progress: a present less than one refresh period after the last shown
// frame is skipped at once, and none waits for the display. Set around each
// progress call by the image cache.
void SetProgressPresents(bool on);

// Releases what DisplayInit made. Called by ~Gf2D.
void DisplayShutdown();

}  // namespace platform
