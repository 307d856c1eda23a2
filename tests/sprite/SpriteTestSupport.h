// Shared fixtures of the sprite tests: a temporary working folder with a
// "Log" folder and a few pictures, and a small headless drawing device. The
// files are written with the content generator's writers.
#pragma once

#include <string>

#include "content/ByteWriter.h"
#include "content/FontFile.h"
#include "content/SpriteFiles.h"
#include "content/writers/PictureWriters.h"
#include "engine/gfx/Gf2D.h"
#include "platform/headless/HeadlessWindow.h"
#include "support/TempFolder.h"

namespace spritetest {

// An uncompressed TGA of pixel(x, y) = 0xAARRGGBB: 32 bits with withAlpha,
// else 24 bits.
template <class PixelFn>
std::vector<uint8_t> TgaBytes(int width, int height, bool withAlpha, PixelFn pixel) {
    pictures::RgbaPicture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixel(x, y);
            picture.Set(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, p >> 24);
        }
    }
    pictures::TgaOptions options;
    options.alpha = withAlpha;
    options.runLength = false;
    return pictures::EncodeTga(picture, options);
}

// Pictures every sprite test can name:
//   "pics\red4.tga"    4 x 4 opaque red, 24 bit
//   "pics\blue8.tga"   8 x 8 opaque blue, 24 bit
//   "pics\keyed.tga"  20 x 12, 24 bit: black in columns 0..9, white elsewhere
//   "pics\plane.tga"   8 x 8 white, 32 bit: alpha 0 in columns 0..3, 255 elsewhere
class WorkFolder : public testsupport::TempFolder {
public:
    WorkFolder() {
        MakeDir("Log");
        MakeDir("pics");
        Write("pics/red4.tga", TgaBytes(4, 4, false, [](int, int) { return 0xFF0000u; }));
        Write("pics/blue8.tga", TgaBytes(8, 8, false, [](int, int) { return 0x0000FFu; }));
        Write("pics/keyed.tga", TgaBytes(20, 12, false, [](int x, int) { return x < 10 ? 0u : 0xFFFFFFu; }));
        Write("pics/plane.tga", TgaBytes(8, 8, true, [](int x, int) { return x < 4 ? 0x00FFFFFFu : 0xFFFFFFFFu; }));
    }

    // Everything logged so far (every day's file).
    std::string LogText() const {
        std::string text;
        for (const std::string& name : Names("Log"))
            text += Read("Log/" + name);
        return text;
    }
};

// A drawing device on a small headless window.
class TestDevice {
public:
    explicit TestDevice(int width = 32, int height = 32)
        : m_window(platform::headless::CreateHeadlessWindow(width, height)) {
        m_gf2d.Create(m_window, 0);
        m_gf2d.Clear(Color(0, 0, 0));
    }
    ~TestDevice() {
        m_gf2d.Destroy();
        platform::headless::DestroyHeadlessWindow(m_window);
    }
    TestDevice(const TestDevice&) = delete;
    TestDevice& operator=(const TestDevice&) = delete;

    Gf2D* Device() { return &m_gf2d; }
    uint16_t Pixel(int x, int y) const {
        return m_gf2d.GetBackBuffer()->GetPixels()[y * m_gf2d.GetBackBuffer()->GetPitch() + x];
    }

private:
    platform::Window* m_window;
    Gf2D m_gf2d;
};

}  // namespace spritetest
