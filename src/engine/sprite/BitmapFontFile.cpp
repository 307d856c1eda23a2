// The font file reader: the ".kvf" layout and its run-coded mask, and the
// colour sheet that replaces the mask. Everything it reads comes from a file.
#include "engine/sprite/BitmapFont.h"

#include <cstdint>
#include <cstring>

#include "engine/core/ContentMisses.h"
#include "engine/core/FileStream.h"
#include "engine/core/Stream.h"
#include "engine/gfx/GC.h"
#include "engine/gfx/ImageCache.h"
#include "engine/sprite/RecordReading.h"

using recordreading::ReadI32;
using recordreading::ReadU32;

namespace {

// Largest mask built from a file; a glyph sheet is far smaller. A larger one
// is skipped (the colour picture replaces the mask anyway).
constexpr uint32_t kMaxMaskSide = 4096;
constexpr uint64_t kMaxMaskPixels = 4u * 1024u * 1024u;

// Reads a table of 256 i32; values the stream cannot deliver stay 0.
void ReadTable(InputStream* stream, int* table) {
    uint8_t bytes[256 * 4];
    std::memset(bytes, 0, sizeof(bytes));
    stream->Read(bytes, sizeof(bytes));
    for (int i = 0; i < 256; ++i) {
        const uint8_t* b = bytes + i * 4;
        table[i] = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                        static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
    }
}

// Sets mask pixels from..to-1 (row-major indices) to a colour, a row piece
// or a block of whole rows at a time.
void FillRun(GC* gc, uint64_t from, uint64_t to, uint32_t width, const Color& colour) {
    while (from < to) {
        const uint64_t y = from / width;
        const uint64_t x = from % width;
        if (x == 0 && to - from >= width) {
            const uint64_t rows = (to - from) / width;
            gc->FillRect(0, static_cast<int>(y), static_cast<int>(width), static_cast<int>(y + rows), colour);
            from += rows * width;
            continue;
        }
        const uint64_t rowEnd = (y + 1) * width < to ? (y + 1) * width : to;
        gc->FillRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + (rowEnd - from)),
                     static_cast<int>(y + 1), colour);
        from = rowEnd;
    }
}

}  // namespace

int BitmapFont::LoadFromFile(const String& path) {
    FileReader reader(path, kFileBufferSize);
    if (!reader.IsOpen()) {
        ReportContentMiss(ContentKind::kFont, path);
        return 0;
    }
    ReadFromStream(&reader);
    return 1;
}

int BitmapFont::LoadLayoutFromFile(const String& path) {
    FileReader reader(path, kFileBufferSize);
    if (!reader.IsOpen()) {
        ReportContentMiss(ContentKind::kFont, path);
        return 0;
    }
    ReadLayout(&reader, false);
    return 1;
}

int BitmapFont::ReadFromStream(InputStream* stream) {
    ReadLayout(stream, true);
    return 1;
}

void BitmapFont::ReadLayout(InputStream* stream, bool bMask) {
    ReadString(stream, &m_sName);
    int32_t v = 0;
    for (int& unused : m_aUnused) {
        ReadI32(stream, &v);
        unused = v;
    }
    ReadI32(stream, &v);
    m_nMarkShiftX = v;
    ReadI32(stream, &v);
    m_nMarkShiftY = v;
    ReadTable(stream, m_aGlyphX);
    ReadTable(stream, m_aGlyphY);
    ReadTable(stream, m_aGlyphW);
    ReadTable(stream, m_aGlyphH);
    m_glyphSurface.Release();
    if (!bMask)
        return;
    uint32_t width = 0, height = 0;
    ReadU32(stream, &width);
    ReadU32(stream, &height);
    if (width != 0 && height != 0)
        ReadMask(stream, width, height);
}

void BitmapFont::ReadMask(InputStream* stream, uint32_t width, uint32_t height) {
    const uint64_t total = static_cast<uint64_t>(width) * height;
    if (width > kMaxMaskSide || height > kMaxMaskSide || total > kMaxMaskPixels)
        return;
    if (!m_glyphSurface.Create(static_cast<int>(width), static_cast<int>(height)) || !m_glyphSurface.CreateGC()) {
        m_glyphSurface.Release();
        return;
    }
    GC* gc = m_glyphSurface.GetGC();
    const Color black(0, 0, 0);
    const Color white(255, 255, 255);
    // Black runs then only skip pixels.
    gc->Clear(black);
    uint64_t k = 0;
    bool whiteRun = false;
    while (k < total) {
        uint8_t byte = 0;
        // A stream that has ended delivers no run: stop rather than flip forever.
        if (stream->Read(&byte, 1) != 1)
            break;
        uint64_t n = byte;
        if (byte == 0) {
            uint32_t length = 0;
            if (!ReadU32(stream, &length))
                break;
            n = length;
        }
        if (whiteRun)
            FillRun(gc, k, k + n < total ? k + n : total, width, white);
        k += n;
        whiteRun = !whiteRun;
    }
}

int BitmapFont::LoadImage(const String& path) {
    m_clrKey = Color(0, 0, 0);
    return m_glyphSurface.Load(path);
}

int BitmapFont::LoadImage(const String& path, ImageCache* cache) {
    if (!cache)
        return LoadImage(path);
    m_clrKey = Color(0, 0, 0);
    if (!cache->Find(path))
        cache->Acquire(path);
    const ImageCache::Entry* entry = cache->Find(path);
    if (!entry || !entry->m_pSurface) {
        m_glyphSurface.Release();
        return 1;
    }
    return m_glyphSurface.CopyPicture(*entry->m_pSurface);
}
