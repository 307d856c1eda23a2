#include "engine/sprite/SpritePicture.h"

#include <cstdint>

#include "engine/gfx/Gf2D.h"
#include "engine/gfx/Surface.h"
#include "engine/sprite/ImageRef.h"
#include "engine/sprite/SpriteMath.h"

using spritemath::InclusiveSpan;
using spritemath::RoundHalfAway;

SpritePicture::~SpritePicture() { Unload(); }

int SpritePicture::SetImageCache(ImageCache* cache) {
    if (m_pImageCache != nullptr)
        return 1;
    if (cache == nullptr)
        return 0;
    m_pImageCache = cache;
    if (m_pImage != nullptr && !m_pImage->IsLoaded())
        m_pImage->SetCache(cache);
    return 1;
}

int SpritePicture::LoadImage(const String& fileName) {
    Unload();
    m_pImage = new ImageRef(m_pImageCache);
    if (!m_pImage->Load(fileName)) {
        Unload();
        return 0;
    }
    m_sImageName = fileName;
    return 1;
}

int SpritePicture::Unload() {
    if (m_pImage != nullptr) {
        m_pImage->Release();
        delete m_pImage;
        m_pImage = nullptr;
    }
    m_clrKey.Clear();
    m_nDrawMode = 0;
    m_sImageName.Clear();
    delete m_pSourceRect;
    m_pSourceRect = nullptr;
    return 1;
}

void SpritePicture::SetRect(const Rect* rect) {
    delete m_pSourceRect;
    m_pSourceRect = nullptr;
    if (rect != nullptr)
        m_pSourceRect = new Rect(*rect);
}

Surface* SpritePicture::GetSurface() const {
    return m_pImage != nullptr ? m_pImage->GetSurface() : nullptr;
}

bool SpritePicture::GetSize(int* width, int* height) const {
    *width = 0;
    *height = 0;
    const Surface* surface = GetSurface();
    if (surface == nullptr)
        return false;
    if (m_pSourceRect != nullptr) {
        *width = InclusiveSpan(m_pSourceRect->left, m_pSourceRect->right);
        *height = InclusiveSpan(m_pSourceRect->top, m_pSourceRect->bottom);
    } else {
        *width = surface->GetWidth();
        *height = surface->GetHeight();
    }
    return true;
}

int SpritePicture::HitTestRect(const Vec2& p) const {
    int w = 0, h = 0;
    if (!GetSize(&w, &h))
        return 0;
    const int x = RoundHalfAway(p.x);
    const int y = RoundHalfAway(p.y);
    return x >= 0 && x < w && y >= 0 && y < h ? 1 : 0;
}

bool SpritePicture::SurfacePixel(const Surface* surface, int x, int y, int* sx, int* sy) const {
    int64_t px = x;
    int64_t py = y;
    if (m_pSourceRect != nullptr) {
        px += m_pSourceRect->left;
        py += m_pSourceRect->top;
    }
    // A source rectangle may reach past its image: there is no pixel there.
    if (px < 0 || py < 0 || px >= surface->GetWidth() || py >= surface->GetHeight())
        return false;
    *sx = static_cast<int>(px);
    *sy = static_cast<int>(py);
    return true;
}

int SpritePicture::HitTest(const Vec2& p, int mode) const {
    if (mode != 0 && mode != 1 && mode != 2)
        return 0;
    if (!HitTestRect(p))
        return 0;
    if (mode == 1)
        return 1;
    Surface* surface = GetSurface();
    if (mode == 0 && m_nDrawMode == 0 && !surface->HasAlpha())
        return 1;
    int sx = 0, sy = 0;
    if (!SurfacePixel(surface, RoundHalfAway(p.x), RoundHalfAway(p.y), &sx, &sy))
        return 0;
    if (mode == 0 && surface->GetAlpha(sx, sy) == 0)
        return 0;
    return surface->GetPixel(sx, sy) != m_clrKey ? 1 : 0;
}

bool SpritePicture::Place(const Vec2& pos, Placement* out) const {
    Surface* surface = GetSurface();
    if (surface == nullptr)
        return false;
    out->surface = surface;
    out->x = RoundHalfAway(pos.x);
    out->y = RoundHalfAway(pos.y);
    if (m_pSourceRect != nullptr) {
        const Rect r = *m_pSourceRect;
        out->srcX = r.left;
        out->srcY = r.top;
        out->width = InclusiveSpan(r.left, r.right);
        out->height = InclusiveSpan(r.top, r.bottom);
    } else {
        out->srcX = 0;
        out->srcY = 0;
        out->width = surface->GetWidth();
        out->height = surface->GetHeight();
    }
    return true;
}

int SpritePicture::DrawPlaced(Gf2D* gf2d, const Placement& placed, int alphaEnable, float alpha) const {
    return gf2d->DrawSurfaceRect(placed.surface, placed.srcX, placed.srcY, placed.width, placed.height, placed.x,
                                 placed.y, m_nDrawMode, m_clrKey, alphaEnable, alpha);
}

int SpritePicture::Draw(Gf2D* gf2d, const Vec2& pos, int alphaEnable, float alpha) const {
    Placement placed;
    if (!Place(pos, &placed))
        return 0;
    return DrawPlaced(gf2d, placed, alphaEnable, alpha);
}
