#pragma once
#include <cstdint>

// The stage generator: the only randomness that changes play. Its whole state
// is one process-wide counter, so saving the counter and setting it back
// replays every later draw (board refill, lone-egg angels).

// The current counter (saved with a stage as its seed or resume point).
uint32_t GetRandomSeed();
// Sets the counter; the next draw is the one made from this value.
void SetRandomSeed(uint32_t seed);
// The value for the current counter; the counter advances by 1.
uint32_t NextRandom32();
// NextRandom32() modulo (n + 1), unsigned: a value in 0..n.
int RandomUpTo(int n);
