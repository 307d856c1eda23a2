// A counted reference to one picture of an ImageCache. The file name is
// upper-cased before it reaches the cache, so names that differ only in
// letter case share one picture.
#pragma once

#include "engine/core/String.h"
#include "engine/gfx/ImageCache.h"

class Surface;

class ImageRef {
public:
    explicit ImageRef(ImageCache* cache = nullptr) : m_pCache(cache) {}
    ~ImageRef() { Release(); }
    ImageRef(const ImageRef&) = delete;
    ImageRef& operator=(const ImageRef&) = delete;

    // Takes a reference to the picture of that file name (upper-cased),
    // dropping the one held before. 0 without a cache.
    int Load(const String& fileName);
    // Gives the reference back: 1 when none is held or the cache took it back.
    int Release();

    // The cache is only replaced while no reference is held.
    void SetCache(ImageCache* cache) {
        if (!m_bLoaded)
            m_pCache = cache;
    }
    ImageCache* GetCache() const { return m_pCache; }
    int IsLoaded() const { return m_bLoaded; }
    const String& GetName() const { return m_sName; }
    // The cached picture while a reference is held, else null.
    Surface* GetSurface() const { return m_bLoaded && m_pEntry != nullptr ? m_pEntry->m_pSurface : nullptr; }

private:
    ImageCache* m_pCache = nullptr;
    int m_bLoaded = 0;
    // Kept as the cache's handle: once the cache has dropped the entry (a
    // Clear while pictures still hold it) the surface reads as null.
    ImageCache::EntryHandle m_pEntry;
    String m_sName;
};
