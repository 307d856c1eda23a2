// One layer of an animation: three timed tracks (pictures with their start
// times, position keys, alpha keys) with loop and interpolation flags.
#pragma once

#include "engine/core/Array.h"
#include "engine/core/Geometry.h"
#include "engine/core/String.h"

class Gf2D;
struct DrawArea;
class ImageCache;
class InputStream;
class SpritePicture;

class SpriteLayer {
public:
    SpriteLayer() = default;
    ~SpriteLayer();
    SpriteLayer(const SpriteLayer&) = delete;
    SpriteLayer& operator=(const SpriteLayer&) = delete;

    int SetImageCache(ImageCache* cache);
    ImageCache* GetImageCache() const { return m_pImageCache; }
    // Deletes every picture and key, empties the lists and the name, sets
    // the flags to 0; the cache stays bound.
    void Clear();

    // One layer record of a sprite file.
    int ReadFromStream(InputStream* stream);

    // Building (the reader and tests). Added objects are owned by the layer;
    // a null picture or key is a missing entry.
    void SetName(const String& name) { m_sName = name; }
    void AddPicture(SpritePicture* picture);
    void AddFrameTime(float t) { m_aFrameTimes.Add(t); }
    void AddPositionKey(const Vec2* key);
    void AddPositionTime(float t) { m_aPositionTimes.Add(t); }
    void AddAlphaKey(const float* alpha);
    void AddAlphaTime(float t) { m_aAlphaTimes.Add(t); }
    void ReservePositionKeys(int n) { m_aPositionKeys.Reserve(n); }
    void ReserveAlphaKeys(int n) { m_aAlphaKeys.Reserve(n); }
    void SetFlags(int loopFrames, int loopPositions, int interpolatePositions, int loopAlpha, int interpolateAlpha);

    const String& GetName() const { return m_sName; }
    int IsLoopFrames() const { return m_bLoopFrames; }
    int IsLoopPositions() const { return m_bLoopPositions; }
    int IsInterpolatePositions() const { return m_bInterpolatePositions; }
    int IsLoopAlpha() const { return m_bLoopAlpha; }
    int IsInterpolateAlpha() const { return m_bInterpolateAlpha; }

    // Raw access; the caller stays inside the counts. Entries may be null.
    int GetPictureCount() const { return m_aPictures.GetCount(); }
    SpritePicture* GetPicture(int i) const { return m_aPictures[i]; }
    int GetPositionKeyCount() const { return m_aPositionKeys.GetCount(); }
    const Vec2* GetPositionKey(int i) const { return m_aPositionKeys[i]; }
    int GetAlphaKeyCount() const { return m_aAlphaKeys.GetCount(); }
    const float* GetAlphaKey(int i) const { return m_aAlphaKeys[i]; }
    const Array<float>& GetFrameTimes() const { return m_aFrameTimes; }
    const Array<float>& GetPositionTimes() const { return m_aPositionTimes; }
    const Array<float>& GetAlphaTimes() const { return m_aAlphaTimes; }

    // The largest of the three tracks' last times (0 for an empty track).
    float GetDuration() const;

    // Index of the key that applies at t, or -1 (no times, or t before the
    // first time). A looping track first reduces t by its last time.
    int FrameIndexAt(float t) const;
    int PositionIndexAt(float t) const;
    int AlphaIndexAt(float t) const;
    SpritePicture* PictureAt(float t) const;

    // 1 and the (interpolated) value at t, or 0 with *out untouched.
    int GetPositionAt(Vec2* out, float t) const;
    int GetAlphaAt(float* out, float t) const;

    // Draws the picture at t at pos plus the position at t; always 1.
    int Draw(Gf2D* gf2d, const Vec2& pos, float t) const;
    // The same with gf2d's draw area already taken: a layer whose picture
    // lands outside it is passed over early (right of or below it, before
    // the picture is found; elsewhere outside, before its alpha).
    int Draw(Gf2D* gf2d, const DrawArea& area, const Vec2& pos, float t) const;
    // The picture's rectangle at t relative to the animation's origin; 0 with
    // *out untouched when no picture with an image or no position applies.
    int GetBounds(Rect* out, float t) const;
    int HitTest(const Vec2& point, const Vec2& origin, float t, int mode) const;

    // The index rule on one list of times: reduces t when looping, then
    // finds the last key whose time is not above t.
    static int TrackIndexAt(const Array<float>& times, int loop, float t);

private:
    String m_sName;
    Array<SpritePicture*> m_aPictures;
    Array<float> m_aFrameTimes;
    Array<Vec2*> m_aPositionKeys;
    Array<float> m_aPositionTimes;
    Array<float*> m_aAlphaKeys;
    Array<float> m_aAlphaTimes;
    int m_bLoopFrames = 0;
    int m_bLoopPositions = 0;
    int m_bInterpolatePositions = 0;
    int m_bLoopAlpha = 0;
    int m_bInterpolateAlpha = 0;
    ImageCache* m_pImageCache = nullptr;
};
