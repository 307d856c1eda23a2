// Number rules shared by the sprite model and the fonts: the loop reduction of
// track times, rounding of float positions to pixels, and int arithmetic that
// cannot overflow on values taken from data files.
#pragma once

#include <cmath>
#include <cstdint>
#include <climits>

#include "engine/gfx/FloatToInt.h"

namespace spritemath {

// x - y * trunc(x / y), truncated towards zero (a negative x stays negative),
// or x itself when y is 0. The truncation stays in float, so huge or
// non-finite values give a float result rather than an undefined int cast.
inline float FMod(float x, float y) {
    if (y == 0.0f)
        return x;
    float q = std::trunc(x / y);
    float p = y * q;
    return x - p;
}

// Rounded half away from zero: 0.5 added or taken away by sign, then
// truncated (in float, as the pictures have always been placed), saturating
// at the int range.
inline int RoundHalfAway(float v) {
    float r = v >= 0.0f ? v + 0.5f : v - 0.5f;
    return TruncToInt(r);
}

// 64-bit value clamped into the int range.
inline int ClampToInt(int64_t v) {
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// Width of the inclusive span [first, last], without overflow.
inline int InclusiveSpan(int first, int last) {
    return ClampToInt(static_cast<int64_t>(last) - first + 1);
}

}  // namespace spritemath
