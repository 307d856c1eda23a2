// Painting shared by the front-end scenes' content: the sky-and-meadow
// backdrop, glossy eggs, glossy pill buttons in three states, framed panels,
// text, and the fade and layout sprites every front-end collection carries.
#pragma once

#include "content/Art.h"
#include "content/OutputFolder.h"
#include "content/SpriteFiles.h"

#include <string>

namespace content {

// The four egg colours, each with its own highlight shape.
extern const uint32_t kEggColours[4];

// A glossy egg of radius r centred at (cx, cy); highlight 0..3.
void PaintEgg(cairo_t* cr, double cx, double cy, double r, uint32_t body, int highlight);

// Sky gradient, soft clouds and a rolling meadow over the whole canvas.
void PaintBackdrop(cairo_t* cr, int w, int h);

// Text with its ink box centred on (cx, cy); with `outline` a dark rim.
void PaintTextCentred(cairo_t* cr, const char* text, double size, double cx, double cy, const Rgba& colour,
                      bool bold, double outline = 0, const Rgba& rim = Rgba{});

// A framed rounded panel with a soft shadow, filling (x, y, w, h).
void PaintPanel(cairo_t* cr, double x, double y, double w, double h, double radius, uint32_t top,
                uint32_t bottom, uint32_t border, double alpha = 1.0);

enum class ButtonState { kNormal, kOver, kClick };

// A glossy pill button w x h in a colour family, with an optional label in
// the picture (buttons whose caption the widget kit draws have none).
struct ButtonLook {
    uint32_t top, bottom, border;  // normal state
    uint32_t label = 0xFFFFFF;
};
Image PaintButton(int w, int h, const ButtonLook& look, ButtonState state, const char* label, double labelSize);

// Writes the three state pictures as "<base>_N/_O/_C.tga" and answers the
// sprites "<normal>", "<over>", "<click>" (each one still picture at (0, 0)).
void AddButtonSprites(OutputFolder& out, CollectionDesc& c, const std::string& base, int w, int h,
                      const ButtonLook& look, const char* label, double labelSize, const std::string& normal,
                      const std::string& over, const std::string& click);

// A sprite of one still picture at (x, y) in its animation 0.
SpriteDesc StillSprite(const std::string& name, const std::string& file, float x = 0, float y = 0);

// "FADE_IN" and "FADE_OUT": the screen picture `file` coming out of black
// and going back into it, over `seconds` each.
void AddFadeSprites(CollectionDesc& c, const std::string& file, float seconds);

// The fully opaque black screen the fades and title cards lie on
// (written by WriteBlackScreen, Modules.h).
const char* const kBlackScreen = "data\\Frontend\\Black.tga";

// A layer whose alpha runs through the keys (times, values), interpolated.
void SetAlphaTrack(LayerDesc& l, std::vector<float> times, std::vector<float> values);

} // namespace content
