// Where the game window goes and where its picture lands inside it: pure
// rules, shared by the SDL and headless backends and tested as tables.
#pragma once

namespace platform {

struct ScreenRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// The doubled window (width x height) on a display whose usable area (the
// desktop without its panels) is `usable`: at (100, 100) where the whole
// window fits the usable area there, else centred on the usable area. False
// when the window is larger than the usable area: the game then runs full
// screen without doubling.
bool PlaceDoubledWindow(const ScreenRect& usable, int width, int height, int* x, int* y);

// The window manager's frame around a window's client area, in pixels.
struct FrameBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// Where a framed client area of clientW x clientH goes when its frame is
// larger than the usable area (full screen turned off leaves a window at the
// screen's size under a title bar): the client area shrunk to what the
// usable area takes inside the frame, placed with its frame at the usable
// area's top-left corner. False, with *client untouched, where the frame
// fits the usable area already (wherever the player moved it).
bool FitFramedWindow(const ScreenRect& usable, const FrameBorders& frame, int clientW, int clientH,
                     ScreenRect* client);

// The rectangle of a picW x picH picture in an outputW x outputH output:
// scaled by the largest whole number that fits where that fills at least
// 85 % of the largest factor that fits, else by that largest (fractional)
// factor, keeping the picture's shape (which also shrinks a picture larger
// than the output); centred (letterboxed). An empty output or picture gives
// an empty rectangle.
ScreenRect FitPicture(int outputW, int outputH, int picW, int picH);

// A mouse position in window coordinates (windowW x windowH, which may differ
// from the output's pixels on scaled desktops) mapped onto the picture drawn
// at `picture` in an outputW x outputH output, in client pixels of a
// clientW x clientH client area (the picture's own size, or twice it in the
// doubled window), clamped to the client area.
void MapMouseToClient(int x, int y, int windowW, int windowH, int outputW, int outputH, const ScreenRect& picture,
                      int clientW, int clientH, int* cx, int* cy);

}  // namespace platform
