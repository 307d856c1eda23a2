// The parts of a frame that differ from the one last shown, as a few
// rectangles of whole tiles, found against a kept copy of the shown frame.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/WindowLayout.h"

namespace platform {
namespace sdl {

// Tiles are compared kTileSize pixels square. Changed tiles that touch are
// one rectangle; beyond kMaxChangedRects rectangles the nearest are joined
// into their bounding boxes, and rectangles covering most of the frame
// become the whole frame.
constexpr int kTileSize = 16;
constexpr int kMaxChangedRects = 8;

// Compares the width x height frame (`pitch` pixels from row to row) with
// `shown`, the frame shown last, and copies what changed into it. Gives the
// changed rectangles in `rects` (room for kMaxChangedRects) and their
// number: 0 when nothing changed; the whole frame when `shown` held no frame
// of this size.
int FindChangedRects(const uint16_t* pixels, int pitch, int width, int height, std::vector<uint16_t>* shown,
                     ScreenRect* rects);

}  // namespace sdl
}  // namespace platform
