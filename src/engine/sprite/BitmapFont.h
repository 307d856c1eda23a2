// A bitmap font: per-byte glyph rectangles and advances over one glyph
// picture. Measures and draws single-byte text; bytes above 127 are Thai
// (TIS-620), whose vowels and tone marks are placed over and under their
// consonants.
//
// ".kvf" file: text name; i32 x3 (kept, unused); i32 mark shift x, y;
// i32 X[256], Y[256], W[256], H[256]; u32 mask width W, height H; when both
// are non-zero, the W x H mask as runs alternating black and white from
// black, each run one byte 1..255 or a 0 byte and a u32 length.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/String.h"
#include "engine/gfx/Gf2D.h"
#include "engine/gfx/Surface.h"

class GC;
class ImageCache;
class InputStream;

class BitmapFont {
public:
    BitmapFont();
    virtual ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Draws glyph b with its top-left at (x, y), keyed on black. The colour
    // is that of the glyph picture; the colour argument is not used.
    virtual void DrawGlyphGf2D(Gf2D* gf2d, unsigned char b, int x, int y, const Color& colour, int alphaEnable,
                               float alpha);
    // The same straight into a drawing context (no origin, no clip).
    virtual void DrawGlyphGC(GC* gc, unsigned char b, int x, int y, const Color& colour, int alphaEnable,
                             float alpha);

    // 1 when the file opened and was read; 0 (font unchanged) when not.
    int LoadFromFile(const String& path);
    // The layout alone, for a font whose picture LoadImage gives next: the
    // picture replaces the mask, so the mask is not built. As LoadFromFile.
    int LoadLayoutFromFile(const String& path);
    // Reads the ".kvf" layout; a truncated file reads its missing values as 0.
    int ReadFromStream(InputStream* stream);
    // Replaces the glyph picture with a picture file (the colour sheet);
    // the key goes back to black.
    int LoadImage(const String& path);
    // The same picture taken from the image cache: the first font over a
    // sheet decodes it into the cache, where it stays for the rest of the
    // run, and every font over it copies it from there. The key is the path
    // as given (spelt as on disk, it opens without a case-blind search).
    // LoadImage without a cache.
    int LoadImage(const String& path, ImageCache* cache);

    // The text with its top-left at (x, y); a line feed starts the next line
    // at x, H[0] lower. Glyphs wholly outside the device's clip or back
    // buffer are not handed to DrawGlyphGf2D; without a device every glyph is.
    void DrawText(Gf2D* gf2d, int x, int y, const String& text, const Color& colour, int alphaEnable,
                  float alpha);
    // The widest line; H[0] times the number of lines.
    int GetTextWidth(const String& text) const;
    int GetTextHeight(const String& text) const;
    void MeasureText(const String& text, int* width, int* height) const;
    // The text itself when it is at most `width` pixels wide; else its start
    // and its end around "..." (both as long as fits, the start taking the
    // odd letter), so texts that differ only in their first or last letters
    // stay apart. Cuts fall between whole letters, never between a Thai
    // letter and its marks. "" when not even the "..." fits. One line.
    String ShortenToWidth(const String& text, int width) const;

    const String& GetName() const { return m_sName; }
    int GetMarkShiftX() const { return m_nMarkShiftX; }
    int GetMarkShiftY() const { return m_nMarkShiftY; }
    int GetGlyphX(unsigned char b) const { return m_aGlyphX[b]; }
    int GetGlyphY(unsigned char b) const { return m_aGlyphY[b]; }
    int GetGlyphW(unsigned char b) const { return m_aGlyphW[b]; }
    int GetGlyphH(unsigned char b) const { return m_aGlyphH[b]; }
    int GetLineHeight() const { return m_aGlyphH[0]; }
    const Color& GetKeyColor() const { return m_clrKey; }
    Surface* GetGlyphSurface() { return &m_glyphSurface; }

private:
    // Widens `ink` (right and bottom exclusive; empty to start) by the inked
    // pixels of glyph b drawn at (x, y). For the text check only.
    void AddGlyphInk(int b, int x, int y, Rect* ink) const;
    // The tables, then the mask when bMask (the glyph picture is dropped
    // either way).
    void ReadLayout(InputStream* stream, bool bMask);
    void ReadMask(InputStream* stream, uint32_t width, uint32_t height);

    // While DrawText draws a text on a device: the copies its glyphs on that
    // device are drawn with (null where the draw is no plain keyed copy).
    class TextCopies {
    public:
        TextCopies(BitmapFont* font, const Gf2D* device, const Gf2D::KeyedCopies* copies) : m_font(font) {
            font->m_pTextDevice = device;
            font->m_pTextCopies = copies;
        }
        ~TextCopies() {
            m_font->m_pTextDevice = nullptr;
            m_font->m_pTextCopies = nullptr;
        }
        TextCopies(const TextCopies&) = delete;
        TextCopies& operator=(const TextCopies&) = delete;

    private:
        BitmapFont* m_font;
    };
    const Gf2D* m_pTextDevice = nullptr;
    const Gf2D::KeyedCopies* m_pTextCopies = nullptr;

    Surface m_glyphSurface;
    String m_sName;
    int m_aUnused[3];
    int m_nMarkShiftX;
    int m_nMarkShiftY;
    int m_aGlyphX[256];
    int m_aGlyphY[256];
    int m_aGlyphW[256];
    int m_aGlyphH[256];
    Color m_clrKey;
};
