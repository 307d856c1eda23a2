// Surface::Load: conversion to RGB565 and the alpha plane, BMPs plain and in
// the compressed container, and the missing-file report.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "engine/core/CompressedFile.h"
#include "engine/gfx/Surface.h"
#include "platform/headless/HeadlessMessageBox.h"
#include "support/TempFolder.h"
#include "writers/PictureWriters.h"

using pictures::RgbaPicture;

namespace {

uint16_t To565(const uint8_t* rgb) { return uint16_t((rgb[0] >> 3) << 11 | (rgb[1] >> 2) << 5 | rgb[2] >> 3); }

class SurfaceLoad : public testing::Test {
protected:
    SurfaceLoad() { platform::headless::ClearMessageBoxes(); }
    void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(pictures::WriteBytes(folder.Host(name), bytes)) << name;
    }
    void PutInContainer(const std::string& name, const std::vector<uint8_t>& bytes) {
        CompressedFileWriter writer;
        ASSERT_TRUE(writer.Open(String(name.c_str()), 1048576));
        ASSERT_EQ(int(bytes.size()), writer.Write(bytes.data(), unsigned(bytes.size())));
        ASSERT_TRUE(writer.Close());
    }
    // Every pixel of the surface against the picture, converted the way the
    // reader converts.
    static void ExpectPixels(const Surface& s, const RgbaPicture& p, bool bmp24 = false) {
        ASSERT_EQ(p.width, s.GetWidth());
        ASSERT_EQ(p.height, s.GetHeight());
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                const uint8_t* px = p.At(x, y);
                const uint16_t want = bmp24 ? uint16_t((px[0] & 0xF8) << 8 | (px[1] & 0xFC) << 3 | px[2] >> 3)
                                            : To565(px);
                ASSERT_EQ(want, s.GetPixels()[size_t(y) * size_t(s.GetPitch()) + size_t(x)]) << x << "," << y;
            }
        }
    }
    std::string LogText() {
        std::string all;
        for (const std::string& name : folder.Names("Log")) all += folder.Read("Log/" + name);
        return all;
    }

    testsupport::TempFolder folder;
};

TEST_F(SurfaceLoad, TgaGivesPixelsAndAPlaneOfAlphaShiftedDown) {
    const RgbaPicture picture = fixtures::Gradient(3, 2);
    Put("a.tga", pictures::EncodeTga(picture, {true, false}));
    Put("b.tga", pictures::EncodeTga(picture, {false, true}));
    std::vector<uint8_t> noAlphaBits = pictures::EncodeTga(picture, {true, false});
    noAlphaBits[17] = 0;
    Put("c.tga", noAlphaBits);

    Surface s;
    EXPECT_EQ(1, s.Load(String("A.TGA")));
    ExpectPixels(s, picture);
    ASSERT_EQ(1, s.HasAlpha());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(picture.At(x, y)[3] >> 2, s.GetAlpha(x, y));

    EXPECT_EQ(1, s.Load(String("b.tga")));
    ExpectPixels(s, picture);
    EXPECT_EQ(0, s.HasAlpha());

    EXPECT_EQ(1, s.Load(String("c.tga")));   // 32 bits, no alpha bits: no plane
    ExpectPixels(s, picture);
    EXPECT_EQ(0, s.HasAlpha());
    EXPECT_TRUE(platform::headless::GetMessageBoxes().empty());
}

// 8- and 16-bit pictures are read but not converted: their surface is black,
// whatever the memory held before.
TEST_F(SurfaceLoad, TgaOf8And16BitsIsABlackSurfaceOfItsSize) {
    for (const int bits : {8, 16}) {
        SCOPED_TRACE(bits);
        const int w = 5, h = 3;
        std::vector<uint8_t> tga(18, 0);
        tga[2] = bits == 8 ? 3 : 2;  // grey or colour, raw
        tga[12] = w;
        tga[14] = h;
        tga[16] = uint8_t(bits);
        tga.resize(tga.size() + size_t(w * h * bits / 8), 0xA5);
        Put("low.tga", tga);
        Surface s;
        ASSERT_TRUE(s.Create(w, h));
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
    Put("g_A.gif", pictures::EncodeGif(pictures::AlphaAsGreyIndexed(picture)));
    Surface s;
    ASSERT_EQ(1, s.CreateGC());
    EXPECT_EQ(1, s.Load(String("g.gif")));
    EXPECT_EQ(nullptr, s.GetGC());
    ExpectPixels(s, picture);
    ASSERT_EQ(1, s.HasAlpha());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(picture.At(x, y)[3] >> 2, s.GetAlpha(x, y));
}

TEST_F(SurfaceLoad, BmpPlainAndInTheContainer) {
    for (int bits : {16, 24}) {
        for (int w : {3, 4}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, width " << w);
            const RgbaPicture picture = fixtures::Gradient(w, 5);
            const auto bytes = pictures::EncodeBmp(picture, bits);
            Put("plain.bmp", bytes);
            PutInContainer("packed.bmp", bytes);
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
    folder.MakeDir("Log");
    std::vector<uint8_t> tga = pictures::EncodeTga(fixtures::Gradient(3, 2), {true, false});
    for (size_t side : {size_t(12), size_t(14)}) {
        SCOPED_TRACE(side == 12 ? "width 0" : "height 0");
        std::vector<uint8_t> zero(tga.begin(), tga.begin() + 18);
        zero[side] = 0;
        zero[side + 1] = 0;
        Put("zero.tga", zero);
        platform::headless::ClearMessageBoxes();
        Surface s;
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
    const auto bmp = pictures::EncodeBmp(fixtures::Gradient(3, 2), 24);
    auto patched = [](std::vector<uint8_t> b, size_t at, uint8_t v) {
        b[at] = v;
        return b;
    };
    std::vector<uint8_t> badContainer = {'K', 'Z', 'V', 'E', 'R', 'S', 'I', 'O', 'N', '1', '.', '0',
                                         100, 0, 0, 0, 4, 0, 0, 0, 1, 2, 3, 4};
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
        {"alpha3.tga", patched(tga, 17, 3)},
        {"colourmap.tga", patched(tga, 1, 1)},
        {"reserved.bmp", patched(bmp, 7, 1)},
        {"eight.bmp", patched(bmp, 28, 8)},
        {"short.bmp", std::vector<uint8_t>(bmp.begin(), bmp.end() - 2)},
        {"bad.kz", badContainer},
        {"empty.gif", {}},
    };
    for (const auto& f : files) Put(f.first, f.second);
    std::vector<std::string> paths = {"missing.tga", "Data\\nowhere.gif"};
    for (const auto& f : files) paths.push_back(f.first);

    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        platform::headless::ClearMessageBoxes();
        Surface s;
        ASSERT_EQ(1, s.Create(8, 8));
        EXPECT_EQ(1, s.Load(String(path.c_str())));
        EXPECT_EQ(0, s.GetWidth());
        EXPECT_EQ(0, s.GetHeight());
        EXPECT_FALSE(s.HasPixels());
        const auto& boxes = platform::headless::GetMessageBoxes();
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ("Some File are Missing", boxes[0].text);
        EXPECT_EQ("Error", boxes[0].caption);
        EXPECT_FALSE(boxes[0].hasOwner);
        const std::string line = "\tError : Create Bitmap failed at Surface::LoadFromBmp(" + path + ") ";
        EXPECT_NE(std::string::npos, LogText().find(line));
    }
}

}  // namespace
