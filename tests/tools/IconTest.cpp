// The desktop icon: the content generator draws the same bytes on every run,
// at each size a square picture of a tile with transparent round corners.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "content/IconContent.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/PictureReaders.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

uint8_t AlphaAt(cairo_surface_t* s, int x, int y) {
    const uint8_t* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return uint8_t(reinterpret_cast<const uint32_t*>(row)[x] >> 24);
}

TEST(Icon, EverySizeIsDrawnAlikeOnEveryRun) {
    char tmpl[] = "/tmp/plomver_icons_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path fresh = tmpl;
    const std::string cmd = std::string("\"") + PLOMVER_CONTENT_TOOL + "\" --icons \"" + fresh.string() + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    for (const int size : content::kIconSizes) {
        const std::string s = std::to_string(size);
        SCOPED_TRACE(s);
        const fs::path rel = fs::path(s + "x" + s) / "apps" / "plomver-ruzo.png";
        const std::string bytes = ReadAll(fresh / rel);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes, ReadAll(fs::path(PLOMVER_BINARY_DIR) / "icons" / rel)) << "differs from the build's run";
        cairo_surface_t* png = cairo_image_surface_create_from_png((fresh / rel).c_str());
        ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
        cairo_surface_flush(png);
        EXPECT_EQ(cairo_image_surface_get_width(png), size);
        EXPECT_EQ(cairo_image_surface_get_height(png), size);
        // Round corners on a transparent ground; the tile itself opaque.
        EXPECT_EQ(AlphaAt(png, 0, 0), 0);
        EXPECT_EQ(AlphaAt(png, size - 1, size - 1), 0);
        EXPECT_EQ(AlphaAt(png, size / 2, size / 2), 255);
        EXPECT_EQ(AlphaAt(png, size / 2, size / 16), 255);
        cairo_surface_destroy(png);
    }
    fs::remove_all(fresh);
}

// The window's icon in the content is the desktop's 64 px icon, pixel for
// pixel (straight alpha there, premultiplied as cairo reads the PNG; the
// colours within a step of rounding), read with the game's TGA reader.
TEST(Icon, TheWindowsIconInTheContentIsThe64PixelIcon) {
    // Its file as the manifest lists it, in the spelling stored on disk.
    std::ifstream manifest(fs::path(PLOMVER_GAME_DIR) / "plomver-content.manifest");
    std::string line, stored;
    while (std::getline(manifest, line)) {
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower == "data/windowicon.tga")
            stored = line;
    }
    ASSERT_FALSE(stored.empty()) << "the manifest lists no data/WindowIcon.tga";
    const std::string bytes = ReadAll(fs::path(PLOMVER_GAME_DIR) / stored);
    Image tga;
    ASSERT_EQ(DecodeTga(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &tga), 1);
    ASSERT_EQ(tga.m_nBitsPerPixel, 32);
    const int size = content::kWindowIconSize;
    ASSERT_EQ(tga.m_nWidth, size);
    ASSERT_EQ(tga.m_nHeight, size);

    const fs::path png = fs::path(PLOMVER_BINARY_DIR) / "icons" / "64x64" / "apps" / "plomver-ruzo.png";
    cairo_surface_t* ref = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(ref), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(ref);
    int off = 0;
    for (int y = 0; y < size; ++y) {
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(ref) + y * cairo_image_surface_get_stride(ref));
        for (int x = 0; x < size; ++x) {
            const uint8_t* bgra = tga.m_pPixels + (size_t(size - 1 - y) * size + x) * 4;  // bottom row first
            const uint32_t p = row[x], a = p >> 24;
            const int want[3] = {int(p & 255), int((p >> 8) & 255), int((p >> 16) & 255)};
            bool same = bgra[3] == a;
            for (int c = 0; c < 3; ++c)
                same = same && std::abs(int((bgra[c] * a + 127) / 255) - want[c]) <= 1;
            off += same ? 0 : 1;
        }
    }
    cairo_surface_destroy(ref);
    EXPECT_EQ(off, 0) << "pixels that differ from the 64 px icon";
}

}  // namespace
