// The headless clipboard (kept in memory) and links (recorded, never opened).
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

}  // namespace headless
}  // namespace platform
