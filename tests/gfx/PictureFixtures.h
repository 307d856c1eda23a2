// Small pictures for the reader tests, and their expected decoded bytes.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "writers/PictureWriters.h"

namespace fixtures {

// w x h pixels whose colours and alpha differ at every position.
inline pictures::RgbaPicture Gradient(int w, int h) {
    pictures::RgbaPicture p(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            p.Set(x, y, (x * 37 + y * 11) & 255, (x * 5 + y * 71) & 255, (x * 13 + y * 29 + 100) & 255,
                  (x * 23 + y * 47 + 3) & 255);
        }
    }
    return p;
}

// Random indices below paletteSize, with runs so that LZW strings repeat.
inline pictures::IndexedPicture RandomIndexed(int w, int h, int paletteSize, unsigned seed, int runChance = 50) {
    std::mt19937 rng(seed);
    pictures::IndexedPicture p;
    p.width = w;
    p.height = h;
    p.indices.resize(size_t(w) * size_t(h));
    int last = 0;
    for (auto& index : p.indices) {
        if (int(rng() % 100) >= runChance) {
            last = int(rng() % unsigned(paletteSize));
        }
        index = uint8_t(last);
    }
    for (int i = 0; i < paletteSize; ++i) {
        p.palette.push_back(uint8_t(i * 7 + 1));
        p.palette.push_back(uint8_t(255 - i));
        p.palette.push_back(uint8_t(i * 3 + 50));
    }
    return p;
}

// What the GIF reader must give for p: B, G, R rows from the top; the
// transparent index black.
inline std::vector<uint8_t> ExpectedGifPixels(const pictures::IndexedPicture& p, int transparent = -1) {
    std::vector<uint8_t> out;
    for (uint8_t index : p.indices) {
        const bool black = index == transparent || size_t(index) * 3 + 2 >= p.palette.size();
        for (int c = 2; c >= 0; --c) {
            out.push_back(black ? 0 : p.palette[size_t(index) * 3 + size_t(c)]);
        }
    }
    return out;
}

}  // namespace fixtures
