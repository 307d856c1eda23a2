#include "platform/sdl/X11Desktop.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstring>

namespace platform {
namespace sdl {

bool OnBareX11Display() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return false;
    // A connection of its own (the display SDL opened, from DISPLAY): SDL
    // lends its own only through a window, and the answer is wanted before
    // the window is made.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XWindowAttributes root;
    const bool bare = XGetWindowAttributes(display, DefaultRootWindow(display), &root) != 0 &&
                      (root.all_event_masks & SubstructureRedirectMask) == 0;
    XCloseDisplay(display);
    return bare;
}

}  // namespace sdl
}  // namespace platform
