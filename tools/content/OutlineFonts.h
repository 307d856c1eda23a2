// Text for the scene pictures, drawn from hinted FreeType glyph outlines as
// Cairo paths on whole pixels: crisp at the pixel size, the same pixels on
// every run, and no font cache outlives the generator.
#pragma once

#include "content/Image.h"

#include <cairo.h>

#include <string>

namespace content {

class OutlineFont {
public:
    explicit OutlineFont(const char* fontFile);
    ~OutlineFont();
    OutlineFont(const OutlineFont&) = delete;
    OutlineFont& operator=(const OutlineFont&) = delete;

    // Appends the outline of the text to the current path, baseline at (x, y)
    // rounded to whole pixels; the size is a whole number of pixels.
    void AddPath(cairo_t* cr, const std::string& text, double size, double x, double y) const;
    // The advance width of the text at this size.
    double Width(const std::string& text, double size) const;

private:
    struct Library;
    Library* m_lib;
};

const OutlineFont& SansFont();      // DejaVu Sans
const OutlineFont& BoldSansFont();  // DejaVu Sans Bold

enum class TextAlign { Left, Centre };

// Fills the text in one colour; x is the left edge or the centre.
void DrawText(cairo_t* cr, const OutlineFont& font, const std::string& text, double size, double x,
              double baseline, const Rgba& colour, TextAlign align = TextAlign::Left);
// The same with a round outline of `outlineWidth` under the fill.
void DrawOutlinedText(cairo_t* cr, const OutlineFont& font, const std::string& text, double size, double x,
                      double baseline, const Rgba& fill, const Rgba& outline, double outlineWidth,
                      TextAlign align = TextAlign::Left);

// The pixels a drawing covers: left, top, right, bottom.
struct InkBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// Text whose ink box is centred on (cx, cy) (snapped to whole pixels), filled
// with a top-to-bottom gradient over a round outline (none for a width of 0).
// Answers the box it covered, its outline included.
InkBox DrawTextCentred(cairo_t* cr, const OutlineFont& font, const std::string& text, double size, double cx,
                     double cy, const Rgba& top, const Rgba& bottom, const Rgba& outline = Rgba{},
                     double outlineWidth = 0);

} // namespace content
