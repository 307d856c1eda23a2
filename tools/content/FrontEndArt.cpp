/*
 * Cairo painting helpers for front-end art, plus the sprite plumbing that packs the results. Most
 * painters draw onto a caller's cairo context: eggs, the backdrop, centred outlined text and
 * panels. PaintButton instead draws onto its own Canvas and returns an Image. AddButtonSprites
 * paints the three button states, writes each as a TGA and adds a one-picture sprite for it.
 * AddFadeSprites builds fade-in and fade-out sprites whose veil is the picture WriteBlackScreen
 * writes under kBlackScreen, so that picture must be written as well.
 */
#include "content/FrontEndArt.h"

#include "content/Modules.h"
#include "content/PictureFiles.h"

#include <cmath>

namespace content {

// Four egg body colours for PaintEgg; its separate highlight index, not the colour, is what lets
// the eggs be told apart without colour.
const uint32_t kEggColours[4] = {0xE8453C, 0x3C8DE8, 0xF2C12E, 0x46B85A};

// A glossy egg: a vertical gradient body, a darker rim and a highlight whose
// shape differs by colour (round, long, twin, star-like), so the four can be
// told apart without colour.
void PaintEgg(cairo_t* cr, double cx, double cy, double r, uint32_t body, int highlight) {
    // The path is cleared first because cairo_arc draws a line from any current point to the start
    // of the arc.
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The 1.22 vertical scale turns the circle into an upright ellipse. The scale is undone before
    // stroking, so the 2-pixel rim is not stretched.
    cairo_scale(cr, 1.0, 1.22);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_restore(cr);
    // The gradient spans 1.2 r above and below the centre, about the ellipse's height. It runs
    // from the body mixed 0.35 with white to the body mixed 0.25 with black.
    cairo_pattern_t* g = cairo_pattern_create_linear(cx, cy - r * 1.2, cx, cy + r * 1.2);
    AddStop(g, 0.0, Mix(Rgb(body), Rgb(0xFFFFFF), 0.35));
    AddStop(g, 1.0, Mix(Rgb(body), Rgb(0x000000), 0.25));
    cairo_set_source(cr, g);
    // fill_preserve keeps the ellipse path for the darker rim stroke that follows.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Mix(Rgb(body), Rgb(0x000000), 0.45));
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);

    cairo_new_path(cr);
    SetColour(cr, Rgb(0xFFFFFF), 0.8);
    // Every highlight is anchored up and to the left of the centre, at (-0.35 r, -0.55 r).
    const double hx = cx - r * 0.35, hy = cy - r * 0.55;
    switch (highlight) {
        case 0: cairo_arc(cr, hx, hy, r * 0.22, 0, 2 * M_PI); break;
        case 1:
            cairo_save(cr);
            cairo_translate(cr, hx, hy + r * 0.1);
            // A circle of radius 0.4 r squeezed to 0.35 of its width, giving a tall narrow streak.
            cairo_scale(cr, 0.35, 1.0);
            cairo_arc(cr, 0, 0, r * 0.4, 0, 2 * M_PI);
            cairo_restore(cr);
            break;
        case 2:
            cairo_arc(cr, hx - r * 0.1, hy, r * 0.14, 0, 2 * M_PI);
            // new_sub_path stops cairo from joining the second disc to the first with a line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, hx + r * 0.22, hy - r * 0.05, r * 0.1, 0, 2 * M_PI);
            break;
        default:
            for (int i = 0; i < 8; ++i) {
                // Eight points at 45-degree steps, alternating radii of 0.28 r and 0.1 r, form a
                // four-pointed star.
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
void PaintBackdrop(cairo_t* cr, int w, int h) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(sky, 0.0, Rgb(0x6FBCEB));
    AddStop(sky, 0.7, Rgb(0xCDEBFB));
    AddStop(sky, 1.0, Rgb(0xEAF8FF));
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // Clouds: clusters of soft white discs.
    const double clouds[3][3] = {{90, 70, 1.0}, {520, 50, 0.8}, {330, 120, 0.6}};
    // Each cloud is an x, y and scale in absolute pixels, independent of w and h; the scale
    // multiplies every disc's offset and radius.
    for (const auto& c : clouds) {
        SetColour(cr, Rgb(0xFFFFFF), 0.75);
        for (int i = 0; i < 5; ++i) {
            // Five discs set 22 pixels apart times the scale, with odd ones raised 10; before
            // scaling, the radii run 20, 26, 32, 20, 26.
            const double dx = (i - 2) * 22 * c[2], dy = (i % 2) * -10 * c[2];
            cairo_new_path(cr);
            cairo_arc(cr, c[0] + dx, c[1] + dy, (20 + 6 * (i % 3)) * c[2], 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    // Two meadows, the far one lighter.
    const double hy = h * 0.78;
    // The flat far meadow is filled first. The near meadow is drawn over it, so the far one shows
    // only where its curve rises above the near one's.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, hy - 20);
    cairo_curve_to(cr, w * 0.3, hy - 60, w * 0.6, hy + 10, w, hy - 40);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    SetColour(cr, Rgb(0xA6DE7A));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, hy + 10);
    cairo_curve_to(cr, w * 0.28, hy - 25, w * 0.65, hy + 45, w, hy);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    cairo_pattern_t* grass = cairo_pattern_create_linear(0, hy - 25, 0, h);
    AddStop(grass, 0.0, Rgb(0x8BD45A));
    AddStop(grass, 1.0, Rgb(0x4E9E36));
    cairo_set_source(cr, grass);
    cairo_fill(cr);
    cairo_pattern_destroy(grass);
}

void PaintTextCentred(cairo_t* cr, const char* text, double size, double cx, double cy, const Rgba& colour,
                      bool bold, double outline, const Rgba& rim) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    // Subtracting the bearings centres the ink box, not the advance box, on (cx, cy).
    const double x = cx - ext.width / 2 - ext.x_bearing, y = cy - ext.height / 2 - ext.y_bearing;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text);
    if (outline > 0) {
        SetColour(cr, rim);
        // The stroke is centred on the glyph outline, hence width 2 * outline. The fill drawn
        // afterwards covers the inner half, leaving a rim one outline wide. Round joins prevent
        // spikes at sharp corners.
        cairo_set_line_width(cr, outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    SetColour(cr, colour);
    cairo_fill(cr);
}

void PaintPanel(cairo_t* cr, double x, double y, double w, double h, double radius, uint32_t top,
                uint32_t bottom, uint32_t border, double alpha) {
    // The layers go down in this order: a drop shadow offset by (3, 5) at a quarter of alpha, the
    // gradient body, a 3-pixel border, then an inset white highlight line. alpha scales every
    // layer.
    RoundedRect(cr, x + 3, y + 5, w, h, radius);
    SetColour(cr, Rgb(0x0A2440), 0.25 * alpha);
    cairo_fill(cr);
    RoundedRect(cr, x, y, w, h, radius);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    AddStop(g, 0.0, Rgb(top), alpha);
    AddStop(g, 1.0, Rgb(bottom), alpha);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Rgb(border), alpha);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The highlight is inset 3 pixels on each side, and its radius shrinks by 3 to stay concentric
    // unless it is already 3 or less.
    RoundedRect(cr, x + 3, y + 3, w - 6, h - 6, radius > 3 ? radius - 3 : radius);
    SetColour(cr, Rgb(0xFFFFFF), 0.35 * alpha);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

Image PaintButton(int w, int h, const ButtonLook& look, ButtonState state, const char* label, double labelSize) {
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    Rgba top = Rgb(look.top), bottom = Rgb(look.bottom);
    // Hover lightens the top toward white and the bottom toward a warm yellow. Click swaps the
    // gradient and darkens its new top, so the button looks pressed in.
    if (state == ButtonState::kOver) {
        top = Mix(top, Rgb(0xFFFFFF), 0.35);
        bottom = Mix(bottom, Rgb(0xFFE38A), 0.35);
    } else if (state == ButtonState::kClick) {
        std::swap(top, bottom);
        top = Mix(top, Rgb(0x000000), 0.12);
    }
    // r is half of h - 2m, giving pill-shaped ends: for h = 40, r = 17.5. The body is drawn 1
    // pixel narrower and 2 pixels shorter than the margin box, leaving room for the shadow offset
    // by (1, 3).
    const double m = 2.5, r = (h - 2 * m) / 2.0;
    // Shadow under the pill.
    RoundedRect(cr, m + 1, m + 3, w - 2 * m - 1, h - 2 * m - 2, r);
    SetColour(cr, Rgb(0x0A2440), state == ButtonState::kClick ? 0.15 : 0.3);
    cairo_fill(cr);
    RoundedRect(cr, m, m, w - 2 * m - 1, h - 2 * m - 2, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, m, 0, h - m);
    AddStop(g, 0.0, top);
    AddStop(g, 1.0, bottom);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Rgb(look.border));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Gloss on the upper half.
    if (state != ButtonState::kClick) {
        // The gloss covers the upper 42 percent of the body; it is stronger on hover and absent on
        // click.
        RoundedRect(cr, m + 5, m + 2.5, w - 2 * m - 11, (h - 2 * m) * 0.42, r * 0.8);
        SetColour(cr, Rgb(0xFFFFFF), state == ButtonState::kOver ? 0.5 : 0.38);
        cairo_fill(cr);
    }
    if (label != nullptr) {
        // A clicked label drops 1.5 pixels along with the look of the body. The centre at (h - 2)
        // / 2 matches the body's height, which is 2 pixels shorter.
        const double dy = state == ButtonState::kClick ? 1.5 : 0;
        PaintTextCentred(cr, label, labelSize, w / 2.0, (h - 2) / 2.0 + dy, Rgb(look.label), true, 1.6,
                         Mix(Rgb(look.border), Rgb(0x000000), 0.3));
    }
    return c.ToImage();
}

// A sprite with a single animation, "0", holding one still PICTURE layer at (x, y).
SpriteDesc StillSprite(const std::string& name, const std::string& file, float x, float y) {
    SpriteDesc s;
    s.name = name;
    AnimDesc a;
    a.layers.push_back(LayerDesc::Still("PICTURE", PictureDesc::Whole(file), x, y));
    s.anims.emplace_back("0", a);
    return s;
}

void AddButtonSprites(OutputFolder& out, CollectionDesc& c, const std::string& base, int w, int h,
                      const ButtonLook& look, const char* label, double labelSize, const std::string& normal,
                      const std::string& over, const std::string& click) {
    const ButtonState states[3] = {ButtonState::kNormal, ButtonState::kOver, ButtonState::kClick};
    const char* suffix[3] = {"_N.tga", "_O.tga", "_C.tga"};
    const std::string names[3] = {normal, over, click};
    // Files are named base + _N, _O or _C, and each state gets its own sprite under the name the
    // caller passes.
    for (int i = 0; i < 3; ++i) {
        const std::string file = base + suffix[i];
        out.Write(file, EncodeTga(PaintButton(w, h, look, states[i], label, labelSize), true));
        c.sprites.push_back(StillSprite(names[i], file));
    }
}

// Replaces the layer's alpha keys and times, and turns alpha interpolation on.
void SetAlphaTrack(LayerDesc& l, std::vector<float> times, std::vector<float> values) {
    l.alphaKeys.clear();
    for (float v : values) l.alphaKeys.push_back(v);
    l.alphaTimes = std::move(times);
    l.interpolateAlpha = 1;
}

void AddFadeSprites(CollectionDesc& c, const std::string& file, float seconds) {
    // i = 0 builds FADE_IN, whose black veil goes from alpha 1 to 0 over the given seconds; i = 1
    // builds FADE_OUT, from 0 to 1. In both, the veil layer is listed before the screen layer.
    for (int i = 0; i < 2; ++i) {
        LayerDesc veil = LayerDesc::Still("VEIL", PictureDesc::Whole(kBlackScreen), 0, 0);
        if (i == 0) SetAlphaTrack(veil, {0.0f, seconds}, {1.0f, 0.0f});
        else SetAlphaTrack(veil, {0.0f, seconds}, {0.0f, 1.0f});
        AnimDesc a;
        a.layers.push_back(veil);
        a.layers.push_back(LayerDesc::Still("SCREEN", PictureDesc::Whole(file), 0, 0));
        SpriteDesc s;
        s.name = i == 0 ? "FADE_IN" : "FADE_OUT";
        s.anims.emplace_back(i == 0 ? "IN" : "OUT", a);
        c.sprites.push_back(s);
    }
}

void WriteBlackScreen(OutputFolder& out) {
    // An opaque 640 x 480 black picture, written under kBlackScreen for the fade veils to use.
    Image black(640, 480);
    for (Rgba& p : black.pixels) p = Rgba{0, 0, 0, 255};
    out.Write(kBlackScreen, EncodeTga(black, false));
}

} // namespace content
