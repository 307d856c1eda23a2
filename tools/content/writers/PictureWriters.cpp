/*
 * Turns in-memory RGBA or indexed pictures into complete TGA, BMP, GIF and JPEG byte streams, and
 * also derives grey alpha companions and palette pictures and writes bytes to disk. Each encoder
 * reads pixels through RgbaPicture::At or the indices vector, reorders channels into the target's
 * byte order, and appends to a growing vector using the little-endian helpers PutU16 and PutU32.
 * An IndexedPicture, for example one from ToIndexed or AlphaAsGreyIndexed, goes to EncodeGif.
 * EncodeGif writes the headers and palettes, then passes the indices in row order to EncodeLzw,
 * which packs codes through CodeWriter. Calls share no state beyond their arguments.
 */
#include "writers/PictureWriters.h"

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <map>

#include <jpeglib.h>

namespace pictures {

namespace {

// Low byte first: 0x1234 appends 0x34 then 0x12. Only the low 16 bits of v are kept.
void PutU16(std::vector<uint8_t>* out, unsigned v) {
    out->push_back(uint8_t(v));
    out->push_back(uint8_t(v >> 8));
}
// Little-endian 32 bits as two PutU16 calls: 0x00010203 appends 03 02 01 00.
void PutU32(std::vector<uint8_t>* out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

}  // namespace

// The casts keep only the low 8 bits, so 256 stores 0 and -1 stores 255. x and y must lie inside
// the picture, because At indexes the vector directly.
void RgbaPicture::Set(int x, int y, int r, int g, int b, int a) {
    uint8_t* p = At(x, y);
    p[0] = uint8_t(r);
    p[1] = uint8_t(g);
    p[2] = uint8_t(b);
    p[3] = uint8_t(a);
}

// ---- TGA --------------------------------------------------------------------

std::vector<uint8_t> EncodeTga(const RgbaPicture& picture, const TgaOptions& options) {
    const int bytesPerPixel = options.alpha ? 4 : 3;
    // The 18-byte header starts with no id and no colour map. Image type 10 is run-length true
    // colour and 2 is raw. Nine zero bytes then cover the colour-map spec and the x/y origin, and
    // width, height, depth and descriptor follow.
    std::vector<uint8_t> out = {0, 0, uint8_t(options.runLength ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PutU16(&out, unsigned(picture.width));
    PutU16(&out, unsigned(picture.height));
    out.push_back(uint8_t(bytesPerPixel * 8));
    out.push_back(options.alpha ? 8 : 0);   // alpha bits; origin bottom-left

    // TGA stores pixels as B, G, R(, A), so red and blue are swapped here. At 3 bytes per pixel
    // the alpha is dropped.
    auto pixel = [&](int x, int y, uint8_t* dst) {
        const uint8_t* p = picture.At(x, y);
        dst[0] = p[2];
        dst[1] = p[1];
        dst[2] = p[0];
        if (bytesPerPixel == 4) {
            dst[3] = p[3];
        }
    };
    // Bit 5 of the descriptor is clear, which means a bottom-left origin, so rows are written from
    // the bottom up. The run state restarts on every row.
    for (int y = picture.height - 1; y >= 0; --y) {
        if (!options.runLength) {
            for (int x = 0; x < picture.width; ++x) {
                uint8_t px[4];
                pixel(x, y, px);
                out.insert(out.end(), px, px + bytesPerPixel);
            }
            continue;
        }
        int x = 0;
        while (x < picture.width) {
            uint8_t first[4];
            pixel(x, y, first);
            // Length of the run of equal pixels from x (up to 128).
            int run = 1;
            // A run stops at 128 pixels because the packet header stores count - 1 in 7 bits.
            while (x + run < picture.width && run < 128) {
                uint8_t px[4];
                pixel(x + run, y, px);
                if (std::memcmp(px, first, size_t(bytesPerPixel)) != 0) {
                    break;
                }
                ++run;
            }
            // Example: four equal pixels give header 0x83 followed by a single copy of the pixel.
            if (run >= 2) {
                out.push_back(uint8_t(0x80 | (run - 1)));
                out.insert(out.end(), first, first + bytesPerPixel);
                x += run;
                continue;
            }
            // Literal packet up to the next run of two or more.
            int count = 1;
            // A literal packet grows while the next two pixels differ and stops before a pair that
            // would start a run. Example: A B C C gives count 2, header 0x01, and then C C becomes
            // a run packet. The last pixel of a row has no pair after it, so it is always
            // absorbed.
            while (x + count < picture.width && count < 128) {
                uint8_t a[4], b[4];
                pixel(x + count, y, a);
                if (x + count + 1 < picture.width) {
                    pixel(x + count + 1, y, b);
                    if (std::memcmp(a, b, size_t(bytesPerPixel)) == 0) {
                        break;
                    }
                }
                ++count;
            }
            out.push_back(uint8_t(count - 1));
            for (int i = 0; i < count; ++i) {
                uint8_t px[4];
                pixel(x + i, y, px);
                out.insert(out.end(), px, px + bytesPerPixel);
            }
            x += count;
        }
    }
    return out;
}

// ---- BMP --------------------------------------------------------------------

std::vector<uint8_t> EncodeBmp(const RgbaPicture& picture, int bitsPerPixel) {
    // Any value other than 16 produces 24-bit output.
    const bool sixteen = bitsPerPixel == 16;
    // Each row is rounded up to a multiple of 4 bytes: width 5 at 16 bits is 10 bytes, padded to
    // 12, and width 3 at 24 bits is 9 bytes, padded to 12.
    const uint32_t rowLength = (uint32_t(picture.width) * (sixteen ? 2 : 3) + 3) & ~3u;
    // Pixel data starts after the 14-byte file header and the 40-byte info header. At 16 bits it
    // also follows three 4-byte masks: 54 + 12 = 66.
    const uint32_t offset = sixteen ? 66 : 54;
    const uint32_t imageSize = rowLength * uint32_t(picture.height);
    std::vector<uint8_t> out = {'B', 'M'};
    PutU32(&out, offset + imageSize);
    PutU16(&out, 0);
    PutU16(&out, 0);
    PutU32(&out, offset);
    // Info header size 40. Because the height is positive, rows are read bottom-up.
    PutU32(&out, 40);
    PutU32(&out, uint32_t(picture.width));
    PutU32(&out, uint32_t(picture.height));
    PutU16(&out, 1);
    PutU16(&out, sixteen ? 16 : 24);
    PutU32(&out, sixteen ? 3 : 0);   // BI_BITFIELDS : BI_RGB
    PutU32(&out, imageSize);
    // 2835 pixels per metre on both axes, about 72 dpi. The two zeros after it are the
    // colours-used and colours-important counts.
    PutU32(&out, 2835);
    PutU32(&out, 2835);
    PutU32(&out, 0);
    PutU32(&out, 0);
    if (sixteen) {
        // The RGB565 masks that BI_BITFIELDS needs.
        PutU32(&out, 0xF800);
        PutU32(&out, 0x07E0);
        PutU32(&out, 0x001F);
    }
    for (int y = picture.height - 1; y >= 0; --y) {
        const size_t rowStart = out.size();
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.At(x, y);
            if (sixteen) {
                // Keeps the top 5, 6 and 5 bits of each channel: pure red (255) becomes 31 << 11 =
                // 0xF800.
                PutU16(&out, unsigned((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3)));
            } else {
                out.push_back(p[2]);
                out.push_back(p[1]);
                out.push_back(p[0]);
            }
        }
        // Appends the zero padding up to rowLength.
        out.resize(rowStart + rowLength, 0);
    }
    return out;
}

// ---- GIF --------------------------------------------------------------------

namespace {

// Packs codes least significant bit first into data sub-blocks.
class CodeWriter {
public:
    // subBlockSize must be 1..255, because Finish writes each length as a single byte. EncodeLzw
    // clamps it.
    explicit CodeWriter(int subBlockSize) : m_subBlockSize(subBlockSize) {}
    // Example: Emit(4, 3) then Emit(1, 3) leaves 0b001100 as 6 pending bits. Fewer than 8 bits
    // stay pending between calls, so adding a code of up to 12 bits fits in 32.
    void Emit(int code, int width) {
        m_bits |= uint32_t(code) << m_bitCount;
        m_bitCount += width;
        while (m_bitCount >= 8) {
            m_bytes.push_back(uint8_t(m_bits));
            m_bits >>= 8;
            m_bitCount -= 8;
        }
    }
    // Flushes the partial last byte (its high bits are zero) and splits the bytes into
    // length-prefixed sub-blocks, then adds a zero-length terminator. Example: 600 bytes at size
    // 255 give blocks of 255, 255 and 90, then 0.
    void Finish(std::vector<uint8_t>* out) {
        if (m_bitCount > 0) {
            m_bytes.push_back(uint8_t(m_bits));
        }
        for (size_t i = 0; i < m_bytes.size(); i += size_t(m_subBlockSize)) {
            const size_t n = std::min(size_t(m_subBlockSize), m_bytes.size() - i);
            out->push_back(uint8_t(n));
            out->insert(out->end(), m_bytes.begin() + long(i), m_bytes.begin() + long(i + n));
        }
        out->push_back(0);
    }

private:
    int m_subBlockSize;
    uint32_t m_bits = 0;
    int m_bitCount = 0;
    std::vector<uint8_t> m_bytes;
};

void EncodeLzw(const std::vector<uint8_t>& pixels, int minCodeSize, const GifOptions& options,
               std::vector<uint8_t>* out) {
    // With minCodeSize 2: clear is 4, end is 5, the first new code is 6, and codes start 3 bits
    // wide.
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    int width = minCodeSize + 1;
    int next = clear + 2;
    // Clearing starts over before code 4095 is assigned, as giflib does, so
    // that decoders which give up on a full table still read every code.
    const int codeLimit = options.clearWhenFull ? 4095 : 4096;
    // dict[prefix * 256 + c] = code + 1 (0: none).
    std::vector<uint16_t> dict(4096 * 256, 0);
    CodeWriter writer(options.subBlockSize < 1 ? 1 : (options.subBlockSize > 255 ? 255 : options.subBlockSize));

    // The stream always opens with a clear code. With no pixels only clear and end are written.
    writer.Emit(clear, width);
    if (!pixels.empty()) {
        int prefix = pixels[0];
        for (size_t i = 1; i < pixels.size(); ++i) {
            const int c = pixels[i];
            // If prefix followed by c is already in the table, the current string just extends.
            const uint16_t found = dict[size_t(prefix) * 256 + size_t(c)];
            if (found) {
                prefix = found - 1;
                continue;
            }
            // The code for the current string is written at the width in force before the new
            // entry is added.
            writer.Emit(prefix, width);
            if (next < codeLimit) {
                dict[size_t(prefix) * 256 + size_t(c)] = uint16_t(next + 1);
                ++next;
                // Example: at width 3, assigning code 8 makes next 9, which exceeds 8, so later
                // codes are written 4 bits wide.
                if (next > (1 << width) && width < 12) {
                    ++width;
                }
            } else if (options.clearWhenFull) {
                writer.Emit(clear, width);
                std::fill(dict.begin(), dict.end(), 0);
                width = minCodeSize + 1;
                next = clear + 2;
            }
            prefix = c;
        }
        writer.Emit(prefix, width);
        // If next has just reached a power of two, for example 8 at width 3, the end code is
        // written one bit wider.
        if (next == (1 << width) && width < 12) {
            ++width;
        }
    }
    writer.Emit(end, width);
    // The minimum code size byte must come before the sub-blocks, so it is pushed before Finish
    // copies the buffered bytes.
    out->push_back(uint8_t(minCodeSize));
    writer.Finish(out);
}

// Returns the smallest bits in 1..8 with 2^bits >= entries: 5 entries give 3, while 0 or 1 entries
// give 1, and more than 256 entries stay at 8.
int PaletteBits(size_t entries) {
    int bits = 1;
    while ((size_t(1) << bits) < entries && bits < 8) {
        ++bits;
    }
    return bits;
}

// Writes exactly 2^bits RGB entries. Missing entries are zero (black), and extra palette bytes are
// dropped.
void PutPalette(std::vector<uint8_t>* out, const std::vector<uint8_t>& palette, int bits) {
    std::vector<uint8_t> table(size_t(3) << bits, 0);
    std::memcpy(table.data(), palette.data(), std::min(table.size(), palette.size()));
    out->insert(out->end(), table.begin(), table.end());
}

}  // namespace

std::vector<uint8_t> EncodeGif(const IndexedPicture& picture, const GifOptions& options) {
    const int bits = PaletteBits(picture.palette.size() / 3);
    // Example: a 2-entry palette has 1 bit but gets minimum code size 2.
    const int minCodeSize = options.minCodeSize > 0 ? options.minCodeSize : std::max(2, bits);
    const char* signature = options.gif87 ? "GIF87a" : "GIF89a";
    std::vector<uint8_t> out(signature, signature + 6);
    PutU16(&out, unsigned(picture.width));
    PutU16(&out, unsigned(picture.height));
    if (options.localPalette) {
        out.push_back(0x80);   // a 2-entry global table: black and white
        out.push_back(0);
        out.push_back(0);
        PutPalette(&out, {0, 0, 0, 255, 255, 255}, 1);
    } else {
        // 0x80 marks a global table, bits 4-6 hold the colour resolution minus 1, and bits 0-2
        // hold the table size minus 1. With 3 bits this gives 0xA2.
        out.push_back(uint8_t(0x80 | ((bits - 1) << 4) | (bits - 1)));
        // Background index 0 and pixel aspect 0 follow.
        out.push_back(0);
        out.push_back(0);
        PutPalette(&out, picture.palette, bits);
    }
    if (options.transparentIndex >= 0 && !options.gif87) {
        // Graphic control extension: introducer, label, block size 4, flags 1 (transparency on),
        // zero delay, the transparent index, and a terminator. It is skipped for GIF87a.
        const uint8_t gce[] = {0x21, 0xF9, 4, 1, 0, 0, uint8_t(options.transparentIndex), 0};
        out.insert(out.end(), gce, gce + sizeof gce);
    }
    // Image separator, followed by a descriptor placed at 0,0 that covers the whole picture.
    out.push_back(0x2C);
    PutU16(&out, 0);
    PutU16(&out, 0);
    PutU16(&out, unsigned(picture.width));
    PutU16(&out, unsigned(picture.height));
    // 0x40 is the interlace flag. A local table adds 0x80 plus its size minus 1.
    uint8_t flags = options.interlaced ? 0x40 : 0;
    if (options.localPalette) {
        flags |= uint8_t(0x80 | (bits - 1));
    }
    out.push_back(flags);
    if (options.localPalette) {
        PutPalette(&out, picture.palette, bits);
    }

    std::vector<uint8_t> ordered;
    ordered.reserve(picture.indices.size());
    auto addRow = [&](int y) {
        // Requires indices to hold width * height entries.
        const auto row = picture.indices.begin() + long(size_t(y) * size_t(picture.width));
        ordered.insert(ordered.end(), row, row + picture.width);
    };
    if (options.interlaced) {
        // Four interlace passes. With height 9 the row order is 0, 8, 4, 2, 6, 1, 3, 5, 7.
        static const int kStart[4] = {0, 4, 2, 1};
        static const int kStep[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (int y = kStart[pass]; y < picture.height; y += kStep[pass]) {
                addRow(y);
            }
        }
    } else {
        for (int y = 0; y < picture.height; ++y) {
            addRow(y);
        }
    }
    EncodeLzw(ordered, minCodeSize, options, &out);
    // GIF trailer.
    out.push_back(0x3B);
    return out;
}

// ---- JPEG -------------------------------------------------------------------

std::vector<uint8_t> EncodeJpeg(const RgbaPicture& picture, int quality, bool greyscale, bool progressive) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    // libjpeg's standard error manager ends the process on a fatal error.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and sets size once compression finishes. The buffer is
    // released with free below.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(picture.width);
    cinfo.image_height = JDIMENSION(picture.height);
    cinfo.input_components = greyscale ? 1 : 3;
    cinfo.in_color_space = greyscale ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults picks settings from in_color_space, so it must come after that field is
    // set and before the quality and progression calls.
    jpeg_set_defaults(&cinfo);
    // TRUE limits the quantisation tables to baseline-compatible 8-bit values.
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(picture.width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.At(x, y);
            if (greyscale) {
                // Greyscale output takes the red channel as the grey level, not a luminance mix.
                row[size_t(x)] = p[0];
            } else {
                // Copies R, G, B and drops alpha.
                std::memcpy(&row[size_t(x) * 3], p, 3);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The bytes are copied out before the compressor is destroyed and the buffer freed.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return out;
}

// ---- Companions and palettes ------------------------------------------------

RgbaPicture AlphaAsGrey(const RgbaPicture& picture) {
    RgbaPicture grey(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const int a = picture.At(x, y)[3];
            // The companion is fully opaque, and its grey level is the source alpha.
            grey.Set(x, y, a, a, a, 255);
        }
    }
    return grey;
}

IndexedPicture AlphaAsGreyIndexed(const RgbaPicture& picture) {
    IndexedPicture out;
    out.width = picture.width;
    out.height = picture.height;
    out.indices.resize(size_t(picture.width) * size_t(picture.height));
    for (size_t i = 0; i < out.indices.size(); ++i) {
        // Reads rgba directly, so rgba must hold width * height * 4 bytes.
        out.indices[i] = picture.rgba[i * 4 + 3];
    }
    // An identity ramp: index i is grey level i, so each index equals the alpha exactly.
    out.palette.resize(256 * 3);
    for (int i = 0; i < 256; ++i) {
        out.palette[size_t(i) * 3 + 0] = out.palette[size_t(i) * 3 + 1] = out.palette[size_t(i) * 3 + 2] =
            uint8_t(i);
    }
    return out;
}

IndexedPicture ToIndexed(const RgbaPicture& picture) {
    IndexedPicture out;
    out.width = picture.width;
    out.height = picture.height;
    const size_t count = size_t(picture.width) * size_t(picture.height);
    out.indices.resize(count);
    std::map<uint32_t, int> colours;
    // Collects distinct RGB keys and stops once a 257th colour appears, so many-colour pictures
    // end the scan early.
    for (size_t i = 0; i < count && colours.size() <= 256; ++i) {
        const uint8_t* p = &picture.rgba[i * 4];
        colours.emplace(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2], 0);
    }
    if (colours.size() <= 256) {
        int index = 0;
        // std::map iterates keys in ascending order, so the exact palette is sorted by R, then G,
        // then B.
        for (auto& entry : colours) {
            entry.second = index++;
            out.palette.push_back(uint8_t(entry.first >> 16));
            out.palette.push_back(uint8_t(entry.first >> 8));
            out.palette.push_back(uint8_t(entry.first));
        }
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* p = &picture.rgba[i * 4];
            out.indices[i] = uint8_t(colours[uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]]);
        }
        return out;
    }
    // 6 x 7 x 6 cube: levels spread evenly over 0..255.
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 7; ++g) {
            for (int b = 0; b < 6; ++b) {
                // 6 * 7 * 6 = 252 entries. Example: r = 2 gives 102 and g = 3 gives 127.
                out.palette.push_back(uint8_t(r * 255 / 5));
                out.palette.push_back(uint8_t(g * 255 / 6));
                out.palette.push_back(uint8_t(b * 255 / 5));
            }
        }
    }
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &picture.rgba[i * 4];
        // Rounds to the nearest level: red 128 gives (640 + 127) / 255 = 3, which is level 153.
        const int r = (p[0] * 5 + 127) / 255, g = (p[1] * 6 + 127) / 255, b = (p[2] * 5 + 127) / 255;
        // The index order matches the cube loops above (r outermost, b innermost). The largest
        // index is (5 * 7 + 6) * 6 + 5 = 251.
        out.indices[i] = uint8_t((r * 7 + g) * 6 + b);
    }
    return out;
}

bool WriteBytes(const std::string& hostPath, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(hostPath.c_str(), "wb");
    if (!file) {
        return false;
    }
    // An empty vector still creates an empty file.
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is always closed, and a close failure also counts as a failure.
    return std::fclose(file) == 0 && ok;
}

}  // namespace pictures
