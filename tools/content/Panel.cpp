/*
 * Paints a framed panel as layers on one canvas, in order: drop shadow, lip, gradient body, then
 * gloss and inset shade clipped to the body, an inner light line, and the border stroked last so
 * it sits on top. PanelPainter copies the style into a lambda, so the same look can be repainted
 * at any size the caller asks for.
 */
#include "content/Panel.h"

#include "content/Art.h"

namespace content {

Image PaintPanel(int w, int h, const PanelStyle& s) {
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    const double bx = s.insetL, by = s.insetT;
    // The lip is drawn first, lip pixels lower and at the body's size, so only its bottom strip
    // shows under the body; e.g. h 40, no insets, lip 3 gives a body 37 tall over a rim spanning y
    // 3 to 40.
    const double bw = w - s.insetL - s.insetR, bh = h - s.insetT - s.insetB - s.lip;
    if (s.shadow.a > 0) {
        Image sh = RoundedShadow(w, h, bx + s.shadowDx, by + s.shadowDy, bw, bh, s.radius, s.shadow, s.shadowBlur);
        c.Paint(sh, 0, 0);
    }
    if (s.lip > 0) {
        RoundedRect(cr, bx, by + s.lip, bw, bh, s.radius);
        SetColour(cr, s.lipColour);
        cairo_fill(cr);
    }
    // Body.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, by, 0, by + bh);
    AddStop(g, 0, s.top);
    // Colour stops at the band edges keep the fill flat between the bands; e.g. bh 40 with bands
    // of 6 gives stops 0, 0.15, 0.85 and 1.
    AddStop(g, s.topBand / bh, s.fill);
    AddStop(g, 1 - s.bottomBand / bh, s.fill);
    AddStop(g, 1, s.bottom);
    RoundedRect(cr, bx, by, bw, bh, s.radius);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);

    // The clip keeps the gloss and shade rectangles inside the rounded corners, and the restore
    // lifts it before the strokes below.
    cairo_save(cr);
    RoundedRect(cr, bx, by, bw, bh, s.radius);
    cairo_clip(cr);
    if (s.gloss > 0) {
        cairo_pattern_t* gl = cairo_pattern_create_linear(0, by, 0, by + s.topBand);
        cairo_pattern_add_color_stop_rgba(gl, 0, 1, 1, 1, s.gloss);
        cairo_pattern_add_color_stop_rgba(gl, 0.55, 1, 1, 1, s.gloss * 0.45);
        cairo_pattern_add_color_stop_rgba(gl, 1, 1, 1, 1, 0);
        cairo_rectangle(cr, bx, by, bw, s.topBand);
        cairo_set_source(cr, gl);
        cairo_fill(cr);
        cairo_pattern_destroy(gl);
    }
    if (s.insetShade > 0) {
        // A four-pixel fade down from the top edge, then a weaker three-pixel fade in from the
        // left edge.
        cairo_pattern_t* v = cairo_pattern_create_linear(0, by, 0, by + 4);
        cairo_pattern_add_color_stop_rgba(v, 0, 0.1, 0.2, 0.35, s.insetShade);
        cairo_pattern_add_color_stop_rgba(v, 1, 0.1, 0.2, 0.35, 0);
        cairo_rectangle(cr, bx, by, bw, 4);
        cairo_set_source(cr, v);
        cairo_fill(cr);
        cairo_pattern_destroy(v);
        cairo_pattern_t* hz = cairo_pattern_create_linear(bx, 0, bx + 3, 0);
        cairo_pattern_add_color_stop_rgba(hz, 0, 0.1, 0.2, 0.35, s.insetShade * 0.6);
        cairo_pattern_add_color_stop_rgba(hz, 1, 0.1, 0.2, 0.35, 0);
        cairo_rectangle(cr, bx, by, 3, bh);
        cairo_set_source(cr, hz);
        cairo_fill(cr);
        cairo_pattern_destroy(hz);
    }
    cairo_restore(cr);

    const double half = s.borderWidth / 2;
    if (s.innerLight.a > 0) {
        // The extra 0.5 centres the 1-pixel stroke on a whole pixel just inside the border, and
        // shrinking the radius by the same amount keeps the corners concentric.
        const double o = s.borderWidth + 0.5;
        RoundedRect(cr, bx + o, by + o, bw - 2 * o, bh - 2 * o, s.radius - o);
        SetColour(cr, s.innerLight);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // Insetting by half the width keeps the whole border stroke inside the body's bounds.
    RoundedRect(cr, bx + half, by + half, bw - s.borderWidth, bh - s.borderWidth, s.radius - half);
    SetColour(cr, s.border);
    cairo_set_line_width(cr, s.borderWidth);
    cairo_stroke(cr);
    return c.ToImage();
}

FramePainter PanelPainter(const PanelStyle& s) {
    return [s](int w, int h) { return PaintPanel(w, h, s); };
}

} // namespace content
