#pragma once
// How far the values of a stored stage may reach. The bounds come from what
// the game itself writes, with a wide margin; a stage file holding anything
// beyond them reads as a damaged one. Every position and size derived from
// them then stays far inside the int range.
#include <cstdint>

#include "play/ReplayEvent.h"  // kMaxStoredTime

// Pixels from the board's corner, either way: a board is at most 16 cells of
// 255 pixels a side, new eggs drop in from above it, and angel eggs start,
// rest and sleep a few hundred pixels off it.
constexpr float kMaxBoardOffset = 65536.0f;
// Egg speeds and the fall's gravity, pixels per second (squared); the game
// uses a gravity of 600 and speeds of a few thousand at most.
constexpr float kMaxEggSpeed = 1e6f;
// The pointer, in screen pixels either way (the screen is 640 x 480).
constexpr int32_t kMaxCursorOffset = 65536;
// A time since something happened: from 0 to the longest stored time.
constexpr float kMinElapsed = 0.0f;
