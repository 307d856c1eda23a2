#pragma once
// Where the play scene's widgets stand and which sprites they show. The
// answers depend only on the scene's sprite collections, so they are worked
// out once when the collections have loaded (with the widgets' own fitting
// rules) and every Enter builds its widgets from them without a lookup.
#include "engine/core/Geometry.h"

class Sprite;
class SpriteCollection;

struct PlayWidgetPlace {
    // A button's normal, highlight and pressed sprites; a pop-up's
    // background is the first.
    Sprite* apSprites[3] = {};
    Vec2 vPosition;
    Vec2 vSize;
};

struct PlayWidgetLayout {
    static constexpr int kAngelWindows = 6;  // awake 1..3, then sleeping 1..3
    static constexpr int kTrophies = 24;
    static constexpr int kPages = 12;

    PlayWidgetPlace aAngelWindows[kAngelWindows];
    PlayWidgetPlace quitDialog;
    PlayWidgetPlace aQuitButtons[2];  // Yes, No
    PlayWidgetPlace aTutorialOpening[kPages];
    PlayWidgetPlace aTutorialClosing[kPages];
    PlayWidgetPlace aTrophyOpening[kTrophies];
    PlayWidgetPlace aTrophyClosing[kTrophies];
};

// The layout of the widgets over these collections as they are now.
PlayWidgetLayout LayOutPlayWidgets(const SpriteCollection& background, const SpriteCollection& quitDialog,
                                   const SpriteCollection& tutorial, const SpriteCollection& trophies);
