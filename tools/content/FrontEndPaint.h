// Painting of the upgrade, hall-of-fame and extra-money pictures: the sky backdrop, cards,
// glossy pill buttons in three states, eggs and coins. One look for every
// scene: bright sky blues, warm cream cards, sunny highlights.
#pragma once

#include "content/Image.h"
#include "content/OutputFolder.h"
#include "content/SpriteFiles.h"

#include <cairo.h>

#include <string>

namespace content {

enum class ButtonState { Normal, Over, Pressed };

struct ButtonColours {
    uint32_t top, bottom, border, text;
};
const ButtonColours kGreenButton{0x8BE07A, 0x34A048, 0x1F6B2C, 0xFFFFFF};
const ButtonColours kBlueButton{0x8CCBFF, 0x3C86D8, 0x1F4F8E, 0xFFFFFF};
const ButtonColours kOrangeButton{0xFFD27A, 0xF08A24, 0x9A4F0E, 0xFFFFFF};
const ButtonColours kGreyButton{0xE2E5EA, 0xB9BEC6, 0x7A808A, 0x5A606A};

// A 640 x 480 sky with soft clouds and a meadow at the bottom.
Image SkyBackdrop(uint32_t seed);
// A rounded cream card with a soft shadow, w x h including the shadow room.
Image Card(int w, int h, uint32_t fill, uint32_t border);
// A pill button with a centred caption; Over is brighter, Pressed darker and
// sunk. An empty caption paints the frame alone.
Image PillButton(int w, int h, const std::string& text, double textSize, const ButtonColours& c, ButtonState s);
// A glossy egg centred on (cx, cy); `highlight` 0..3 picks the highlight's
// shape, so the colours can be told apart without colour.
void PaintGlossyEgg(cairo_t* cr, double cx, double cy, double r, uint32_t body, int highlight);
// A gold coin centred on (cx, cy).
void PaintCoin(cairo_t* cr, double cx, double cy, double r);
const uint32_t kEggColours[4] = {0xE8453C, 0x3C8DE8, 0xF2C12E, 0x46B85A};

// A 640 x 480 black picture (for fades).
Image BlackScreen();

// One picture written as a 32-bit TGA; answers its game path.
std::string PutPicture(OutputFolder& out, const std::string& path, const Image& img);
// A sprite with one animation of one still layer at (x, y).
SpriteDesc StillSprite(const std::string& name, const std::string& anim, const std::string& picture, float x, float y);
// Three state sprites base + suffixes[0..2] from three pictures.
void AddStateSprites(CollectionDesc& col, const std::string& base, const char* const suffixes[3],
                     const std::string pictures[3]);

} // namespace content
