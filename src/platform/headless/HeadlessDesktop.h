// The headless clipboard and links (recorded, never opened). The clipboard
// stands for the desktop's as SDL shows it: it holds UTF-8 text, and an
// empty one holds no text; the game's bytes go through the same memory of
// its last copy as with SDL.
#pragma once

#include <string>
#include <vector>

namespace platform {
namespace headless {

// Links OpenLink accepted, oldest first.
const std::vector<std::string>& GetOpenedLinks();
void ClearOpenedLinks();
// Empties the clipboard: GetClipboardText finds no text.
void ClearClipboard();
// Another program copies this UTF-8 text (up to its first zero).
void SetDesktopClipboard(const std::string& utf8);
// The UTF-8 text the clipboard holds; "" for none.
const std::string& GetDesktopClipboard();
// While set, the desktop refuses the text SetClipboardText publishes, so
// nothing is placed.
void FailClipboardPuts(bool fail);

}  // namespace headless
}  // namespace platform
