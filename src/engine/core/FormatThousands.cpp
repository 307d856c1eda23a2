#include "engine/core/FormatThousands.h"

String FormatThousands(int value) {
    String text;
    text.SetInt(value, 10);
    // Group the digits only, so that a sign never gets a comma of its own.
    const int first = (text.GetLength() > 0 && text.GetAt(0) == '-') ? 1 : 0;
    const String digits = text.Mid(first, -1);
    const int length = digits.GetLength();

    String grouped;
    for (int i = length - 1; i >= 0; --i) {
        if ((length - i - 1) % 3 == 0 && i != length - 1)
            grouped.Append(',');
        grouped.Append(digits.GetAt(i));
    }
    grouped.Reverse();  // built from the right
    if (first)
        grouped = "-" + grouped;
    return grouped;
}
