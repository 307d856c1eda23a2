// TGA reader: true-colour and grey pictures, raw or run-length, kept as
// stored (bottom row first, B,G,R[,A]).
#include <cstring>
#include <new>

#include "engine/gfx/Image.h"
#include "engine/gfx/PictureReaders.h"

namespace {

constexpr size_t kTgaHeaderSize = 18;

uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// count copies of one pixel of bytesPerPixel (1 to 4) bytes, each copy of a
// size the compiler knows.
template <size_t N>
void RepeatPixelOf(uint8_t* dst, const uint8_t* pixel, size_t count) {
    for (size_t i = 0; i < count; ++i) std::memcpy(dst + i * N, pixel, N);
}

void RepeatPixel(uint8_t* dst, const uint8_t* pixel, size_t bytesPerPixel, size_t count) {
    switch (bytesPerPixel) {
        case 1: std::memset(dst, pixel[0], count); break;
        case 2: RepeatPixelOf<2>(dst, pixel, count); break;
        case 3: RepeatPixelOf<3>(dst, pixel, count); break;
        default: RepeatPixelOf<4>(dst, pixel, count); break;
    }
}

}  // namespace

int DecodeTga(const uint8_t* data, size_t size, Image* image, int64_t maxPixels) {
    image->Free();
    if (size < kTgaHeaderSize) {
        return 0;
    }
    const int idLength = data[0];
    const int colourMapType = data[1];
    const int imageType = data[2];
    const int width = ReadU16(data + 12);
    const int height = ReadU16(data + 14);
    const int bitsPerPixel = data[16];
    const int alphaBits = data[17] & 15;

    if (colourMapType == 1) {
        return 0;
    }
    int kind;
    bool runLength;
    switch (imageType) {
        case 2:  kind = Image::kColour; runLength = false; break;
        case 10: kind = Image::kColour; runLength = true; break;
        case 3:  kind = Image::kGrey; runLength = false; break;
        case 11: kind = Image::kGrey; runLength = true; break;
        default: return 0;
    }
    if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) {
        return 0;
    }
    if (alphaBits != 0 && alphaBits != 8) {
        return 0;
    }
    if (kind == Image::kColour && bitsPerPixel == 32) {
        kind = Image::kColourAlpha;
    }
    size_t pos = kTgaHeaderSize + size_t(idLength);
    if (pos > size) {
        return 0;
    }
    // A picture without pixels is read, as an empty one.
    if (width == 0 || height == 0) {
        image->Adopt(nullptr, width, height, bitsPerPixel, alphaBits, kind);
        return 1;
    }
    if (!IsPictureSizeAllowed(width, height, maxPixels)) {
        return 0;
    }
    const size_t bytesPerPixel = size_t(bitsPerPixel / 8);
    const size_t pixelCount = size_t(width) * size_t(height);
    const size_t blockSize = pixelCount * bytesPerPixel;
    const size_t left = size - pos;

    // A file too short to hold every pixel is a short read: refuse it before
    // allocating. A run-length packet of 1 + bytesPerPixel bytes gives at most
    // 128 pixels.
    if (!runLength && left < blockSize) {
        return 0;
    }
    if (runLength && (left / (1 + bytesPerPixel) + 1) * 128 < pixelCount) {
        return 0;
    }

    // Every byte is written below (or the file is refused).
    uint8_t* block = new (std::nothrow) uint8_t[blockSize];
    if (!block) {
        return 0;
    }
    if (!runLength) {
        std::memcpy(block, data + pos, blockSize);
    } else {
        size_t filled = 0;
        while (filled < pixelCount) {
            if (pos >= size) {
                delete[] block;
                return 0;
            }
            const int header = data[pos++];
            size_t count = size_t(header & 127) + 1;
            if (count > pixelCount - filled) {
                count = pixelCount - filled;   // never past the last pixel
            }
            uint8_t* dst = block + filled * bytesPerPixel;
            if (header & 0x80) {
                if (size - pos < bytesPerPixel) {
                    delete[] block;
                    return 0;
                }
                RepeatPixel(dst, data + pos, bytesPerPixel, count);
                pos += bytesPerPixel;
            } else {
                const size_t bytes = count * bytesPerPixel;
                if (size - pos < bytes) {
                    delete[] block;
                    return 0;
                }
                std::memcpy(dst, data + pos, bytes);
                pos += bytes;
            }
            filled += count;
        }
    }
    image->Adopt(block, width, height, bitsPerPixel, alphaBits, kind);
    return 1;
}
