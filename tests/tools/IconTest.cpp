// The desktop icon: the content generator draws the same bytes on every run,
// at each size a square picture of a tile with transparent round corners.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "content/IconContent.h"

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

}  // namespace
