// The TGA, GIF, JPEG and BMP readers over bytes written by the content
// tool's writers, and broken variants of each.
#include <cstring>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <jpeglib.h>

#include "PictureFixtures.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/PictureReaders.h"
#include "writers/PictureWriters.h"

using pictures::GifOptions;
using pictures::IndexedPicture;
using pictures::RgbaPicture;
using pictures::TgaOptions;

namespace {

// B,G,R(,A) rows from the bottom, as the Image record holds them.
std::vector<uint8_t> BottomUp(const RgbaPicture& p, bool alpha) {
    // Builds the bytes DecodeTga should give: last picture row first, each pixel's R, G, B
    // reversed to B, G, R, with alpha after them only when asked.
    std::vector<uint8_t> out;
    for (int y = p.height - 1; y >= 0; --y) {
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* px = p.At(x, y);
            out.insert(out.end(), {px[2], px[1], px[0]});
            if (alpha) out.push_back(px[3]);
        }
    }
    return out;
}

// Copies n bytes so buffers compare by value; the caller must have n readable bytes at p.
std::vector<uint8_t> Block(const uint8_t* p, size_t n) { return std::vector<uint8_t>(p, p + n); }

struct GifResult {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};
// Runs DecodeGif under the given pixel cap and, on success, copies its width * height * 3 bytes
// before freeing the buffer with delete[]; on failure the copy is skipped.
GifResult Gif(const std::vector<uint8_t>& bytes, int64_t maxPixels = kMaxPicturePixels) {
    GifResult r;
    uint8_t* pixels = nullptr;
    r.ok = DecodeGif(bytes.data(), bytes.size(), &pixels, &r.width, &r.height, maxPixels);
    if (r.ok) r.pixels = Block(pixels, size_t(r.width) * size_t(r.height) * 3);
    delete[] pixels;
    return r;
}

// Declared here for the cap test; it is defined with the GIF tests.
size_t LzwStart(const std::vector<uint8_t>& gif);

// ---- TGA --------------------------------------------------------------------

TEST(TgaReader, KeepsRowsAsStoredWithAlphaWhen32Bit) {
    const RgbaPicture picture = fixtures::Gradient(3, 2);
    // All four pairings of run-length coding and alpha must decode to the same rows.
    for (bool runLength : {false, true}) {
        for (bool alpha : {true, false}) {
            SCOPED_TRACE(testing::Message() << "rle " << runLength << " alpha " << alpha);
            const auto bytes = pictures::EncodeTga(picture, TgaOptions{alpha, runLength});
            Image image;
            ASSERT_EQ(1, DecodeTga(bytes.data(), bytes.size(), &image));
            EXPECT_EQ(3, image.m_nWidth);
            EXPECT_EQ(2, image.m_nHeight);
            EXPECT_EQ(alpha ? 32 : 24, image.m_nBitsPerPixel);
            EXPECT_EQ(alpha ? 8 : 0, image.m_nAlphaBits);
            EXPECT_EQ(alpha ? Image::kColourAlpha : Image::kColour, image.m_nKind);
            EXPECT_EQ(1, image.m_bValid);
            // The buffer holds rows as the file stores them, 4 bytes per pixel with alpha and 3
            // without.
            EXPECT_EQ(BottomUp(picture, alpha), Block(image.m_pPixels, size_t(3 * 2 * (alpha ? 4 : 3))));
        }
    }
}

TEST(TgaReader, RunLengthPacketsCrossRowsAndStopAtTheLastPixel) {
    // 3 x 2, 24-bit: a run of 4 crossing from row 0 into row 1, then a run of
    // 5 of which only the last pixel fits.
    std::vector<uint8_t> bytes = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 24, 0};
    // Header: type 10 (run-length true colour), width 3, height 2, 24 bits. Packet 0x83 has the
    // run bit set and count 3 + 1 = 4, so pixel 1, 2, 3 fills row 0 and the first pixel of row 1.
    bytes.insert(bytes.end(), {0x83, 1, 2, 3});
    // 0x01 is a raw packet of 1 + 1 = 2 pixels, which fill pixels 5 and 6, the last two.
    bytes.insert(bytes.end(), {0x01, 4, 5, 6, 7, 8, 9});
    bytes.insert(bytes.end(), {0x84, 10, 11, 12});
    Image image;
    ASSERT_EQ(1, DecodeTga(bytes.data(), bytes.size(), &image));
    const std::vector<uint8_t> expected = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Only 6 pixels: the literal packet's second pixel is the last one, the
    // final run is never reached.
    EXPECT_EQ(Block(expected.data(), 18), Block(image.m_pPixels, 18));

    // A last packet holding only the last pixel decodes it.
    std::vector<uint8_t> last = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0};
    // A 2 x 1 picture as two runs of one (0x80 is the run bit with count 0 + 1); the second run
    // starts and ends on the last pixel.
    last.insert(last.end(), {0x80, 1, 1, 1, 0x80, 9, 8, 7});
    ASSERT_EQ(1, DecodeTga(last.data(), last.size(), &image));
    EXPECT_EQ((std::vector<uint8_t>{1, 1, 1, 9, 8, 7}), Block(image.m_pPixels, 6));
}

TEST(TgaReader, RefusesWhatCannotBeAPicture) {
    // A 4 x 3 picture with alpha, raw and run-length coded, each patched or cut below.
    const auto good = pictures::EncodeTga(fixtures::Gradient(4, 3), TgaOptions{true, false});
    const auto goodRle = pictures::EncodeTga(fixtures::Gradient(4, 3), TgaOptions{true, true});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Takes a copy, so each case patches its own bytes.
    auto patched = [](std::vector<uint8_t> b, size_t at, uint8_t v) {
        b[at] = v;
        return b;
    };
    // Header offsets patched: 0 ID length, 1 colour-map type, 2 image type, 12-13 width, 14-15
    // height, 16 bits per pixel, 17 descriptor, whose low bits are the alpha bits. Since a header
    // of width 0 alone is accepted below, the width-0 case fails on its ID length of 200, which
    // runs past the end.
    std::vector<Case> cases = {
        {"colour-map type 1", patched(good, 1, 1)},
        {"image type 1", patched(good, 2, 1)},
        {"image type 9", patched(good, 2, 9)},
        {"15 bits", patched(good, 16, 15)},
        {"alpha bits 3", patched(good, 17, 3)},
        {"width 0 with the ID past the end", patched(patched(patched(good, 12, 0), 13, 0), 0, 200)},
        {"65535 x 65535 with no data", patched(patched(patched(patched(good, 12, 255), 13, 255), 14, 255), 15, 255)},
        {"short raw data", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"short run-length data", std::vector<uint8_t>(goodRle.begin(), goodRle.end() - 1)},
        {"ID past the end", patched(std::vector<uint8_t>(good.begin(), good.begin() + 18), 0, 40)},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 17)},
    };
    // Each refusal leaves the image invalid with no pixel buffer.
    for (const Case& c : cases) {
        Image image;
        EXPECT_EQ(0, DecodeTga(c.bytes.data(), c.bytes.size(), &image)) << c.what;
        EXPECT_EQ(nullptr, image.m_pPixels) << c.what;
        EXPECT_EQ(0, image.m_bValid) << c.what;
    }
    // Another colour-map type than 1 is read as none; a grey type is kind 3.
    Image image;
    // Colour-map type 7 is read as none and image type 3 as grey; the 32-bit data still decodes.
    auto grey = patched(patched(good, 1, 7), 2, 3);
    EXPECT_EQ(1, DecodeTga(grey.data(), grey.size(), &image));
    EXPECT_EQ(Image::kGrey, image.m_nKind);
    // The pixel cap refuses a picture above it.
    EXPECT_EQ(0, DecodeTga(good.data(), good.size(), &image, 11));
    // A side of 0 is a picture without pixels.
    auto zero = patched(patched(std::vector<uint8_t>(good.begin(), good.begin() + 18), 12, 0), 13, 0);
    // Only the header, width 0: the read succeeds and marks the image valid without allocating
    // pixels.
    EXPECT_EQ(1, DecodeTga(zero.data(), zero.size(), &image));
    EXPECT_EQ(1, image.m_bValid);
    EXPECT_EQ(0, image.m_nWidth);
    EXPECT_EQ(nullptr, image.m_pPixels);
}

// No side is capped apart, only the pixel count, at 16 M: a 20000 x 8 strip
// reads; 4097 x 4096 is refused before anything is allocated although
// run-length packets (or a GIF's few bytes) could fill it.
TEST(PictureCaps, SidesAreFreeAndThePixelCountIsCappedAt16M) {
    // 20000 * 8 = 160,000 pixels; 4096 * 4096 = 16,777,216 is exactly the cap, and 4097 * 4096 =
    // 16,781,312 is 4096 over it.
    EXPECT_TRUE(IsPictureSizeAllowed(20000, 8));
    EXPECT_TRUE(IsPictureSizeAllowed(4096, 4096));
    EXPECT_FALSE(IsPictureSizeAllowed(4097, 4096));
    EXPECT_FALSE(IsPictureSizeAllowed(65535, 65535));
    // IsPictureSizeAllowed refuses a side of 0, though DecodeTga accepts a width-0 header.
    EXPECT_FALSE(IsPictureSizeAllowed(0, 8));

    const pictures::RgbaPicture strip = fixtures::Gradient(20000, 8);
    const auto tga = pictures::EncodeTga(strip, TgaOptions{false, true});
    Image image;
    ASSERT_EQ(1, DecodeTga(tga.data(), tga.size(), &image));
    EXPECT_EQ(20000, image.m_nWidth);
    // All 20000 * 8 * 3 = 480,000 bytes are compared, so rows this wide come through whole.
    EXPECT_EQ(BottomUp(strip, false), Block(image.m_pPixels, size_t(20000) * 8 * 3));

    // 4097 x 4096, one repeated pixel per packet of 128.
    std::vector<uint8_t> big = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x10, 0x00, 0x10, 24, 0};
    // Width bytes 0x01 0x10 are 4097 and height bytes 0x00 0x10 are 4096, little-endian; 0xFF is a
    // run of 128, and packets are added until they cover all 16,781,312 pixels, so only the cap
    // can refuse the file.
    for (int64_t left = int64_t(4097) * 4096; left > 0; left -= 128) big.insert(big.end(), {0xFF, 1, 2, 3});
    EXPECT_EQ(0, DecodeTga(big.data(), big.size(), &image));

    // A 20000 x 8 GIF of 4 colours also decodes.
    const IndexedPicture gifStrip = fixtures::RandomIndexed(20000, 8, 4, 3);
    const GifResult r = Gif(pictures::EncodeGif(gifStrip));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(fixtures::ExpectedGifPixels(gifStrip), r.pixels);
    auto bigGif = pictures::EncodeGif(fixtures::RandomIndexed(4, 4, 4, 1));
    // LzwStart - 10 is the image separator: the descriptor holds the separator, then left, top,
    // width and height of two bytes each, then flags, before the minimum code size.
    const size_t desc = LzwStart(bigGif) - 10;
    // Width becomes 0x1001 = 4097 and height 0x1000 = 4096, while the LZW data still covers only 4
    // x 4.
    bigGif[desc + 5] = 0x01, bigGif[desc + 6] = 0x10, bigGif[desc + 7] = 0x00, bigGif[desc + 8] = 0x10;
    EXPECT_FALSE(Gif(bigGif).ok);
}

// ---- GIF --------------------------------------------------------------------

TEST(GifReader, DecodesWhatTheWriterWrites) {
    struct Case {
        const char* what;
        int w, h, paletteSize;
        GifOptions options;
    };
    GifOptions interlaced;
    interlaced.interlaced = true;
    GifOptions local;
    local.localPalette = true;
    GifOptions small;
    small.subBlockSize = 7;   // codes straddle sub-blocks
    GifOptions old;
    old.gif87 = true;
    GifOptions deferred;
    deferred.clearWhenFull = false;
    GifOptions oneBit;
    oneBit.minCodeSize = 1;
    const std::vector<Case> cases = {
        {"2 colours", 9, 5, 2, GifOptions()},
        {"4 colours, min code size 2", 16, 16, 4, GifOptions()},
        {"min code size 1", 13, 3, 2, oneBit},
        {"interlaced", 11, 19, 16, interlaced},
        {"local palette", 8, 8, 32, local},
        {"small sub-blocks", 40, 30, 64, small},
        {"GIF87a", 5, 5, 8, old},
        {"table fills, cleared", 300, 200, 256, GifOptions()},
        {"table fills, deferred clear", 300, 200, 256, deferred},
        {"one pixel", 1, 1, 2, GifOptions()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The seed is the pixel count; with 256 colours a run chance of 5 draws nearly every index
        // anew, so the code table fills.
        const IndexedPicture picture = fixtures::RandomIndexed(c.w, c.h, c.paletteSize, unsigned(c.w * c.h),
                                                               c.paletteSize == 256 ? 5 : 50);
        const GifResult r = Gif(pictures::EncodeGif(picture, c.options));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(c.w, r.width);
        EXPECT_EQ(c.h, r.height);
        // Each decoded pixel is its palette entry as B, G, R, rows from the top.
        EXPECT_EQ(fixtures::ExpectedGifPixels(picture), r.pixels);
    }
}

TEST(GifReader, InterlacedAndPlainTwinsGiveTheSameRows) {
    // 23 rows give every interlace pass some rows and leave the last group of 8 partial.
    const IndexedPicture picture = fixtures::RandomIndexed(7, 23, 16, 3);
    GifOptions interlaced;
    interlaced.interlaced = true;
    const GifResult a = Gif(pictures::EncodeGif(picture));
    const GifResult b = Gif(pictures::EncodeGif(picture, interlaced));
    ASSERT_TRUE(a.ok && b.ok);
    // Equal output means the decoder puts interlaced rows back in top-to-bottom order.
    EXPECT_EQ(a.pixels, b.pixels);
}

TEST(GifReader, TransparentIndexAndPaletteMissesAreBlack) {
    // A run chance of 0 draws every index anew; index 0 is then forced to 5, the transparent one.
    IndexedPicture picture = fixtures::RandomIndexed(12, 12, 8, 9, 0);
    picture.indices[0] = 5;
    GifOptions options;
    options.transparentIndex = 5;
    const GifResult r = Gif(pictures::EncodeGif(picture, options));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(fixtures::ExpectedGifPixels(picture, 5), r.pixels);
    // The first pixel, index 5, decodes to black.
    EXPECT_EQ(0, r.pixels[0] | r.pixels[1] | r.pixels[2]);

    // A 4-entry palette with indices up to 7 (min code size 3).
    IndexedPicture misses = fixtures::RandomIndexed(6, 4, 8, 4, 0);
    misses.palette.resize(4 * 3);
    GifOptions three;
    three.minCodeSize = 3;
    const GifResult m = Gif(pictures::EncodeGif(misses, three));
    ASSERT_TRUE(m.ok);
    // Indices past the palette come out black, as ExpectedGifPixels builds them.
    EXPECT_EQ(fixtures::ExpectedGifPixels(misses), m.pixels);
}

// Offset of the LZW minimum code size byte in a writer's GIF without GCE.
size_t LzwStart(const std::vector<uint8_t>& gif) {
    // The low 3 bits n of the packed screen byte give 2^(n+1) table entries of 3 bytes; n = 3
    // gives 16 entries, 48 bytes. A global table is assumed present.
    const size_t global = size_t(3) << ((gif[10] & 7) + 1);
    // 13 bytes of header and screen descriptor, the table, then the 10-byte image descriptor.
    return 13 + global + 10;
}

TEST(GifReader, BrokenDataStopsAndLeavesTheRestBlack) {
    const IndexedPicture picture = fixtures::RandomIndexed(20, 10, 16, 5);
    const auto good = pictures::EncodeGif(picture);
    const auto expected = fixtures::ExpectedGifPixels(picture);

    // Cut inside the image data: a prefix of the pixels in the order they
    // are stored (rows 0, 8, 4, 2, 6, 1, 3, 5, 7, 9 when interlaced) is
    // right, the rest black.
    for (const bool interlace : {false, true}) {
        SCOPED_TRACE(interlace ? "interlaced" : "plain");
        GifOptions options;
        options.interlaced = interlace;
        const auto file = pictures::EncodeGif(picture, options);
        // Keeps the minimum code size byte, the first sub-block's length byte and 20 bytes of
        // codes.
        const size_t cut = LzwStart(file) + 2 + 20;
        const GifResult r = Gif(std::vector<uint8_t>(file.begin(), file.begin() + long(cut)));
        ASSERT_TRUE(r.ok);
        const std::vector<int> rows = interlace ? std::vector<int>{0, 8, 4, 2, 6, 1, 3, 5, 7, 9}
                                                : std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        std::vector<uint8_t> got, want;
        for (int y : rows) {
            const size_t row = size_t(y) * 20 * 3;
            got.insert(got.end(), r.pixels.begin() + long(row), r.pixels.begin() + long(row + 60));
            want.insert(want.end(), expected.begin() + long(row), expected.begin() + long(row + 60));
        }
        // Counts the bytes, in stored row order, that match before the first difference.
        size_t right = 0;
        while (right < want.size() && got[right] == want[right]) ++right;
        EXPECT_GT(right, 0u);
        EXPECT_LT(right, want.size());
        // The decoded part is a non-empty prefix of whole pixels, and every byte after it is
        // black.
        EXPECT_EQ(0u, right % 3);
        for (size_t i = right; i < want.size(); ++i) ASSERT_EQ(0, got[i]) << i;
    }

    // A code past the next free one ends the decoding: the data is one clear
    // code, root 1, then code 31 (next free is 18) at 5 bits.
    std::vector<uint8_t> bad(good.begin(), good.begin() + long(LzwStart(good)));
    // Codes pack from the lowest bit, 5 bits each: clear 16, root 1, 31, then end 17, 20 bits in
    // three bytes.
    const uint32_t codes = 16u | (1u << 5) | (31u << 10) | (17u << 15);
    // Minimum code size 4, one sub-block of 3 bytes, block terminator 0, trailer 0x3B.
    bad.insert(bad.end(), {4, 3, uint8_t(codes), uint8_t(codes >> 8), uint8_t(codes >> 16), 0, 0x3B});
    const GifResult stopped = Gif(bad);
    ASSERT_TRUE(stopped.ok);
    // The one pixel drawn is palette entry 1, built through a 1 x 1 picture with the same palette.
    EXPECT_EQ(Block(&fixtures::ExpectedGifPixels(IndexedPicture{1, 1, {1}, picture.palette})[0], 3),
              Block(stopped.pixels.data(), 3));
    for (size_t i = 3; i < stopped.pixels.size(); ++i) ASSERT_EQ(0, stopped.pixels[i]);

    // A first code that is not a root: nothing is drawn.
    std::vector<uint8_t> notRoot(good.begin(), good.begin() + long(LzwStart(good)));
    // Clear 16, then code 18, which lies past the 16 roots 0 to 15 and is not yet defined.
    const uint32_t c2 = 16u | (18u << 5);
    notRoot.insert(notRoot.end(), {4, 2, uint8_t(c2), uint8_t(c2 >> 8), 0, 0x3B});
    const GifResult none = Gif(notRoot);
    ASSERT_TRUE(none.ok);
    EXPECT_EQ(std::vector<uint8_t>(none.pixels.size(), 0), none.pixels);
}

TEST(GifReader, RefusesWhatCannotBeAPicture) {
    const auto good = pictures::EncodeGif(fixtures::RandomIndexed(4, 4, 4, 1));
    // lzw - 10 is the image separator and lzw - 5 the low byte of the descriptor's width.
    const size_t lzw = LzwStart(good);
    auto patched = [](std::vector<uint8_t> b, size_t at, uint8_t v) {
        b[at] = v;
        return b;
    };
    // Byte 4, the version's middle digit, becomes '8'; 0x3B in place of the separator is the
    // trailer, 0x42 is no known block; 15 bytes end two bytes into the colour table.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"signature", patched(good, 4, '8')},
        {"min code size 12", patched(good, lzw, 12)},
        {"image width 0", patched(patched(good, lzw - 6, 0), lzw - 5, 0)},
        {"trailer before the image", patched(good, lzw - 10, 0x3B)},
        {"unknown block", patched(good, lzw - 10, 0x42)},
        {"end inside the colour table", std::vector<uint8_t>(good.begin(), good.begin() + 15)},
        {"end inside the descriptor", std::vector<uint8_t>(good.begin(), good.begin() + long(lzw) - 3)},
        {"empty", {}},
    };
    for (const auto& c : cases) EXPECT_FALSE(Gif(c.second).ok) << c.first;
    // 15 is one below the 16 pixels of the 4 x 4 picture.
    EXPECT_FALSE(Gif(good, 15).ok) << "pixel cap";
    // A graphic control extension with a short sub-block takes no index.
    std::vector<uint8_t> shortGce(good.begin(), good.begin() + long(lzw) - 10);
    // Inserted before the image: a graphic control extension whose only sub-block holds 2 bytes,
    // too few for the transparent index, then a comment extension holding abc; the pixels must
    // match the plain file.
    shortGce.insert(shortGce.end(), {0x21, 0xF9, 2, 1, 0, 0, 0x21, 0xFE, 3, 'a', 'b', 'c', 0});
    shortGce.insert(shortGce.end(), good.begin() + long(lzw) - 10, good.end());
    const GifResult r = Gif(shortGce);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Gif(good).pixels, r.pixels);
}

// giflib as the reference, through memory.
struct GiflibImage {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint8_t> indices;
};
// Feeds bytes to giflib from memory through a read callback that hands out at most the bytes left;
// only the first image's indices are kept.
GiflibImage GiflibDecode(const std::vector<uint8_t>& bytes) {
    struct Memory {
        const std::vector<uint8_t>* bytes;
        size_t pos = 0;
    } in{&bytes};
    GiflibImage out;
    int error = 0;
    GifFileType* gif = DGifOpen(
        &in,
        [](GifFileType* g, GifByteType* dst, int n) {
            Memory* m = static_cast<Memory*>(g->UserData);
            const int left = int(m->bytes->size() - m->pos);
            // Near the end a read gets fewer bytes than asked, and 0 once all are used.
            n = n < left ? n : left;
            std::memcpy(dst, m->bytes->data() + m->pos, size_t(n));
            m->pos += size_t(n);
            return n;
        },
        &error);
    if (!gif) return out;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount >= 1) {
        const SavedImage& image = gif->SavedImages[0];
        out.ok = true;
        out.width = image.ImageDesc.Width;
        out.height = image.ImageDesc.Height;
        out.indices = Block(image.RasterBits, size_t(out.width) * size_t(out.height));  // de-interlaced
    }
    DGifCloseFile(gif, &error);
    return out;
}
// Writes picture through giflib into memory, with its palette as the global colour map and no
// local map; if EGifOpen fails, the empty vector is returned.
std::vector<uint8_t> GiflibEncode(const IndexedPicture& picture, bool interlaced) {
    std::vector<uint8_t> written;
    int error = 0;
    GifFileType* out = EGifOpen(
        &written,
        [](GifFileType* g, const GifByteType* src, int n) {
            auto* v = static_cast<std::vector<uint8_t>*>(g->UserData);
            v->insert(v->end(), src, src + n);
            return n;
        },
        &error);
    if (!out) return written;
    const int entries = int(picture.palette.size() / 3);
    std::vector<GifColorType> colours(static_cast<size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        colours[size_t(i)] = {picture.palette[size_t(i) * 3], picture.palette[size_t(i) * 3 + 1],
                              picture.palette[size_t(i) * 3 + 2]};
    }
    ColorMapObject* map = GifMakeMapObject(entries, colours.data());
    // Colour resolution comes from the map's bits per pixel; the background index is 0.
    EGifPutScreenDesc(out, picture.width, picture.height, map->BitsPerPixel, 0, map);
    EGifPutImageDesc(out, 0, 0, picture.width, picture.height, interlaced, nullptr);
    // An interlaced image takes its rows in the order of the four passes.
    std::vector<int> rows;
    if (interlaced) {
        for (int pass = 0; pass < 4; ++pass) {
            // Passes start at rows 0, 4, 2, 1 with steps 8, 8, 4, 2; for 5 rows that gives 0, 4,
            // 2, 1, 3.
            static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
            for (int y = kStart[pass]; y < picture.height; y += kStep[pass]) rows.push_back(y);
        }
    } else {
        for (int y = 0; y < picture.height; ++y) rows.push_back(y);
    }
    for (int y : rows) {
        // EGifPutLine takes a non-const pointer, hence the cast; each call writes one row of width
        // indices.
        EGifPutLine(out, const_cast<GifPixelType*>(&picture.indices[size_t(y) * size_t(picture.width)]),
                    picture.width);
    }
    EGifCloseFile(out, &error);
    GifFreeMapObject(map);
    return written;
}

// giflib decodes our files and writes files that we decode: 2, 4, 16 and 256
// colours, every minimum code size from 1 to 8, interlaced or not, also when
// the code table fills and starts over.
TEST(GifReader, AgreesWithGiflib) {
    struct Case {
        int w, h, colours, minCodeSize;
        bool interlaced;
        int runChance;
    };
    // Three 256-colour cases at minimum code size 8, one interlaced, with low run chances.
    std::vector<Case> cases = {{64, 48, 256, 8, false, 20}, {320, 200, 256, 8, false, 5}, {97, 61, 256, 8, true, 20}};
    for (int colours : {2, 4, 16}) {
        // bits is the fewest that cover the colours: 2 gives 1, 4 gives 2, 16 gives 4.
        int bits = 1;
        while ((1 << bits) < colours) ++bits;
        // Every minimum code size from that fewest up to 7, plain and interlaced.
        for (int size = bits; size <= 7; ++size)
            for (bool interlaced : {false, true}) cases.push_back({37, 29, colours, size, interlaced, 30});
        cases.push_back({300, 200, colours, bits, false, 3});  // the table fills
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << ", " << c.colours << " colours, min code size "
                                        << c.minCodeSize << (c.interlaced ? ", interlaced" : ""));
        const IndexedPicture picture =
            fixtures::RandomIndexed(c.w, c.h, c.colours, unsigned(c.w * 7 + c.minCodeSize), c.runChance);
        GifOptions options;
        options.minCodeSize = c.minCodeSize;
        options.interlaced = c.interlaced;
        const auto ours = pictures::EncodeGif(picture, options);
        // The writer must have used the minimum code size asked for.
        ASSERT_EQ(c.minCodeSize, ours[LzwStart(ours)]);
        const GiflibImage reference = GiflibDecode(ours);
        ASSERT_TRUE(reference.ok);
        // giflib reads back the picture's own indices, in row order.
        EXPECT_EQ(picture.indices, reference.indices);
        const GifResult mine = Gif(ours);
        ASSERT_TRUE(mine.ok);
        EXPECT_EQ(fixtures::ExpectedGifPixels(picture), mine.pixels);

        // The other way round: a file giflib wrote decodes to the expected pixels.
        const GifResult r = Gif(GiflibEncode(picture, c.interlaced));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(fixtures::ExpectedGifPixels(picture), r.pixels);
    }
}

// A minimum code size of 0: clear code 1, end code 2, one root (index 0),
// codes starting at 1 bit. giflib reads such files as we do.
TEST(GifReader, MinimumCodeSize0DecodesLikeGiflib) {
    auto gif = [](int width, const std::vector<uint8_t>& data) {
        // Screen 1 high, packed byte 0x80: a global table of 2^(0+1) = 2 entries; then a 1-high
        // descriptor without a local table, and minimum code size 0.
        const uint8_t head[] = {'G', 'I', 'F', '8', '9', 'a', uint8_t(width), 0, 1, 0, 0x80, 0, 0,
                                10, 20, 30, 200, 150, 100,                      // two palette entries
                                ',', 0, 0, 0, 0, uint8_t(width), 0, 1, 0, 0,  // the image
                                0};                                             // min code size 0
        std::vector<uint8_t> b(std::begin(head), std::end(head));
        // All code bytes go in one sub-block led by its length; then terminator 0 and trailer ';'.
        b.push_back(uint8_t(data.size()));
        for (uint8_t d : data) b.push_back(d);
        b.push_back(0);
        b.push_back(';');
        return b;
    };
    // Read from the lowest bit, 0x09 gives 1 (clear), 0 (root), then bits 0 and 1 forming 2 (end);
    // in 0x3D 0x01 the two 3s take bits 2-3 and 4-6.
    const struct {
        const char* what;
        int width;
        std::vector<uint8_t> data;
    } cases[] = {
        // clear (1 bit), 0 (1 bit), end (2 bits)
        {"1 x 1", 1, {0x09}},
        // clear, 0, then the new code 3 twice ("0 0", at 2 and 3 bits), end
        {"5 x 1 from strings", 5, {0x3D, 0x01}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = gif(c.width, c.data);
        const GiflibImage reference = GiflibDecode(bytes);
        ASSERT_TRUE(reference.ok);
        EXPECT_EQ(std::vector<uint8_t>(size_t(c.width), 0), reference.indices);
        const GifResult r = Gif(bytes);
        ASSERT_TRUE(r.ok);
        std::vector<uint8_t> entry0;
        // Palette entry 0 is 10, 20, 30 as R, G, B, so each pixel reads 30, 20, 10.
        for (int i = 0; i < c.width; ++i) entry0.insert(entry0.end(), {30, 20, 10});
        EXPECT_EQ(entry0, r.pixels);
    }
}

// ---- JPEG -------------------------------------------------------------------

// libjpeg called directly: R,G,B rows from the top.
std::vector<uint8_t> LibjpegDecode(const std::vector<uint8_t>& bytes) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    // libjpeg gives R, G, B; one output row of width * 3 bytes per scanline.
    std::vector<uint8_t> out(size_t(cinfo.output_width) * cinfo.output_height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Each call reads the next scanline into its own row.
        JSAMPROW row = &out[size_t(cinfo.output_scanline) * cinfo.output_width * 3];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return out;
}

TEST(JpegReader, MatchesLibjpegWithBytesReversed) {
    const auto bytes = pictures::EncodeJpeg(fixtures::Gradient(21, 13), 85);
    uint8_t* pixels = nullptr;
    int w = 0, h = 0;
    ASSERT_TRUE(DecodeJpeg(bytes.data(), bytes.size(), &pixels, &w, &h));
    EXPECT_EQ(21, w);
    EXPECT_EQ(13, h);
    std::vector<uint8_t> reference = LibjpegDecode(bytes);
    // Swapping the first and third byte of each pixel turns libjpeg's R, G, B into DecodeJpeg's B,
    // G, R.
    for (size_t i = 0; i < reference.size(); i += 3) std::swap(reference[i], reference[i + 2]);
    EXPECT_EQ(reference, Block(pixels, reference.size()));
    delete[] pixels;
}

TEST(JpegReader, RefusesGreyBrokenAndOversizedPictures) {
    const auto colour = pictures::EncodeJpeg(fixtures::Gradient(16, 16));
    const auto grey = pictures::EncodeJpeg(fixtures::Gradient(16, 16), 90, true);
    // Keeps the 2-byte start-of-image marker, then pads to 200 bytes of 0x55.
    std::vector<uint8_t> garbage(colour.begin(), colour.begin() + 2);   // SOI only
    garbage.resize(200, 0x55);
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"greyscale", grey},
        {"not a JPEG", std::vector<uint8_t>(100, 0x42)},
        {"SOI and garbage", garbage},
        {"header cut short", std::vector<uint8_t>(colour.begin(), colour.begin() + 60)},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        uint8_t* pixels = nullptr;
        int w = 0, h = 0;
        EXPECT_FALSE(DecodeJpeg(c.second.data(), c.second.size(), &pixels, &w, &h)) << c.first;
        EXPECT_EQ(nullptr, pixels) << c.first;
    }
    uint8_t* pixels = nullptr;
    int w = 0, h = 0;
    // 255 is one below the 16 x 16 = 256 pixels.
    EXPECT_FALSE(DecodeJpeg(colour.data(), colour.size(), &pixels, &w, &h, 255)) << "pixel cap";
    // Cut inside the scan: libjpeg pads the rest; the picture is kept.
    const std::vector<uint8_t> cut(colour.begin(), colour.end() - 40);
    EXPECT_TRUE(DecodeJpeg(cut.data(), cut.size(), &pixels, &w, &h));
    delete[] pixels;
}

// ---- BMP --------------------------------------------------------------------

std::vector<uint16_t> Rgb565TopDown(const RgbaPicture& p, bool fromBmp24) {
    std::vector<uint16_t> out;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* px = p.At(x, y);
            // Red's top 5 bits go to bits 11-15, green's top 6 to bits 5-10 and blue's top 5 to
            // bits 0-4; white gives 0xFFFF.
            out.push_back(fromBmp24 ? uint16_t((px[0] & 0xF8) << 8 | (px[1] & 0xFC) << 3 | px[2] >> 3)
                                    : uint16_t((px[0] >> 3) << 11 | (px[1] >> 2) << 5 | px[2] >> 3));
        }
    }
    return out;
}

TEST(BmpReader, ConvertsOddWidthsOf16And24Bits) {
    for (int bits : {16, 24}) {
        // Widths 1, 3 and 5 give rows of 2, 6, 10 or 3, 9, 15 bytes, none a multiple of 4, so each
        // stored row carries padding.
        for (int w : {1, 3, 5}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, width " << w);
            const RgbaPicture picture = fixtures::Gradient(w, 3);
            const auto bytes = pictures::EncodeBmp(picture, bits);
            BmpLayout layout;
            ASSERT_TRUE(ParseBmp(bytes.data(), bytes.size(), &layout));
            EXPECT_EQ(w, layout.width);
            EXPECT_EQ(3, layout.height);
            // One spare pixel per row shows that nothing is written past it.
            std::vector<uint16_t> dst(size_t(w + 1) * 3, 0xABCD);
            // The destination pitch is w + 1 pixels.
            ConvertBmpPixels(bytes.data(), layout, dst.data(), w + 1);
            const auto expected = Rgb565TopDown(picture, bits == 24);
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < w; ++x) EXPECT_EQ(expected[size_t(y * w + x)], dst[size_t(y * (w + 1) + x)]);
                EXPECT_EQ(0xABCD, dst[size_t(y * (w + 1) + w)]);
            }
        }
    }
}

TEST(BmpReader, RefusesWhatItCannotRead) {
    const auto good = pictures::EncodeBmp(fixtures::Gradient(5, 4), 24);
    auto patched = [](std::vector<uint8_t> b, size_t at, uint8_t v) {
        b[at] = v;
        return b;
    };
    // Offsets: 6-9 reserved words, 10-13 pixel data offset (byte 12 adds 1 MiB), 18-21 width,
    // 22-25 height (byte 25 sets its sign bit), 28 bits per pixel; 50 bytes end inside the 54
    // bytes of headers.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"reserved word 1", patched(good, 6, 1)},
        {"reserved word 2", patched(good, 9, 1)},
        {"8 bits", patched(good, 28, 8)},
        {"32 bits", patched(good, 28, 32)},
        {"width 0", patched(good, 18, 0)},
        {"negative height", patched(good, 25, 0xFF)},
        {"huge width", patched(good, 21, 0x7F)},
        {"truncated pixels", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"offset past the end", patched(good, 12, 0x10)},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 50)},
    };
    for (const auto& c : cases) {
        BmpLayout layout;
        EXPECT_FALSE(ParseBmp(c.second.data(), c.second.size(), &layout)) << c.first;
    }
    // The type is not tested.
    BmpLayout layout;
    const auto noType = patched(patched(good, 0, 'X'), 1, 'Y');
    EXPECT_TRUE(ParseBmp(noType.data(), noType.size(), &layout));
}

// ---- Helpers ----------------------------------------------------------------

TEST(PictureHelpers, AlphaMaskNames) {
    struct Case {
        const char *path, *base, *extension;
    };
    // Only a dot after the last separator starts an extension, so a.b\c has none; "_A" goes after
    // the name without its extension, and the extension is given without its dot.
    const Case cases[] = {
        {"Data\\Title\\logo.jpg", "Data\\Title\\logo_A", "jpg"},
        {"a.b\\c", "a.b\\c_A", ""},
        {"pic.tar.GIF", "pic.tar_A", "GIF"},
        {"dir/x.jpg", "dir/x_A", "jpg"},
        {"x.", "x_A", ""},
        {"", "_A", ""},
    };
    for (const Case& c : cases) {
        // Preset so the test shows the extension is overwritten, even by an empty one.
        String extension("unchanged");
        EXPECT_STREQ(c.base, MakeAlphaMaskName(String(c.path), &extension).GetData()) << c.path;
        EXPECT_STREQ(c.extension, extension.GetData()) << c.path;
        // A null extension pointer is accepted and gives the same base name.
        EXPECT_STREQ(c.base, MakeAlphaMaskName(String(c.path), nullptr).GetData()) << c.path;
    }
}

TEST(PictureHelpers, FlipAndMerge) {
    uint8_t rows[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    uint8_t* p = rows;
    int w = 1, h = 3;
    // Three bytes per pixel, one pixel per row: the three rows are reversed in place.
    EXPECT_TRUE(FlipImageRows(&p, &w, &h, 3));
    EXPECT_EQ((std::vector<uint8_t>{7, 8, 9, 4, 5, 6, 1, 2, 3}), Block(rows, 9));

    uint8_t colour[] = {1, 2, 3, 4, 5, 6};
    uint8_t mask[] = {200, 0, 0, 7, 9, 9};
    uint8_t *pc = colour, *pm = mask, *out = nullptr;
    w = 2;
    h = 1;
    // Three bytes per pixel in both; each output pixel is the colour's 3 bytes, then the first
    // byte of the mask pixel; out is allocated by the call and freed with delete[].
    ASSERT_TRUE(MergeAlphaMask(&out, &pc, &pm, &w, &h, 3, 3));
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 200, 4, 5, 6, 7}), Block(out, 8));
    delete[] out;
}

}  // namespace
