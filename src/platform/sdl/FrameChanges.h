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
// of this size. Where `parts` is given, it receives the changed tiles
// themselves, each run of them in a band of tiles joined with the same run
// in the bands below: they lie inside the rectangles and hold every pixel
// that changed, so only they need to be drawn again (the rectangles, made
// of fewer and larger pieces, are what is sent to the window).
int FindChangedRects(const uint16_t* pixels, int pitch, int width, int height, std::vector<uint16_t>* shown,
                     ScreenRect* rects, std::vector<ScreenRect>* parts = nullptr);

}  // namespace sdl
}  // namespace platform
