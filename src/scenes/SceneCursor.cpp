/*
 * Loads and draws the scene's pointer: Load picks the file by kind and resets the animation index,
 * and Draw uses the same kind to choose what to draw.
 */
#include "scenes/SceneCursor.h"

int SceneCursor::Load(Kind kind, ImageCache* cache) {
    // Both holders are emptied first, so switching kinds leaves no stale picture behind.
    Release();
    m_kind = kind;
    m_nAnim = 0;
    if (kind == kMouseCursor) {
        m_collection.SetImageCache(cache);
        return m_collection.LoadFromFile(kMouseCursorPath);
    }
    m_sprite.SetImageCache(cache);
    return m_sprite.LoadFromFile(kCursorFilePath);
}

void SceneCursor::Release() {
    m_collection.Clear();
    m_sprite.Clear();
}

void SceneCursor::Draw(Gf2D* gf2d, const Vec2& pos, float t) const {
    if (gf2d == nullptr)
        return;
    if (m_kind == kMouseCursor) {
        const Sprite* sprite = m_collection.GetSprite(0);
        if (sprite != nullptr)
            sprite->DrawAnim(gf2d, 0, pos, t);
    } else {
        m_sprite.DrawAnim(gf2d, m_nAnim, pos, t);
    }
}
