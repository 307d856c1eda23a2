// Clipboard text in the game's single-byte text. The desktop's clipboard
// holds UTF-8 (GameText.h converts); a paste of what the game itself put
// there last gives back its exact bytes, also those UTF-8 cannot carry. A
// copy of bytes none of which has a character leaves the desktop's text as
// it is; the game still pastes them back while the desktop keeps that text.
// Main thread only; failures are silent.
#pragma once

#include <string>

namespace platform {

// False when the clipboard holds no text or an empty one (out is then "").
bool GetClipboardText(std::string* out);
// Puts the bytes up to the first zero there; false when nothing was placed.
bool SetClipboardText(const std::string& gameText);

}  // namespace platform
