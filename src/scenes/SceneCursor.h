// The pointer sprite of a front-end scene: either sprite 0 of the collection
// "data\MouseCursor.kan" drawn with its animation 0, or the sprite file
// "data\CURSOR.spr" drawn with the cursor animation index (0 over the
// background, 1 over a live control).
#pragma once

#include "engine/core/Geometry.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteCollection.h"

class Gf2D;
class ImageCache;

class SceneCursor {
public:
    enum Kind {
        kMouseCursor,  // "data\MouseCursor.kan", sprite 0, animation 0
        kCursorFile,   // "data\CURSOR.spr", animation of the index
    };
    static constexpr const char* kMouseCursorPath = "data\\MouseCursor.kan";
    static constexpr const char* kCursorFilePath = "data\\CURSOR.spr";

    SceneCursor() = default;
    SceneCursor(const SceneCursor&) = delete;
    SceneCursor& operator=(const SceneCursor&) = delete;

    // Loads the kind's file through the cache (a failed load draws nothing);
    // the animation index becomes 0. 1 when the file loaded.
    int Load(Kind kind, ImageCache* cache);
    // Drops the pictures. Safe to call twice.
    void Release();

    // The cursor at pos at time t. Nothing without a loaded sprite.
    void Draw(Gf2D* gf2d, const Vec2& pos, float t) const;

    // The cursor animation index rule for one event: an event of any code
    // from a control the scene handles makes it 1; an event of the scene's
    // own root (control id 0) makes it 0; anything else leaves it.
    void TrackEvent(int nId, bool handledControl) {
        if (handledControl)
            m_nAnim = 1;
        else if (nId == 0)
            m_nAnim = 0;
    }
    int GetAnim() const { return m_nAnim; }
    void SetAnim(int anim) { m_nAnim = anim; }

private:
    Kind m_kind = kMouseCursor;
    SpriteCollection m_collection;
    Sprite m_sprite;
    int m_nAnim = 0;
};
