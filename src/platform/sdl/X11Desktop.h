// What the X11 desktop under SDL's X11 video driver offers the game window.
#pragma once

namespace platform {
namespace sdl {

// True when SDL draws on an X display where no window manager runs (nothing
// holds the root window's substructure redirection, which one client at a
// time can and every window manager does). False on any other video driver,
// where a window manager runs, or where the display cannot be asked.
bool OnBareX11Display();

}  // namespace sdl
}  // namespace platform
