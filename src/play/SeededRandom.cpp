/*
 * Draws pseudo-random numbers from one file-wide counter. Each draw scrambles the counter's
 * current value through a fixed chain of rotations and XORs, where each rotation amount is taken
 * from the value itself, and then advances the counter by 1. The output therefore depends only on
 * the counter's value.
 */
#include "play/SeededRandom.h"

namespace {

uint32_t g_counter = 0;

// Rotations with r in 0..31; a rotation by 0 must not shift by 32.
uint32_t RotateRight(uint32_t a, uint32_t r)
{
    return r == 0 ? a : (a >> r) | (a << (32u - r));
}

uint32_t RotateLeft(uint32_t a, uint32_t r)
{
    return r == 0 ? a : (a << r) | (a >> (32u - r));
}

}  // namespace

uint32_t GetRandomSeed()
{
    return g_counter;
}

void SetRandomSeed(uint32_t seed)
{
    g_counter = seed;
}

uint32_t NextRandom32()
{
    uint32_t a = g_counter ^ 0x18EF5804u;
    g_counter = g_counter + 1u;
    a = RotateRight(a, a % 31u) ^ 0xAB975C31u;
    a = RotateRight(a, a % 30u) ^ 0x780AFE8Fu;
    a = RotateRight(a, a % 29u) ^ 0x18EF5804u;
    a = RotateLeft(a, a % 7u) ^ 0xAB975C31u;
    a = RotateLeft(a, a % 6u) ^ 0x780AFE8Fu;
    a = RotateLeft(a, a % 5u) ^ 0x18EF5804u;
    a = RotateRight(a, a % 23u) ^ 0xAB975C31u;
    a = RotateRight(a, a % 22u) ^ 0x780AFE8Fu;
    return RotateRight(a, a % 21u);
}

int RandomUpTo(int n)
{
    // With n = 5 the modulus is 6, giving 0..5.
    return static_cast<int>(NextRandom32() % (static_cast<uint32_t>(n) + 1u));
}
