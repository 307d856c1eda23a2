#include "content/FrontEndPaint.h"

#include "content/Art.h"
#include "content/OutlineFonts.h"
#include "content/PictureFiles.h"

#include <cmath>

namespace content {

namespace {

// A small deterministic generator for the placement of clouds.
struct Lcg {
    uint32_t s;
    double Next() {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / double(1u << 24);
    }
};

void Cloud(cairo_t* cr, double x, double y, double scale) {
    cairo_new_path(cr);
    const double puffs[5][3] = {{0, 0, 22}, {26, -10, 28}, {56, -2, 24}, {80, 6, 18}, {36, 10, 22}};
    for (const auto& p : puffs) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + p[0] * scale, y + p[1] * scale, p[2] * scale, 0, 2 * M_PI);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill(cr);
}

} // namespace

Image SkyBackdrop(uint32_t seed) {
    Canvas canvas(640, 480);
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 480);
    AddStop(sky, 0.0, Rgb(0x5FB4EC));
    AddStop(sky, 0.7, Rgb(0xBFE6FF));
    AddStop(sky, 1.0, Rgb(0xE8F7FF));
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    Lcg rng{seed};
    for (int i = 0; i < 6; ++i) Cloud(cr, 20 + 600 * rng.Next(), 30 + 200 * rng.Next(), 0.6 + 0.6 * rng.Next());
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 420);
    cairo_curve_to(cr, 200, 390, 420, 450, 640, 410);
    cairo_line_to(cr, 640, 480);
    cairo_line_to(cr, 0, 480);
    cairo_close_path(cr);
    cairo_pattern_t* grass = cairo_pattern_create_linear(0, 390, 0, 480);
    AddStop(grass, 0.0, Rgb(0x8BD45A));
    AddStop(grass, 1.0, Rgb(0x4E9E36));
    cairo_set_source(cr, grass);
    cairo_fill(cr);
    cairo_pattern_destroy(grass);
    return canvas.ToImage();
}

Image Card(int w, int h, uint32_t fill, uint32_t border) {
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    const double m = 8;
    c.Paint(RoundedShadow(w, h, m + 2, m + 4, w - 2 * m, h - 2 * m, 22, Rgb(0x10304F, 110), 5), 0, 0);
    RoundedRect(cr, m, m, w - 2 * m, h - 2 * m, 22);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, m, 0, h - m);
    AddStop(g, 0.0, Mix(Rgb(fill), Rgb(0xFFFFFF), 0.6));
    AddStop(g, 0.15, Rgb(fill));
    AddStop(g, 1.0, Mix(Rgb(fill), Rgb(0xE0C89A), 0.35));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Rgb(border));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    RoundedRect(cr, m + 4, m + 4, w - 2 * m - 8, h - 2 * m - 8, 18);
    SetColour(cr, Rgb(0xFFFFFF, 170));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return c.ToImage();
}

Image PillButton(int w, int h, const std::string& text, double textSize, const ButtonColours& c, ButtonState s) {
    Canvas canvas(w, h);
    cairo_t* cr = canvas.Cr();
    const double sink = s == ButtonState::Pressed ? 2 : 0;
    const double r = (h - 6) / 2.0;
    Rgba top = Rgb(c.top), bottom = Rgb(c.bottom);
    if (s == ButtonState::Over) {
        top = Mix(top, Rgb(0xFFFFFF), 0.35);
        bottom = Mix(bottom, Rgb(0xFFF2A0), 0.25);
    } else if (s == ButtonState::Pressed) {
        std::swap(top, bottom);
    }
    // The lip under the body, then the body.
    RoundedRect(cr, 2, 4, w - 4, h - 6, r);
    SetColour(cr, Rgb(c.border));
    cairo_fill(cr);
    RoundedRect(cr, 2, 1 + sink, w - 4, h - 6, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 1 + sink, 0, h - 5 + sink);
    AddStop(g, 0, top);
    AddStop(g, 1, bottom);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Rgb(c.border));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (s != ButtonState::Pressed) {
        RoundedRect(cr, 8, 3 + sink, w - 16, (h - 6) * 0.42, r * 0.8);
        cairo_set_source_rgba(cr, 1, 1, 1, s == ButtonState::Over ? 0.5 : 0.38);
        cairo_fill(cr);
    }
    if (!text.empty()) {
        const double baseline = 1 + sink + (h - 6) / 2.0 + textSize * 0.36;
        DrawOutlinedText(cr, BoldSansFont(), text, textSize, w / 2.0, baseline, Rgb(c.text),
                         Mix(Rgb(c.border), Rgb(0x000000), 0.2), 3, TextAlign::Centre);
    }
    return canvas.ToImage();
}

void PaintGlossyEgg(cairo_t* cr, double cx, double cy, double r, uint32_t body, int highlight) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1.0, 1.22);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(cx, cy - r * 1.2, cx, cy + r * 1.2);
    AddStop(g, 0.0, Mix(Rgb(body), Rgb(0xFFFFFF), 0.35));
    AddStop(g, 1.0, Mix(Rgb(body), Rgb(0x000000), 0.25));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Mix(Rgb(body), Rgb(0x000000), 0.45));
    cairo_set_line_width(cr, std::max(1.0, r / 13));
    cairo_stroke(cr);

    cairo_new_path(cr);
    SetColour(cr, Rgb(0xFFFFFF), 0.8);
    const double hx = cx - r * 0.35, hy = cy - r * 0.55;
    switch (highlight & 3) {
        case 0: cairo_arc(cr, hx, hy, r * 0.22, 0, 2 * M_PI); break;
        case 1:
            cairo_save(cr);
            cairo_translate(cr, hx, hy + r * 0.1);
            cairo_scale(cr, 0.35, 1.0);
            cairo_arc(cr, 0, 0, r * 0.4, 0, 2 * M_PI);
            cairo_restore(cr);
            break;
        case 2:
            cairo_arc(cr, hx - r * 0.1, hy, r * 0.14, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc(cr, hx + r * 0.22, hy - r * 0.05, r * 0.1, 0, 2 * M_PI);
            break;
        default:
            for (int i = 0; i < 8; ++i) {
                const double a = i * M_PI / 4, rr = (i % 2) ? r * 0.1 : r * 0.28;
                if (i == 0)
                    cairo_move_to(cr, hx + rr * std::cos(a), hy + rr * std::sin(a));
                else
                    cairo_line_to(cr, hx + rr * std::cos(a), hy + rr * std::sin(a));
            }
            cairo_close_path(cr);
            break;
    }
    cairo_fill(cr);
}

void PaintCoin(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    AddStop(g, 0, Rgb(0xFFF4B0));
    AddStop(g, 0.6, Rgb(0xF7C531));
    AddStop(g, 1, Rgb(0xD38E12));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Rgb(0x9A5F08));
    cairo_set_line_width(cr, std::max(1.0, r / 8));
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.68, 0, 2 * M_PI);
    SetColour(cr, Rgb(0xB8770C, 160));
    cairo_set_line_width(cr, std::max(1.0, r / 12));
    cairo_stroke(cr);
    DrawText(cr, BoldSansFont(), "$", r * 1.0, cx, cy + r * 0.36, Rgb(0xA86A0A), TextAlign::Centre);
}

Image BlackScreen() {
    Image img(640, 480);
    for (Rgba& p : img.pixels) p = Rgba{0, 0, 0, 255};
    return img;
}

std::string PutPicture(OutputFolder& out, const std::string& path, const Image& img) {
    out.Write(path, EncodeTga(img, true));
    return path;
}

SpriteDesc StillSprite(const std::string& name, const std::string& anim, const std::string& picture, float x, float y) {
    SpriteDesc s;
    s.name = name;
    AnimDesc a;
    a.layers.push_back(LayerDesc::Still("PICTURE", PictureDesc::Whole(picture), x, y));
    s.anims.emplace_back(anim, a);
    return s;
}

void AddStateSprites(CollectionDesc& col, const std::string& base, const char* const suffixes[3],
                     const std::string pictures[3]) {
    for (int k = 0; k < 3; ++k) col.sprites.push_back(StillSprite(base + suffixes[k], "ANIMATION_0", pictures[k], 0, 0));
}

} // namespace content
