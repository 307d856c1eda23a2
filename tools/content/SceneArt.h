// Scene pictures' shared pieces: text from bold DejaVu outlines (the same
// pixels on every run, no font cache), glossy pill buttons, cards for
// dialogs and a sky-and-meadow screen background.
#pragma once

#include "content/Art.h"
#include "content/SpriteFiles.h"

#include <string>

namespace content {

// Text with an outline and a vertical gradient, centred on (cx, cy).
void SceneText(cairo_t* cr, const std::string& text, double size, double cx, double cy, const Rgba& top,
               const Rgba& bottom, const Rgba& outline, double outlineWidth);
// A w x h pill button, pressed ones drawn 2 pixels lower; empty text for none.
Image ScenePill(int w, int h, const std::string& text, uint32_t top, uint32_t bottom, bool pressed);
// A rounded card with a title band (none for an empty title) and body text
// lines centred below it.
Image SceneCard(int w, int h, const std::string& title, const std::string& line1, const std::string& line2,
                uint32_t top, uint32_t bottom, uint32_t border);
// A sunken one-line entry field.
Image SceneField(int w, int h, bool disabled);
// The 640 x 480 background: sky, hills, a few eggs and the title banner.
Image SceneBackground(const std::string& title);

// A sprite of one still picture at (0, 0) in animation "ANIMATION_0".
SpriteDesc StillSprite(const std::string& name, const std::string& picture);

} // namespace content
