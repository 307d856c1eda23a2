#include "engine/sprite/SpriteAnim.h"

#include "engine/gfx/Gf2D.h"
#include "engine/sprite/SpriteLayer.h"

SpriteAnim::~SpriteAnim() { Clear(); }

int SpriteAnim::SetImageCache(ImageCache* cache) {
    if (m_pImageCache != nullptr)
        return 1;
    if (cache == nullptr)
        return 0;
    m_pImageCache = cache;
    for (int i = 0; i < m_aLayers.GetCount(); ++i) {
        if (m_aLayers[i] != nullptr)
            m_aLayers[i]->SetImageCache(cache);
    }
    return 1;
}

void SpriteAnim::Clear() {
    for (int i = 0; i < m_aLayers.GetCount(); ++i)
        delete m_aLayers[i];
    m_aLayers.Free();
}

SpriteLayer* SpriteAnim::GetLayer(int i) const {
    if (i < 0 || i >= m_aLayers.GetCount())
        return nullptr;
    return m_aLayers[i];
}

int SpriteAnim::Draw(Gf2D* gf2d, const Vec2& pos, float t) const {
    // Layers only draw pictures, so the area they can reach stays the same.
    const DrawArea& area = gf2d->GetDrawArea();
    for (int i = m_aLayers.GetCount() - 1; i >= 0; --i) {
        if (m_aLayers[i] != nullptr)
            m_aLayers[i]->Draw(gf2d, area, pos, t);
    }
    return 1;
}

int SpriteAnim::GetBounds(Rect* out, float t) const {
    bool any = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    for (int i = 0; i < m_aLayers.GetCount(); ++i) {
        Rect r;
        if (m_aLayers[i] == nullptr || !m_aLayers[i]->GetBounds(&r, t))
            continue;
        if (!any) {
            left = r.left;
            top = r.top;
            right = r.right;
            bottom = r.bottom;
            any = true;
            continue;
        }
        if (r.left < left)
            left = r.left;
        if (r.top < top)
            top = r.top;
        if (r.right > right)
            right = r.right;
        if (r.bottom > bottom)
            bottom = r.bottom;
    }
    out->SetNormalized(left, top, right, bottom);
    return any ? 1 : 0;
}

int SpriteAnim::HitTest(const Vec2& point, const Vec2& origin, float t, int mode) const {
    for (int i = 0; i < m_aLayers.GetCount(); ++i) {
        if (m_aLayers[i] != nullptr && m_aLayers[i]->HitTest(point, origin, t, mode))
            return i;
    }
    return -1;
}

float SpriteAnim::GetDuration() const {
    float d = 0.0f;
    for (int i = 0; i < m_aLayers.GetCount(); ++i) {
        if (m_aLayers[i] == nullptr)
            continue;
        const float ld = m_aLayers[i]->GetDuration();
        if (ld > d)
            d = ld;
    }
    return d;
}
