#include "engine/core/Color.h"

Color Color::FromRGB565(uint16_t pixel) {
    const int red = (pixel >> 11) << 3;
    const int green = ((pixel >> 5) & 63) << 2;
    const int blue = (pixel & 31) << 3;
    return Color(red, green, blue);
}

uint16_t Color::ToRGB565() const {
    return static_cast<uint16_t>((GetRed() >> 3) * 2048 + (GetGreen() >> 2) * 32 + (GetBlue() >> 3));
}

uint32_t Color::KeyValue() const { return (m_value & 0xFFFFFFu) << 8; }
