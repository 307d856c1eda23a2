// The game's icon for desktop menus: a glossy red egg character standing on a
// meadow in a rounded sky tile, drawn at 256 units and scaled to each size,
// so every size shows the same picture.
#include "content/IconContent.h"

#include "content/Painting.h"
#include "content/PictureFiles.h"
#include "engine/app/WindowIcon.h"

#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace content {

namespace {

void PaintIcon(cairo_t* cr) {
    // The tile: sky above, two meadows below, clipped to a rounded square.
    RoundedRect(cr, 8, 8, 240, 240, 52);
    cairo_clip(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 8, 0, 248);
    AddStop(sky, 0.0, Rgb(0x4FA8EA));
    AddStop(sky, 0.75, Rgb(0xBFE6FF));
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    cairo_new_path(cr);
    cairo_arc(cr, 60, 420, 240, 0, 2 * M_PI);
    SetColour(cr, Rgb(0x9EE07A));
    cairo_fill(cr);
    cairo_arc(cr, 190, 450, 250, 0, 2 * M_PI);
    cairo_pattern_t* grass = cairo_pattern_create_linear(0, 200, 0, 248);
    AddStop(grass, 0, Rgb(0x5CC23E));
    AddStop(grass, 1, Rgb(0x3A9A2A));
    cairo_set_source(cr, grass);
    cairo_fill(cr);
    cairo_pattern_destroy(grass);
    // A soft shadow where the egg stands.
    cairo_save(cr);
    cairo_translate(cr, 128, 222);
    cairo_scale(cr, 1.0, 0.22);
    cairo_pattern_t* shadow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 70);
    AddStop(shadow, 0, Rgb(0x14401A, 110));
    AddStop(shadow, 1, Rgb(0x14401A, 0));
    cairo_set_source(cr, shadow);
    cairo_arc(cr, 0, 0, 70, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(shadow);
    cairo_restore(cr);
    PaintEggCharacter(cr, 0, 128, 224, 150, 176, EggPose::Rest);
    // A gold sparkle beside it: the egg is the one to click.
    const double sx = 206, sy = 62, r = 26, q = 6;
    SparklePath(cr, sx, sy, r, q);
    SetColour(cr, Rgb(0xFFE45C));
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb(0xC98A00));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

// The icon at size x size pixels, drawn the same way at every size.
cairo_surface_t* DrawIcon(int size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    cairo_scale(cr, size / 256.0, size / 256.0);
    PaintIcon(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

}  // namespace

void WriteIcons(const std::string& folder) {
    for (const int size : kIconSizes) {
        const std::string s = std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(folder) / (s + "x" + s) / "apps";
        std::filesystem::create_directories(dir);
        cairo_surface_t* surface = DrawIcon(size);
        const std::string file = (dir / "plomver-ruzo.png").string();
        const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + file);
    }
}

void WriteWindowIcon(OutputFolder& out) {
    cairo_surface_t* surface = DrawIcon(kWindowIconSize);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Straight alpha, rounded as cairo's PNG writer rounds it, so the
    // window's icon is the 64 px PNG's picture.
    Image img(kWindowIconSize, kWindowIconSize);
    for (int y = 0; y < img.height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < img.width; ++x) {
            const uint32_t p = row[x], a = p >> 24;
            Rgba c;
            c.a = uint8_t(a);
            if (a > 0) {
                c.r = uint8_t((((p >> 16) & 255) * 255 + a / 2) / a);
                c.g = uint8_t((((p >> 8) & 255) * 255 + a / 2) / a);
                c.b = uint8_t(((p & 255) * 255 + a / 2) / a);
            }
            img.At(x, y) = c;
        }
    }
    cairo_surface_destroy(surface);
    out.Write(kWindowIconFile, EncodeTga(img, true));
}

}  // namespace content
