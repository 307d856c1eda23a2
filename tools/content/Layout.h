// Layout sprites: layers that only carry a rectangle for a scene to read at
// time 0. The engine takes a layer's size from its picture's source
// rectangle, and only a picture whose file loaded has bounds, so every layout
// layer shows a part of one shared, fully transparent 640 x 480 picture.
#pragma once

#include "content/OutputFolder.h"
#include "content/SpriteFiles.h"

namespace content {

const char* const kLayoutPicture = "data\\Layout.tga";

void WriteLayoutPicture(OutputFolder& out);

// A layer whose bounds at time 0 are (x, y) .. (x + w - 1, y + h - 1).
LayerDesc LayoutLayer(const std::string& name, int x, int y, int w, int h);

} // namespace content
