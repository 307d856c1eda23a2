/*
 * Answers questions about the X display under SDL's X11 video driver and measures text for its
 * message boxes. The bare-display test and the message-box font each open their own connection to
 * the display, while the window class is set through the connection SDL lends with its window.
 * MessageBoxFont holds its connection and font set from construction to destruction, and is usable
 * only when both were made.
 */
#include "platform/sdl/X11Desktop.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <string>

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
    // A failed attribute query counts as not bare, so the caller then asks for an ordinary
    // full-screen window.
    const bool bare = XGetWindowAttributes(display, DefaultRootWindow(display), &root) != 0 &&
                      (root.all_event_masks & SubstructureRedirectMask) == 0;
    // The connection served only this one question and is closed before the answer is returned.
    XCloseDisplay(display);
    return bare;
}

void SetX11WindowClass(SDL_Window* window, const char* className) {
    if (!window || !className)
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    XClassHint old{};
    const bool hadHint = XGetClassHint(info.info.x11.display, info.info.x11.window, &old) != 0;
    // The instance name is copied out before the old hint's strings are freed; "plomver" stands in
    // where no hint or no instance name was set.
    std::string name = hadHint && old.res_name ? old.res_name : "plomver";
    std::string cls = className;
    if (hadHint) {
        XFree(old.res_name);
        XFree(old.res_class);
    }
    // XClassHint takes non-const char pointers, and the two string copies give it writable buffers
    // that outlive the call.
    XClassHint hint{&name[0], &cls[0]};
    XSetClassHint(info.info.x11.display, info.info.x11.window, &hint);
    // Flushed so that the property reaches the server now, before the window is first shown.
    XFlush(info.info.x11.display);
}

// The font set pattern SDL 2's X11 message box asks the display for.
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
    // The list of missing charsets is freed whatever the outcome, since a font set can still be
    // made with some charsets missing; the fallback string belongs to the font set and is not
    // freed.
    if (missing)
        XFreeStringList(missing);
    // On failure the connection is closed and both members stay null, so Usable reports false.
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
    // The logical extent is used, not the ink extent, so spacing around the glyphs counts as part
    // of the width.
    return logical.width;
}

}  // namespace sdl
}  // namespace platform
