/*
 * Paints the 640 x 480 opening card with cairo and writes it as "Data\StartCard.tga". Layers go
 * down from back to front: a sky gradient, a meadow under a curve, a translucent white rounded
 * panel with three lines of centred text, and four eggs. Egg builds each egg from a scaled circle,
 * a vertical gradient fill and a dark rim, then adds a white highlight whose shape is picked by an
 * index.
 */
#include "content/StartCard.h"

#include "content/Art.h"
#include "content/PictureFiles.h"

#include <cmath>

namespace content {
namespace {

// A glossy egg: a vertical gradient body, a darker rim and a highlight whose
// shape differs by colour (round, long, twin, star-like), so the four can be
// told apart without colour.
void Egg(cairo_t* cr, double cx, double cy, double r, uint32_t body, int highlight) {
    cairo_new_path(cr);
    // The circle is added under a 1 : 1.22 scale and the scale is then restored, so the path stays
    // an ellipse r wide and 1.22r tall while the rim's stroke width is not stretched.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1.0, 1.22);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_restore(cr);
    // The gradient runs from 1.2r above the centre to 1.2r below it, close to the egg's
    // half-height of 1.22r, so the light top and dark bottom fall on its ends.
    cairo_pattern_t* g = cairo_pattern_create_linear(cx, cy - r * 1.2, cx, cy + r * 1.2);
    AddStop(g, 0.0, Mix(Rgb(body), Rgb(0xFFFFFF), 0.35));
    AddStop(g, 1.0, Mix(Rgb(body), Rgb(0x000000), 0.25));
    cairo_set_source(cr, g);
    // The preserve keeps the outline so the rim can be stroked along the same path.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Mix(Rgb(body), Rgb(0x000000), 0.45));
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);

    cairo_new_path(cr);
    SetColour(cr, Rgb(0xFFFFFF), 0.8);
    // The highlight sits up and to the left; for r = 26 it is 9.1 left and 14.3 above the centre.
    const double hx = cx - r * 0.35, hy = cy - r * 0.55;
    switch (highlight) {
        case 0: cairo_arc(cr, hx, hy, r * 0.22, 0, 2 * M_PI); break;
        case 1:
            cairo_save(cr);
            cairo_translate(cr, hx, hy + r * 0.1);
            // A 0.35 horizontal scale turns the 0.4r circle into a streak 0.28r wide and 0.8r
            // tall.
            cairo_scale(cr, 0.35, 1.0);
            cairo_arc(cr, 0, 0, r * 0.4, 0, 2 * M_PI);
            cairo_restore(cr);
            break;
        case 2:
            cairo_arc(cr, hx - r * 0.1, hy, r * 0.14, 0, 2 * M_PI);
            // A new sub-path keeps the second dot from being joined by a line to the end of the
            // first arc.
            cairo_new_sub_path(cr);
            cairo_arc(cr, hx + r * 0.22, hy - r * 0.05, r * 0.1, 0, 2 * M_PI);
            break;
        default:
            // Eight points at 45 degree steps alternate between radius 0.28r (even i) and 0.1r
            // (odd i), so the outer tips at 0, 90, 180 and 270 degrees give a four-pointed star.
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

void CentredText(cairo_t* cr, const char* text, double size, double y, const Rgba& colour, bool bold) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    // Subtracting half the ink width and the x bearing centres the ink on x = 320, the middle of
    // the card; y is the baseline.
    cairo_move_to(cr, 320.0 - ext.width / 2 - ext.x_bearing, y);
    SetColour(cr, colour);
    cairo_show_text(cr, text);
}

} // namespace

void WriteStartCard(OutputFolder& out) {
    Canvas canvas(640, 480);
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 480);
    AddStop(sky, 0.0, Rgb(0x7EC8F2));
    AddStop(sky, 1.0, Rgb(0xE8F7FF));
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);

    // A meadow.
    cairo_move_to(cr, 0, 380);
    // The top edge curves from (0, 380) to (640, 360), and the shape closes along the bottom edge.
    cairo_curve_to(cr, 180, 340, 420, 410, 640, 360);
    cairo_line_to(cr, 640, 480);
    cairo_line_to(cr, 0, 480);
    cairo_close_path(cr);
    cairo_pattern_t* grass = cairo_pattern_create_linear(0, 340, 0, 480);
    AddStop(grass, 0.0, Rgb(0x8BD45A));
    AddStop(grass, 1.0, Rgb(0x4E9E36));
    cairo_set_source(cr, grass);
    cairo_fill(cr);
    cairo_pattern_destroy(grass);

    // The panel with the title.
    RoundedRect(cr, 110, 70, 420, 200, 26);
    SetColour(cr, Rgb(0xFFFFFF), 0.85);
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb(0x2F6FA8));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    CentredText(cr, "Plomver Ruzo", 52, 160, Rgb(0x2F5D9A), true);
    CentredText(cr, "A puzzle of eggs in four colours", 20, 205, Rgb(0x44506A), false);
    CentredText(cr, "Press Esc to leave", 16, 245, Rgb(0x6A7390), false);

    // Four eggs, one of each colour.
    const uint32_t colours[4] = {0xE8453C, 0x3C8DE8, 0xF2C12E, 0x46B85A};
    // The eggs sit at x = 200, 280, 360 and 440, centred on 320, and odd ones drop 14 pixels; i
    // also picks the highlight shape.
    for (int i = 0; i < 4; ++i)
        Egg(cr, 200 + 80 * i, 355 + (i % 2) * 14, 26, colours[i], i);

    out.Write("Data\\StartCard.tga", EncodeTga(canvas.ToImage(), false));
}

} // namespace content
