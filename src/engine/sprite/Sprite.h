// A named sprite: its animations in file order, also found by upper-cased
// name.
#pragma once

#include "engine/core/Array.h"
#include "engine/core/Geometry.h"
#include "engine/core/NameMap.h"
#include "engine/core/String.h"

class Gf2D;
class ImageCache;
class InputStream;
class SpriteAnim;

class Sprite {
public:
    Sprite() = default;
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    int SetImageCache(ImageCache* cache);
    ImageCache* GetImageCache() const { return m_pImageCache; }
    // Deletes every animation, empties the name map and the name; the cache
    // stays bound.
    void Clear();

    // A ".spr" file: header checked and logged, then the sprite record.
    int LoadFromFile(const String& path);
    // One sprite record.
    int ReadFromStream(InputStream* stream);
    static String GetFileMagic();

    String GetName() const { return m_sName; }
    // Exact comparison with the stored name, without a copy.
    bool HasName(const String& name) const { return m_sName == name; }
    void SetName(const String& name) { m_sName = name; }

    // Stores the animation under the upper-cased name: 1, and the sprite owns
    // it. 0 when the name is taken (in any letter case): the animation is not
    // stored and stays the caller's.
    int AddAnim(const String& name, SpriteAnim* anim);
    // File order; null outside the range, reported as a miss of the
    // content: an animation the code asks for by index is one it draws.
    SpriteAnim* GetAnim(int i) const;
    // The same without the report, for the few lookups whose absence is
    // normal (each says why where it is made).
    SpriteAnim* ProbeAnim(int i) const;
    int GetAnimCount() const { return m_aAnims.GetCount(); }
    // Case-blind lookup; null when absent.
    SpriteAnim* FindAnim(const String& name) const;
    // Draws animation i; nothing (and a reported miss) for an index outside
    // the range.
    void DrawAnim(Gf2D* gf2d, int i, const Vec2& pos, float t) const;

private:
    String m_sName;
    Array<SpriteAnim*> m_aAnims;
    NameMap<SpriteAnim> m_animsByName;
    ImageCache* m_pImageCache = nullptr;
};
