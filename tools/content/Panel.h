// The one painter behind every framed widget: a rounded body with a vertical
// gradient, an optional gloss, inner light and shade lines, a border and an
// optional soft drop shadow. Gradients only run inside the top and bottom
// bands, so the painted frame cuts cleanly into nine-slice pieces.
#pragma once

#include "content/Frames.h"
#include "content/Image.h"

namespace content {

struct PanelStyle {
    int insetL = 0, insetT = 0, insetR = 0, insetB = 0;  // room for the shadow
    double radius = 6;
    Rgba border{}; double borderWidth = 1;
    Rgba top{}, fill{}, bottom{};
    int topBand = 6, bottomBand = 6;  // gradient reaches the fill this far inside the body
    double gloss = 0;                 // white highlight strength at the top
    Rgba innerLight{};                // 1 px line just inside the border
    double insetShade = 0;            // inner shadow along the top and left (sunken fields)
    Rgba shadow{}; int shadowBlur = 0; double shadowDx = 0, shadowDy = 0;  // for pictures not tiled
    int lip = 0; Rgba lipColour{};    // an opaque darker rim under the body (tiles without seams)
};

Image PaintPanel(int w, int h, const PanelStyle& s);
FramePainter PanelPainter(const PanelStyle& s);

} // namespace content
