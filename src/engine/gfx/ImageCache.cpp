#include "engine/gfx/ImageCache.h"

#include "engine/gfx/LoadProgressListener.h"
#include "engine/gfx/Surface.h"
#include "platform/Display.h"
#include "platform/Events.h"

ImageCache::~ImageCache() { Clear(); }

int ImageCache::Acquire(const String& name) {
    if (Entry* entry = Find(name)) {
        ++entry->m_nRefCount;
        return 1;
    }
    Slot* slot = new Slot{std::make_shared<Entry>()};
    slot->entry->m_nRefCount = 1;
    m_entries.Insert(name, slot);
    if (m_pListener) {
        ReportProgress(float(m_entries.GetCount()) * kProgressPerPicture);
    }
    return CreateSurface(name, &slot->entry->m_pSurface);
}

// The listener draws the progress; what it presents is shown only when the
// display is due for a frame, never waited for. The window's events are
// handled meanwhile, so it stays movable and a close request is kept.
void ImageCache::ReportProgress(float fLoaded) {
    platform::SetProgressPresents(true);
    m_pListener->OnLoadProgress(fLoaded);
    platform::SetProgressPresents(false);
    platform::PumpEventsDuringLoad();
}

ImageCache::Entry* ImageCache::Find(const String& name) const {
    const Slot* slot = m_entries.Find(name);
    return slot ? slot->entry.get() : nullptr;
}

ImageCache::EntryHandle ImageCache::FindHandle(const String& name) const {
    const Slot* slot = m_entries.Find(name);
    return slot ? slot->entry : EntryHandle();
}

int ImageCache::Release(const String& name) {
    Slot* slot = m_entries.Find(name);
    if (!slot) {
        return 0;
    }
    if (slot->entry->m_nRefCount >= 2) {
        --slot->entry->m_nRefCount;
        return 1;
    }
    DropEntry(slot);
    RemoveKey(name);
    return 1;
}

void ImageCache::Clear() {
    for (int i = 0; i < m_entries.GetCount(); ++i) {
        DropEntry(m_entries.ValueAt(i));
    }
    m_entries.Clear();
}

int ImageCache::CreateSurface(const String& name, Surface** ppOut) {
    *ppOut = new Surface();
    return (*ppOut)->Load(name);
}

int ImageCache::DestroySurface(Surface** ppSurface) {
    delete *ppSurface;
    *ppSurface = nullptr;
    return 1;
}

// The surface goes now; handles still held elsewhere keep an empty entry.
void ImageCache::DropEntry(Slot* slot) {
    DestroySurface(&slot->entry->m_pSurface);
    slot->entry->m_nRefCount = 0;
    delete slot;
}

void ImageCache::RemoveKey(const String& name) { m_entries.Remove(name); }
