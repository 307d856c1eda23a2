// BMP reader: 16-bit (taken as RGB565) and 24-bit pictures, rows bottom-up.
#include <cstring>

#include "engine/gfx/PictureReaders.h"

namespace {

// Sizes of the file header and the info header; ParseBmp reads nothing past their sum before it
// checks the pixel data.
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

}  // namespace

// The layout is reset first, so a false answer leaves it default. Little-endian fields: the
// reserved words at 6 and 8, the pixel offset at 10, and in the info header the width at 4, the
// height at 8 and the bit count at 14.
bool ParseBmp(const uint8_t* data, size_t size, BmpLayout* layout, int64_t maxPixels) {
    *layout = BmpLayout();
    if (size < kFileHeaderSize + kInfoHeaderSize) {
        return false;
    }
    // The type is not tested; both reserved words must be 0.
    if (ReadU16(data + 6) != 0 || ReadU16(data + 8) != 0) {
        return false;
    }
    const uint32_t offset = ReadU32(data + 10);
    const uint8_t* info = data + kFileHeaderSize;
    const int32_t width = int32_t(ReadU32(info + 4));
    const int32_t height = int32_t(ReadU32(info + 8));
    const int bits = ReadU16(info + 14);
    if (bits != 16 && bits != 24) {
        return false;
    }
    if (!IsPictureSizeAllowed(width, height, maxPixels)) {
        return false;
    }
    // Rows are padded to a multiple of 4 bytes: width 5 at 24 bits is 15 bytes, and (15 + 3) & ~3
    // gives 16.
    const size_t rowLength = (size_t(width) * size_t(bits / 8) + 3) & ~size_t(3);
    // Dividing the remaining bytes by the row length, rather than multiplying the row length by
    // the height, keeps the test from overflowing. Testing offset > size first keeps size - offset
    // from wrapping.
    if (offset > size || (size - offset) / rowLength < size_t(height)) {
        return false;   // the pixel data ends before the last row
    }
    layout->width = width;
    layout->height = height;
    layout->bitsPerPixel = bits;
    layout->pixelOffset = offset;
    layout->rowLength = rowLength;
    return true;
}

// Takes a layout from a successful ParseBmp of the same data; dstPitch is in pixels. Output row y
// reads file row h - 1 - y, since the file stores the bottom row first.
void ConvertBmpPixels(const uint8_t* data, const BmpLayout& layout, uint16_t* dst, int dstPitch) {
    const int w = layout.width;
    const int h = layout.height;
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = data + layout.pixelOffset + size_t(h - 1 - y) * layout.rowLength;
        uint16_t* out = dst + size_t(y) * size_t(dstPitch);
        if (layout.bitsPerPixel == 16) {
            std::memcpy(out, src, size_t(w) * 2);   // the row without its padding
        } else {
            for (int x = 0; x < w; ++x) {
                const int b = src[0], g = src[1], r = src[2];
                // Keeps the top 5, 6 and 5 bits of red, green and blue, which are stored blue
                // first: r 0xFF, g 0x80, b 0x10 gives 0xF800 | 0x400 | 0x2 = 0xFC02.
                out[x] = uint16_t((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3);
                src += 3;
            }
        }
    }
}
