#include "engine/sprite/BitmapFont.h"

#include <cstdint>
#include <cstring>

#include "engine/core/FileStream.h"
#include "engine/core/Stream.h"
#include "engine/gfx/GC.h"
#include "engine/gfx/Gf2D.h"
#include "engine/gfx/ImageCache.h"
#include "engine/sprite/RecordReading.h"
#include "engine/sprite/SpriteMath.h"

using recordreading::ReadI32;
using recordreading::ReadU32;
using spritemath::ClampToInt;

namespace {

// Largest mask built from a file; a glyph sheet is far smaller. A larger one
// is skipped (the colour picture replaces the mask anyway).
constexpr uint32_t kMaxMaskSide = 4096;
constexpr uint64_t kMaxMaskPixels = 4u * 1024u * 1024u;

constexpr int kFirstThaiConsonant = 161;  // its width is the mark shift base
constexpr int kSaraAa = 210;
constexpr int kSaraAm = 211;  // drawn as a mark plus SARA AA
constexpr int kStartByte = 97;  // 'a': the "previous bytes" of a text's start

bool IsTallConsonant(int c) { return c == 187 || c == 189 || c == 191 || c == 204; }
bool IsUpperVowel(int c) { return c == 209 || (c >= 211 && c <= 215); }
bool IsToneMark(int c) { return c >= 231 && c <= 236; }
bool IsLowerVowel(int c) { return c == 216 || c == 217; }
bool IsNonSpacing(int c) { return c == 209 || (c >= 212 && c <= 218) || (c >= 231 && c <= 238); }
// Bytes drawn one consonant width to the left, over the glyph before them.
bool SitsOnPrevious(int c) { return c == 209 || (c >= 211 && c <= 218) || (c >= 231 && c <= 238); }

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

BitmapFont::BitmapFont() : m_aUnused{0, 0, 0}, m_nMarkShiftX(0), m_nMarkShiftY(0), m_clrKey(0, 0, 0) {
    std::memset(m_aGlyphX, 0, sizeof(m_aGlyphX));
    std::memset(m_aGlyphY, 0, sizeof(m_aGlyphY));
    std::memset(m_aGlyphW, 0, sizeof(m_aGlyphW));
    std::memset(m_aGlyphH, 0, sizeof(m_aGlyphH));
}

BitmapFont::~BitmapFont() = default;

void BitmapFont::DrawGlyphGf2D(Gf2D* gf2d, unsigned char b, int x, int y, const Color& /*colour*/, int alphaEnable,
                               float alpha) {
    gf2d->DrawSurfaceRect(&m_glyphSurface, m_aGlyphX[b], m_aGlyphY[b], m_aGlyphW[b], m_aGlyphH[b], x, y, 1, m_clrKey,
                          alphaEnable, alpha);
}

void BitmapFont::DrawGlyphGC(GC* gc, unsigned char b, int x, int y, const Color& /*colour*/, int alphaEnable,
                             float alpha) {
    gc->DrawSurface(&m_glyphSurface, m_aGlyphX[b], m_aGlyphY[b], m_aGlyphW[b], m_aGlyphH[b], x, y, 1, m_clrKey,
                    alphaEnable, alpha);
}

int BitmapFont::LoadFromFile(const String& path) {
    FileReader reader(path, kFileBufferSize);
    if (!reader.IsOpen())
        return 0;
    ReadFromStream(&reader);
    return 1;
}

int BitmapFont::LoadLayoutFromFile(const String& path) {
    FileReader reader(path, kFileBufferSize);
    if (!reader.IsOpen())
        return 0;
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

void BitmapFont::DrawText(Gf2D* gf2d, int x, int y, const String& text, const Color& colour, int alphaEnable,
                          float alpha) {
    int64_t penX = x;
    int64_t penY = y;
    int prev = kStartByte;
    int beforePrev = kStartByte;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        // Bytes index the tables as unsigned: Thai bytes are 128..255.
        const int c = static_cast<unsigned char>(text.GetAt(i));
        const int next = i + 1 < length ? static_cast<unsigned char>(text.GetAt(i + 1)) : 0;
        int64_t dx = 0;
        int64_t dy = 0;
        if (IsTallConsonant(prev) && (IsUpperVowel(c) || IsToneMark(c)))
            dx = -static_cast<int64_t>(m_nMarkShiftX);
        if (IsUpperVowel(prev) && IsToneMark(c))
            dy = -static_cast<int64_t>(m_nMarkShiftY);
        if (next == kSaraAm && IsToneMark(c))
            dy -= m_nMarkShiftY;
        if (IsTallConsonant(beforePrev) && (IsUpperVowel(prev) || IsLowerVowel(prev)) && IsToneMark(c))
            dx -= m_nMarkShiftX;
        if (SitsOnPrevious(c))
            dx -= m_aGlyphW[kFirstThaiConsonant];
        if (c != ' ')
            DrawGlyphGf2D(gf2d, static_cast<unsigned char>(c), ClampToInt(penX + dx), ClampToInt(penY + dy), colour,
                          alphaEnable, alpha);
        if (c == '\n') {
            penX = x;
            penY += m_aGlyphH[0];
        } else if (c == kSaraAm) {
            DrawGlyphGf2D(gf2d, kSaraAa, ClampToInt(penX), ClampToInt(penY), colour, alphaEnable, alpha);
            penX += m_aGlyphW[kSaraAa];
        } else if (!IsNonSpacing(c)) {
            penX += m_aGlyphW[c];
        }
        beforePrev = prev;
        prev = c;
    }
}

int BitmapFont::GetTextWidth(const String& text) const {
    int64_t widest = 0;
    int64_t line = 0;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        const int c = static_cast<unsigned char>(text.GetAt(i));
        if (c == '\n') {
            if (line > widest)
                widest = line;
            line = 0;
        } else if (c == kSaraAm) {
            line += m_aGlyphW[kSaraAa];
        } else if (!IsNonSpacing(c)) {
            line += m_aGlyphW[c];
        }
    }
    if (line > widest)
        widest = line;
    return ClampToInt(widest);
}

int BitmapFont::GetTextHeight(const String& text) const {
    int64_t lines = 1;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        if (text.GetAt(i) == '\n')
            ++lines;
    }
    return ClampToInt(lines * m_aGlyphH[0]);
}

void BitmapFont::MeasureText(const String& text, int* width, int* height) const {
    *width = GetTextWidth(text);
    *height = GetTextHeight(text);
}
