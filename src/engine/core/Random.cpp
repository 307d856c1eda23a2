#include "engine/core/Random.h"

#include <cstdint>

#include "platform/Clock.h"

namespace {

uint32_t g_state = 1;  // the sequence of an unseeded generator
bool g_seeded = false;

}  // namespace

void Random::Seed() {
    if (g_seeded) return;
    g_seeded = true;
    g_state = platform::GetTickCount32();
}

int Random::Next() {
    g_state = g_state * 214013u + 2531011u;  // unsigned: wraps modulo 2^32
    return static_cast<int>((g_state >> 16) & 0x7FFF);
}

void Random::ResetForTests() {
    g_seeded = false;
    g_state = 1;
}
