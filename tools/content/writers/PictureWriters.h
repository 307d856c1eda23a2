// Writers for the picture formats the game reads: TGA (with alpha), BMP (16
// and 24 bits), GIF (LZW encoder) and JPEG (libjpeg), plus the grey
// pictures that serve as "_A" alpha companions. The content generator and
// the tests write their pictures with these; same input, same bytes.
//
// Pictures are given top row first, 4 bytes per pixel R, G, B, A.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;   // width x height x 4, top row first

    RgbaPicture() = default;
    RgbaPicture(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}
    uint8_t* At(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    void Set(int x, int y, int r, int g, int b, int a = 255);
};

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;   // width x height, top row first
    std::vector<uint8_t> palette;   // R, G, B per entry, 1..256 entries
};

// TGA: type 2 (raw) or 10 (run-length), bottom row first. 32 bits with 8
// alpha bits (descriptor 8), or 24 bits without alpha. Run-length packets
// never cross rows.
struct TgaOptions {
    bool alpha = true;
    bool runLength = false;
};
std::vector<uint8_t> EncodeTga(const RgbaPicture& picture, const TgaOptions& options = TgaOptions());

// BMP: 24 bits (B, G, R) or 16 bits (RGB565 with BI_BITFIELDS masks), rows
// bottom-up, each padded to 4 bytes. No alpha.
std::vector<uint8_t> EncodeBmp(const RgbaPicture& picture, int bitsPerPixel = 24);

// GIF89a (or GIF87a) with one image. The palette is padded to a power of two
// (at least 2 entries).
struct GifOptions {
    bool interlaced = false;
    int transparentIndex = -1;     // >= 0: a graphic control extension marks it
    bool localPalette = false;     // the palette as a local table; the global
                                   // table is then a black-and-white dummy
    bool gif87 = false;
    bool clearWhenFull = true;     // clear before the table fills (code 4095
                                   // unused); false: keep coding with a full table
    int subBlockSize = 255;        // 1..255
    int minCodeSize = 0;           // 0: max(2, palette bits)
};
std::vector<uint8_t> EncodeGif(const IndexedPicture& picture, const GifOptions& options = GifOptions());

// JPEG through libjpeg, 3 components (R = G = B for grey pictures: the game
// refuses 1-component JPEGs), or 1 component when greyscale is asked;
// baseline, or progressive when asked.
std::vector<uint8_t> EncodeJpeg(const RgbaPicture& picture, int quality = 90, bool greyscale = false,
                                bool progressive = false);

// The alpha companion of a picture: grey levels = alpha (white opaque).
RgbaPicture AlphaAsGrey(const RgbaPicture& picture);
// The same as a GIF picture: indices = alpha over a 256-step grey ramp, so a
// GIF companion carries the alpha exactly.
IndexedPicture AlphaAsGreyIndexed(const RgbaPicture& picture);

// A palette picture of the colours (alpha ignored): exact when the picture
// holds at most 256 colours, else the nearest colour of a 6 x 7 x 6 cube.
IndexedPicture ToIndexed(const RgbaPicture& picture);

// Writes bytes to a host path (not a game path); false on failure.
bool WriteBytes(const std::string& hostPath, const std::vector<uint8_t>& bytes);

}  // namespace pictures
