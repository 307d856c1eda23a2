// Surface::Load: conversion to RGB565 and the alpha plane, BMPs plain and in
// the compressed container, and the missing-file report.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "engine/core/CompressedFile.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/PictureReaders.h"
#include "engine/gfx/Surface.h"
#include "platform/headless/HeadlessMessageBox.h"
#include "support/TempFolder.h"
#include "writers/PictureWriters.h"

using pictures::RgbaPicture;

namespace {

// Keeps the top 5 bits of red, 6 of green and 5 of blue; for example (255,128,64) gives 31<<11 |
// 32<<5 | 8 = 0xFC08.
uint16_t To565(const uint8_t* rgb) { return uint16_t((rgb[0] >> 3) << 11 | (rgb[1] >> 2) << 5 | rgb[2] >> 3); }

// Each test gets its own temporary folder, which the helpers below write into and which Load reads
// from.
class SurfaceLoad : public testing::Test {
protected:
    // The headless message-box record is cleared here so that each test's checks on an empty
    // record see only boxes raised by that test.
    SurfaceLoad() { platform::headless::ClearMessageBoxes(); }
    // Writes the bytes unchanged to the folder's host path for the name, so Load reads them as a
    // plain file.
    void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(pictures::WriteBytes(folder.Host(name), bytes)) << name;
    }
    // Stores the bytes through CompressedFileWriter, so Load has to unpack the container before it
    // can recognise the picture inside; Write must report every byte as written.
    void PutInContainer(const std::string& name, const std::vector<uint8_t>& bytes) {
        CompressedFileWriter writer;
        ASSERT_TRUE(writer.Open(String(name.c_str())));
        ASSERT_EQ(int(bytes.size()), writer.Write(bytes.data(), unsigned(bytes.size())));
        ASSERT_TRUE(writer.Close());
    }
    // Every pixel of the surface against the picture, converted the way the
    // reader converts.
    static void ExpectPixels(const Surface& s, const RgbaPicture& p, bool bmp24 = false) {
        // Sizes are checked first, so the pixel loop never reads outside the surface.
        ASSERT_EQ(p.width, s.GetWidth());
        ASSERT_EQ(p.height, s.GetHeight());
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                const uint8_t* px = p.At(x, y);
                // Both branches produce the same 5-6-5 layout by different arithmetic; for example
                // red 200 gives (200 & 0xF8) << 8 = 0xC800, which equals (200 >> 3) << 11.
                const uint16_t want = bmp24 ? uint16_t((px[0] & 0xF8) << 8 | (px[1] & 0xFC) << 3 | px[2] >> 3)
                                            : To565(px);
                // Rows are stepped by pitch rather than width, so padding at the end of each
                // surface row is never compared.
                ASSERT_EQ(want, s.GetPixels()[size_t(y) * size_t(s.GetPitch()) + size_t(x)]) << x << "," << y;
            }
        }
    }
    // Joins every file in Log into one string; it is empty when Log holds no files.
    std::string LogText() {
        std::string all;
        for (const std::string& name : folder.Names("Log")) all += folder.Read("Log/" + name);
        return all;
    }

    testsupport::TempFolder folder;
};

TEST_F(SurfaceLoad, TgaGivesPixelsAndAPlaneOfAlphaShiftedDown) {
    const RgbaPicture picture = fixtures::Gradient(3, 2);
    // The first option gives 32 bits with alpha and the second gives run-length packing, so a.tga
    // is raw 32-bit and b.tga is run-length 24-bit.
    Put("a.tga", pictures::EncodeTga(picture, {true, false}));
    Put("b.tga", pictures::EncodeTga(picture, {false, true}));
    std::vector<uint8_t> noAlphaBits = pictures::EncodeTga(picture, {true, false});
    // Byte 17 holds the alpha-bit count, and zeroing it leaves a 32-bit file that declares no
    // alpha.
    noAlphaBits[17] = 0;
    Put("c.tga", noAlphaBits);

    Surface s;
    // The file was written as a.tga, so this load only succeeds if the name lookup ignores case.
    EXPECT_EQ(1, s.Load(String("A.TGA")));
    ExpectPixels(s, picture);
    ASSERT_EQ(1, s.HasAlpha());
    // The plane stores alpha >> 2, so 255 becomes 63.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(picture.At(x, y)[3] >> 2, s.GetAlpha(x, y));

    // Loading again into the same surface must drop the plane left by a.tga, because a 24-bit file
    // has none.
    EXPECT_EQ(1, s.Load(String("b.tga")));
    ExpectPixels(s, picture);
    EXPECT_EQ(0, s.HasAlpha());

    EXPECT_EQ(1, s.Load(String("c.tga")));   // 32 bits, no alpha bits: no plane
    ExpectPixels(s, picture);
    EXPECT_EQ(0, s.HasAlpha());
    EXPECT_TRUE(platform::headless::GetMessageBoxes().empty());
}

// The surface loader decodes TGAs straight into its rows; every variant must
// give the pixels and plane of the stored block that DecodeTga keeps (rows
// bottom-up, B,G,R[,A]), converted. Run-length packets that cross rows and a
// last packet cut at the last pixel included.
TEST_F(SurfaceLoad, TgaGivesThePixelsOfItsStoredBlock) {
    // Columns 0–3 of each row are identical, so run-length encoding gives a run of 4, while
    // columns 4–6 differ and become literals.
    RgbaPicture flat(7, 5);   // runs within rows, single pixels between them
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) flat.Set(x, y, x < 4 ? 200 : x * 30, y * 50, 90, x < 4 ? 255 : y * 40 + x);
    // Builds an 18-byte header with the image type at byte 2, width at 12, height at 14, bits per
    // pixel at 16 and alpha bits at 17; only the low bytes of width and height are set.
    auto header = [](int type, int w, int h, int bits, int alphaBits) {
        return std::vector<uint8_t>{0, 0, uint8_t(type), 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    uint8_t(w), 0, uint8_t(h), 0, uint8_t(bits), uint8_t(alphaBits)};
    };
    auto with = [](std::vector<uint8_t> b, std::initializer_list<uint8_t> more) {
        b.insert(b.end(), more);
        return b;
    };
    std::vector<uint8_t> noAlphaBits = pictures::EncodeTga(flat, {true, true});
    noAlphaBits[17] = 0;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool plane;
    };
    const std::vector<Case> cases = {
        {"raw 32", pictures::EncodeTga(flat, {true, false}), true},
        {"run-length 32", pictures::EncodeTga(flat, {true, true}), true},
        {"raw 24", pictures::EncodeTga(flat, {false, false}), false},
        {"run-length 24", pictures::EncodeTga(flat, {false, true}), false},
        {"run-length 32 without alpha bits", noAlphaBits, false},
        // 3 x 2: a run of 4 across the rows, a literal of 2 whose second pixel
        // is the last, a run never reached.
        {"24, packets across rows",
         with(header(10, 3, 2, 24, 0), {0x83, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9, 0x84, 10, 11, 12}), false},
        // 2 x 3: a literal across rows 0 and 1, a run of 5 cut to the last 3.
        {"32, packets across rows",
         with(header(10, 2, 3, 32, 8), {0x02, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120,
                                         0x84, 200, 210, 220, 230}),
         true},
        {"grey type, 24 bits", with(header(3, 2, 1, 24, 0), {1, 2, 3, 250, 251, 252}), false},
    };
    // DecodeTga gives the reference pixels for each case, and the surface loaded from the same
    // bytes must match them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image stored;
        ASSERT_EQ(1, DecodeTga(c.bytes.data(), c.bytes.size(), &stored));
        Put("p.tga", c.bytes);
        Surface s;
        EXPECT_EQ(1, s.Load(String("p.tga")));
        // The byte count per stored pixel comes from the depth: 3 for 24 bits and 4 for 32 bits.
        const int w = stored.m_nWidth, h = stored.m_nHeight, n = stored.m_nBitsPerPixel / 8;
        ASSERT_EQ(w, s.GetWidth());
        ASSERT_EQ(h, s.GetHeight());
        ASSERT_EQ(c.plane ? 1 : 0, s.HasAlpha());
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Stored rows run bottom-up, so surface row y reads stored row h-1-y; with h = 5,
                // row 0 comes from stored row 4.
                const uint8_t* px = stored.m_pPixels + (size_t(h - 1 - y) * size_t(w) + size_t(x)) * size_t(n);
                // Stored pixels are B,G,R, so they are reordered to R,G,B before To565.
                const uint8_t rgb[3] = {px[2], px[1], px[0]};
                ASSERT_EQ(To565(rgb), s.GetPixels()[size_t(y) * size_t(s.GetPitch()) + size_t(x)]) << x << "," << y;
                if (c.plane) {
                    // The fourth stored byte is the alpha, checked with the same >> 2 scaling as
                    // the plane.
                    ASSERT_EQ(px[3] >> 2, s.GetAlpha(x, y)) << x << "," << y;
                }
            }
        }
    }
    EXPECT_TRUE(platform::headless::GetMessageBoxes().empty());
}

// 8- and 16-bit pictures are read but not converted: their surface is black,
// whatever the memory held before.
TEST_F(SurfaceLoad, TgaOf8And16BitsIsABlackSurfaceOfItsSize) {
    for (const int bits : {8, 16}) {
        SCOPED_TRACE(bits);
        const int w = 5, h = 3;
        std::vector<uint8_t> tga(18, 0);
        // Image type 3 is raw grey for 8 bits and type 2 is raw colour for 16 bits.
        tga[2] = bits == 8 ? 3 : 2;  // grey or colour, raw
        tga[12] = w;
        tga[14] = h;
        tga[16] = uint8_t(bits);
        // The pixel data is filled with 0xA5, 15 bytes at 8 bits and 30 at 16, so any conversion
        // would show up as non-zero pixels.
        tga.resize(tga.size() + size_t(w * h * bits / 8), 0xA5);
        Put("low.tga", tga);
        Surface s;
        ASSERT_TRUE(s.Create(w, h));
        // The surface is cleared to white first, so an all-zero result shows that Load cleared
        // what was there before.
        s.Clear(Color(255, 255, 255));
        EXPECT_EQ(1, s.Load(String("low.tga")));
        ASSERT_EQ(w, s.GetWidth());
        ASSERT_EQ(h, s.GetHeight());
        EXPECT_EQ(0, s.HasAlpha());
        for (int i = 0; i < w * h; ++i) ASSERT_EQ(0, s.GetPixels()[i]) << i;
    }
    EXPECT_TRUE(platform::headless::GetMessageBoxes().empty());
}

TEST_F(SurfaceLoad, GifWithCompanionAndReloadDropsTheContext) {
    RgbaPicture picture(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) picture.Set(x, y, x * 60, y * 100, 30, x * 80 + y * 3);
    Put("g.gif", pictures::EncodeGif(pictures::ToIndexed(picture)));
    // The companion file, named with an _A suffix, carries the alpha as grey levels, and Load
    // reads it as the plane.
    Put("g_A.gif", pictures::EncodeGif(pictures::AlphaAsGreyIndexed(picture)));
    Surface s;
    // A graphics context exists before the load, and the check after it expects that context to be
    // gone.
    ASSERT_EQ(1, s.CreateGC());
    EXPECT_EQ(1, s.Load(String("g.gif")));
    EXPECT_EQ(nullptr, s.GetGC());
    ExpectPixels(s, picture);
    ASSERT_EQ(1, s.HasAlpha());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(picture.At(x, y)[3] >> 2, s.GetAlpha(x, y));
}

TEST_F(SurfaceLoad, BmpPlainAndInTheContainer) {
    // Width 3 needs row padding (9 bytes padded to 12 at 24 bits, 6 padded to 8 at 16 bits); width
    // 4 fills whole 4-byte rows.
    for (int bits : {16, 24}) {
        for (int w : {3, 4}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, width " << w);
            const RgbaPicture picture = fixtures::Gradient(w, 5);
            const auto bytes = pictures::EncodeBmp(picture, bits);
            Put("plain.bmp", bytes);
            PutInContainer("packed.bmp", bytes);
            // The container is loaded by an upper-case name, so it also depends on case-blind
            // lookup.
            for (const char* path : {"plain.bmp", "PACKED.BMP"}) {
                Surface s;
                EXPECT_EQ(1, s.Load(String(path)));
                ExpectPixels(s, picture, bits == 24);
                EXPECT_EQ(0, s.HasAlpha());
            }
        }
    }
    EXPECT_TRUE(platform::headless::GetMessageBoxes().empty());
}

// A TGA of width or height 0 is a picture without pixels: an empty surface,
// no log line, no message box.
TEST_F(SurfaceLoad, ZeroSizeTgaIsASilentEmptySurface) {
    // Log is created so that any log line written by Load would be found by LogText.
    folder.MakeDir("Log");
    std::vector<uint8_t> tga = pictures::EncodeTga(fixtures::Gradient(3, 2), {true, false});
    // Offsets 12 and 14 are the width and height fields, and both bytes of each are zeroed in
    // turn.
    for (size_t side : {size_t(12), size_t(14)}) {
        SCOPED_TRACE(side == 12 ? "width 0" : "height 0");
        // Only the 18-byte header is kept; with one side zero there is no pixel data to read.
        std::vector<uint8_t> zero(tga.begin(), tga.begin() + 18);
        zero[side] = 0;
        zero[side + 1] = 0;
        Put("zero.tga", zero);
        platform::headless::ClearMessageBoxes();
        Surface s;
        // The surface starts at 8x8, so an empty result shows that Load discarded it.
        ASSERT_EQ(1, s.Create(8, 8));
        EXPECT_EQ(1, s.Load(String("zero.tga")));
        EXPECT_FALSE(s.HasPixels());
        EXPECT_EQ(0, s.GetWidth() * s.GetHeight());
        EXPECT_TRUE(platform::headless::GetMessageBoxes().empty());
        EXPECT_EQ("", LogText());
    }
}

TEST_F(SurfaceLoad, WhatNoReaderTakesIsReportedOnceAndLeftEmpty) {
    folder.MakeDir("Log");
    const auto tga = pictures::EncodeTga(fixtures::Gradient(3, 2), {true, false});
    // Ends inside its last packet: the header passes, the pixels do not.
    const auto rle = pictures::EncodeTga(fixtures::Gradient(3, 2), {true, true});
    const auto bmp = pictures::EncodeBmp(fixtures::Gradient(3, 2), 24);
    auto patched = [](std::vector<uint8_t> b, size_t at, uint8_t v) {
        b[at] = v;
        return b;
    };
    // A hand-built container header followed by four data bytes, which Load is expected to reject.
    std::vector<uint8_t> badContainer = {'K', 'Z', 'V', 'E', 'R', 'S', 'I', 'O', 'N', '1', '.', '0',
                                         100, 0, 0, 0, 4, 0, 0, 0, 1, 2, 3, 4};
    // Each file breaks one thing: alpha bits set to 3, a colour-map flag, a cut run-length packet,
    // BMP reserved byte 7, BMP bit count at offset 28 set to 8, a BMP cut by 2 bytes, a bad
    // container, and an empty GIF.
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
        {"alpha3.tga", patched(tga, 17, 3)},
        {"colourmap.tga", patched(tga, 1, 1)},
        {"short.tga", std::vector<uint8_t>(rle.begin(), rle.end() - 1)},
        {"reserved.bmp", patched(bmp, 7, 1)},
        {"eight.bmp", patched(bmp, 28, 8)},
        {"short.bmp", std::vector<uint8_t>(bmp.begin(), bmp.end() - 2)},
        {"bad.kz", badContainer},
        {"empty.gif", {}},
    };
    for (const auto& f : files) Put(f.first, f.second);
    // Two paths have no file at all, and one of them names a folder with a backslash.
    std::vector<std::string> paths = {"missing.tga", "Data\\nowhere.gif"};
    for (const auto& f : files) paths.push_back(f.first);

    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        platform::headless::ClearMessageBoxes();
        Surface s;
        ASSERT_EQ(1, s.Create(8, 8));
        // Load returns 1 even when the picture fails; the failure shows only in the empty size,
        // the box and the log line.
        EXPECT_EQ(1, s.Load(String(path.c_str())));
        EXPECT_EQ(0, s.GetWidth());
        EXPECT_EQ(0, s.GetHeight());
        EXPECT_FALSE(s.HasPixels());
        const auto& boxes = platform::headless::GetMessageBoxes();
        // The record is cleared each time round the loop, so this demands exactly one box per
        // failed path.
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ("Some File are Missing", boxes[0].text);
        EXPECT_EQ("Error", boxes[0].caption);
        EXPECT_FALSE(boxes[0].hasOwner);
        // The line names LoadFromBmp whatever the format, followed by the path as it was given.
        const std::string line = "\tError : Create Bitmap failed at Surface::LoadFromBmp(" + path + ") ";
        // Log text builds up over the loop, so the check only looks for this path's line somewhere
        // in it.
        EXPECT_NE(std::string::npos, LogText().find(line));
    }
}

}  // namespace
