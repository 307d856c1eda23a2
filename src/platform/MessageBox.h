// Modal message boxes with one OK button.
#pragma once

namespace platform {

struct Window;

enum class MessageBoxIcon { None, Error, Warning, Information };

// Shows text with the caption (null: "Error", the system's default caption)
// and waits until the player closes it. owner may be null. Called by
// Gf2D::Present (unbalanced stacks) and the picture readers (missing files).
void ShowMessageBox(const Window* owner, const char* text, const char* caption, MessageBoxIcon icon);

}  // namespace platform
