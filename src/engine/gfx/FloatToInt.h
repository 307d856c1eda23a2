// Float to int conversions for values that come from data (alpha keys,
// sprite positions): truncation toward zero that saturates at the int range
// and maps NaN to 0, so no input reaches an undefined conversion. Equal to
// a plain cast for every value the cast can hold.
#pragma once

#include <climits>

inline int TruncToInt(float f) {
    if (f != f) return 0;  // NaN
    if (f >= 2147483648.0f) return INT_MAX;
    if (f < -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}
