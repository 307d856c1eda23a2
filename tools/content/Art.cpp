/*
 * Turns vector shapes into Image pixels using Cairo. Canvas owns an ARGB32 surface and its
 * context; callers draw through Cr() with helpers such as RoundedRect, SetColour and FillVertical,
 * then ToImage converts Cairo's premultiplied pixels to straight-alpha Rgba. Paint goes the other
 * way, premultiplying an Image into a temporary surface and drawing it onto the canvas. BoxBlur
 * and Over work on Image directly in integer arithmetic. RoundedShadow chains these steps: fill a
 * shape on a canvas, read it back, then blur it.
 */
#include "content/Art.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace content {

Canvas::Canvas(int width, int height) : m_width(width), m_height(height) {
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    m_cr = cairo_create(m_surface);
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_GRAY);
    cairo_set_tolerance(m_cr, 0.05);
    // The status is checked only after the settings are applied, so a Canvas that is constructed
    // has a usable context.
    if (cairo_status(m_cr) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo canvas failed");
}

Canvas::~Canvas() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

Image Canvas::ToImage() {
    // Cairo may hold pending drawing, so the surface is flushed before its memory is read
    // directly.
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    Image img(m_width, m_height);
    for (int y = 0; y < m_height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < m_width; ++x) {
            uint32_t p = row[x];
            // ARGB32 stores each pixel as a native 32-bit word with alpha in the top byte and
            // premultiplied colour below it.
            uint32_t a = p >> 24;
            Rgba c;
            c.a = uint8_t(a);
            if (a > 0) {
                // Divides out alpha with rounding. For example, a=128 and a stored red of 64 give
                // (64*255+64)/128 = 128. The min caps channels that exceed alpha.
                c.r = uint8_t(std::min<uint32_t>(255, (((p >> 16) & 255) * 255 + a / 2) / a));
                c.g = uint8_t(std::min<uint32_t>(255, (((p >> 8) & 255) * 255 + a / 2) / a));
                c.b = uint8_t(std::min<uint32_t>(255, ((p & 255) * 255 + a / 2) / a));
            }
            img.At(x, y) = c;
        }
    }
    return img;
}

void Canvas::Paint(const Image& img, double x, double y, double alpha) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int j = 0; j < img.height; ++j) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + j * stride);
        for (int i = 0; i < img.width; ++i) {
            const Rgba& c = img.At(i, j);
            uint32_t a = c.a;
            // Premultiplies with rounding. For example, r=200 and a=128 give (25600+127)/255 =
            // 100.
            row[i] = (a << 24) | (((c.r * a + 127) / 255) << 16) | (((c.g * a + 127) / 255) << 8) |
                     ((c.b * a + 127) / 255);
        }
    }
    // Writes made straight to the buffer must be announced before Cairo reads the surface.
    cairo_surface_mark_dirty(s);
    cairo_save(m_cr);
    cairo_set_source_surface(m_cr, s, x, y);
    // Nearest filtering keeps source pixels hard-edged when x or y is fractional.
    cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(m_cr, alpha);
    cairo_restore(m_cr);
    cairo_surface_destroy(s);
}

void SetColour(cairo_t* cr, const Rgba& c, double alphaScale) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0 * alphaScale);
}

void AddStop(cairo_pattern_t* p, double offset, const Rgba& c, double alphaScale) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r / 255.0, c.g / 255.0, c.b / 255.0,
                                      c.a / 255.0 * alphaScale);
}

Rgba Mix(const Rgba& a, const Rgba& b, double t) {
    // The uint8 operands promote to int, so a negative difference works. For example, t=0.5
    // between 0 and 255 gives lround(127.5) = 128.
    auto m = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
    return Rgba{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

void FillVertical(cairo_t* cr, double y0, double y1, const Rgba& top, const Rgba& bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    AddStop(g, 0, top);
    AddStop(g, 1, bottom);
    cairo_set_source(cr, g);
    // The path is preserved, so the caller can still stroke or clip it after filling.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Clamps the radius so opposite corners never overlap. For example, w=10, h=4 and r=5 give
    // r=2.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Applies a separable box blur, rows then columns for each channel, repeated passes times. Edges
// repeat their outermost pixel.
void BoxBlur(Image& img, int radius, int passes) {
    if (radius <= 0) return;
    const int w = img.width, h = img.height;
    // Premultiplied integer sums keep the result exact and repeatable.
    std::vector<int> pr(size_t(w) * h), pg(pr.size()), pb(pr.size()), pa(pr.size());
    for (size_t i = 0; i < pr.size(); ++i) {
        const Rgba& c = img.pixels[i];
        // Colour is weighted by alpha so fully transparent pixels add nothing to their neighbours.
        // Alpha is scaled by 255 to match the colour sums.
        pr[i] = c.r * c.a; pg[i] = c.g * c.a; pb[i] = c.b * c.a; pa[i] = c.a * 255;
    }
    // One scratch buffer serves both rows and columns, so it takes the longer length.
    std::vector<int> tmp(std::max(w, h));
    auto blurLine = [&](std::vector<int>& ch, int start, int step, int n) {
        const int div = 2 * radius + 1;
        for (int i = 0; i < n; ++i) {
            long sum = 0;
            for (int k = -radius; k <= radius; ++k) {
                int j = std::clamp(i + k, 0, n - 1);
                sum += ch[size_t(start + j * step)];
            }
            // Results go to tmp first because later windows still need the unblurred values of
            // this line.
            tmp[size_t(i)] = int((sum + div / 2) / div);
        }
        for (int i = 0; i < n; ++i) ch[size_t(start + i * step)] = tmp[size_t(i)];
    };
    for (int p = 0; p < passes; ++p)
        for (std::vector<int>* ch : {&pr, &pg, &pb, &pa}) {
            for (int y = 0; y < h; ++y) blurLine(*ch, y * w, 1, w);
            for (int x = 0; x < w; ++x) blurLine(*ch, x, w, h);
        }
    for (size_t i = 0; i < pr.size(); ++i) {
        int a = (pa[i] + 127) / 255;
        Rgba c;
        c.a = uint8_t(std::clamp(a, 0, 255));
        if (pa[i] > 0) {
            c.r = uint8_t(std::clamp((pr[i] * 255 + pa[i] / 2) / pa[i], 0, 255));
            c.g = uint8_t(std::clamp((pg[i] * 255 + pa[i] / 2) / pa[i], 0, 255));
            c.b = uint8_t(std::clamp((pb[i] * 255 + pa[i] / 2) / pa[i], 0, 255));
        }
        img.pixels[i] = c;
    }
}

void Over(Image& dst, const Image& src, int ox, int oy) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            int dx = x + ox, dy = y + oy;
            if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
            const Rgba& s = src.At(x, y);
            Rgba& d = dst.At(dx, dy);
            const int sa = s.a, da = d.a;
            // This is the output alpha times 255. For example, sa=128 and da=255 give 65025, which
            // is alpha 255.
            const int oa = sa * 255 + da * (255 - sa);  // scaled by 255
            if (oa == 0) {
                d = Rgba{};
                continue;
            }
            auto ch = [&](int sc, int dc) {
                return uint8_t((sc * sa * 255 + dc * da * (255 - sa) + oa / 2) / oa);
            };
            d = Rgba{ch(s.r, d.r), ch(s.g, d.g), ch(s.b, d.b), uint8_t((oa + 127) / 255)};
        }
}

Image RoundedShadow(int width, int height, double x, double y, double w, double h, double r,
                    const Rgba& colour, int blur) {
    Canvas c(width, height);
    RoundedRect(c.Cr(), x, y, w, h, r);
    SetColour(c.Cr(), colour);
    cairo_fill(c.Cr());
    Image img = c.ToImage();
    // Two passes of a box blur give a smoother falloff than one.
    BoxBlur(img, blur, 2);
    return img;
}

} // namespace content
