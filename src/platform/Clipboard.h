// Clipboard text in the game's single-byte text (GameText.h converts it from
// and to the desktop's UTF-8). The headless backend keeps it in memory.
#pragma once

#include <string>

namespace platform {

// False when the clipboard holds no text (out is then "").
bool GetClipboardText(std::string* out);
bool SetClipboardText(const std::string& gameText);

}  // namespace platform
