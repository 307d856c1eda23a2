// The sprites of one ".kan" file, in file order; found by upper-case name.
#pragma once

#include "engine/core/Array.h"
#include "engine/core/String.h"

class ImageCache;
class InputStream;
class Sprite;

class SpriteCollection {
public:
    SpriteCollection() = default;
    ~SpriteCollection();
    SpriteCollection(const SpriteCollection&) = delete;
    SpriteCollection& operator=(const SpriteCollection&) = delete;

    int SetImageCache(ImageCache* cache);
    ImageCache* GetImageCache() const { return m_pImageCache; }
    // Deletes every sprite; the cache stays bound.
    void Clear();

    // A ".kan" file: header checked and logged, then the collection record.
    int LoadFromFile(const String& path);
    // One collection record.
    int ReadFromStream(InputStream* stream);
    static String GetFileMagic();

    // Owned from here; null is a missing entry (it still takes an index).
    void AddSprite(Sprite* sprite) { m_aSprites.Add(sprite); }
    int GetSpriteCount() const { return m_aSprites.GetCount(); }
    // Null outside the range (and for a missing entry), reported as a miss
    // of the content: an index the code asks for is one the content holds.
    Sprite* GetSprite(int i) const;
    // The same without the report, for the few lookups whose absence is
    // normal (each says why where it is made).
    Sprite* ProbeSprite(int i) const;
    // The query is upper-cased and compared exactly with the stored names,
    // in file order: a sprite stored with a lower-case letter is never found.
    int IndexOf(const String& name) const;
    Sprite* Find(const String& name) const;

private:
    Array<Sprite*> m_aSprites;
    String m_sPath;  // the file it was loaded from, to name a miss by
    ImageCache* m_pImageCache = nullptr;
};
