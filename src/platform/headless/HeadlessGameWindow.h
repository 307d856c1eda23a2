// What the headless game window records for tests.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/WindowLayout.h"

namespace platform {
namespace headless {

// Whether the game window made by CreateGameWindow is shown now.
bool IsGameWindowShown();
// The system cursor's state as the game last set it (true at the start).
bool IsSystemCursorShown();
// Game windows that exist now.
int GetGameWindowCount();
// The icon given to the game window last made (R, G, B, A bytes, rows from
// the top), and its size; empty and 0 x 0 while it has none.
const std::vector<uint8_t>& GetGameWindowIcon(int* width, int* height);
// false: the next CreateGameWindow fails (default true).
void SetGameWindowAvailable(bool available);
// The desktop's usable area the doubled window is placed on (default
// 1920 x 1080 at (0, 0)).
void SetDesktopUsableArea(const ScreenRect& usable);

}  // namespace headless
}  // namespace platform
