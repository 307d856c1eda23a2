#pragma once

#include "engine/core/String.h"

// Decimal text with a ',' between groups of three digits counted from the
// right: 0 -> "0", 999 -> "999", 1000 -> "1,000", 1234567 -> "1,234,567".
// A negative value groups its digits the same way after the '-' ("-1,000").
String FormatThousands(int value);
