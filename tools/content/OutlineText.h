// Text drawn from bold DejaVu glyph outlines: FreeType outlines turned into
// Cairo paths, so the same text gives the same pixels and no font cache
// outlives the run.
#pragma once

#include "content/Art.h"

#include <string>

namespace content {

// Appends the text's outline to the current path, baseline at (x, y).
void AddBoldTextPath(cairo_t* cr, const std::string& text, double size, double x, double y);

// Text centred on (cx, cy) with an outline (none for a width of 0) and a
// top-to-bottom gradient.
void OutlinedText(cairo_t* cr, const std::string& text, double size, double cx, double cy, const Rgba& top,
                  const Rgba& bottom, const Rgba& outline, double outlineWidth);

} // namespace content
