#pragma once

#include <cstdint>

// A colour held as one 32-bit value 0x00RRGGBB. Magenta (255, 0, 255) is the
// blitters' key colour: a draw in magenta draws nothing.
class Color {
public:
    constexpr Color() : m_value(0) {}
    // Each component is taken modulo 256.
    constexpr Color(int r, int g, int b) : m_value(Pack(r, g, b)) {}

    void SetRGB(int r, int g, int b) { m_value = Pack(r, g, b); }
    Color& SetValue(uint32_t v) {
        m_value = v;
        return *this;
    }
    void SetRGBValue(uint32_t v) { m_value = v & 0xFFFFFFu; }
    void Clear() { m_value = 0; }

    constexpr uint32_t GetValue() const { return m_value; }
    constexpr int GetRed() const { return static_cast<int>((m_value >> 16) & 255u); }
    constexpr int GetGreen() const { return static_cast<int>((m_value >> 8) & 255u); }
    constexpr int GetBlue() const { return static_cast<int>(m_value & 255u); }

    // The 5-6-5 fields shifted up; the low bits stay 0 (0xFFFF -> 248, 252, 248).
    static Color FromRGB565(uint16_t pixel);
    // (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3
    uint16_t ToRGB565() const;
    // (value & 0xFFFFFF) << 8; exactly 0xFF00FF00 for the key colour magenta.
    uint32_t KeyValue() const;
    bool IsKey() const { return KeyValue() == 0xFF00FF00u; }

    friend bool operator==(const Color& a, const Color& b) { return a.m_value == b.m_value; }
    friend bool operator!=(const Color& a, const Color& b) { return a.m_value != b.m_value; }

private:
    static constexpr uint32_t Pack(int r, int g, int b) {
        return (static_cast<uint32_t>(r) & 255u) << 16 | (static_cast<uint32_t>(g) & 255u) << 8 |
               (static_cast<uint32_t>(b) & 255u);
    }

    uint32_t m_value;
};
