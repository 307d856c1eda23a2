// TGA reader: true-colour and grey pictures, raw or run-length. DecodeTga
// keeps the pixels as stored (bottom row first, B,G,R[,A]); DecodeTgaToRgb565
// converts 24- and 32-bit pictures straight into surface rows. Both walk the
// pixel data the same way.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "engine/gfx/Image.h"
#include "engine/gfx/PictureReaders.h"

namespace {

constexpr size_t kTgaHeaderSize = 18;

uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Hands the pixel data to the sink in file order: sink.Copy(src, count) for
// count stored pixels, sink.Repeat(pixel, count) for a run. Together they
// give exactly width x height pixels (a packet never writes past the last
// one). False when the data ends first.
template <class Sink>
bool WalkTgaPixels(const uint8_t* data, size_t size, const TgaLayout& layout, Sink& sink) {
    const size_t bytesPerPixel = size_t(layout.bitsPerPixel / 8);
    const size_t pixelCount = size_t(layout.width) * size_t(layout.height);
    size_t pos = layout.dataOffset;
    if (!layout.runLength) {
        if (size - pos < pixelCount * bytesPerPixel) {
            return false;
        }
        sink.Copy(data + pos, pixelCount);
        return true;
    }
    size_t filled = 0;
    while (filled < pixelCount) {
        if (pos >= size) {
            return false;
        }
        const int header = data[pos++];
        const size_t count = std::min(size_t(header & 127) + 1, pixelCount - filled);
        if (header & 0x80) {
            if (size - pos < bytesPerPixel) {
                return false;
            }
            sink.Repeat(data + pos, count);
            pos += bytesPerPixel;
        } else {
            const size_t bytes = count * bytesPerPixel;
            if (size - pos < bytes) {
                return false;
            }
            sink.Copy(data + pos, count);
            pos += bytes;
        }
        filled += count;
    }
    return true;
}

// count copies of one pixel of bytesPerPixel (1 to 4) bytes, each copy of a
// size the compiler knows.
template <size_t N>
void RepeatPixelOf(uint8_t* dst, const uint8_t* pixel, size_t count) {
    for (size_t i = 0; i < count; ++i) std::memcpy(dst + i * N, pixel, N);
}

// The pixels as stored, into one block.
struct BlockSink {
    uint8_t* dst;
    size_t bytesPerPixel;

    void Copy(const uint8_t* src, size_t count) {
        std::memcpy(dst, src, count * bytesPerPixel);
        dst += count * bytesPerPixel;
    }
    void Repeat(const uint8_t* pixel, size_t count) {
        switch (bytesPerPixel) {
            case 1: std::memset(dst, pixel[0], count); break;
            case 2: RepeatPixelOf<2>(dst, pixel, count); break;
            case 3: RepeatPixelOf<3>(dst, pixel, count); break;
            default: RepeatPixelOf<4>(dst, pixel, count); break;
        }
        dst += count * bytesPerPixel;
    }
};

// N bytes a pixel (B,G,R[,A]) into RGB565 surface rows, file row r going to
// surface row height - 1 - r; with Plane, the alpha bytes >> 2 into the plane.
template <size_t N, bool Plane>
class Rgb565Sink {
public:
    Rgb565Sink(int width, int height, uint16_t* pixels, int pitch, uint8_t* alpha)
        : m_width(size_t(width)), m_pitch(size_t(pitch)), m_pixels(pixels), m_alpha(alpha), m_col(0),
          m_row(size_t(height - 1)) {}

    void Copy(const uint8_t* src, size_t count) {
        while (count > 0) {
            const size_t n = std::min(count, m_width - m_col);
            uint16_t* dst = m_pixels + m_row * m_pitch + m_col;
            if (N == 4) {
                // One 32-bit load a pixel: B | G << 8 | R << 16 | A << 24.
                uint8_t* a = Plane ? m_alpha + m_row * m_width + m_col : nullptr;
                for (size_t i = 0; i < n; ++i) {
                    uint32_t p;
                    std::memcpy(&p, src + i * 4, 4);
                    dst[i] = uint16_t((p >> 8 & 0xF800) | (p >> 5 & 0x07E0) | (p >> 3 & 0x001F));
                    if (Plane) a[i] = uint8_t(p >> 26);
                }
            } else {
                for (size_t i = 0; i < n; ++i) dst[i] = BgrToRgb565(src + i * N);
            }
            src += n * N;
            count -= n;
            Advance(n);
        }
    }
    void Repeat(const uint8_t* pixel, size_t count) {
        const uint16_t colour = BgrToRgb565(pixel);
        const uint8_t level = Plane ? uint8_t(pixel[3] >> 2) : 0;
        while (count > 0) {
            const size_t n = std::min(count, m_width - m_col);
            uint16_t* dst = m_pixels + m_row * m_pitch + m_col;
            uint8_t* a = Plane ? m_alpha + m_row * m_width + m_col : nullptr;
            for (size_t i = 0; i < n; ++i) {
                dst[i] = colour;
                if (Plane) a[i] = level;
            }
            count -= n;
            Advance(n);
        }
    }

private:
    // Past the last pixel of a row the next row up begins; past the top row
    // no pixel is left to write.
    void Advance(size_t n) {
        m_col += n;
        if (m_col == m_width) {
            m_col = 0;
            --m_row;
        }
    }

    size_t m_width;
    size_t m_pitch;
    uint16_t* m_pixels;
    uint8_t* m_alpha;
    size_t m_col;
    size_t m_row;
};

template <size_t N, bool Plane>
bool WalkIntoRgb565(const uint8_t* data, size_t size, const TgaLayout& layout, uint16_t* pixels, int pitch,
                    uint8_t* alpha) {
    Rgb565Sink<N, Plane> sink(layout.width, layout.height, pixels, pitch, alpha);
    return WalkTgaPixels(data, size, layout, sink);
}

}  // namespace

bool ParseTga(const uint8_t* data, size_t size, TgaLayout* layout, int64_t maxPixels) {
    if (size < kTgaHeaderSize) {
        return false;
    }
    const int idLength = data[0];
    const int colourMapType = data[1];
    const int imageType = data[2];
    TgaLayout t;
    t.width = ReadU16(data + 12);
    t.height = ReadU16(data + 14);
    t.bitsPerPixel = data[16];
    t.alphaBits = data[17] & 15;

    if (colourMapType == 1) {
        return false;
    }
    switch (imageType) {
        case 2:  t.kind = Image::kColour; t.runLength = false; break;
        case 10: t.kind = Image::kColour; t.runLength = true; break;
        case 3:  t.kind = Image::kGrey; t.runLength = false; break;
        case 11: t.kind = Image::kGrey; t.runLength = true; break;
        default: return false;
    }
    if (t.bitsPerPixel != 8 && t.bitsPerPixel != 16 && t.bitsPerPixel != 24 && t.bitsPerPixel != 32) {
        return false;
    }
    if (t.alphaBits != 0 && t.alphaBits != 8) {
        return false;
    }
    if (t.kind == Image::kColour && t.bitsPerPixel == 32) {
        t.kind = Image::kColourAlpha;
    }
    t.dataOffset = kTgaHeaderSize + size_t(idLength);
    if (t.dataOffset > size) {
        return false;
    }
    if (t.width != 0 && t.height != 0) {
        if (!IsPictureSizeAllowed(t.width, t.height, maxPixels)) {
            return false;
        }
        // A file too short to hold every pixel is a short read: refuse it
        // before anything is allocated. A run-length packet of
        // 1 + bytesPerPixel bytes gives at most 128 pixels.
        const size_t bytesPerPixel = size_t(t.bitsPerPixel / 8);
        const size_t pixelCount = size_t(t.width) * size_t(t.height);
        const size_t left = size - t.dataOffset;
        if (!t.runLength && left < pixelCount * bytesPerPixel) {
            return false;
        }
        if (t.runLength && (left / (1 + bytesPerPixel) + 1) * 128 < pixelCount) {
            return false;
        }
    }
    *layout = t;
    return true;
}

int DecodeTga(const uint8_t* data, size_t size, Image* image, int64_t maxPixels) {
    image->Free();
    TgaLayout layout;
    if (!ParseTga(data, size, &layout, maxPixels)) {
        return 0;
    }
    // A picture without pixels is read, as an empty one.
    if (layout.width == 0 || layout.height == 0) {
        image->Adopt(nullptr, layout.width, layout.height, layout.bitsPerPixel, layout.alphaBits, layout.kind);
        return 1;
    }
    const size_t bytesPerPixel = size_t(layout.bitsPerPixel / 8);
    // Every byte is written below (or the file is refused).
    uint8_t* block = new (std::nothrow) uint8_t[size_t(layout.width) * size_t(layout.height) * bytesPerPixel];
    if (!block) {
        return 0;
    }
    BlockSink sink{block, bytesPerPixel};
    if (!WalkTgaPixels(data, size, layout, sink)) {
        delete[] block;
        return 0;
    }
    image->Adopt(block, layout.width, layout.height, layout.bitsPerPixel, layout.alphaBits, layout.kind);
    return 1;
}

bool DecodeTgaToRgb565(const uint8_t* data, size_t size, const TgaLayout& layout, uint16_t* pixels, int pitch,
                       uint8_t* alpha) {
    if (layout.bitsPerPixel != 24 && layout.bitsPerPixel != 32) {
        return false;
    }
    if (layout.width == 0 || layout.height == 0) {
        return true;
    }
    if (layout.bitsPerPixel == 24) {
        return WalkIntoRgb565<3, false>(data, size, layout, pixels, pitch, nullptr);
    }
    if (alpha) {
        return WalkIntoRgb565<4, true>(data, size, layout, pixels, pitch, alpha);
    }
    return WalkIntoRgb565<4, false>(data, size, layout, pixels, pitch, nullptr);
}
