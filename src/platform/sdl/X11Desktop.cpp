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

// SDL's own pattern for its X11 message box (SDL 2's x11messagebox.c).
constexpr char kMessageBoxFontSet[] = "-*-*-medium-r-normal--*-120-*-*-*-*-*-*";

MessageBoxFont::MessageBoxFont() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    char** missing = nullptr;
    int nMissing = 0;
    char* fallback = nullptr;
    XFontSet set = XCreateFontSet(display, kMessageBoxFontSet, &missing, &nMissing, &fallback);
    if (missing)
        XFreeStringList(missing);
    if (!set) {
        XCloseDisplay(display);
        return;
    }
    m_display = display;
    m_fontSet = set;
}

MessageBoxFont::~MessageBoxFont() {
    if (m_fontSet)
        XFreeFontSet(static_cast<Display*>(m_display), static_cast<XFontSet>(m_fontSet));
    if (m_display)
        XCloseDisplay(static_cast<Display*>(m_display));
}

int MessageBoxFont::Width(const std::string& utf8) const {
    if (!m_fontSet)
        return 0;
    XRectangle ink, logical;
    Xutf8TextExtents(static_cast<XFontSet>(m_fontSet), utf8.c_str(), static_cast<int>(utf8.size()), &ink, &logical);
    return logical.width;
}

}  // namespace sdl
}  // namespace platform
