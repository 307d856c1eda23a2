// The widget kit's own resources: four bitmap fonts (one metrics file, one
// colour sheet each), the kit's sprite collection "GWK\Data\GWK.kan" and
// the image cache its pictures live in, apart from the game system's.
// They exist for the whole run; the game system loads them when it is
// created and releases them when it is destroyed.
#pragma once

class BitmapFont;
class ImageCache;
class SpriteCollection;

// The index of a kit font, which is also its colour.
enum GwkFont {
    kGwkFontBlack = 0,
    kGwkFontWhite = 1,
    kGwkFontBrown = 2,
    kGwkFontBlue = 3,
    kGwkFontCount = 4,
};

// Loads the four fonts ("GWK\Data\NL.kvf" with "GWK\Data\Font_NL_B.gif",
// "_W", "_Br", "_Blue"), binds the kit cache and loads "GWK\Data\GWK.kan".
// Missing files leave their object empty (and are logged where the readers
// log); always 1. Called by GameSystem when it is created.
int LoadGwkResources();
// Empties the kit collection, then the kit cache; the fonts keep their
// pictures until the program ends. 1. Called by GameSystem's destructor.
int ReleaseGwkResources();

// Kit font 0..3; null for any other index.
BitmapFont* GetGwkFont(int index);
// The kit collection (never null); its default frames are found by name,
// "BUTTON_001_N", "DIALOG_001", ...
SpriteCollection* GetGwkSprites();
// The kit's own image cache.
ImageCache* GetGwkImageCache();
