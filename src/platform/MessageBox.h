// Modal message boxes with one OK button.
#pragma once

namespace platform {

struct Window;

enum class MessageBoxIcon { None, Error, Warning, Information };

// Shows text with the caption (null: "Error", the system's default caption)
// and waits until the player closes it. owner may be null. Called by
// Gf2D::Present (unbalanced stacks) and the picture readers (missing files).
void ShowMessageBox(const Window* owner, const char* text, const char* caption, MessageBoxIcon icon);

// Says why the game cannot start (UTF-8 text): on standard error, and where
// a display that shows windows is open (OpenDisplay, GameWindow.h) also in a
// message box with the caption, since a game started from the desktop has no
// terminal; it returns once the player closes the box. The headless backend
// prints it and records it as a message box. Called by the game's entry
// before it exits 1.
void ShowStartRefusal(const char* text, const char* caption);

}  // namespace platform
