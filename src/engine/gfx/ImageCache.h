// Shares loaded pictures: each file is loaded into one Surface however many
// users hold it, and the surface lives while at least one reference does.
//
// Names are compared exactly as passed (the sprite model upper-cases them
// before it asks). A picture that no reader accepts is cached as an empty
// surface and not reported again.
//
// Find hands out the entry itself; it is valid until the last Release of
// that name or Clear. Users that may outlive either (the sprite model's
// picture references) keep FindHandle's handle instead: once the cache has
// dropped the entry, the handle's surface is null and its count 0.
#pragma once

#include <memory>

#include "engine/core/NameMap.h"
#include "engine/core/String.h"

class LoadProgressListener;
class Surface;

class ImageCache {
public:
    struct Entry {
        int m_nRefCount = 0;
        Surface* m_pSurface = nullptr;
    };
    using EntryHandle = std::shared_ptr<Entry>;

    ImageCache() = default;
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;
    virtual ~ImageCache();

    // Takes one reference, loading the picture when it is not cached. A new
    // name first reports count x 1/373 to the listener, then loads. 1.
    int Acquire(const String& name);
    // The entry of that exact name, or null.
    Entry* Find(const String& name) const;
    EntryHandle FindHandle(const String& name) const;
    // Drops one reference; the last one destroys the surface and the key.
    // 1 when the name was cached, 0 when not.
    int Release(const String& name);
    // Destroys every surface and entry, whatever the counts.
    void Clear();

    // A new Surface in *ppOut, loaded from name; Surface::Load's result (1).
    int CreateSurface(const String& name, Surface** ppOut);
    // Deletes *ppSurface when there is one and sets it to null; 1.
    int DestroySurface(Surface** ppSurface);

    int GetCount() const { return m_entries.GetCount(); }

    // Not owned; set and cleared by the loading scene.
    LoadProgressListener* m_pListener = nullptr;

    // The float nearest to 1/373: the progress bar is full at the 373rd
    // picture of the loading scene's archive.
    static constexpr float kProgressPerPicture = 0.0026809652f;

private:
    struct Slot {
        EntryHandle entry;
    };
    void ReportProgress(float fLoaded);
    void DropEntry(Slot* slot);
    void RemoveKey(const String& name);

    NameMap<Slot> m_entries;
};
