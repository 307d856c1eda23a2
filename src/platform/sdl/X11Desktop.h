// What the X11 desktop under SDL's X11 video driver offers the game window.
#pragma once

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

}  // namespace sdl
}  // namespace platform
