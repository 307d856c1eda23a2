// What the X11 desktop under SDL's X11 video driver offers the game window
// and its message boxes.
#pragma once

#include <string>

struct SDL_Window;

namespace platform {
namespace sdl {

// True when SDL draws on an X display where no window manager runs (nothing
// holds the root window's substructure redirection, which one client at a
// time can and every window manager does). False on any other video driver,
// where a window manager runs, or where the display cannot be asked.
bool OnBareX11Display();

// Gives a window of SDL's X11 driver the class className in its WM_CLASS
// (the instance name SDL set, the program's name, stays), which a desktop
// entry's StartupWMClass names so that a task bar ties the window to the
// entry. SDL 2 takes the class from the environment only, at video start.
// Nothing on any other driver. Called before the window is first shown.
void SetX11WindowClass(SDL_Window* window, const char* className);

// The font SDL's X11 message box draws its text with (the same font set
// pattern, in the process's locale, on a connection of its own to the
// display SDL uses), to measure lines before they go into a box. Not usable
// on another video driver, or where the display has no such font.
class MessageBoxFont {
public:
    MessageBoxFont();
    ~MessageBoxFont();
    MessageBoxFont(const MessageBoxFont&) = delete;
    MessageBoxFont& operator=(const MessageBoxFont&) = delete;
    bool Usable() const { return m_fontSet != nullptr; }
    // The width in pixels of one line of UTF-8 text as the box lays it out.
    int Width(const std::string& utf8) const;

private:
    void* m_display = nullptr;  // Display*
    void* m_fontSet = nullptr;  // XFontSet
};

}  // namespace sdl
}  // namespace platform
