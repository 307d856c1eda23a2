// What the headless game window records for tests.
#pragma once

namespace platform {
namespace headless {

// Whether the game window made by CreateGameWindow is shown now.
bool IsGameWindowShown();
// The system cursor's state as the game last set it (true at the start).
bool IsSystemCursorShown();
// Game windows that exist now.
int GetGameWindowCount();
// false: the next CreateGameWindow fails (default true).
void SetGameWindowAvailable(bool available);

}  // namespace headless
}  // namespace platform
