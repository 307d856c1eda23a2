// Drawing helpers over Cairo image surfaces. Every picture the generator
// makes is drawn here with fixed settings, so the same code gives the same
// pixels on every run.
#pragma once

#include "content/Image.h"

#include <cairo.h>

namespace content {

// A Cairo ARGB32 canvas; ToImage un-premultiplies into straight alpha.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Cr() { return m_cr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Image ToImage();
    // Paints img (straight alpha) at (x, y) over what is there.
    void Paint(const Image& img, double x, double y, double alpha = 1.0);

private:
    int m_width, m_height;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

inline Rgba Rgb(uint32_t rgb, uint8_t a = 255) {
    return Rgba{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), a};
}
void SetColour(cairo_t* cr, const Rgba& c, double alphaScale = 1.0);
void AddStop(cairo_pattern_t* p, double offset, const Rgba& c, double alphaScale = 1.0);
Rgba Mix(const Rgba& a, const Rgba& b, double t);

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Fills the current path (and keeps it) with a gradient from `top` at y0 to
// `bottom` at y1.
void FillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom);

// Straight-alpha helpers on Images.
void BoxBlur(Image& img, int radius, int passes);  // blurs every channel, alpha-weighted
void Over(Image& dst, const Image& src, int x, int y);
// A soft drop shadow of the given rounded rectangle.
Image RoundedShadow(int width, int height, double x, double y, double w, double h, double r,
                    const Rgba& colour, int blur);

} // namespace content
