// Nine-slice frame sprites: a frame is drawn once at a design size, then cut
// into four corners, four one-dimensional edge tiles and a centre tile, one
// picture each, as animations 0..8 (TL, TR, BL, BR, left, top, right, bottom,
// centre) whose position keys put the corners outside the inner rectangle.
#pragma once

#include "content/Image.h"
#include "content/OutputFolder.h"
#include "content/SpriteFiles.h"

#include <functional>
#include <string>

namespace content {

struct Bands {
    int left, top, right, bottom;  // corner sizes, edge thicknesses
};

struct FramePieces {
    Image corner[4];  // TL, TR, BL, BR
    Image edge[4];    // left, top, right, bottom
    Image centre;
};

// Draws a frame that fills a w x h canvas; it must be constant along each edge
// outside the corner bands.
using FramePainter = std::function<Image(int w, int h)>;

// Paints at a design size and cuts the pieces; throws when an edge strip or the
// centre is not constant (a seam would show when tiled). The centre gets a
// faint texture so that it is not a flat colour.
FramePieces CutFrame(const FramePainter& paint, const Bands& bands);

// Writes the nine pictures as "<base>_TL.tga" ... and answers the sprite.
SpriteDesc WriteFrameSprite(OutputFolder& out, const std::string& spriteName, const std::string& base,
                            const FramePieces& pieces);

// A nine-slice assembled at a size, as the widget kit draws it (for sheets).
Image AssembleFrame(const FramePieces& p, int width, int height);

extern const char* const kPieceAnimNames[9];

} // namespace content
