// Image::Load on files: the probe order, the "_A" companions and paths that
// resolve case-blind.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "engine/gfx/Image.h"
#include "support/TempFolder.h"
#include "writers/PictureWriters.h"

using pictures::RgbaPicture;

namespace {

class ImageLoad : public testing::Test {
protected:
    void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(pictures::WriteBytes(folder.Host(name), bytes)) << name;
    }
    std::vector<uint8_t> Jpeg(const RgbaPicture& p) { return pictures::EncodeJpeg(p, 95); }
    std::vector<uint8_t> GifOf(const RgbaPicture& p) { return pictures::EncodeGif(pictures::ToIndexed(p)); }
    // Writes the alpha channel as grey palette indices, so a GIF mask carries alpha exactly.
    std::vector<uint8_t> AlphaGif(const RgbaPicture& p) {
        return pictures::EncodeGif(pictures::AlphaAsGreyIndexed(p));
    }
    // A JPEG mask is lossy, so its alpha is only checked within a tolerance.
    std::vector<uint8_t> AlphaJpeg(const RgbaPicture& p) { return Jpeg(pictures::AlphaAsGrey(p)); }

    // Alpha of pixel (x, y from the top) of a loaded 32-bit image.
    static int AlphaAt(const Image& image, int x, int y) {
        // Rows are stored bottom-up, 4 bytes per pixel, alpha last; in a 6-wide, 4-high image, (0,
        // 0) is at (3 * 6 + 0) * 4 + 3 = 75.
        return image.m_pPixels[(size_t(image.m_nHeight - 1 - y) * size_t(image.m_nWidth) + size_t(x)) * 4 + 3];
    }

    testsupport::TempFolder folder;
    // Few colours, so that the GIF form is exact.
    RgbaPicture picture = Stripes(6, 4);
    // One pixel narrower than picture, so a mask made from it does not fit.
    RgbaPicture other = Stripes(5, 4);

    static RgbaPicture Stripes(int w, int h) {
        RgbaPicture p(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p.Set(x, y, x * 40, 200 - y * 30, 90, (x * 50 + y * 13) & 255);
        return p;
    }
};

TEST_F(ImageLoad, CompanionsAreFoundInTheirOrder) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
        const char* path;
        int bitsPerPixel;
        bool exactAlpha;
    };
    // A mask is found with its own extension or with none; when pic_A.jpg and pic_A.gif both exist
    // for a JPEG, the JPEG one is taken even though its size does not match, and the picture stays
    // 24-bit.
    const std::vector<Case> cases = {
        {"JPEG, JPEG companion", {{"pic.jpg", Jpeg(picture)}, {"pic_A.JPG", AlphaJpeg(picture)}}, "pic.jpg", 32, false},
        {"JPEG, companion of another size", {{"pic.jpg", Jpeg(picture)}, {"pic_A.JPG", AlphaJpeg(other)}}, "pic.jpg", 24, false},
        {"JPEG, GIF companion without extension", {{"pic.jpg", Jpeg(picture)}, {"pic_A", AlphaGif(picture)}}, "pic.jpg", 32, true},
        {"JPEG, lower-case companion on disk", {{"pic.jpg", Jpeg(picture)}, {"pic_a.jpg", AlphaJpeg(picture)}}, "PIC.JPG", 32, false},
        {"JPEG, the first companion found is the one", {{"pic.jpg", Jpeg(picture)}, {"pic_A.jpg", AlphaJpeg(other)}, {"pic_A.gif", AlphaGif(picture)}}, "pic.jpg", 24, false},
        {"GIF, GIF companion", {{"pic.gif", GifOf(picture)}, {"pic_A.gif", AlphaGif(picture)}}, "pic.gif", 32, true},
        {"GIF, JPEG companion", {{"pic.gif", GifOf(picture)}, {"pic_A.jpg", AlphaJpeg(picture)}}, "pic.gif", 32, false},
        {"GIF in a folder, no companion", {{"Data/pic.gif", GifOf(picture)}}, "DATA\\Pic.GIF", 24, false},
        {"TGA takes no companion", {{"pic.tga", pictures::EncodeTga(picture, {false, false})}, {"pic_A.gif", AlphaGif(picture)}}, "pic.tga", 24, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, so no file from an earlier case can be found as a mask.
        testsupport::TempFolder scratch;
        for (const auto& file : c.files) {
            // Nested names need the Data folder to exist before writing.
            if (file.first.find('/') != std::string::npos) scratch.MakeDir("Data");
            ASSERT_TRUE(pictures::WriteBytes(scratch.Host(file.first), file.second));
        }
        Image image;
        ASSERT_EQ(1, image.Load(String(c.path)));
        EXPECT_EQ(picture.width, image.m_nWidth);
        EXPECT_EQ(picture.height, image.m_nHeight);
        EXPECT_EQ(c.bitsPerPixel, image.m_nBitsPerPixel);
        // Alpha bits and kind follow from whether a mask was merged.
        EXPECT_EQ(c.bitsPerPixel == 32 ? 8 : 0, image.m_nAlphaBits);
        EXPECT_EQ(c.bitsPerPixel == 32 ? Image::kColourAlpha : Image::kColour, image.m_nKind);
        if (c.bitsPerPixel != 32) continue;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const int want = picture.At(x, y)[3];
                // GIF masks must give alpha exactly, JPEG masks within 8.
                if (c.exactAlpha)
                    EXPECT_EQ(want, AlphaAt(image, x, y));
                else
                    EXPECT_NEAR(want, AlphaAt(image, x, y), 8);
            }
        }
    }
}

// A BMP file, junk bytes, an empty file, a missing file and a path starting with .. all fail
// alike, leaving the image invalid with no pixels.
TEST_F(ImageLoad, BmpAndUnreadableFilesAnswerZero) {
    Put("pic.bmp", pictures::EncodeBmp(picture, 24));
    Put("junk.jpg", std::vector<uint8_t>(300, 0x11));
    Put("empty.tga", {});
    for (const char* path : {"pic.bmp", "junk.jpg", "empty.tga", "missing.tga", "..\\x.tga"}) {
        Image image;
        EXPECT_EQ(0, image.Load(String(path))) << path;
        EXPECT_EQ(0, image.m_bValid) << path;
        EXPECT_EQ(nullptr, image.m_pPixels) << path;
    }
}

TEST_F(ImageLoad, LargeTgaIsReadThroughTheChunkedReader) {
    const RgbaPicture big = fixtures::Gradient(640, 480);   // 1.2 MB, above one 1 MiB chunk
    // With alpha and without run-length coding, so the file body is the raw pixel bytes.
    const auto bytes = pictures::EncodeTga(big, {true, false});
    ASSERT_GT(bytes.size(), size_t(1048576));
    Put("big.tga", bytes);
    Image image;
    // The upper-case name resolves to big.tga.
    ASSERT_EQ(1, image.LoadTga(String("BIG.TGA")));
    ASSERT_EQ(32, image.m_nBitsPerPixel);
    // Past the 18-byte header, the loaded pixels equal the file body byte for byte, so the reader
    // keeps the rows as stored.
    EXPECT_EQ(0, std::memcmp(image.m_pPixels, bytes.data() + 18, size_t(640 * 480 * 4)));
}

}  // namespace
