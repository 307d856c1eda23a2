// An animation: a stack of layers, layer 0 in front.
#pragma once

#include "engine/core/Array.h"
#include "engine/core/Geometry.h"

class Gf2D;
class ImageCache;
class InputStream;
class SpriteLayer;

class SpriteAnim {
public:
    SpriteAnim() = default;
    ~SpriteAnim();
    SpriteAnim(const SpriteAnim&) = delete;
    SpriteAnim& operator=(const SpriteAnim&) = delete;

    int SetImageCache(ImageCache* cache);
    ImageCache* GetImageCache() const { return m_pImageCache; }
    // Deletes every layer; the cache stays bound.
    void Clear();

    // One animation record of a sprite file.
    int ReadFromStream(InputStream* stream);

    // Owned from here; null is a missing entry.
    void AddLayer(SpriteLayer* layer) { m_aLayers.Add(layer); }
    int GetLayerCount() const { return m_aLayers.GetCount(); }
    // Null outside 0..count-1 (and for a missing entry).
    SpriteLayer* GetLayer(int i) const;

    // The layers from the last to the first, so layer 0 ends on top; 1.
    int Draw(Gf2D* gf2d, const Vec2& pos, float t) const;
    // Union of the layers' rectangles at t; (0, 0, 0, 0) and 0 when none has one.
    int GetBounds(Rect* out, float t) const;
    // Index of the front-most layer hit, or -1.
    int HitTest(const Vec2& point, const Vec2& origin, float t, int mode) const;
    // The largest layer duration; 0 without layers.
    float GetDuration() const;

private:
    Array<SpriteLayer*> m_aLayers;
    ImageCache* m_pImageCache = nullptr;
};
