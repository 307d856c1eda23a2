#include "content/Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace content {

namespace {

// Coverage below this is background (black, the key); above it the pixel is
// part of the glyph in every colour sheet and in the mask.
const int kThreshold = 64;

class Face {
public:
    Face(FT_Library lib, const std::string& path, int pixels) {
        if (FT_New_Face(lib, path.c_str(), 0, &m_face) != 0) throw std::runtime_error("cannot open font " + path);
        FT_Set_Pixel_Sizes(m_face, 0, FT_UInt(pixels));
    }
    ~Face() { FT_Done_Face(m_face); }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    int Ascender() const { return int(m_face->size->metrics.ascender >> 6); }
    int Descender() const { return int(-(m_face->size->metrics.descender >> 6)); }
    bool Has(unsigned cp) const { return FT_Get_Char_Index(m_face, cp) != 0; }
    FT_GlyphSlot Load(unsigned cp) {
        FT_UInt gi = FT_Get_Char_Index(m_face, cp);
        // Hinted for whole pixels and rendered in two levels: glyph pixels
        // are the sheet's exact colour, never a dark blend with the black key.
        if (gi == 0 || FT_Load_Glyph(m_face, gi, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return nullptr;
        return m_face->glyph;
    }

private:
    FT_Face m_face = nullptr;
};

struct Cell {
    int advance = 0;            // the glyph's W
    std::vector<uint8_t> cov;   // advance x lineHeight
};

// Renders one glyph into a cell of the given width with its pen origin at originX.
Cell RenderCell(Face& face, unsigned cp, int width, int originX, int baseline, int lineHeight) {
    Cell c;
    c.advance = width;
    c.cov.assign(size_t(std::max(width, 0)) * size_t(lineHeight), 0);
    FT_GlyphSlot g = face.Load(cp);
    if (!g) return c;
    const FT_Bitmap& bm = g->bitmap;
    for (unsigned r = 0; r < bm.rows; ++r)
        for (unsigned q = 0; q < bm.width; ++q) {
            int x = originX + g->bitmap_left + int(q);
            int y = baseline - g->bitmap_top + int(r);
            if (x < 0 || y < 0 || x >= width || y >= lineHeight) continue;
            const unsigned char* row = bm.buffer + r * unsigned(bm.pitch);
            const uint8_t v = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[q / 8] >> (7 - q % 8)) & 1 ? 255 : 0) : row[q];
            uint8_t& d = c.cov[size_t(y) * size_t(width) + size_t(x)];
            d = std::max(d, v);
        }
    return c;
}

int Advance(Face& face, unsigned cp) {
    FT_GlyphSlot g = face.Load(cp);
    return g ? int((g->advance.x + 32) >> 6) : 0;
}

// Dilates a cell's coverage by one pixel per step (for bolder display fonts).
void Grow(Cell& c, int lineHeight, int steps) {
    const int w = c.advance;
    for (int s = 0; s < steps; ++s) {
        std::vector<uint8_t> out = c.cov;
        for (int y = 0; y < lineHeight; ++y)
            for (int x = 0; x < w; ++x) {
                int m = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= w || yy >= lineHeight) continue;
                        int v = c.cov[size_t(yy) * size_t(w) + size_t(xx)];
                        if (dx != 0 && dy != 0) v = v * 3 / 4;
                        m = std::max(m, v);
                    }
                out[size_t(y) * size_t(w) + size_t(x)] = uint8_t(m);
            }
        c.cov = std::move(out);
    }
}

// Gives up to `columns` blank columns of the cell, on its left first (the
// letter keeps the gap after it, which a caption's shadow two pixels right
// and down needs inside its box) and then on its right; ink is never cut.
void Narrow(Cell& c, int lineHeight, int columns) {
    auto blank = [&](int x) {
        for (int y = 0; y < lineHeight; ++y)
            if (c.cov[size_t(y) * size_t(c.advance) + size_t(x)] >= kThreshold) return false;
        return true;
    };
    for (int k = 0; k < columns && c.advance > 1; ++k) {
        int drop = -1;
        if (blank(0)) drop = 0;
        else if (blank(c.advance - 1)) drop = c.advance - 1;
        if (drop < 0) return;
        std::vector<uint8_t> out;
        out.reserve(size_t(c.advance - 1) * size_t(lineHeight));
        for (int y = 0; y < lineHeight; ++y)
            for (int x = 0; x < c.advance; ++x)
                if (x != drop) out.push_back(c.cov[size_t(y) * size_t(c.advance) + size_t(x)]);
        c.cov = std::move(out);
        --c.advance;
    }
}

// The ink of a cell, as the mask and the colour sheets take it.
std::vector<std::pair<int, int>> InkOf(const Cell& c, int lineHeight) {
    std::vector<std::pair<int, int>> ink;
    for (int y = 0; y < lineHeight; ++y)
        for (int x = 0; x < c.advance; ++x)
            if (c.cov[size_t(y) * size_t(c.advance) + size_t(x)] >= kThreshold) ink.push_back({x, y});
    return ink;
}

// Whether two inks, the second moved by (dx, dy), share no pixel, also in
// the bolder sheets, where each Thai glyph grows a pixel to the right.
bool StandApart(const std::vector<std::pair<int, int>>& a, const std::vector<std::pair<int, int>>& b, int dx, int dy) {
    for (const auto& p : a)
        for (const auto& q : b)
            if (q.second + dy == p.second && std::abs(q.first + dx - p.first) < 2) return false;
    return true;
}

// Whether two inks, the second moved by (dx, dy), keep a free pixel between
// them on every side (a free row above and below, a free column beside, none
// corner to corner), also in the bolder sheets, where each glyph may grow a
// pixel to the right.
bool KeepApart(const std::vector<std::pair<int, int>>& a, const std::vector<std::pair<int, int>>& b, int dx, int dy) {
    for (const auto& p : a)
        for (const auto& q : b)
            if (std::abs(q.second + dy - p.second) < 2 && std::abs(q.first + dx - p.first) < 3) return false;
    return true;
}

// The marks that stand above a consonant: the upper vowels, SARA AM's ring,
// MAI TAI KHU, the tone marks, THANTHAKHAT, NIKHAHIT and YAMAKKAN.
bool IsMarkAbove(int b) { return b == 209 || (b >= 211 && b <= 215) || (b >= 231 && b <= 238); }

// The mark shifts of the placing rule, raised from the face's own until the
// marks stand apart from what they sit on: a tone mark lifted over each
// upper vowel and over SARA AM's ring, and every upper vowel and tone mark
// (lifted or not) moved left over each tall consonant (PO PLA, FO FA, FO FAN,
// LO CHULA), whose stem reaches up where the marks sit, until a free row or
// column parts each mark from what it meets (KeepApart). A mark's cell is
// drawn W[161] left of the pen, so over a consonant of width w it starts at
// w - W[161]. After a tone mark the rule does not move SARA AM's ring off a
// tall stem: the ring itself moves left in its cell until it stands clear.
void MarkShifts(std::map<int, Cell>& cells, int lineHeight, int base, int* shiftX, int* shiftY) {
    auto ink = [&](int b) {
        const auto it = cells.find(b);
        return it == cells.end() ? std::vector<std::pair<int, int>>() : InkOf(it->second, lineHeight);
    };
    const std::vector<int> tall = {187, 189, 191, 204};
    auto width = [&](int b) {
        const auto it = cells.find(b);
        return it == cells.end() ? 0 : it->second.advance;
    };
    const auto ring = cells.find(211);
    if (ring != cells.end()) {
        Cell& r = ring->second;
        auto clear = [&]() {
            for (int c : tall)
                if (width(c) > 0 && !StandApart(ink(c), InkOf(r, lineHeight), width(c) - base, 0)) return false;
            return true;
        };
        while (!clear()) {
            for (int y = 0; y < lineHeight; ++y) {
                uint8_t* row = r.cov.data() + size_t(y) * size_t(r.advance);
                if (row[0] >= kThreshold) throw std::runtime_error("SARA AM's ring finds no room clear of the tall stems");
                std::copy(row + 1, row + r.advance, row);
                row[r.advance - 1] = 0;
            }
        }
    }
    const std::vector<int> upper = {209, 211, 212, 213, 214, 215}, tones = {231, 232, 233, 234, 235, 236};
    // The rule moves marks only off the tall consonants: any other whose
    // hinted top reaches into the rows the marks take or the free row under
    // them (SO SALA's curl, a pixel above the others) has that ink lowered
    // under that row.
    int markBottom = -1;
    for (const std::vector<int>* marks : {&upper, &tones})
        for (int m : *marks)
            for (const auto& p : ink(m)) markBottom = std::max(markBottom, p.second);
    for (auto& [c, cell] : cells) {
        if (c < 161 || c > 206 || std::find(tall.begin(), tall.end(), c) != tall.end()) continue;
        for (int y = 0; y <= markBottom + 1 && y + 2 < lineHeight; ++y)
            for (int x = 0; x < cell.advance; ++x) {
                uint8_t& from = cell.cov[size_t(y) * size_t(cell.advance) + size_t(x)];
                if (from < kThreshold) continue;
                uint8_t& to = cell.cov[size_t(markBottom + 2) * size_t(cell.advance) + size_t(x)];
                to = std::max(to, from);
                from = 0;
            }
    }
    auto tonesClear = [&](int lift) {
        for (int v : upper)
            for (int t : tones)
                if (!KeepApart(ink(v), ink(t), 0, -lift)) return false;
        return true;
    };
    while (!tonesClear(*shiftY))
        if (++*shiftY > lineHeight) throw std::runtime_error("no lift keeps the Thai tone marks clear of the vowels");
    auto stemClear = [&](int shift) {
        for (int c : tall) {
            if (width(c) == 0) continue;
            const int dx = width(c) - shift - base;
            for (int m : upper)
                if (!KeepApart(ink(c), ink(m), dx, 0)) return false;
            for (int t : tones)
                if (!KeepApart(ink(c), ink(t), dx, 0) || !KeepApart(ink(c), ink(t), dx, -*shiftY)) return false;
        }
        return true;
    };
    while (!stemClear(*shiftX))
        if (++*shiftX > base) throw std::runtime_error("no shift keeps the Thai marks off the tall consonants");
}

bool IsThaiMark(int b) { return b == 209 || b == 211 || (b >= 212 && b <= 218) || (b >= 231 && b <= 238); }

// The code point drawn for a TIS-620 byte; marks that sit on a consonant take
// their low forms so that the font's mark shift can lift them over a vowel.
unsigned ThaiCodePoint(int b) {
    if (b == 211) return 0x0E4D;                 // SARA AM: its ring as a mark, then SARA AA
    if (b >= 232 && b <= 236) return 0xF70A + unsigned(b - 232);
    return 0x0E01 + unsigned(b - 161);
}

} // namespace

GlyphSheet RasteriseFont(const FontSpec& spec) {
    FT_Library lib;
    if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("freetype init failed");
    GlyphSheet sheet;
    {
        Face latin(lib, spec.latinFace, spec.latinPixels);
        const int baseline = latin.Ascender() + spec.outline;
        const int lineHeight = baseline + latin.Descender() + spec.outline;
        std::map<int, Cell> cells;  // byte -> cell, in byte order
        for (int b = 33; b <= 126; ++b) {
            int adv = Advance(latin, unsigned(b)) + spec.extraAdvance + 2 * spec.outline;
            Cell c = RenderCell(latin, unsigned(b), adv, (spec.extraAdvance + 1) / 2 + spec.outline, baseline, lineHeight);
            Grow(c, lineHeight, spec.outline);
            Narrow(c, lineHeight, spec.narrowerBy);
            cells[b] = std::move(c);
        }
        int markShiftX = 0, markShiftY = 0;
        const int thaiHeight = lineHeight + 1;
        if (!spec.thaiFace.empty()) {
            Face thai(lib, spec.thaiFace, spec.thaiPixels);
            const int base = Advance(thai, 0x0E01);  // W[161], the mark offset
            // The Thai letters stand a row lower than the Latin ones and their
            // cells reach a row below the line, so that the marks above keep a
            // free row over the letters within the line's top rows; the lower
            // vowels hang in that extra row.
            for (int b = 161; b <= 251; ++b) {
                if (b >= 219 && b <= 222) continue;  // not assigned in TIS-620
                unsigned cp = ThaiCodePoint(b);
                if (!thai.Has(cp)) continue;
                if (IsThaiMark(b)) {
                    cells[b] = RenderCell(thai, cp, base, base, IsMarkAbove(b) ? baseline : baseline + 1, thaiHeight);
                } else {
                    int adv = Advance(thai, cp);
                    cells[b] = RenderCell(thai, cp, adv, 0, baseline + 1, thaiHeight);
                }
            }
            // Lift a tone mark over an upper vowel by the distance between the
            // low and the high form, and move marks off a tall consonant's
            // stem by the distance between the plain and the left-shifted
            // form; then as much further as it takes for every mark to stand
            // clear of what it sits on (see MarkShifts).
            FT_GlyphSlot g = thai.Load(0x0E48);
            int high = g ? g->bitmap_top : 0;
            g = thai.Load(0xF70A);
            int low = g ? g->bitmap_top : 0;
            markShiftY = std::max(0, high - low);
            g = thai.Load(0xF70A);
            int plain = g ? g->bitmap_left : 0;
            g = thai.Load(0xF705);
            int left = g ? g->bitmap_left : 0;
            markShiftX = std::max(0, plain - left);
            MarkShifts(cells, thaiHeight, base, &markShiftX, &markShiftY);
        }
        // Pack the cells into rows, one pixel apart.
        const int pitch = (spec.thaiFace.empty() ? lineHeight : thaiHeight) + 1;
        int x = 0, row = 0;
        FontDesc& m = sheet.metrics;
        m.name = spec.name;
        m.markShiftX = markShiftX;
        m.markShiftY = markShiftY;
        for (auto& [b, c] : cells) {
            if (c.advance <= 0) continue;
            if (x + c.advance > spec.sheetWidth) {
                x = 0;
                ++row;
            }
            m.x[size_t(b)] = x;
            m.y[size_t(b)] = row * pitch;
            m.w[size_t(b)] = c.advance;
            m.h[size_t(b)] = int(c.cov.size() / size_t(c.advance));
            x += c.advance + 1;
        }
        sheet.width = spec.sheetWidth;
        sheet.height = (row + 1) * pitch;
        sheet.pitch = pitch;
        sheet.lineHeight = lineHeight;
        sheet.coverage.assign(size_t(sheet.width) * size_t(sheet.height), 0);
        for (auto& [b, c] : cells) {
            if (c.advance <= 0) continue;
            for (int y = 0; y < m.h[size_t(b)]; ++y)
                for (int i = 0; i < c.advance; ++i)
                    sheet.coverage[size_t(m.y[size_t(b)] + y) * size_t(sheet.width) + size_t(m.x[size_t(b)] + i)] =
                        c.cov[size_t(y) * size_t(c.advance) + size_t(i)];
        }
        // The space advances without a glyph; CR and LF neither draw nor advance.
        m.w[32] = std::max(1, Advance(latin, ' ') + spec.extraAdvance - spec.narrowerBy);
        m.h[32] = lineHeight;
        m.h[0] = lineHeight;
        m.w[10] = m.w[13] = 0;
        m.h[10] = m.h[13] = lineHeight;
        m.maskWidth = uint32_t(sheet.width);
        m.maskHeight = uint32_t(sheet.height);
        m.mask.resize(sheet.coverage.size());
        for (size_t i = 0; i < sheet.coverage.size(); ++i) m.mask[i] = sheet.coverage[i] >= kThreshold ? 1 : 0;
    }
    FT_Done_FreeType(lib);
    return sheet;
}

GlyphSheet Emboldened(const GlyphSheet& sheet, int right, int down) {
    GlyphSheet out = sheet;
    const FontDesc& m = sheet.metrics;
    for (size_t b = 0; b < m.w.size(); ++b) {
        if (b == 32 || m.w[b] <= 0 || m.h[b] <= 0) continue;  // the space and the line breaks have no cell
        const int x0 = m.x[b], y0 = m.y[b], w = std::min(m.w[b], sheet.width - x0), h = std::min(m.h[b], sheet.height - y0);
        auto cov = [&](int x, int y) { return sheet.coverage[size_t(y0 + y) * size_t(sheet.width) + size_t(x0 + x)]; };
        // The glyph's parts (8-connected ink), then each new pixel takes the
        // part it grows from and is left out where it would touch another.
        std::vector<int> part(size_t(w) * size_t(h), 0);
        auto partAt = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0 : part[size_t(y) * size_t(w) + size_t(x)]; };
        int parts = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (cov(x, y) < kThreshold || partAt(x, y) != 0) continue;
                ++parts;
                std::vector<std::pair<int, int>> todo{{x, y}};
                part[size_t(y) * size_t(w) + size_t(x)] = parts;
                while (!todo.empty()) {
                    const auto [px, py] = todo.back();
                    todo.pop_back();
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int qx = px + dx, qy = py + dy;
                            if (qx < 0 || qy < 0 || qx >= w || qy >= h || partAt(qx, qy) != 0 || cov(qx, qy) < kThreshold)
                                continue;
                            part[size_t(qy) * size_t(w) + size_t(qx)] = parts;
                            todo.push_back({qx, qy});
                        }
                }
            }
        const std::vector<int> original = part;
        // Thai letters and marks stack in the line's height, each right
        // above or below the other: they grow only to the right, so that no
        // mark grows into the letter under it (MarkShifts keeps them a
        // column apart sideways).
        const int downHere = b >= 161 ? 0 : down;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The cell's last column stays as it is, so neighbouring letters
                // do not run together.
                if (partAt(x, y) != 0 || x == w - 1) continue;
                uint8_t v = 0;
                int from = 0;
                for (int dy = 0; dy <= downHere; ++dy)
                    for (int dx = 0; dx <= right; ++dx) {
                        const int sx = x - dx, sy = y - dy;
                        if (sx < 0 || sy < 0 || original[size_t(sy) * size_t(w) + size_t(sx)] == 0) continue;
                        if (cov(sx, sy) > v) v = cov(sx, sy), from = original[size_t(sy) * size_t(w) + size_t(sx)];
                    }
                if (from == 0) continue;
                bool apart = true;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int q = partAt(x + dx, y + dy);
                        if (q != 0 && q != from) apart = false;
                    }
                if (!apart) continue;
                part[size_t(y) * size_t(w) + size_t(x)] = from;
                out.coverage[size_t(y0 + y) * size_t(sheet.width) + size_t(x0 + x)] = v;
            }
    }
    return out;
}

pictures::IndexedPicture ColourSheet(const GlyphSheet& sheet, const GlyphShader& shader) {
    pictures::IndexedPicture out;
    out.width = sheet.width;
    out.height = sheet.height;
    out.indices.assign(sheet.coverage.size(), 0);
    out.palette = {0, 0, 0};  // index 0: the black key
    std::map<uint32_t, uint8_t> index;  // colour -> palette index, in order of first use
    const int lineHeight = sheet.lineHeight;
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x) {
            const size_t i = size_t(y) * size_t(sheet.width) + size_t(x);
            const int cov = sheet.coverage[i];
            if (cov < kThreshold) continue;
            // Four coverage levels keep the palette small and the edges soft.
            const int level = std::min(3, (cov - kThreshold) * 4 / (256 - kThreshold));
            const double v = lineHeight > 1 ? double(y % sheet.pitch) / (lineHeight - 1) : 0.0;
            Rgba c = shader(std::min(1.0, v), (level + 1) / 4.0);
            if (ToRgb565(c) == 0) c.g = 4;  // black is the key: keep the pixel visible
            const uint32_t key = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
            auto it = index.find(key);
            if (it == index.end()) {
                const size_t entries = out.palette.size() / 3;
                if (entries >= 256) throw std::runtime_error("glyph sheet needs more than 256 colours");
                it = index.emplace(key, uint8_t(entries)).first;
                out.palette.insert(out.palette.end(), {c.r, c.g, c.b});
            }
            out.indices[i] = it->second;
        }
    return out;
}

GlyphShader GradientShader(const Rgba& top, const Rgba& bottom) {
    return [top, bottom](double v, double coverage) {
        auto lerp = [](double a, double b, double t) { return a + (b - a) * t; };
        // Gradient rows in eight steps keep the palette within 256 entries.
        const double t = std::floor(v * 8) / 8;
        const double rim = 0.55 + 0.45 * coverage;
        auto ch = [&](uint8_t a, uint8_t b) { return uint8_t(std::lround(lerp(a, b, t) * rim)); };
        return Rgba{ch(top.r, bottom.r), ch(top.g, bottom.g), ch(top.b, bottom.b), 255};
    };
}

} // namespace content
