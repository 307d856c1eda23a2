// The icon of the game window, read from the content.
#pragma once

namespace platform {
struct Window;
}

// The content's 64 px window icon: a 32-bit TGA with alpha.
inline constexpr const char* kWindowIconFile = "Data\\WindowIcon.tga";

// Reads kWindowIconFile with the game's TGA reader and gives it to the
// window; a missing file, or one that is not 32-bit, leaves the window
// without an icon of its own. Called at start-up, before the window is shown.
void SetWindowIconFromContent(platform::Window* window);
