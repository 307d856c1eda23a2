// ImageCache: reference counts, exact names, progress reports, Clear.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gfx/ImageCache.h"
#include "engine/gfx/LoadProgressListener.h"
#include "engine/gfx/Surface.h"
#include "platform/headless/HeadlessMessageBox.h"
#include "support/TempFolder.h"
#include "writers/PictureWriters.h"

namespace {

// Remembers each report and whether the picture was already loaded then.
class CountingListener : public LoadProgressListener {
public:
    // The cache is only read through this pointer, at each report, so it must outlive the
    // listener.
    explicit CountingListener(const ImageCache* cache) : m_cache(cache) {}
    // Records each fraction and how many fixture pictures had a surface at that moment, to show
    // whether the picture announced was already loaded.
    void OnLoadProgress(float fLoaded) override {
        reports.push_back(fLoaded);
        entriesWithSurface = 0;
        for (const char* name : {"A.TGA", "B.TGA", "AB.TGA"}) {
            const ImageCache::Entry* e = m_cache->Find(String(name));
            // An entry without a surface does not count.
            if (e && e->m_pSurface) ++entriesWithSurface;
        }
        seen.push_back(entriesWithSurface);
    }
    std::vector<float> reports;
    std::vector<int> seen;
    int entriesWithSurface = 0;

private:
    const ImageCache* m_cache;
};

// Each test gets a fresh folder with three uncompressed 24-bit TGA files of widths 3, 5 and 1, and
// an empty message-box log.
class ImageCacheTest : public testing::Test {
protected:
    ImageCacheTest() {
        // Lets a test count only the message boxes its own loads raised.
        platform::headless::ClearMessageBoxes();
        PutTga("A.TGA", 3, 2);
        PutTga("B.TGA", 5, 1);
        PutTga("AB.TGA", 1, 1);
    }
    void PutTga(const std::string& name, int w, int h) {
        pictures::RgbaPicture p(w, h);
        ASSERT_TRUE(pictures::WriteBytes(folder.Host(name), pictures::EncodeTga(p, {false, false})));
    }
    testsupport::TempFolder folder;
    ImageCache cache;
};

TEST_F(ImageCacheTest, LastReleaseDestroysTheSurface) {
    // Acquire answers 1 whether it loads the picture or only raises the count.
    EXPECT_EQ(1, cache.Acquire(String("A.TGA")));
    EXPECT_EQ(1, cache.Acquire(String("A.TGA")));
    ImageCache::Entry* entry = cache.Find(String("A.TGA"));
    ASSERT_NE(nullptr, entry);
    // Both acquisitions share one entry, loaded once from A.TGA.
    EXPECT_EQ(2, entry->m_nRefCount);
    ASSERT_NE(nullptr, entry->m_pSurface);
    EXPECT_EQ(3, entry->m_pSurface->GetWidth());

    EXPECT_EQ(1, cache.Release(String("A.TGA")));
    // A release that leaves the count above zero keeps the same entry object.
    EXPECT_EQ(entry, cache.Find(String("A.TGA")));
    EXPECT_EQ(1, entry->m_nRefCount);
    // The count reaches zero and the entry is removed; entry must not be used after this.
    EXPECT_EQ(1, cache.Release(String("A.TGA")));
    EXPECT_EQ(nullptr, cache.Find(String("A.TGA")));
    EXPECT_EQ(0, cache.GetCount());
    EXPECT_EQ(0, cache.Release(String("A.TGA")));
    EXPECT_EQ(0, cache.Release(String("never")));
}

TEST_F(ImageCacheTest, NamesAreComparedExactly) {
    cache.Acquire(String("A.TGA"));
    cache.Acquire(String("a.tga"));   // the same file on disk, another key
    cache.Acquire(String("AB.TGA"));
    // Names are keys compared case-sensitively, so two names for one file make two entries.
    EXPECT_EQ(3, cache.GetCount());
    EXPECT_NE(cache.Find(String("A.TGA")), cache.Find(String("a.tga")));
    EXPECT_EQ(1, cache.Find(String("a.tga"))->m_nRefCount);
    // Removing one key keeps the others findable.
    EXPECT_EQ(1, cache.Release(String("A.TGA")));
    EXPECT_NE(nullptr, cache.Find(String("a.tga")));
    EXPECT_NE(nullptr, cache.Find(String("AB.TGA")));
    EXPECT_EQ(nullptr, cache.Find(String("A.TGA")));
}

// Only the two acquisitions that load a new picture while the listener is set report.
TEST_F(ImageCacheTest, ProgressIsReportedBeforeEachNewPictureLoads) {
    CountingListener listener(&cache);
    cache.m_pListener = &listener;
    cache.Acquire(String("A.TGA"));
    cache.Acquire(String("A.TGA"));
    cache.Acquire(String("B.TGA"));
    cache.m_pListener = nullptr;
    cache.Acquire(String("AB.TGA"));
    ASSERT_EQ(2u, listener.reports.size());
    EXPECT_EQ(0.0026809652f, listener.reports[0]);
    // Exactly twice the first: each new picture advances the fraction by the same step.
    EXPECT_EQ(2.0f * 0.0026809652f, listener.reports[1]);
    // At each report the new picture was not loaded yet.
    EXPECT_EQ((std::vector<int>{0, 1}), listener.seen);
}

// A missing file still gets an entry with an empty surface, and it is not loaded again on the
// second acquisition.
TEST_F(ImageCacheTest, FailedPictureStaysCachedEmptyAndIsReportedOnce) {
    cache.Acquire(String("missing.tga"));
    cache.Acquire(String("missing.tga"));
    const ImageCache::Entry* entry = cache.Find(String("missing.tga"));
    ASSERT_NE(nullptr, entry);
    ASSERT_NE(nullptr, entry->m_pSurface);
    EXPECT_EQ(0, entry->m_pSurface->GetWidth());
    EXPECT_EQ(2, entry->m_nRefCount);
    EXPECT_EQ(1u, platform::headless::GetMessageBoxes().size());
}

// A handle taken before Clear still reads its entry afterwards, with no surface and a count of
// zero.
TEST_F(ImageCacheTest, ClearEmptiesAndLeavesHeldHandlesVoid) {
    cache.Acquire(String("A.TGA"));
    cache.Acquire(String("B.TGA"));
    const ImageCache::EntryHandle handle = cache.FindHandle(String("A.TGA"));
    ASSERT_TRUE(handle);
    ASSERT_NE(nullptr, handle->m_pSurface);
    cache.Clear();
    EXPECT_EQ(0, cache.GetCount());
    EXPECT_EQ(nullptr, handle->m_pSurface);
    EXPECT_EQ(0, handle->m_nRefCount);
    EXPECT_EQ(0, cache.Release(String("A.TGA")));
    EXPECT_FALSE(cache.FindHandle(String("A.TGA")));

    // A later acquisition loads the file again, as it now is.
    PutTga("A.TGA", 7, 7);
    cache.Acquire(String("A.TGA"));
    // The new entry comes from the rewritten 7 x 7 file; the old handle's entry stays empty.
    EXPECT_EQ(7, cache.Find(String("A.TGA"))->m_pSurface->GetWidth());
    EXPECT_EQ(nullptr, handle->m_pSurface);
}

}  // namespace
