#include "content/Painting.h"

#include "content/PictureFiles.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace content {

// The body colours are chosen so that they stay apart for the common kinds of
// colour blindness too (the content check simulates them).
const EggColour kEggColours[4] = {
    {0xF07060, 0xB01818, 0x6A0A0A, 0x400404},  // red: round shine
    {0x90F0C0, 0x28A878, 0x14684A, 0x0A4030},  // green: slanted streak
    {0x90B0FF, 0x2040C0, 0x102470, 0x081448},  // blue: star sparkle
    {0xFFF6B8, 0xF8D23A, 0xC0900E, 0x7A5A00},  // yellow: crescent
};

const Metal kMetals[4] = {
    {0xF6C79A, 0xC9803F, 0x7A4516},  // bronze
    {0xFFFFFF, 0xC4CDD8, 0x6F7C8C},  // silver
    {0xFFF6B0, 0xF2C230, 0x9A6A00},  // gold
    {0xFFB0C8, 0xE0336A, 0x7E0A30},  // ruby
};

const TrophyLook kTrophyLooks[24] = {
    {"100", 0, -1},  {"300", 1, -1},   {"500", 2, -1},   {"700", 3, -1},  // combos
    {"1,000", 0, -1}, {"10,000", 1, -1}, {"100,000", 2, -1}, {"1M", 3, -1},  // eggs
    {"x1", 0, -1},   {"x3", 2, -1},    {"x4", 3, -1},    {"x2", 1, -1},   // perfects, Classic
    {"x5", 3, -1},                                                     // perfects, any mode
    {"ALL", 2, -1},  {"ALL", 1, -1},                                   // every upgrade
    {"?!", 0, -1},                                                     // nothing to click
    {"PERFECT", 2, 0}, {"PERFECT", 2, 1}, {"PERFECT", 2, 2}, {"PERFECT", 2, 3},
    {"1M", 1, -1},   {"5M", 2, -1},    {"30M", 2, -1},   {"100M", 3, -1},  // scores
};

namespace {

void Shine(cairo_t* cr, int colour, double cx, double top, double w, double h) {
    cairo_save(cr);
    switch (colour) {
    case 0: {  // a round spot
        cairo_pattern_t* g = cairo_pattern_create_radial(cx - w * 0.2, top + h * 0.25, 0, cx - w * 0.2,
                                                         top + h * 0.25, w * 0.2);
        AddStop(g, 0, Rgb(0xFFFFFF, 240));
        AddStop(g, 1, Rgb(0xFFFFFF, 0));
        cairo_set_source(cr, g);
        cairo_arc(cr, cx - w * 0.2, top + h * 0.25, w * 0.2, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        break;
    }
    case 1: {  // a slanted streak
        cairo_translate(cr, cx - w * 0.2, top + h * 0.3);
        cairo_rotate(cr, -0.6);
        cairo_scale(cr, 1.0, 0.32);
        cairo_arc(cr, 0, 0, w * 0.22, 0, 2 * M_PI);
        SetColour(cr, Rgb(0xFFFFFF, 210));
        cairo_fill(cr);
        break;
    }
    case 2: {  // a four-point sparkle
        const double sx = cx - w * 0.18, sy = top + h * 0.27, r = w * 0.2, q = r * 0.22;
        SparklePath(cr, sx, sy, r, q);
        SetColour(cr, Rgb(0xFFFFFF, 235));
        cairo_fill(cr);
        break;
    }
    default: {  // a crescent along the upper left
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_arc(cr, cx, top + h * 0.5, w * 0.36, M_PI * 1.05, M_PI * 1.45);
        SetColour(cr, Rgb(0xFFFFFF, 225));
        cairo_set_line_width(cr, w * 0.1);
        cairo_stroke(cr);
        break;
    }
    }
    cairo_restore(cr);
}

void DrawFace(cairo_t* cr, double cx, double top, double w, double h, bool blink, const Rgba& rim) {
    const double ey = top + h * 0.55, dx = w * 0.17, er = w * 0.085;
    for (int side = -1; side <= 1; side += 2) {
        const double ex = cx + side * dx;
        if (blink) {
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_arc(cr, ex, ey - er * 0.3, er, 0.15 * M_PI, 0.85 * M_PI);
            SetColour(cr, rim);
            cairo_set_line_width(cr, std::max(1.0, w * 0.047));
            cairo_stroke(cr);
            continue;
        }
        cairo_save(cr);
        cairo_translate(cr, ex, ey);
        cairo_scale(cr, 1.0, 1.3);
        cairo_arc(cr, 0, 0, er, 0, 2 * M_PI);
        cairo_restore(cr);
        SetColour(cr, Rgb(0xFFFFFF));
        cairo_fill(cr);
        cairo_arc(cr, ex + er * 0.15, ey + er * 0.25, er * 0.62, 0, 2 * M_PI);
        SetColour(cr, Rgb(0x1A1420));
        cairo_fill(cr);
        cairo_arc(cr, ex - er * 0.1, ey - er * 0.15, er * 0.22, 0, 2 * M_PI);
        SetColour(cr, Rgb(0xFFFFFF));
        cairo_fill(cr);
    }
    // A small smile and rosy cheeks.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, cx, ey + h * 0.1, w * 0.09, 0.2 * M_PI, 0.8 * M_PI);
    SetColour(cr, rim);
    cairo_set_line_width(cr, std::max(1.0, w * 0.041));
    cairo_stroke(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, cx + side * w * 0.3, ey + h * 0.1, w * 0.07, 0, 2 * M_PI);
        SetColour(cr, Rgb(0xFF6F8A, 90));
        cairo_fill(cr);
    }
}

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
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_fill(cr);
}

} // namespace

// A four-point star around (sx, sy): points r out, waist q.
void SparklePath(cairo_t* cr, double sx, double sy, double r, double q) {
    cairo_move_to(cr, sx, sy - r);
    cairo_line_to(cr, sx + q, sy - q);
    cairo_line_to(cr, sx + r, sy);
    cairo_line_to(cr, sx + q, sy + q);
    cairo_line_to(cr, sx, sy + r);
    cairo_line_to(cr, sx - q, sy + q);
    cairo_line_to(cr, sx - r, sy);
    cairo_line_to(cr, sx - q, sy - q);
    cairo_close_path(cr);
}

void EggPath(cairo_t* cr, double cx, double bottom, double w, double h) {
    const double top = bottom - h;
    const double hw = w / 2;
    cairo_move_to(cr, cx, top);
    cairo_curve_to(cr, cx + hw * 0.78, top, cx + hw, top + h * 0.45, cx + hw, top + h * 0.62);
    cairo_curve_to(cr, cx + hw, top + h * 0.88, cx + hw * 0.55, bottom, cx, bottom);
    cairo_curve_to(cr, cx - hw * 0.55, bottom, cx - hw, top + h * 0.88, cx - hw, top + h * 0.62);
    cairo_curve_to(cr, cx - hw, top + h * 0.45, cx - hw * 0.78, top, cx, top);
    cairo_close_path(cr);
}

void PaintEggCharacter(cairo_t* cr, int colour, double cx, double bottom, double w, double h, EggPose pose,
                       bool upgraded) {
    const EggColour& ec = kEggColours[colour & 3];
    if (pose == EggPose::Squash) { w *= 38.0 / 34; h *= 35.0 / 40; }
    if (pose == EggPose::Stretch) { w *= 31.0 / 34; h *= 42.0 / 40; }
    const double top = bottom - h;
    cairo_save(cr);
    cairo_new_path(cr);
    EggPath(cr, cx, bottom, w, h);
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - w * 0.18, top + h * 0.3, 1, cx, top + h * 0.55, h * 0.62);
    AddStop(body, 0, Rgb(ec.light));
    AddStop(body, 0.45, Rgb(ec.base));
    AddStop(body, 1, Rgb(ec.dark));
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    SetColour(cr, upgraded ? Rgb(0xE0A800) : Rgb(ec.rim));
    cairo_set_line_width(cr, (upgraded ? 2.2 : 1.3) * std::max(1.0, w / 34));
    cairo_stroke(cr);
    if (upgraded) {
        // A golden band with three little gems marks the upgraded colour.
        cairo_save(cr);
        EggPath(cr, cx, bottom, w, h);
        cairo_clip(cr);
        cairo_rectangle(cr, cx - w, top + h * 0.8, 2 * w, h * 0.1);
        FillVertical(cr, top + h * 0.8, top + h * 0.9, Rgb(0xFFF0A0), Rgb(0xC98A00));
        cairo_new_path(cr);
        for (int i = -1; i <= 1; ++i) {
            cairo_arc(cr, cx + i * w * 0.25, top + h * 0.85, 1.6, 0, 2 * M_PI);
            SetColour(cr, Rgb(0xFFFFFF, 230));
            cairo_fill(cr);
        }
        cairo_restore(cr);
        // A tiny crown on top.
        cairo_move_to(cr, cx - 6, top + 2);
        cairo_line_to(cr, cx - 6, top - 3);
        cairo_line_to(cr, cx - 3, top);
        cairo_line_to(cr, cx, top - 4);
        cairo_line_to(cr, cx + 3, top);
        cairo_line_to(cr, cx + 6, top - 3);
        cairo_line_to(cr, cx + 6, top + 2);
        cairo_close_path(cr);
        SetColour(cr, Rgb(0xFFD23C));
        cairo_fill_preserve(cr);
        SetColour(cr, Rgb(0x9A6400));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    Shine(cr, colour & 3, cx, top, w, h);
    DrawFace(cr, cx, top, w, h, pose == EggPose::Blink, Rgb(ec.rim));
    cairo_restore(cr);
}

void PaintEgg(cairo_t* cr, double cx, double cy, double r, int colour) {
    const double w = 2 * r, h = w * 40.0 / 34;
    PaintEggCharacter(cr, colour, cx, cy + h / 2, w, h, EggPose::Rest);
}

void PaintTrophyMedal(cairo_t* cr, int trophy, double cx, double cy, double r, bool earned) {
    const TrophyLook& look = kTrophyLooks[trophy];
    const Metal& m = kMetals[look.tier];
    const Rgba light = earned ? Rgb(m.light) : Rgb(0xD6DAE0), base = earned ? Rgb(m.base) : Rgb(0xB4B9C0),
               dark = earned ? Rgb(m.dark) : Rgb(0x8A9098);
    // Ribbon tails in the metal's dark shade.
    cairo_new_path(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * r * 0.55, cy + r * 0.4);
        cairo_line_to(cr, cx + side * r * 0.75, cy + r * 1.25);
        cairo_line_to(cr, cx + side * r * 0.35, cy + r * 1.05);
        cairo_line_to(cr, cx + side * r * 0.1, cy + r * 1.3);
        cairo_line_to(cr, cx - side * r * 0.1, cy + r * 0.5);
        cairo_close_path(cr);
    }
    SetColour(cr, earned ? Mix(dark, Rgb(0xC8283A), 0.5) : Rgb(0xA0A6AE));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.35, r * 0.1, cx, cy, r);
    AddStop(g, 0, Mix(light, Rgb(0xFFFFFF), 0.4));
    AddStop(g, 0.6, base);
    AddStop(g, 1, dark);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Mix(dark, Rgb(0x000000), 0.3));
    cairo_set_line_width(cr, std::max(1.5, r / 12));
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * M_PI);
    SetColour(cr, Mix(dark, Rgb(0xFFFFFF), 0.2), 0.6);
    cairo_set_line_width(cr, std::max(1.0, r / 20));
    cairo_stroke(cr);
    if (!earned) {
        DrawTextCentred(cr, BoldSansFont(), "?", r * 0.9, cx, cy, Rgb(0xF2F4F7), Rgb(0xF2F4F7), Rgb(0x7A808A),
                        std::max(2.0, r / 8));
        return;
    }
    // The plaque word of the pop-up's cup, sized to fit the medal.
    const std::string word = look.plaque;
    double size = r * 0.75;
    while (size > 6 && BoldSansFont().Width(word, size) > r * 1.5) size -= 1;
    const double wordY = look.gem >= 0 ? cy + r * 0.38 : cy;
    DrawTextCentred(cr, BoldSansFont(), word, size, cx, wordY, Rgb(0xFFFFFF), Rgb(0xFFFFFF),
                    Mix(dark, Rgb(0x000000), 0.35), std::max(2.0, r / 8));
    if (look.gem >= 0) PaintEgg(cr, cx, cy - r * 0.25, r * 0.3, look.gem);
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

void PaintSkyBackdrop(cairo_t* cr, uint32_t seed) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 480);
    AddStop(sky, 0.0, Rgb(0x5FB4EC));
    AddStop(sky, 0.7, Rgb(0xBFE6FF));
    AddStop(sky, 1.0, Rgb(0xE8F7FF));
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    Lcg rng{seed};
    for (int i = 0; i < 6; ++i) Cloud(cr, 20 + 600 * rng.Next(), 30 + 200 * rng.Next(), 0.6 + 0.6 * rng.Next());
    // Two meadows, the far one lighter.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 395);
    cairo_curve_to(cr, 190, 355, 380, 420, 640, 378);
    cairo_line_to(cr, 640, 480);
    cairo_line_to(cr, 0, 480);
    cairo_close_path(cr);
    SetColour(cr, Rgb(0xA6DE7A));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 425);
    cairo_curve_to(cr, 200, 395, 420, 455, 640, 412);
    cairo_line_to(cr, 640, 480);
    cairo_line_to(cr, 0, 480);
    cairo_close_path(cr);
    FillVertical(cr, 395, 480, Rgb(0x7CC84E), Rgb(0x3F8A2C));
    cairo_new_path(cr);
}

Image SkyBackdrop(uint32_t seed) {
    Canvas canvas(640, 480);
    PaintSkyBackdrop(canvas.Cr(), seed);
    return canvas.ToImage();
}

Image TitledBackdrop(const std::string& title, uint32_t seed) {
    Canvas canvas(640, 480);
    PaintSkyBackdrop(canvas.Cr(), seed);
    DrawTextCentred(canvas.Cr(), BoldSansFont(), title, 38, 320, 40, Rgb(0xFFFFFF), Rgb(0xFFE27A), Rgb(0x2F5D9A), 6);
    return canvas.ToImage();
}

void PaintCard(cairo_t* cr, double x, double y, double w, double h, const CardLook& look, double alpha) {
    const double r = look.radius;
    cairo_new_path(cr);
    RoundedRect(cr, x + 3, y + 5, w, h, r);
    SetColour(cr, Rgb(0x0A2440), 0.25 * alpha);
    cairo_fill(cr);
    RoundedRect(cr, x, y, w, h, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    AddStop(g, 0.0, Mix(Rgb(look.top), Rgb(0xFFFFFF), 0.4), alpha);
    AddStop(g, 0.12, Rgb(look.top), alpha);
    AddStop(g, 1.0, Rgb(look.bottom), alpha);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Rgb(look.border), alpha);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    RoundedRect(cr, x + 3, y + 3, w - 6, h - 6, r > 3 ? r - 3 : r);
    SetColour(cr, Rgb(0xFFFFFF), 0.4 * alpha);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void RequireOnCard(const InkBox& box, const CardPlace& card, const std::string& what) {
    if (box.left < card.x + kCardInset || box.right > card.x + card.w - kCardInset || box.top < card.y + kCardInset ||
        box.bottom > card.y + card.h - kCardInset)
        throw std::runtime_error(what + " runs over its card's border");
}

Image Card(int w, int h, uint32_t fill, uint32_t border) {
    Canvas c(w, h);
    const Rgba bottom = Mix(Rgb(fill), Rgb(0xE0C89A), 0.35);
    PaintCard(c.Cr(), 8, 8, w - 16, h - 16,
              CardLook{fill, uint32_t(bottom.r) << 16 | uint32_t(bottom.g) << 8 | bottom.b, border, 22});
    return c.ToImage();
}

Image TitledCard(int w, int h, const std::string& title, const std::string& line1, const std::string& line2,
                 const CardLook& look) {
    std::vector<std::string> lines;
    if (!line1.empty() || !line2.empty()) lines = {line1, line2};
    return TitledCard(w, h, title, lines, look);
}

Image TitledCard(int w, int h, const std::string& title, const std::vector<std::string>& lines, const CardLook& look) {
    if (lines.size() > 3) throw std::invalid_argument("a card holds at most three lines");
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    PaintCard(cr, 2, 2, w - 8, h - 10, look);
    const double cx = (w - 6) / 2.0;
    if (!title.empty()) {
        // The title on a band of the border's colour, so the white letters stand out.
        RoundedRect(cr, 16, 10, w - 38, 36, 14);
        SetColour(cr, Rgb(look.band != 0 ? look.band : look.border));
        cairo_fill(cr);
        DrawTextCentred(cr, BoldSansFont(), title, 21, cx, 28, Rgb(0xFFFFFF), Rgb(0xFFF0C0));
    }
    const bool three = lines.size() == 3;
    const double size = three ? 15 : 17, step = three ? 18 : 24;
    // The face inside the border, less a margin each side: words that would
    // run past it stop the build.
    const double room = w - 8 - 2 * 12;
    for (const std::string& line : lines)
        if (BoldSansFont().Width(line, size) > room)
            throw std::invalid_argument("a card line runs past its card: " + line);
    const double first = title.empty() ? 40 : three ? 62 : 68;
    for (size_t k = 0; k < lines.size(); ++k)
        if (!lines[k].empty())
            DrawTextCentred(cr, BoldSansFont(), lines[k], size, cx, first + step * double(k), Rgb(0x2A2040),
                            Rgb(0x2A2040));
    return c.ToImage();
}

Image PillButton(int w, int h, const std::string& text, double textSize, const ButtonColours& c, ButtonState s,
                 double radius) {
    Canvas canvas(w, h);
    cairo_t* cr = canvas.Cr();
    const double sink = s == ButtonState::Pressed ? 2 : 0;
    const double r = radius > 0 ? radius : (h - 6) / 2.0;
    Rgba top = Rgb(c.top), bottom = Rgb(c.bottom);
    if (s == ButtonState::Over) {
        top = Mix(top, Rgb(0xFFFFFF), 0.3);
        bottom = Mix(bottom, Rgb(0xFFF2A0), 0.2);
    } else if (s == ButtonState::Pressed) {
        std::swap(top, bottom);
    }
    // The lip under the body, then the body.
    RoundedRect(cr, 2, 4, w - 4, h - 6, r);
    SetColour(cr, Rgb(c.border));
    cairo_fill(cr);
    RoundedRect(cr, 2, 1 + sink, w - 4, h - 6, r);
    FillVertical(cr, 1 + sink, h - 5 + sink, top, bottom);
    SetColour(cr, Rgb(c.border));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (s != ButtonState::Pressed) {
        // A soft gloss along the top; kept thin so a caption over the middle
        // sits on the button's own colour.
        RoundedRect(cr, 8, 3 + sink, w - 16, (h - 6) * 0.3, r * 0.6);
        cairo_set_source_rgba(cr, 1, 1, 1, s == ButtonState::Over ? 0.45 : 0.35);
        cairo_fill(cr);
    }
    if (!text.empty()) {
        const double cy = 1 + sink + (h - 6) / 2.0;
        DrawTextCentred(cr, BoldSansFont(), text, textSize, w / 2.0, cy, Rgb(c.text), Rgb(c.text),
                        Mix(Rgb(c.border), Rgb(0x000000), 0.3), 3);
    }
    return canvas.ToImage();
}

Image EntryField(int w, int h, const FieldLook& look) {
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    RoundedRect(cr, 1, 1, w - 2, h - 2, 8);
    FillVertical(cr, 1, h - 1, Rgb(look.top), Rgb(look.bottom));
    SetColour(cr, Rgb(look.border));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundedRect(cr, 4, 4, w - 8, 4, 2);
    SetColour(cr, Rgb(0x000000), 0.25);
    cairo_fill(cr);
    return c.ToImage();
}

std::string PutPicture(OutputFolder& out, const std::string& path, const Image& img) {
    out.Write(path, EncodeTga(img, true));
    return path;
}

SpriteDesc StillSprite(const std::string& name, const std::string& picture, float x, float y,
                       const std::string& anim) {
    SpriteDesc s;
    s.name = name;
    AnimDesc a;
    a.layers.push_back(LayerDesc::Still("PICTURE", PictureDesc::Whole(picture), x, y));
    s.anims.emplace_back(anim, a);
    return s;
}

void AddStateSprites(CollectionDesc& col, const std::string& base, const char* const suffixes[3],
                     const std::string pictures[3]) {
    for (int k = 0; k < 3; ++k) col.sprites.push_back(StillSprite(base + suffixes[k], pictures[k]));
}

namespace {

void AddStatePictures(OutputFolder& out, CollectionDesc& c, const std::string& file, const std::string names[3],
                      const Image pictures[3]) {
    const char* suffix[3] = {"_N.tga", "_O.tga", "_C.tga"};
    for (int i = 0; i < 3; ++i)
        c.sprites.push_back(StillSprite(names[i], PutPicture(out, file + suffix[i], pictures[i])));
}

} // namespace

void AddButtonSprites(OutputFolder& out, CollectionDesc& c, const std::string& file, int w, int h,
                      const ButtonColours& colours, const std::string& text, double textSize,
                      const std::string names[3]) {
    const Image pictures[3] = {PillButton(w, h, text, textSize, colours, ButtonState::Normal),
                               PillButton(w, h, text, textSize, colours, ButtonState::Over),
                               PillButton(w, h, text, textSize, colours, ButtonState::Pressed)};
    AddStatePictures(out, c, file, names, pictures);
}

void AddCaptionButtonSprites(OutputFolder& out, CollectionDesc& c, const std::string& file, int w, int h,
                             const std::string names[3]) {
    const Image pictures[3] = {PillButton(w, h, "", 0, kCaptionButton, ButtonState::Normal),
                               PillButton(w, h, "", 0, kCaptionButtonHot, ButtonState::Normal),
                               PillButton(w, h, "", 0, kCaptionButtonHot, ButtonState::Pressed)};
    AddStatePictures(out, c, file, names, pictures);
}

Image BlackScreen() {
    Image img(640, 480);
    for (Rgba& p : img.pixels) p = Rgba{0, 0, 0, 255};
    return img;
}

void WriteBlackScreen(OutputFolder& out) { out.Write(kBlackScreen, EncodeTga(BlackScreen(), false)); }

void SetAlphaTrack(LayerDesc& l, std::vector<float> times, std::vector<float> values) {
    l.alphaKeys.clear();
    for (float v : values) l.alphaKeys.push_back(v);
    l.alphaTimes = std::move(times);
    l.interpolateAlpha = 1;
}

void AddFadeSprites(CollectionDesc& c, const std::string& file, float seconds) {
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

} // namespace content
