#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

// Shared constants. The float values are fixed bit patterns, not whatever a
// compiler makes of a formula: kRadToDeg in particular is one unit in the
// last place below the float nearest 180/pi, and replays depend on it.

namespace math_bits {

// The float with the given IEEE-754 single-precision bits (positive normal
// numbers only), built exactly: the 24-bit significand is exact in float and
// scaling by a power of two is exact.
constexpr float FloatFromBits(uint32_t bits) {
    const int exponent = static_cast<int>((bits >> 23) & 0xFFu) - 127 - 23;
    float value = static_cast<float>((bits & 0x7FFFFFu) | 0x800000u);
    for (int i = 0; i < exponent; ++i)
        value *= 2.0f;
    for (int i = 0; i > exponent; --i)
        value *= 0.5f;
    return value;
}

constexpr uint32_t kInvPiBits = 0x3EA2F983u;
constexpr uint32_t kInvTwoPiBits = 0x3E22F983u;
constexpr uint32_t kSqrtHalfBits = 0x3F3504F3u;
constexpr uint32_t kInvSqrt3Bits = 0x3F13CD3Au;
constexpr uint32_t kDegToRadBits = 0x3C8EFA36u;
constexpr uint32_t kRadToDegBits = 0x42652EE0u;

}  // namespace math_bits

constexpr float kInvPi = math_bits::FloatFromBits(math_bits::kInvPiBits);         // 0.31830987
constexpr float kInvTwoPi = math_bits::FloatFromBits(math_bits::kInvTwoPiBits);   // 0.15915494
constexpr float kSqrtHalf = math_bits::FloatFromBits(math_bits::kSqrtHalfBits);   // 0.70710677
constexpr float kInvSqrt3 = math_bits::FloatFromBits(math_bits::kInvSqrt3Bits);   // 0.57735026
constexpr float kDegToRad = math_bits::FloatFromBits(math_bits::kDegToRadBits);   // 0.017453294
constexpr float kRadToDeg = math_bits::FloatFromBits(math_bits::kRadToDegBits);   // 57.295776

// The decimal forms round to the same floats.
static_assert(kInvPi == 0.31830987f, "kInvPi");
static_assert(kInvTwoPi == 0.15915494f, "kInvTwoPi");
static_assert(kSqrtHalf == 0.70710677f, "kSqrtHalf");
static_assert(kInvSqrt3 == 0.57735026f, "kInvSqrt3");
static_assert(kDegToRad == 0.017453294f, "kDegToRad");
static_assert(kRadToDeg == 57.295776f, "kRadToDeg");

#if defined(__has_builtin)
#if __has_builtin(__builtin_bit_cast)
// And the bits read back as written.
static_assert(__builtin_bit_cast(uint32_t, kInvPi) == math_bits::kInvPiBits, "kInvPi bits");
static_assert(__builtin_bit_cast(uint32_t, kInvTwoPi) == math_bits::kInvTwoPiBits, "kInvTwoPi bits");
static_assert(__builtin_bit_cast(uint32_t, kSqrtHalf) == math_bits::kSqrtHalfBits, "kSqrtHalf bits");
static_assert(__builtin_bit_cast(uint32_t, kInvSqrt3) == math_bits::kInvSqrt3Bits, "kInvSqrt3 bits");
static_assert(__builtin_bit_cast(uint32_t, kDegToRad) == math_bits::kDegToRadBits, "kDegToRad bits");
static_assert(__builtin_bit_cast(uint32_t, kRadToDeg) == math_bits::kRadToDegBits, "kRadToDeg bits");
#endif
#endif

constexpr Vec2 kVec2Zero(0.0f, 0.0f);
constexpr Vec2 kVec2One(1.0f, 1.0f);

constexpr Color kColorBlack(0, 0, 0);
constexpr Color kColorWhite(255, 255, 255);
constexpr Color kColorRed(255, 0, 0);
constexpr Color kColorGreen(0, 255, 0);
constexpr Color kColorBlue(0, 0, 255);
