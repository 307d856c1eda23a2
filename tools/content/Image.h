// A straight-alpha RGBA picture with top-down rows, the common currency of the
// content tools between drawing and the file writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace content {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba& o) const { return !(*this == o); }
};

struct Image {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;  // top row first

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h)) {}
    Rgba& At(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    const Rgba& At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    bool Empty() const { return width <= 0 || height <= 0; }
    Image Crop(int x, int y, int w, int h) const;
    bool HasTransparency() const;
    bool IsFlat() const;  // every pixel the same after RGB565 reduction (alpha included)
};

// The colour as the game's surfaces hold it.
inline uint16_t ToRgb565(const Rgba& c) {
    return uint16_t(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
}

} // namespace content
