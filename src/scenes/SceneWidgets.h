// Layout lookups and widget builders shared by the front-end scenes.
//
// A layout sprite carries rectangles as layers; a widget "at layer k" has
// its top-left corner on the bounds of that layer at time 0 and takes the
// size of its first picture. Lookups that find nothing give null, and the
// builders then leave the widget where it was created ((0, 0)): a missing
// layout never stops a scene.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/String.h"

class ImageButton;
class ImageCheckBox;
class ImageDialog;
class Sprite;
class SpriteAnim;
class SpriteCollection;
class SpriteLayer;
class WindowContainer;

// Animation `anim` (by name; null or "" is animation 0) of the collection's
// sprite `sprite`; null when either is missing.
const SpriteAnim* FindLayoutAnim(const SpriteCollection& sprites, const char* sprite, const char* anim);
// Layer `layer` of that animation; null when missing.
const SpriteLayer* FindLayoutLayer(const SpriteCollection& sprites, const char* sprite, const char* anim,
                                   int layer);
// The last layer of that animation; null when it has none.
const SpriteLayer* FindLastLayer(const SpriteCollection& sprites, const char* sprite, const char* anim);
// Bounds of the layer at time 0; false (out untouched) without any.
bool LayerBounds(const SpriteLayer* layer, Rect* out);

// The three state sprites of an image widget, by name in the collection.
struct StateSprites {
    const char* normal;
    const char* over;
    const char* click;
};

// How far a pressed button's caption and picture move: the kit's own
// offset, or (-3, 3), which the main menu's buttons and play panel and the
// high-score scene's back and reset buttons have.
enum class PressOffset { kKit, kMenu };

// A new enabled ImageButton in parent: id, the collection's state sprites
// (missing ones stay null), its top-left on `place`, fitted to its normal
// picture, the given press offset, no caption unless one is given.
ImageButton* AddImageButton(WindowContainer* parent, int nId, const SpriteCollection& sprites,
                            const StateSprites& names, const SpriteLayer* place, PressOffset offset,
                            const char* caption = nullptr);

// A new enabled ImageCheckBox in parent: normal, pressed and checked sprites
// in that order, placed and fitted as above, with its caption and check state
// set directly (no event).
ImageCheckBox* AddImageCheckBox(WindowContainer* parent, int nId, const SpriteCollection& sprites,
                                const StateSprites& names, const SpriteLayer* place, const char* caption,
                                int checked);

// A new enabled ImageDialog in parent with the collection's `background`
// sprite, its top-left on `place` (none: (0, 0)), fitted to the background.
ImageDialog* AddImageDialog(WindowContainer* parent, int nId, const SpriteCollection& sprites,
                            const char* background, const SpriteLayer* place);

// As AddImageDialog, its top-left on the bounds of the whole animation
// `place` at time 0 (all its layers; none: (0, 0)).
ImageDialog* AddImageDialogOnAnim(WindowContainer* parent, int nId, const SpriteCollection& sprites,
                                  const char* background, const SpriteAnim* place);
