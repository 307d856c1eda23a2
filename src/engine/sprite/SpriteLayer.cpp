#include "engine/sprite/SpriteLayer.h"

#include "engine/gfx/Gf2D.h"
#include "engine/sprite/SpriteMath.h"
#include "engine/sprite/SpritePicture.h"

using spritemath::ClampToInt;
using spritemath::FMod;
using spritemath::RoundHalfAway;

namespace {

// Scan for the first time above t; the index before it (-1 when the first
// time is already above t, the last index when none is).
int ScanTimes(const Array<float>& times, float t) {
    const int n = times.GetCount();
    for (int i = 0; i < n; ++i) {
        if (times[i] > t)
            return i - 1;
    }
    return n - 1;
}

float LastTime(const Array<float>& times) {
    return times.IsEmpty() ? 0.0f : times[times.GetCount() - 1];
}

float Lerp(float a, float b, float f) { return a + (b - a) * f; }

// The value rule shared by the position and alpha tracks. Keys are owned
// pointers (null = missing); V is Vec2 or float, mix blends two keys.
template <class V, class Mix>
int ValueAt(const Array<V*>& keys, const Array<float>& times, int loop, int interpolate, float t, V* out, Mix mix) {
    const int timeCount = times.GetCount();
    if (timeCount == 0)
        return 0;
    if (loop)
        t = FMod(t, times[timeCount - 1]);
    const int i = ScanTimes(times, t);
    if (i < 0 || i >= keys.GetCount() || keys[i] == nullptr)
        return 0;
    const V& ki = *keys[i];
    if (!interpolate) {
        *out = ki;
        return 1;
    }
    int j = i;
    if (i < keys.GetCount() - 1)
        j = i + 1;
    else if (loop)
        j = 0;
    // A missing next key, or one without a time, holds key i.
    if (keys[j] == nullptr || j >= timeCount) {
        *out = ki;
        return 1;
    }
    const float d = times[j] - times[i];
    if (d == 0.0f) {
        *out = ki;
        return 1;
    }
    *out = mix(ki, *keys[j], (t - times[i]) / d);
    return 1;
}

struct MixVec2 {
    Vec2 operator()(const Vec2& a, const Vec2& b, float f) const { return Vec2(Lerp(a.x, b.x, f), Lerp(a.y, b.y, f)); }
};
struct MixFloat {
    float operator()(float a, float b, float f) const { return Lerp(a, b, f); }
};

}  // namespace

SpriteLayer::~SpriteLayer() { Clear(); }

int SpriteLayer::SetImageCache(ImageCache* cache) {
    if (m_pImageCache != nullptr)
        return 1;
    if (cache == nullptr)
        return 0;
    m_pImageCache = cache;
    for (int i = 0; i < m_aPictures.GetCount(); ++i) {
        if (m_aPictures[i] != nullptr)
            m_aPictures[i]->SetImageCache(cache);
    }
    return 1;
}

void SpriteLayer::Clear() {
    for (int i = 0; i < m_aPictures.GetCount(); ++i)
        delete m_aPictures[i];
    for (int i = 0; i < m_aPositionKeys.GetCount(); ++i)
        delete m_aPositionKeys[i];
    for (int i = 0; i < m_aAlphaKeys.GetCount(); ++i)
        delete m_aAlphaKeys[i];
    m_aPictures.Free();
    m_aFrameTimes.Free();
    m_aPositionKeys.Free();
    m_aPositionTimes.Free();
    m_aAlphaKeys.Free();
    m_aAlphaTimes.Free();
    m_sName.Clear();
    SetFlags(0, 0, 0, 0, 0);
}

void SpriteLayer::AddPicture(SpritePicture* picture) { m_aPictures.Add(picture); }

void SpriteLayer::AddPositionKey(const Vec2* key) { m_aPositionKeys.Add(key != nullptr ? new Vec2(*key) : nullptr); }

void SpriteLayer::AddAlphaKey(const float* alpha) { m_aAlphaKeys.Add(alpha != nullptr ? new float(*alpha) : nullptr); }

void SpriteLayer::SetFlags(int loopFrames, int loopPositions, int interpolatePositions, int loopAlpha,
                           int interpolateAlpha) {
    m_bLoopFrames = loopFrames;
    m_bLoopPositions = loopPositions;
    m_bInterpolatePositions = interpolatePositions;
    m_bLoopAlpha = loopAlpha;
    m_bInterpolateAlpha = interpolateAlpha;
}

float SpriteLayer::GetDuration() const {
    float d = LastTime(m_aFrameTimes);
    const float p = LastTime(m_aPositionTimes);
    const float a = LastTime(m_aAlphaTimes);
    if (p > d)
        d = p;
    if (a > d)
        d = a;
    return d;
}

int SpriteLayer::TrackIndexAt(const Array<float>& times, int loop, float t) {
    if (times.IsEmpty())
        return -1;
    if (loop)
        t = FMod(t, times[times.GetCount() - 1]);
    return ScanTimes(times, t);
}

int SpriteLayer::FrameIndexAt(float t) const {
    if (m_aPictures.IsEmpty())
        return -1;
    return TrackIndexAt(m_aFrameTimes, m_bLoopFrames, t);
}

int SpriteLayer::PositionIndexAt(float t) const { return TrackIndexAt(m_aPositionTimes, m_bLoopPositions, t); }

int SpriteLayer::AlphaIndexAt(float t) const { return TrackIndexAt(m_aAlphaTimes, m_bLoopAlpha, t); }

SpritePicture* SpriteLayer::PictureAt(float t) const {
    const int i = FrameIndexAt(t);
    if (i < 0 || i >= m_aPictures.GetCount())
        return nullptr;
    return m_aPictures[i];
}

int SpriteLayer::GetPositionAt(Vec2* out, float t) const {
    return ValueAt(m_aPositionKeys, m_aPositionTimes, m_bLoopPositions, m_bInterpolatePositions, t, out,
                   MixVec2());
}

int SpriteLayer::GetAlphaAt(float* out, float t) const {
    return ValueAt(m_aAlphaKeys, m_aAlphaTimes, m_bLoopAlpha, m_bInterpolateAlpha, t, out, MixFloat());
}

int SpriteLayer::Draw(Gf2D* gf2d, const Vec2& pos, float t) const { return Draw(gf2d, gf2d->GetDrawArea(), pos, t); }

int SpriteLayer::Draw(Gf2D* gf2d, const DrawArea& area, const Vec2& pos, float t) const {
    // The tracks are only read: the position comes first, so that a layer
    // that lands right of or below the area is passed over before its picture
    // is even found, and one that misses it otherwise before its alpha.
    Vec2 key;
    if (!GetPositionAt(&key, t))
        return 1;
    const Vec2 at(pos.x + key.x, pos.y + key.y);
    if (area.MissesFrom(RoundHalfAway(at.x), RoundHalfAway(at.y)))
        return 1;
    const SpritePicture* picture = PictureAt(t);
    SpritePicture::Placement placed;
    if (picture == nullptr || !picture->Place(at, &placed) ||
        area.Misses(placed.x, placed.y, placed.width, placed.height))
        return 1;
    float alpha = 0.0f;
    const int alphaEnable = GetAlphaAt(&alpha, t) ? 1 : 0;
    if (!alphaEnable)
        alpha = 0.0f;
    picture->DrawPlaced(gf2d, placed, alphaEnable, alpha);
    return 1;
}

int SpriteLayer::GetBounds(Rect* out, float t) const {
    Vec2 key;
    if (!GetPositionAt(&key, t))
        return 0;
    const SpritePicture* picture = PictureAt(t);
    int w = 0, h = 0;
    if (picture == nullptr || !picture->GetSize(&w, &h))
        return 0;
    const int x = RoundHalfAway(key.x);
    const int y = RoundHalfAway(key.y);
    out->Set(x, y, ClampToInt(static_cast<int64_t>(x) + w - 1), ClampToInt(static_cast<int64_t>(y) + h - 1));
    return 1;
}

int SpriteLayer::HitTest(const Vec2& point, const Vec2& origin, float t, int mode) const {
    Vec2 key;
    if (!GetPositionAt(&key, t))
        return 0;
    const SpritePicture* picture = PictureAt(t);
    if (picture == nullptr)
        return 0;
    return picture->HitTest(point - (origin + key), mode);
}
