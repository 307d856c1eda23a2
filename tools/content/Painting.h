// The one painting library behind every scene's pictures: the egg
// characters, coins, the sky-and-meadow backdrop, cards, pill buttons, entry
// fields, and the still, state and fade sprites the collections are made of.
// One function per shape, so every screen shares one look.
#pragma once

#include "content/Art.h"
#include "content/CardPlaces.h"
#include "content/OutlineFonts.h"
#include "content/OutputFolder.h"
#include "content/SpriteFiles.h"

#include <string>
#include <vector>

namespace content {

// ---- eggs -------------------------------------------------------------------

// The four egg colours in the board's order (red, green, blue, yellow): a
// light, a body, a dark and a rim shade. Each colour also has its own shine
// shape (a round spot, a slanted streak, a four-point sparkle, a crescent),
// so the colours can be told apart without colour.
struct EggColour {
    uint32_t light, base, dark, rim;
};
extern const EggColour kEggColours[4];

// A four-point star path around (sx, sy): its points r out, its waist q.
void SparklePath(cairo_t* cr, double sx, double sy, double r, double q);

// Adds the egg's outline (rounder at the bottom, narrower at the top),
// w x h standing on `bottom`, to the current path.
void EggPath(cairo_t* cr, double cx, double bottom, double w, double h);

// The poses the egg characters take.
enum class EggPose { Rest, Blink, Squash, Stretch };

// An egg character of colour 0..3 standing on `bottom`, w x h, with its shine
// and face; an upgraded egg wears a golden band and a crown.
void PaintEggCharacter(cairo_t* cr, int colour, double cx, double bottom, double w, double h, EggPose pose,
                       bool upgraded = false);
// The same character at rest, about 2r wide, centred on (cx, cy): the eggs of
// the menus and cards.
void PaintEgg(cairo_t* cr, double cx, double cy, double r, int colour);

// A gold coin centred on (cx, cy).
void PaintCoin(cairo_t* cr, double cx, double cy, double r);

// ---- trophies ---------------------------------------------------------------

// The four trophy metals: bronze, silver, gold, ruby.
struct Metal {
    uint32_t light, base, dark;
};
extern const Metal kMetals[4];

// How each of the 24 trophies looks, on its pop-up's cup and on its medal.
struct TrophyLook {
    const char* plaque;  // the short word on the cup and the medal
    int tier;            // its metal: 0 bronze, 1 silver, 2 gold, 3 ruby
    int gem;             // -1, or the egg colour 0..3 it is for
};
extern const TrophyLook kTrophyLooks[24];

// The medal of trophy 0..23 centred on (cx, cy) with radius r: its metal,
// ribbon and plaque word (and its egg for a colour's trophy); one not earned
// yet is grey with a question mark.
void PaintTrophyMedal(cairo_t* cr, int trophy, double cx, double cy, double r, bool earned);

// ---- screens and cards ------------------------------------------------------

// The 640 x 480 sky with soft clouds (placed by `seed`) and a rolling meadow.
void PaintSkyBackdrop(cairo_t* cr, uint32_t seed);
Image SkyBackdrop(uint32_t seed);
// The backdrop with a big title banner at the top.
Image TitledBackdrop(const std::string& title, uint32_t seed);

struct CardLook {
    uint32_t top, bottom, border;
    double radius = 20;
    uint32_t band = 0;  // the title band's colour; 0: the border's
};
// A framed rounded card with a soft shadow below it, filling (x, y, w, h).
void PaintCard(cairo_t* cr, double x, double y, double w, double h, const CardLook& look, double alpha = 1.0);
// Stops the generator when `box` (of `what`) does not lie kCardInset pixels
// inside the card: words or pictures over a card's border.
void RequireOnCard(const InkBox& box, const CardPlace& card, const std::string& what);
// A w x h picture of a warm card of `fill` (room for its shadow included).
Image Card(int w, int h, uint32_t fill, uint32_t border);
// A card with a title band (none for an empty title) and up to two lines of
// dark body text below it.
Image TitledCard(int w, int h, const std::string& title, const std::string& line1, const std::string& line2,
                 const CardLook& look);
// The same with up to three lines; three are set smaller and closer, so they
// still end above a button row at two thirds of the card.
Image TitledCard(int w, int h, const std::string& title, const std::vector<std::string>& lines, const CardLook& look);

// ---- buttons and fields -----------------------------------------------------

enum class ButtonState { Normal, Over, Pressed };

struct ButtonColours {
    uint32_t top, bottom, border, text;
};
const ButtonColours kGreenButton{0x8BE07A, 0x2F9A44, 0x1A5E28, 0xFFFFFF};
const ButtonColours kBlueButton{0x8CCBFF, 0x2F78CC, 0x1A4480, 0xFFFFFF};
const ButtonColours kOrangeButton{0xFFD27A, 0xE07A14, 0x8A440A, 0xFFFFFF};
const ButtonColours kRedButton{0xFF9A8A, 0xD0402F, 0x7A1E16, 0xFFFFFF};
// Buttons whose caption the widget kit draws: the caption is blue at rest
// (a pale face) and white when the pointer is over it or it is held (a deep
// face), each with the kit's black shadow.
const ButtonColours kCaptionButton{0xFFFFFF, 0xF4ECD6, 0x8A6A2A, 0};
const ButtonColours kCaptionButtonHot{0x3C6EB4, 0x1C3F78, 0x0E2447, 0};

// A glossy pill button with an optional centred caption (empty: none); Over
// is brighter, Pressed sunk by two pixels. A corner radius (0: the pill's
// round ends) leaves a caption that the scene writes more of the flat face.
Image PillButton(int w, int h, const std::string& text, double textSize, const ButtonColours& c, ButtonState s,
                 double radius = 0);

// A sunken entry or list field: a gradient face in a border with a soft
// shade along its top.
struct FieldLook {
    uint32_t top, bottom, border;
};
// The name fields: a pale face under blue text and the black or brown of
// its shadow, which the caret shares (each at least 4.5:1); while disabled a
// slate face under white text.
const FieldLook kNameField{0xFFFCF0, 0xFAF3DE, 0x2C5C94};
const FieldLook kNameFieldOff{0x5C6C84, 0x5C6C84, 0x1A2438};
Image EntryField(int w, int h, const FieldLook& look);

// ---- pictures and sprites ---------------------------------------------------

// One picture written as a 32-bit TGA; answers its game path.
std::string PutPicture(OutputFolder& out, const std::string& path, const Image& img);
// A sprite of one still picture at (x, y) in one animation.
SpriteDesc StillSprite(const std::string& name, const std::string& picture, float x = 0, float y = 0,
                       const std::string& anim = "ANIMATION_0");
// Three state sprites base + suffixes[0..2] from three pictures.
void AddStateSprites(CollectionDesc& col, const std::string& base, const char* const suffixes[3],
                     const std::string pictures[3]);
// Writes a pill button's three state pictures as "<file>_N/_O/_C.tga" and
// adds the sprites names[0..2] (normal, over, pressed).
void AddButtonSprites(OutputFolder& out, CollectionDesc& c, const std::string& file, int w, int h,
                      const ButtonColours& colours, const std::string& text, double textSize,
                      const std::string names[3]);
// The same for a button whose caption the kit draws: the pale face at rest,
// the deep one when the pointer is over it and when it is held.
void AddCaptionButtonSprites(OutputFolder& out, CollectionDesc& c, const std::string& file, int w, int h,
                             const std::string names[3]);

// The fully opaque black screen the fades and title cards lie on
// (written by WriteBlackScreen, Modules.h).
const char* const kBlackScreen = "data\\Frontend\\Black.tga";
Image BlackScreen();

// A layer whose alpha runs through the keys (times, values), interpolated.
void SetAlphaTrack(LayerDesc& l, std::vector<float> times, std::vector<float> values);
// "FADE_IN" and "FADE_OUT": the screen picture `file` coming out of black
// and going back into it, over `seconds` each.
void AddFadeSprites(CollectionDesc& c, const std::string& file, float seconds);

} // namespace content
