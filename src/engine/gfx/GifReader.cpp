// GIF reader: the first image of a GIF87a/GIF89a file, variable-length LZW.
//
// Choices: a zero-filled 256-entry palette (a missing table or an index past
// it gives black); the transparent index gives black; when the code table is
// full, decoding goes on without adding codes until the encoder clears it;
// decoding stops at the end code, at the end of the data, at a code past the
// next free one, or at a first code after a clear that is not a root. The
// pixels not reached stay black.
#include <cstring>
#include <new>

#include "engine/gfx/PictureReaders.h"

namespace {

constexpr int kMaxCodes = 4096;

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Take(size_t n, const uint8_t** out) {
        if (m_size - m_pos < n) {
            return false;
        }
        *out = m_data + m_pos;
        m_pos += n;
        return true;
    }
    int Byte() { return m_pos < m_size ? m_data[m_pos++] : -1; }
    // One data sub-block: its length byte (0 at the end of the data) and that
    // many bytes, cut to what the file still holds. Returns the length.
    size_t SubBlock(const uint8_t** out) {
        const int len = Byte();
        if (len <= 0) {
            return 0;
        }
        size_t n = size_t(len);
        if (m_size - m_pos < n) {
            n = m_size - m_pos;
        }
        *out = m_data + m_pos;
        m_pos += n;
        return n;
    }
    void SkipSubBlocks() {
        const uint8_t* p;
        while (SubBlock(&p) > 0) {
        }
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Reads a colour table of 2^((flags & 7) + 1) entries into a zeroed palette.
bool ReadColourTable(ByteReader* in, int flags, uint8_t palette[256 * 3]) {
    std::memset(palette, 0, 256 * 3);
    const size_t entries = size_t(1) << ((flags & 7) + 1);
    const uint8_t* p;
    if (!in->Take(entries * 3, &p)) {
        return false;
    }
    std::memcpy(palette, p, entries * 3);
    return true;
}

// Writes decoded indices into B,G,R rows, in interlace order when asked.
class PixelSink {
public:
    PixelSink(uint8_t* block, int width, int height, bool interlaced, const uint8_t colours[kMaxCodes][3])
        : m_block(block), m_width(width), m_height(height), m_interlaced(interlaced), m_colours(colours) {
        m_row = m_block;
    }
    bool Full() const { return m_rowIndex >= m_height; }
    // Blackens every pixel not written yet, in the order they would have come.
    void BlackenRest() {
        while (!Full()) {
            std::memset(m_row + size_t(m_x) * 3, 0, size_t(m_width - m_x) * 3);
            m_x = 0;
            NextRow();
        }
    }
    void Put(int index) {
        std::memcpy(m_row + m_x * 3, m_colours[index], 3);
        if (++m_x == m_width) {
            m_x = 0;
            NextRow();
        }
    }

private:
    void NextRow() {
        ++m_rowIndex;
        if (!m_interlaced) {
            m_y += 1;
        } else {
            static const int kStart[4] = {0, 4, 2, 1};
            static const int kStep[4] = {8, 8, 4, 2};
            m_y += kStep[m_pass];
            while (m_y >= m_height && m_pass < 3) {
                ++m_pass;
                m_y = kStart[m_pass];
            }
        }
        if (m_rowIndex < m_height && m_y < m_height) {
            m_row = m_block + size_t(m_y) * size_t(m_width) * 3;
        } else {
            m_rowIndex = m_height;
        }
    }

    uint8_t* m_block;
    int m_width, m_height;
    bool m_interlaced;
    const uint8_t (*m_colours)[3];
    uint8_t* m_row;
    int m_x = 0, m_y = 0, m_rowIndex = 0, m_pass = 0;
};

// The code width grows when the next free code reaches its power of two. The
// test follows every code, not only those that add one: with a minimum code
// size of 1 the first free code (4) already needs a third bit.
inline void WidenWhenFull(int next, int* width) {
    if (next >= (1 << *width) && *width < 12) {
        ++*width;
    }
}

// LZW over the concatenated data bytes; codes taken least significant bit
// first.
void DecodeLzw(const uint8_t* bytes, size_t byteCount, int minCodeSize, PixelSink* sink) {
    uint16_t prefix[kMaxCodes];
    uint16_t suffix[kMaxCodes];
    uint16_t stack[kMaxCodes + 1];

    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    int width = minCodeSize + 1;
    int next = clear + 2;
    int previous = -1;
    int first = 0;   // first index of the previous code's string

    for (int c = 0; c < clear; ++c) {
        prefix[c] = 0;
        suffix[c] = uint16_t(c);
    }

    uint32_t bits = 0;
    int bitCount = 0;
    size_t pos = 0;
    while (!sink->Full()) {
        while (bitCount < width && pos < byteCount) {
            bits |= uint32_t(bytes[pos++]) << bitCount;
            bitCount += 8;
        }
        if (bitCount < width) {
            return;   // the data ended without an end code
        }
        const int code = int(bits & ((1u << width) - 1));
        bits >>= width;
        bitCount -= width;

        if (code == clear) {
            width = minCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) {
            return;
        }
        if (previous < 0) {
            if (code >= clear) {
                return;   // a string needs a root to start from
            }
            // Roots above 255 (minimum code sizes 9..11) have no palette entry.
            sink->Put(code);
            previous = code;
            first = code;
            WidenWhenFull(next, &width);
            continue;
        }
        if (code > next || (code == next && next >= kMaxCodes)) {
            return;
        }

        // Unwind the string of code (or, in the KwKwK case, of previous
        // followed by its own first index) onto the stack.
        int sp = 0;
        int walk = code;
        if (code == next) {
            stack[sp++] = uint16_t(first);
            walk = previous;
        }
        while (walk >= clear) {
            stack[sp++] = suffix[walk];
            walk = prefix[walk];
        }
        // walk is now the root: the first index of the new string.
        const int root = walk;
        if (next < kMaxCodes) {
            prefix[next] = uint16_t(previous);
            suffix[next] = uint16_t(root);
            ++next;
        }
        WidenWhenFull(next, &width);
        sink->Put(root);
        while (sp > 0 && !sink->Full()) {
            sink->Put(stack[--sp]);
        }
        previous = code;
        first = root;
    }
}

}  // namespace

bool DecodeGif(const uint8_t* data, size_t size, uint8_t** pixels, int* width, int* height,
               int64_t maxPixels) {
    *pixels = nullptr;
    ByteReader in(data, size);
    const uint8_t* p;
    if (!in.Take(6, &p) || (std::memcmp(p, "GIF87", 5) != 0 && std::memcmp(p, "GIF89", 5) != 0)) {
        return false;
    }
    if (!in.Take(7, &p)) {
        return false;
    }
    uint8_t globalPalette[256 * 3];
    std::memset(globalPalette, 0, sizeof globalPalette);
    if ((p[4] & 0x80) && !ReadColourTable(&in, p[4], globalPalette)) {
        return false;
    }

    int transparent = -1;
    for (;;) {
        const int introducer = in.Byte();
        if (introducer == ',') {
            break;
        }
        if (introducer != '!') {
            return false;   // the trailer, the end of the file or an unknown block
        }
        const int label = in.Byte();
        if (label < 0) {
            return false;
        }
        if (label == 0xF9) {
            const size_t n = in.SubBlock(&p);
            if (n >= 4) {
                transparent = (p[0] & 1) ? p[3] : -1;
            }
            if (n == 0) {
                continue;
            }
        }
        in.SkipSubBlocks();
    }

    if (!in.Take(9, &p)) {
        return false;
    }
    const int w = p[4] | (p[5] << 8);
    const int h = p[6] | (p[7] << 8);
    const int flags = p[8];
    if (!IsPictureSizeAllowed(w, h, maxPixels)) {
        return false;
    }
    uint8_t localPalette[256 * 3];
    const uint8_t* palette = globalPalette;
    if (flags & 0x80) {
        if (!ReadColourTable(&in, flags, localPalette)) {
            return false;
        }
        palette = localPalette;
    }
    const int minCodeSize = in.Byte();
    if (minCodeSize < 0 || minCodeSize > 11) {
        return false;
    }

    // The image data: every sub-block, concatenated.
    std::vector<uint8_t> lzw;
    size_t n;
    while ((n = in.SubBlock(&p)) > 0) {
        lzw.insert(lzw.end(), p, p + n);
    }

    uint8_t colours[kMaxCodes][3];
    std::memset(colours, 0, sizeof colours);
    for (int i = 0; i < 256; ++i) {
        if (i != transparent) {
            colours[i][0] = palette[i * 3 + 2];
            colours[i][1] = palette[i * 3 + 1];
            colours[i][2] = palette[i * 3 + 0];
        }
    }

    // Not cleared: the sink writes every pixel, black where the data ends early.
    uint8_t* block = new (std::nothrow) uint8_t[size_t(w) * size_t(h) * 3];
    if (!block) {
        return false;
    }
    PixelSink sink(block, w, h, (flags & 0x40) != 0, colours);
    DecodeLzw(lzw.data(), lzw.size(), minCodeSize, &sink);
    sink.BlackenRest();
    *pixels = block;
    *width = w;
    *height = h;
    return true;
}
