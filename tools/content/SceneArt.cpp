/*
 * Builds the pictures for the game's scenes with cairo: each image function makes a Canvas of the
 * given size, draws paths, gradients and outlined text on its context, and returns the canvas as
 * an Image. Every piece of text goes through SceneText, so pills, cards and the background title
 * share one outlined, gradient text style. Each gradient pattern is made for one shape and
 * released right after it is filled. StillSprite draws nothing; it wraps a named picture into a
 * one-layer sprite description.
 */
#include "content/SceneArt.h"

#include "content/OutlineText.h"

#include <cmath>
#include <stdexcept>

namespace content {

void SceneText(cairo_t* cr, const std::string& text, double size, double cx, double cy, const Rgba& top,
               const Rgba& bottom, const Rgba& outline, double outlineWidth) {
    OutlinedText(cr, text, size, cx, cy, top, bottom, outline, outlineWidth);
}

Image ScenePill(int w, int h, const std::string& text, uint32_t top, uint32_t bottom, bool pressed) {
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    // Pressing moves the whole pill down 2 pixels while the body keeps height h - 6. With h = 40,
    // the body spans y 2..36 unpressed and 4..38 pressed, so the 6-pixel margin leaves room for
    // both the shift and the 2-pixel stroke.
    const double y = pressed ? 4 : 2;
    // A corner radius of half the body height gives fully round ends.
    RoundedRect(cr, 2, y, w - 4, h - 6, (h - 6) / 2.0);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h - 6);
    // The top stop is lightened with 25% white only when not pressed, so a pressed pill loses its
    // highlight.
    AddStop(g, 0, Mix(Rgb(top), Rgb(0xFFFFFF), pressed ? 0.0 : 0.25));
    AddStop(g, 0.5, Rgb(top));
    AddStop(g, 1, Rgb(bottom));
    cairo_set_source(cr, g);
    // fill_preserve keeps the path so that the stroke below outlines the same shape.
    // cairo_set_source holds its own reference, so the pattern can be released after the fill.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Rgb(0x20304A));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Gloss along the top half.
    RoundedRect(cr, 8, y + 3, w - 16, (h - 6) / 2.0 - 3, (h - 6) / 4.0);
    SetColour(cr, Rgb(0xFFFFFF), pressed ? 0.15 : 0.35);
    cairo_fill(cr);
    // Text size is 45% of the full height, centred on the body's middle; h = 40 unpressed gives
    // size 18 at y 19.
    if (!text.empty())
        SceneText(cr, text, h * 0.45, w / 2.0, y + (h - 6) / 2.0, Rgb(0xFFFFFF), Rgb(0xF0F0F0), Rgb(0x20304A), 3);
    return c.ToImage();
}

Image SceneCard(int w, int h, const std::string& title, const std::string& line1, const std::string& line2,
                uint32_t top, uint32_t bottom, uint32_t border) {
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    // The shadow is the card's shape moved by (4, 6) and drawn first, so the card at (2, 2) covers
    // it except along the bottom-right edge.
    RoundedRect(cr, 6, 8, w - 10, h - 12, 20);
    SetColour(cr, Rgb(0x000000), 0.25);
    cairo_fill(cr);
    RoundedRect(cr, 2, 2, w - 10, h - 12, 20);
    // The gradient spans the whole canvas height, not only the card.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(g, 0, Rgb(top));
    AddStop(g, 1, Rgb(bottom));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Rgb(border));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    if (!title.empty())
        SceneText(cr, title, 22, (w - 8) / 2.0, 28, Rgb(0xFFFFFF), Rgb(0xFFE7A0), Rgb(border), 4);
    // With a title the body lines sit at y 62 and 86; without one they move up to 40 and 64. (w -
    // 8) / 2 is the middle of the card, which spans x 2..w - 8.
    if (!line1.empty())
        SceneText(cr, line1, 17, (w - 8) / 2.0, title.empty() ? 40 : 62, Rgb(0x3A3050), Rgb(0x3A3050),
                  Rgb(0xFFFFFF), 2);
    if (!line2.empty())
        SceneText(cr, line2, 17, (w - 8) / 2.0, title.empty() ? 64 : 86, Rgb(0x3A3050), Rgb(0x3A3050),
                  Rgb(0xFFFFFF), 2);
    return c.ToImage();
}

Image SceneField(int w, int h, bool disabled) {
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    RoundedRect(cr, 1, 1, w - 2, h - 2, 8);
    SetColour(cr, disabled ? Rgb(0xD6D2C8) : Rgb(0x2C3E5C));
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb(0x1A2438));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // A dark 4-pixel strip inside the top edge gives the field its sunken look.
    RoundedRect(cr, 4, 4, w - 8, 4, 2);
    SetColour(cr, Rgb(0x000000), 0.25);
    cairo_fill(cr);
    return c.ToImage();
}

Image SceneBackground(const std::string& title) {
    Canvas c(640, 480);
    cairo_t* cr = c.Cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 480);
    AddStop(sky, 0.0, Rgb(0x6DBDF0));
    AddStop(sky, 1.0, Rgb(0xE4F6FF));
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // Soft clouds.
    const double clouds[3][3] = {{90, 70, 26}, {520, 50, 22}, {600, 150, 18}};
    for (const auto& cl : clouds) {
        SetColour(cr, Rgb(0xFFFFFF), 0.8);
        for (int k = 0; k < 3; ++k) {
            cairo_new_path(cr);
            cairo_arc(cr, cl[0] + k * cl[2] * 0.9, cl[1] - (k == 1 ? cl[2] * 0.4 : 0), cl[2], 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    // Two hills.
    cairo_move_to(cr, 0, 400);
    // The hill outline runs from (0, 400) to (640, 380) and is closed along the bottom edge. The
    // grass gradient starts at y 350, near the curve's highest point.
    cairo_curve_to(cr, 160, 350, 360, 430, 640, 380);
    cairo_line_to(cr, 640, 480);
    cairo_line_to(cr, 0, 480);
    cairo_close_path(cr);
    cairo_pattern_t* grass = cairo_pattern_create_linear(0, 350, 0, 480);
    AddStop(grass, 0.0, Rgb(0x8BD45A));
    AddStop(grass, 1.0, Rgb(0x4E9E36));
    cairo_set_source(cr, grass);
    cairo_fill(cr);
    cairo_pattern_destroy(grass);
    SceneText(cr, title, 38, 320, 40, Rgb(0xFFFFFF), Rgb(0xFFE27A), Rgb(0x2F5D9A), 6);
    return c.ToImage();
}

SpriteDesc StillSprite(const std::string& name, const std::string& picture) {
    SpriteDesc s;
    s.name = name;
    AnimDesc a;
    // One still layer at (0, 0) shows the whole picture.
    a.layers.push_back(LayerDesc::Still("PICTURE", PictureDesc::Whole(picture), 0, 0));
    s.anims.emplace_back("ANIMATION_0", a);
    return s;
}

} // namespace content
