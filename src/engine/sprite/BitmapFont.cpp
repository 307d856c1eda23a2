// The font's drawing and measuring: glyph by glyph over the glyph picture,
// with the Thai marks placed over and under their consonants. The file reader
// is BitmapFontFile.cpp.
#include "engine/sprite/BitmapFont.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/gfx/FloatToInt.h"
#include "engine/gfx/GC.h"
#include "engine/gfx/Gf2D.h"
#include "engine/sprite/SpriteMath.h"
#include "engine/sprite/TextWatch.h"

using spritemath::ClampToInt;

namespace {

constexpr int kFirstThaiConsonant = 161;  // its width is the mark shift base
constexpr int kSaraAa = 210;
constexpr int kSaraAm = 211;  // drawn as a mark plus SARA AA
constexpr int kStartByte = 97;  // 'a': the "previous bytes" of a text's start
constexpr int kFirstMark = 209;  // every byte a placing rule moves is a mark from here on

bool IsTallConsonant(int c) { return c == 187 || c == 189 || c == 191 || c == 204; }
bool IsUpperVowel(int c) { return c == 209 || (c >= 211 && c <= 215); }
bool IsToneMark(int c) { return c >= 231 && c <= 236; }
bool IsLowerVowel(int c) { return c == 216 || c == 217; }
bool IsNonSpacing(int c) { return c == 209 || (c >= 212 && c <= 218) || (c >= 231 && c <= 238); }
// Bytes drawn one consonant width to the left, over the glyph before them.
bool SitsOnPrevious(int c) { return c == 209 || (c >= 211 && c <= 218) || (c >= 231 && c <= 238); }

// The part of the device that drawing can reach, in the coordinates of the
// draw calls: the clip within the back buffer, [left, right) x [top, bottom).
// Without a device it is unbounded.
struct Reach {
    int64_t left = INT64_MIN, top = INT64_MIN, right = INT64_MAX, bottom = INT64_MAX;

    Reach() = default;
    explicit Reach(const Gf2D& g) {
        const int64_t ox = TruncToInt(g.GetOrigin().x);
        const int64_t oy = TruncToInt(g.GetOrigin().y);
        left = -ox;
        top = -oy;
        right = g.GetWidth() - ox;
        bottom = g.GetHeight() - oy;
        if (g.GetClipLeft() > kClipUnset && g.GetClipLeft() > left) left = g.GetClipLeft();
        if (g.GetClipTop() > kClipUnset && g.GetClipTop() > top) top = g.GetClipTop();
        if (g.GetClipRight() > kClipUnset && g.GetClipRight() < right) right = g.GetClipRight();
        if (g.GetClipBottom() > kClipUnset && g.GetClipBottom() < bottom) bottom = g.GetClipBottom();
    }
    bool IsEmpty() const { return left >= right || top >= bottom; }
    // A w x h rectangle at (x, y) that shares no pixel with the reach.
    bool Misses(int64_t x, int64_t y, int64_t w, int64_t h) const {
        return x >= right || y >= bottom || x + w <= left || y + h <= top;
    }
};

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
    if (m_pTextCopies != nullptr && gf2d == m_pTextDevice) {
        m_pTextCopies->Draw(m_aGlyphX[b], m_aGlyphY[b], m_aGlyphW[b], m_aGlyphH[b], x, y);
        return;
    }
    gf2d->DrawSurfaceRect(&m_glyphSurface, m_aGlyphX[b], m_aGlyphY[b], m_aGlyphW[b], m_aGlyphH[b], x, y, 1, m_clrKey,
                          alphaEnable, alpha);
}

void BitmapFont::DrawGlyphGC(GC* gc, unsigned char b, int x, int y, const Color& /*colour*/, int alphaEnable,
                             float alpha) {
    gc->DrawSurface(&m_glyphSurface, m_aGlyphX[b], m_aGlyphY[b], m_aGlyphW[b], m_aGlyphH[b], x, y, 1, m_clrKey,
                    alphaEnable, alpha);
}

void BitmapFont::DrawText(Gf2D* gf2d, int x, int y, const String& text, const Color& colour, int alphaEnable,
                          float alpha) {
    // Glyphs that would fall wholly outside the clip or the back buffer draw
    // nothing and are not drawn at all.
    const Reach reach = gf2d != nullptr ? Reach(*gf2d) : Reach();
    // The text check measures every glyph, drawn or cut away.
    const bool watched = textwatch::g_pSink != nullptr;
    if (reach.IsEmpty() && !watched)
        return;
    Rect ink;
    // A plain keyed copy (the usual case): this text's glyphs are drawn with
    // the work that is the same for each of them done once.
    const std::optional<Gf2D::KeyedCopies> copies =
        gf2d != nullptr ? std::make_optional<Gf2D::KeyedCopies>(*gf2d, m_glyphSurface, m_clrKey, alphaEnable, alpha)
                        : std::nullopt;
    const TextCopies during(this, gf2d, copies.has_value() && copies->Usable() ? &*copies : nullptr);
    const auto glyph = [&](int b, int gx, int gy) {
        if (watched)
            AddGlyphInk(b, gx, gy, &ink);
        if (!reach.Misses(gx, gy, m_aGlyphW[b], m_aGlyphH[b]))
            DrawGlyphGf2D(gf2d, static_cast<unsigned char>(b), gx, gy, colour, alphaEnable, alpha);
    };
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
        // Every placing rule moves a mark: other bytes need none of them.
        if (c >= kFirstMark) {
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
        }
        if (c != ' ')
            glyph(c, ClampToInt(penX + dx), ClampToInt(penY + dy));
        if (c == '\n') {
            penX = x;
            penY += m_aGlyphH[0];
        } else if (c == kSaraAm) {
            glyph(kSaraAa, ClampToInt(penX), ClampToInt(penY));
            penX += m_aGlyphW[kSaraAa];
        } else if (!IsNonSpacing(c)) {
            penX += m_aGlyphW[c];
        }
        beforePrev = prev;
        prev = c;
    }
    if (watched)
        textwatch::Note(gf2d, text, ink);
}

void BitmapFont::AddGlyphInk(int b, int x, int y, Rect* ink) const {
    // The glyph's inked pixels: those of its rectangle that are not the key
    // (and, on a picture with a plane, not wholly transparent).
    const int gx = m_aGlyphX[b], gy = m_aGlyphY[b];
    const int w = std::min(m_aGlyphW[b], m_glyphSurface.GetWidth() - gx);
    const int h = std::min(m_aGlyphH[b], m_glyphSurface.GetHeight() - gy);
    const uint16_t key = m_clrKey.ToRGB565();
    const bool plane = m_glyphSurface.HasAlpha() != 0;
    for (int j = std::max(0, -gy); j < h; ++j)
        for (int i = std::max(0, -gx); i < w; ++i) {
            if (m_glyphSurface.GetPixel(gx + i, gy + j).ToRGB565() == key)
                continue;
            if (plane && m_glyphSurface.GetAlpha(gx + i, gy + j) == 0)
                continue;
            const int px = x + i, py = y + j;
            if (ink->left >= ink->right) {
                *ink = Rect();
                ink->left = px;
                ink->top = py;
                ink->right = px + 1;
                ink->bottom = py + 1;
                continue;
            }
            ink->left = std::min(ink->left, px);
            ink->top = std::min(ink->top, py);
            ink->right = std::max(ink->right, px + 1);
            ink->bottom = std::max(ink->bottom, py + 1);
        }
}

int BitmapFont::GetTextWidth(const String& text) const {
    int64_t widest = 0;
    int64_t line = 0;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        const int c = static_cast<unsigned char>(text.GetAt(i));
        if (c != '\n' && c < kFirstMark) {  // below the marks every byte but the line feed advances
            line += m_aGlyphW[c];
        } else if (c == '\n') {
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

String BitmapFont::ShortenToWidth(const String& text, int width) const {
    if (GetTextWidth(text) <= width)
        return text;
    const String ellipsis("...");
    const int room = width - GetTextWidth(ellipsis);
    if (room < 0)
        return String();
    const int length = text.GetLength();
    const auto byteAt = [&](int i) { return static_cast<unsigned char>(text.GetAt(i)); };
    // head = text[0, h), tail = text[t, length); each grows by one letter
    // with the marks that sit on it, the narrower side first.
    int h = 0, t = length;
    int headWidth = 0, tailWidth = 0;
    bool headDone = false, tailDone = false;
    while (!(headDone && tailDone) && h < t) {
        const bool growHead = !headDone && (tailDone || headWidth <= tailWidth);
        if (growHead) {
            int next = h + 1;
            while (next < t && SitsOnPrevious(byteAt(next)))
                ++next;
            const int w = GetTextWidth(text.Mid(0, next));
            if (w + tailWidth <= room) {
                h = next;
                headWidth = w;
            } else {
                headDone = true;
            }
        } else {
            int start = t - 1;
            while (start > h && SitsOnPrevious(byteAt(start)))
                --start;
            const int w = GetTextWidth(text.Mid(start, length - start));
            if (headWidth + w <= room) {
                t = start;
                tailWidth = w;
            } else {
                tailDone = true;
            }
        }
    }
    return text.Mid(0, h) + ellipsis + text.Mid(t, length - t);
}

void BitmapFont::MeasureText(const String& text, int* width, int* height) const {
    *width = GetTextWidth(text);
    *height = GetTextHeight(text);
}
