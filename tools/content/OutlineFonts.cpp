#include "content/OutlineFonts.h"

#include "content/Art.h"
#include "content/Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace content {

struct OutlineFont::Library {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
};

namespace {

struct Pen {
    cairo_t* cr;
    double ox, oy;
    FT_Vector last{};
    double X(const FT_Vector* v) const { return ox + v->x / 64.0; }
    double Y(const FT_Vector* v) const { return oy - v->y / 64.0; }
};

int MoveTo(const FT_Vector* to, void* user) {
    Pen* p = static_cast<Pen*>(user);
    cairo_close_path(p->cr);
    cairo_move_to(p->cr, p->X(to), p->Y(to));
    p->last = *to;
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    Pen* p = static_cast<Pen*>(user);
    cairo_line_to(p->cr, p->X(to), p->Y(to));
    p->last = *to;
    return 0;
}

int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
    Pen* p = static_cast<Pen*>(user);
    // The quadratic as a cubic.
    const double x0 = p->X(&p->last), y0 = p->Y(&p->last);
    const double cx = p->X(c), cy = p->Y(c), x3 = p->X(to), y3 = p->Y(to);
    cairo_curve_to(p->cr, x0 + 2.0 / 3.0 * (cx - x0), y0 + 2.0 / 3.0 * (cy - y0), x3 + 2.0 / 3.0 * (cx - x3),
                   y3 + 2.0 / 3.0 * (cy - y3), x3, y3);
    p->last = *to;
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    Pen* p = static_cast<Pen*>(user);
    cairo_curve_to(p->cr, p->X(c1), p->Y(c1), p->X(c2), p->Y(c2), p->X(to), p->Y(to));
    p->last = *to;
    return 0;
}

double StartX(const OutlineFont& font, const std::string& text, double size, double x, TextAlign align) {
    return align == TextAlign::Centre ? x - std::round(font.Width(text, size) / 2) : x;
}

} // namespace

OutlineFont::OutlineFont(const char* fontFile) : m_lib(new Library) {
    if (FT_Init_FreeType(&m_lib->lib) != 0) throw std::runtime_error("freetype init failed");
    if (FT_New_Face(m_lib->lib, fontFile, 0, &m_lib->face) != 0)
        throw std::runtime_error(std::string("cannot open font ") + fontFile);
}

OutlineFont::~OutlineFont() {
    FT_Done_Face(m_lib->face);
    FT_Done_FreeType(m_lib->lib);
    delete m_lib;
}

namespace {

// Hinted outlines at a whole pixel size: stems and baselines fall on pixel
// edges, so small captions stay sharp.
const FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL;

FT_UInt PixelSize(double size) { return FT_UInt(std::max(1L, std::lround(size))); }

} // namespace

void OutlineFont::AddPath(cairo_t* cr, const std::string& text, double size, double x, double y) const {
    FT_Face face = m_lib->face;
    FT_Set_Pixel_Sizes(face, 0, PixelSize(size));
    x = std::round(x);
    y = std::round(y);
    FT_Outline_Funcs funcs = {};
    funcs.move_to = &MoveTo;
    funcs.line_to = &LineTo;
    funcs.conic_to = &ConicTo;
    funcs.cubic_to = &CubicTo;
    double penX = x;
    for (unsigned char ch : text) {
        if (FT_Load_Char(face, ch, kLoadFlags) != 0) continue;
        Pen pen{cr, penX, y};
        cairo_new_sub_path(cr);
        FT_Outline_Decompose(&face->glyph->outline, &funcs, &pen);
        cairo_close_path(cr);
        penX += std::round(face->glyph->advance.x / 64.0);
    }
}

double OutlineFont::Width(const std::string& text, double size) const {
    FT_Face face = m_lib->face;
    FT_Set_Pixel_Sizes(face, 0, PixelSize(size));
    double w = 0;
    for (unsigned char ch : text)
        if (FT_Load_Char(face, ch, kLoadFlags) == 0) w += std::round(face->glyph->advance.x / 64.0);
    return w;
}

const OutlineFont& SansFont() {
    static OutlineFont font(kDejaVuSans);
    return font;
}

const OutlineFont& BoldSansFont() {
    static OutlineFont font(kDejaVuSansBold);
    return font;
}

void DrawText(cairo_t* cr, const OutlineFont& font, const std::string& text, double size, double x,
              double baseline, const Rgba& colour, TextAlign align) {
    cairo_save(cr);
    cairo_new_path(cr);
    font.AddPath(cr, text, size, StartX(font, text, size, x, align), baseline);
    SetColour(cr, colour);
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawOutlinedText(cairo_t* cr, const OutlineFont& font, const std::string& text, double size, double x,
                      double baseline, const Rgba& fill, const Rgba& outline, double outlineWidth,
                      TextAlign align) {
    cairo_save(cr);
    cairo_new_path(cr);
    font.AddPath(cr, text, size, StartX(font, text, size, x, align), baseline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColour(cr, outline);
    cairo_set_line_width(cr, outlineWidth);
    cairo_stroke_preserve(cr);
    SetColour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

InkBox DrawTextCentred(cairo_t* cr, const OutlineFont& font, const std::string& text, double size, double cx,
                       double cy, const Rgba& top, const Rgba& bottom, const Rgba& outline, double outlineWidth) {
    cairo_save(cr);
    cairo_new_path(cr);
    font.AddPath(cr, text, size, 0, 0);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_new_path(cr);
    font.AddPath(cr, text, size, std::round(cx - (x1 + x2) / 2), std::round(cy - (y1 + y2) / 2));
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (outlineWidth > 0) {
        SetColour(cr, outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_stroke_preserve(cr);
    }
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y1, 0, y2);
    AddStop(g, 0, top);
    AddStop(g, 1, bottom);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    const double o = outlineWidth > 0 ? outlineWidth / 2 : 0;
    return InkBox{x1 - o, y1 - o, x2 + o, y2 + o};
}

} // namespace content
