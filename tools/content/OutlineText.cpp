#include "content/OutlineText.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <stdexcept>

namespace content {

namespace {

// Bold DejaVu glyph outlines from FreeType turned into Cairo paths, so the
// same text gives the same pixels (and no font cache outlives the run).
class BoldFace {
public:
    BoldFace() {
        if (FT_Init_FreeType(&m_lib) != 0) throw std::runtime_error("freetype init failed");
        if (FT_New_Face(m_lib, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0, &m_face) != 0)
            throw std::runtime_error("cannot open DejaVuSans-Bold");
    }
    ~BoldFace() {
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_lib);
    }
    // Appends the text's outline to the current path, baseline at (x, y).
    void AddPath(cairo_t* cr, const std::string& text, double size, double x, double y) const {
        FT_Set_Pixel_Sizes(m_face, 0, FT_UInt(size));
        double penX = x;
        for (unsigned char ch : text) {
            if (FT_Load_Char(m_face, ch, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) continue;
            Pen pen{cr, penX, y};
            FT_Outline_Funcs funcs = {};
            funcs.move_to = [](const FT_Vector* to, void* u) {
                Pen* p = static_cast<Pen*>(u);
                cairo_close_path(p->cr);
                cairo_move_to(p->cr, p->X(to), p->Y(to));
                p->last = *to;
                return 0;
            };
            funcs.line_to = [](const FT_Vector* to, void* u) {
                Pen* p = static_cast<Pen*>(u);
                cairo_line_to(p->cr, p->X(to), p->Y(to));
                p->last = *to;
                return 0;
            };
            funcs.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* u) {
                Pen* p = static_cast<Pen*>(u);
                // The quadratic as a cubic.
                const double x0 = p->X(&p->last), y0 = p->Y(&p->last);
                const double cx = p->X(c), cy = p->Y(c), x3 = p->X(to), y3 = p->Y(to);
                cairo_curve_to(p->cr, x0 + 2.0 / 3.0 * (cx - x0), y0 + 2.0 / 3.0 * (cy - y0),
                               x3 + 2.0 / 3.0 * (cx - x3), y3 + 2.0 / 3.0 * (cy - y3), x3, y3);
                p->last = *to;
                return 0;
            };
            funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* u) {
                Pen* p = static_cast<Pen*>(u);
                cairo_curve_to(p->cr, p->X(c1), p->Y(c1), p->X(c2), p->Y(c2), p->X(to), p->Y(to));
                p->last = *to;
                return 0;
            };
            cairo_new_sub_path(cr);
            FT_Outline_Decompose(&m_face->glyph->outline, &funcs, &pen);
            cairo_close_path(cr);
            penX += m_face->glyph->advance.x / 64.0;
        }
    }

private:
    struct Pen {
        cairo_t* cr;
        double ox, oy;
        FT_Vector last{};
        double X(const FT_Vector* v) const { return ox + v->x / 64.0; }
        double Y(const FT_Vector* v) const { return oy - v->y / 64.0; }
    };
    FT_Library m_lib = nullptr;
    FT_Face m_face = nullptr;
};

const BoldFace& Face() {
    static BoldFace face;
    return face;
}

} // namespace

void AddBoldTextPath(cairo_t* cr, const std::string& text, double size, double x, double y) {
    Face().AddPath(cr, text, size, x, y);
}

// Text with a thick outline and a top-to-bottom gradient, centred on (cx, cy).
void OutlinedText(cairo_t* cr, const std::string& text, double size, double cx, double cy, const Rgba& top,
                  const Rgba& bottom, const Rgba& outline, double outlineWidth) {
    cairo_save(cr);
    cairo_new_path(cr);
    Face().AddPath(cr, text, size, 0, 0);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_new_path(cr);
    Face().AddPath(cr, text, size, cx - (x1 + x2) / 2, cy - (y1 + y2) / 2);
    const double h = y2 - y1;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (outlineWidth > 0) {
        SetColour(cr, outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_stroke_preserve(cr);
    }
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - h / 2, 0, cy + h / 2);
    AddStop(g, 0, top);
    AddStop(g, 1, bottom);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}


} // namespace content
