// Bitmap fonts: the ".kvf" reader with its mask runs, measuring, and the
// placement of Thai marks (through a font that records its glyphs).
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Stream.h"
#include "engine/gfx/ImageCache.h"
#include "engine/gfx/Surface.h"
#include "engine/sprite/BitmapFont.h"
#include "sprite/SpriteTestSupport.h"

namespace {

using content::Bytes;
using content::ByteWriter;
using content::FontDesc;
using spritetest::TestDevice;
using spritetest::TgaBytes;
using spritetest::WorkFolder;

struct Glyph {
    int b, x, y;
    bool operator==(const Glyph& o) const { return b == o.b && x == o.x && y == o.y; }
};

std::ostream& operator<<(std::ostream& os, const Glyph& g) { return os << "{" << g.b << "," << g.x << "," << g.y << "}"; }

class RecordingFont : public BitmapFont {
public:
    void DrawGlyphGf2D(Gf2D*, unsigned char b, int x, int y, const Color&, int, float) override {
        glyphs.push_back({b, x, y});
    }
    std::vector<Glyph> glyphs;
};

// Metrics with distinct widths: W[b] = 10 for letters, 7 for the space,
// W[161] = 12 (the mark base), W[210] = 9; marks have their own widths that
// must not advance the pen.
FontDesc TestMetrics() {
    FontDesc f;
    f.name = "TEST";
    f.markShiftX = 3;
    f.markShiftY = 5;
    for (int b = 0; b < 256; ++b) {
        f.x[b] = b;
        f.y[b] = 1;
        f.w[b] = 10;
        f.h[b] = 16;
    }
    f.w[' '] = 7;
    f.w['\n'] = 0;
    f.w['\r'] = 0;
    f.w[161] = 12;
    f.w[210] = 9;
    f.w[255] = 4;
    f.h[0] = 20;
    return f;
}

// The metrics, then a mask of the given size whose runs are given as bytes
// (damaged ones included).
Bytes FontBytes(const FontDesc& f, uint32_t maskW = 0, uint32_t maskH = 0, const std::string& runs = "") {
    ByteWriter w;
    content::WriteFontMetrics(w, f);
    return w.U32(maskW).U32(maskH).Raw(runs.data(), runs.size()).Take();
}

void Load(BitmapFont* font, const Bytes& bytes) {
    MemoryReader reader(bytes.data(), static_cast<unsigned>(bytes.size()));
    ASSERT_EQ(font->ReadFromStream(&reader), 1);
}

String Text(std::initializer_list<int> bytes) {
    String s;
    for (int b : bytes)
        s.Append(static_cast<char>(b));
    return s;
}

TEST(BitmapFont, ReadsTheFixedPart) {
    BitmapFont font;
    Load(&font, FontBytes(TestMetrics()));
    EXPECT_EQ(font.GetName(), String("TEST"));
    EXPECT_EQ(font.GetMarkShiftX(), 3);
    EXPECT_EQ(font.GetMarkShiftY(), 5);
    EXPECT_EQ(font.GetGlyphX(200), 200);
    EXPECT_EQ(font.GetGlyphW(161), 12);
    EXPECT_EQ(font.GetLineHeight(), 20);
    EXPECT_FALSE(font.GetGlyphSurface()->HasPixels());  // no mask
}

TEST(BitmapFont, MaskRuns) {
    struct Case {
        uint32_t w, h;
        std::string runs;
        std::vector<int> white;  // 1 per pixel, row-major
    };
    const std::string escaped = std::string("\x00", 1) + std::string("\x02\x00\x00\x00", 4);
    const std::string zeroRun = std::string("\x01", 1) + std::string("\x00\x00\x00\x00\x00", 5) + "\x02\x03";
    const Case cases[] = {
        {3, 2, "\x02\x03\x01", {0, 0, 1, 1, 1, 0}},
        {3, 2, escaped + "\x04", {0, 0, 1, 1, 1, 1}},  // a 0 byte: a u32 length follows
        {3, 2, zeroRun, {0, 0, 0, 1, 1, 1}},           // an explicit length 0 flips alone
        {3, 2, "\x01\xFF", {0, 1, 1, 1, 1, 1}},        // pixels past the end are skipped
        {3, 2, "\x02", {0, 0, 0, 0, 0, 0}},            // the data ends: the reading stops
        {3, 2, std::string("\x00\x00", 2), {0, 0, 0, 0, 0, 0}},  // ends inside a u32 length
        {4, 3, "\x01\x0A\x01", {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},  // a run across rows
    };
    for (const Case& c : cases) {
        BitmapFont font;
        Load(&font, FontBytes(TestMetrics(), c.w, c.h, c.runs));
        Surface* mask = font.GetGlyphSurface();
        ASSERT_EQ(mask->GetWidth(), static_cast<int>(c.w));
        ASSERT_EQ(mask->GetHeight(), static_cast<int>(c.h));
        for (int k = 0; k < static_cast<int>(c.white.size()); ++k) {
            const uint32_t expected = c.white[k] ? 0xF8FCF8u : 0u;
            EXPECT_EQ(mask->GetPixel(k % c.w, k / c.w).GetValue(), expected) << "pixel " << k;
        }
    }
}

TEST(BitmapFont, TruncatedAndOversizedFilesEnd) {
    // Only part of the tables: the rest reads as 0.
    const Bytes whole = FontBytes(TestMetrics());
    const Bytes part(whole.begin(), whole.begin() + 4 + 4 + 20 + 1024 + 8);
    BitmapFont font;
    MemoryReader reader(part.data(), static_cast<unsigned>(part.size()));
    EXPECT_EQ(font.ReadFromStream(&reader), 1);
    EXPECT_EQ(font.GetGlyphX(255), 255);
    EXPECT_EQ(font.GetGlyphY(0), 1);
    EXPECT_EQ(font.GetGlyphY(2), 0);
    EXPECT_EQ(font.GetGlyphW(65), 0);

    // A mask far larger than any glyph sheet is not built.
    BitmapFont big;
    Load(&big, FontBytes(TestMetrics(), 0xFFFFFFFFu, 0xFFFFFFFFu, std::string("\x00\xFF\xFF\xFF\xFF", 5)));
    EXPECT_FALSE(big.GetGlyphSurface()->HasPixels());
    EXPECT_EQ(big.GetLineHeight(), 20);
}

TEST(BitmapFont, Measuring) {
    BitmapFont font;
    Load(&font, FontBytes(TestMetrics()));
    struct Case {
        String text;
        int w, h;
    };
    const Case cases[] = {
        {String(""), 0, 20},
        {String("ab\ncde"), 30, 40},
        {String("abc\nd"), 30, 40},
        {String(" "), 7, 20},
        {String("a\r\n"), 10, 40},
        {Text({161, 232, 211}), 12 + 9, 20},  // marks count 0, SARA AM counts SARA AA
        {Text({208, 209, 161}), 10 + 12, 20},  // the first mark counts 0, the byte before it its width
        {Text({255, 255}), 8, 20},            // bytes above 127 index their own entries
    };
    for (const Case& c : cases) {
        int w = -1, h = -1;
        font.MeasureText(c.text, &w, &h);
        EXPECT_EQ(w, c.w) << c.text.GetData();
        EXPECT_EQ(h, c.h) << c.text.GetData();
        EXPECT_EQ(font.GetTextWidth(c.text), c.w);
        EXPECT_EQ(font.GetTextHeight(c.text), c.h);
    }
}

// A text too wide for its room keeps its start and its end around "...",
// the narrower side growing first, and never parts a letter from its marks.
TEST(BitmapFont, ShortensToWholeLettersAroundAnEllipsis) {
    FontDesc metrics = TestMetrics();  // letters 10 wide, W[161] 12, marks 0
    metrics.w['.'] = 3;                // "..." is 9 wide
    BitmapFont font;
    Load(&font, FontBytes(metrics));
    struct Case {
        const char* what;
        String text;
        int width;
        String shown;
    };
    const Case cases[] = {
        {"fits exactly", String("abcdef"), 60, String("abcdef")},
        {"one pixel short", String("abcdef"), 59, String("abc...ef")},
        {"start and end only", String("abcdefgh"), 30, String("a...h")},
        {"room for the ellipsis alone", String("abcdefgh"), 9, String("...")},
        {"not even the ellipsis", String("abcdefgh"), 8, String("")},
        {"empty", String(""), 0, String("")},
        // 161 + tone mark (12), b, c, tall 187 + upper vowel (10): 42 wide.
        {"marks stay on their letters", Text({161, 232, 'b', 'c', 187, 212}), 41,
         Text({161, 232, '.', '.', '.', 'c', 187, 212})},
        {"a mark never starts the end", Text({'a', 'b', 187, 212, 232}), 29, Text({'a', '.', '.', '.', 187, 212, 232})},
        {"marks go with the letter that does not fit", Text({'a', 'b', 187, 212, 232}), 19, Text({'a', '.', '.', '.'})},
        // SARA AM (9 wide) sits on the consonant before it: both or neither.
        {"SARA AM stays with its consonant", Text({161, 211, 'b', 'c', 'd'}), 35, Text({161, 211, '.', '.', '.'})},
    };
    for (const Case& c : cases) {
        const String shown = font.ShortenToWidth(c.text, c.width);
        EXPECT_STREQ(shown.GetData(), c.shown.GetData()) << c.what;
        EXPECT_LE(font.GetTextWidth(shown), c.width) << c.what;
    }
}

TEST(BitmapFont, GlyphPlacement) {
    // Pen starts at (100, 50); W[161] = 12, mark shifts (3, 5).
    struct Case {
        const char* what;
        String text;
        std::vector<Glyph> glyphs;
    };
    const Case cases[] = {
        {"lines and spaces", String("a b\nc"), {{'a', 100, 50}, {'b', 117, 50}, {'\n', 127, 50}, {'c', 100, 70}}},
        {"tall consonant, tone mark", Text({187, 232}), {{187, 100, 50}, {232, 110 - 3 - 12, 50}}},
        {"upper vowel, tone mark", Text({161, 212, 233}),
         {{161, 100, 50}, {212, 112 - 12, 50}, {233, 112 - 12, 50 - 5}}},
        {"tall, lower vowel, tone mark", Text({191, 216, 232}),
         {{191, 100, 50}, {216, 110 - 12, 50}, {232, 110 - 3 - 12, 50}}},
        // Rules 2, 3, 5 and 6 together: the vowel moves left by the shift,
        // the tone mark left by the shift (rule 5) and up (rule 3).
        {"tall, upper vowel, tone mark", Text({187, 212, 232}),
         {{187, 100, 50}, {212, 110 - 3 - 12, 50}, {232, 110 - 3 - 12, 50 - 5}}},
        {"tone mark before SARA AM", Text({161, 232, 211}),
         {{161, 100, 50}, {232, 112 - 12, 50 - 5}, {211, 112 - 12, 50}, {210, 112, 50}}},
        {"a mark alone", Text({233}), {{233, 100 - 12, 50}}},
        {"tall consonant, the first upper vowel", Text({187, 209, 'a'}),
         {{187, 100, 50}, {209, 110 - 3 - 12, 50}, {'a', 110, 50}}},
        {"SARA AM advances by SARA AA", Text({211, 'a'}), {{211, 100 - 12, 50}, {210, 100, 50}, {'a', 109, 50}}},
    };
    for (const Case& c : cases) {
        RecordingFont font;
        Load(&font, FontBytes(TestMetrics()));
        font.DrawText(nullptr, 100, 50, c.text, Color(255, 255, 255), 0, 0.0f);
        EXPECT_EQ(font.glyphs, c.glyphs) << c.what;
    }
}

TEST(BitmapFont, DrawsKeyedGlyphsFromItsSheet) {
    WorkFolder folder;
    // Sheet: glyph 'A' is a 2 x 3 white block at (4, 0); black is the key.
    folder.Write("sheet.tga", TgaBytes(8, 4, false, [](int x, int y) { return x >= 4 && x < 6 && y < 3 ? 0xFFFFFFu : 0u; }));
    FontDesc spec;
    spec.x['A'] = 4;
    spec.w['A'] = 3;
    spec.h['A'] = 3;
    spec.h[0] = 3;
    folder.Write("font.kvf", content::EncodeFontFile(spec));
    BitmapFont font;
    ASSERT_EQ(font.LoadFromFile(String("font.kvf")), 1);
    EXPECT_EQ(font.LoadFromFile(String("none.kvf")), 0);
    EXPECT_EQ(font.GetGlyphW('A'), 3);  // unchanged by the failed load
    ASSERT_EQ(font.LoadImage(String("SHEET.TGA")), 1);
    TestDevice device;
    device.Device()->Clear(Color(0, 0, 255));
    font.DrawText(device.Device(), 1, 1, String("AA"), Color(0, 0, 0), 0, 0.0f);
    EXPECT_EQ(device.Pixel(1, 1), 0xFFFF);
    EXPECT_EQ(device.Pixel(2, 3), 0xFFFF);
    EXPECT_EQ(device.Pixel(3, 1), 0x001F);  // a key-black column of the glyph
    EXPECT_EQ(device.Pixel(4, 1), 0xFFFF);  // the second glyph, 3 further on
    EXPECT_EQ(device.Pixel(1, 4), 0x001F);

    // Straight into a drawing context: no origin, no clip but the target's
    // edges, key black left alone; (-1, -1) cuts the glyph's first row and
    // column.
    const struct {
        int x, y;
        std::vector<std::pair<int, int>> white;
    } cases[] = {
        {2, 1, {{2, 1}, {3, 1}, {2, 2}, {3, 2}, {2, 3}, {3, 3}}},
        {-1, -1, {{0, 0}, {0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Surface target;
        ASSERT_EQ(target.Create(6, 5), 1);
        ASSERT_EQ(target.CreateGC(), 1);
        target.Clear(Color(0, 0, 255));
        font.DrawGlyphGC(target.GetGC(), 'A', c.x, c.y, Color(0, 0, 0), 0, 0.0f);
        int nWhite = 0;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool white = target.GetPixels()[y * target.GetPitch() + x] == 0xFFFF;
                nWhite += white ? 1 : 0;
                if (white) {
                    EXPECT_NE(std::find(c.white.begin(), c.white.end(), std::make_pair(x, y)), c.white.end())
                        << x << "," << y;
                }
            }
        EXPECT_EQ(nWhite, static_cast<int>(c.white.size()));
    }
}

// Glyphs wholly outside the clip or the back buffer are passed over: the
// picture must be the one every glyph drawn on its own gives, for texts
// moved across every edge, with and without an origin and a clip.
TEST(BitmapFont, TextAcrossTheEdgesDrawsAsEveryGlyphOnItsOwn) {
    FontDesc spec;
    spec.markShiftX = 1;
    spec.markShiftY = 1;
    const struct {
        int b, w, h;
    } glyphs[] = {{'A', 3, 3},  {'B', 2, 4},  {161, 4, 3}, {187, 3, 2},
                  {212, 2, 2}, {232, 2, 2}, {211, 1, 1}, {210, 2, 3}};
    for (const auto& g : glyphs) {
        spec.x[g.b] = 1;
        spec.y[g.b] = 1;
        spec.w[g.b] = g.w;
        spec.h[g.b] = g.h;
    }
    spec.h[0] = 4;
    // An all-white sheet: every glyph pixel that lands shows.
    spec.maskWidth = 8;
    spec.maskHeight = 8;
    spec.mask.assign(64, 1);
    const Bytes bytes = content::EncodeFontFile(spec);
    BitmapFont font;
    RecordingFont recorder;
    Load(&font, bytes);
    Load(&recorder, bytes);

    const String texts[] = {String("AB\nBA"), Text({161, 232, 211, 'A'}), Text({187, 212, 232, 'B'})};
    struct State {
        float ox, oy;
        bool clip;
    };
    const State states[] = {
        {0.0f, 0.0f, false}, {0.0f, 0.0f, true}, {2.7f, -1.5f, false}, {-3.2f, 2.9f, false}, {-3.2f, 2.9f, true},
    };
    const int kW = 12, kH = 10;
    for (const State& st : states) {
        for (const String& text : texts) {
            SCOPED_TRACE(testing::Message() << st.ox << "," << st.oy << (st.clip ? " clipped " : " ")
                                            << text.GetData());
            for (int y = -8; y <= kH + 2; ++y)
                for (int x = -10; x <= kW + 2; ++x) {
                    TestDevice drawn(kW, kH), alone(kW, kH);
                    for (Gf2D* g : {drawn.Device(), alone.Device()}) {
                        g->Clear(Color(0, 0, 255));
                        g->SetOrigin(Vec2(st.ox, st.oy), 0);
                        if (st.clip)
                            g->SetClip(2, 1, 7, 6);
                    }
                    font.DrawText(drawn.Device(), x, y, text, Color(0, 0, 0), 0, 0.0f);
                    recorder.glyphs.clear();
                    recorder.DrawText(nullptr, x, y, text, Color(0, 0, 0), 0, 0.0f);
                    for (const Glyph& g : recorder.glyphs)
                        font.DrawGlyphGf2D(alone.Device(), static_cast<unsigned char>(g.b), g.x, g.y,
                                           Color(0, 0, 0), 0, 0.0f);
                    for (int py = 0; py < kH; ++py)
                        for (int px = 0; px < kW; ++px)
                            ASSERT_EQ(drawn.Pixel(px, py), alone.Pixel(px, py))
                                << "text at " << x << "," << y << ", pixel " << px << "," << py;
                }
        }
    }
}

// The glyph tables, mark shifts and key, then the glyph picture: its size,
// pixels and alpha plane.
std::vector<int> GlyphPicture(BitmapFont& font) {
    std::vector<int> out = {font.GetMarkShiftX(), font.GetMarkShiftY(), font.GetKeyColor().ToRGB565()};
    for (int b = 0; b < 256; ++b) {
        const unsigned char c = static_cast<unsigned char>(b);
        out.insert(out.end(), {font.GetGlyphX(c), font.GetGlyphY(c), font.GetGlyphW(c), font.GetGlyphH(c)});
    }
    Surface* s = font.GetGlyphSurface();
    out.insert(out.end(), {s->GetWidth(), s->GetHeight(), s->HasAlpha(), s->GetGC() != nullptr});
    for (int y = 0; y < s->GetHeight(); ++y)
        for (int x = 0; x < s->GetWidth(); ++x)
            out.insert(out.end(), {s->GetPixel(x, y).ToRGB565(), s->GetAlpha(x, y)});
    return out;
}

TEST(BitmapFont, LayoutAndSheetThroughTheImageCacheAreTheFontOfItsFilesDecodedOnce) {
    WorkFolder folder;
    // A sheet with an alpha plane, and a font whose file carries a mask (the
    // sheet replaces it, context and all): the layout read without its mask
    // and the sheet copied from the cache make the same font.
    folder.Write("sheet.tga", TgaBytes(5, 3, true, [](int x, int y) {
        return (static_cast<uint32_t>(x * 60) << 24) | (static_cast<uint32_t>(y * 100) << 8) | 0xFF0000u;
    }));
    FontDesc spec;
    spec.markShiftX = 3;
    spec.markShiftY = -2;
    for (int b = 0; b < 256; ++b) {
        spec.x[b] = b % 5;
        spec.y[b] = b % 3;
        spec.w[b] = 1 + b % 4;
        spec.h[b] = 2;
    }
    spec.maskWidth = 4;
    spec.maskHeight = 2;
    spec.mask = {0, 1, 1, 0, 1, 0, 0, 1};
    folder.Write("font.kvf", content::EncodeFontFile(spec));
    BitmapFont fromFile;
    ASSERT_EQ(fromFile.LoadFromFile(String("font.kvf")), 1);
    ASSERT_EQ(fromFile.LoadImage(String("sheet.tga")), 1);
    const std::vector<int> expected = GlyphPicture(fromFile);
    ASSERT_EQ(fromFile.GetGlyphSurface()->GetWidth(), 5);
    ASSERT_EQ(fromFile.GetGlyphSurface()->HasAlpha(), 1);
    ASSERT_EQ(fromFile.GetGlyphW('c'), 4);

    ImageCache cache;
    BitmapFont first, second;
    for (BitmapFont* f : {&first, &second})
        ASSERT_EQ(f->LoadLayoutFromFile(String("font.kvf")), 1);
    EXPECT_EQ(first.LoadLayoutFromFile(String("none.kvf")), 0);
    ASSERT_EQ(first.LoadImage(String("sheet.tga"), &cache), 1);
    EXPECT_EQ(GlyphPicture(first), expected);
    // The second font copies the cached sheet: the file is not read again.
    folder.Write("sheet.tga", TgaBytes(2, 2, false, [](int, int) { return 0xFFFFFFu; }));
    ASSERT_EQ(second.LoadImage(String("sheet.tga"), &cache), 1);
    EXPECT_EQ(GlyphPicture(second), expected);
    EXPECT_EQ(cache.GetCount(), 1);

    // A missing sheet leaves an empty picture either way.
    BitmapFont missingFromFile, missingThroughCache;
    missingFromFile.LoadImage(String("none.tga"));
    missingThroughCache.LoadImage(String("none.tga"), &cache);
    EXPECT_EQ(GlyphPicture(missingThroughCache), GlyphPicture(missingFromFile));
    EXPECT_FALSE(missingThroughCache.GetGlyphSurface()->HasPixels());
}

}  // namespace
