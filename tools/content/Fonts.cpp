#include "content/Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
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
            cells[b] = std::move(c);
        }
        int markShiftX = 0, markShiftY = 0;
        if (!spec.thaiFace.empty()) {
            Face thai(lib, spec.thaiFace, spec.thaiPixels);
            const int base = Advance(thai, 0x0E01);  // W[161], the mark offset
            for (int b = 161; b <= 251; ++b) {
                if (b >= 219 && b <= 222) continue;  // not assigned in TIS-620
                unsigned cp = ThaiCodePoint(b);
                if (!thai.Has(cp)) continue;
                if (IsThaiMark(b)) {
                    cells[b] = RenderCell(thai, cp, base, base, baseline, lineHeight);
                } else {
                    int adv = Advance(thai, cp);
                    cells[b] = RenderCell(thai, cp, adv, 0, baseline, lineHeight);
                }
            }
            // Lift a tone mark over an upper vowel by the distance between the
            // low and the high form; move marks off a tall consonant's stem by
            // the distance between the plain and the left-shifted form.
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
        }
        // Pack the cells into rows, one pixel apart.
        const int pitch = lineHeight + 1;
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
            m.h[size_t(b)] = lineHeight;
            x += c.advance + 1;
        }
        sheet.width = spec.sheetWidth;
        sheet.height = (row + 1) * pitch;
        sheet.pitch = pitch;
        sheet.coverage.assign(size_t(sheet.width) * size_t(sheet.height), 0);
        for (auto& [b, c] : cells) {
            if (c.advance <= 0) continue;
            for (int y = 0; y < lineHeight; ++y)
                for (int i = 0; i < c.advance; ++i)
                    sheet.coverage[size_t(m.y[size_t(b)] + y) * size_t(sheet.width) + size_t(m.x[size_t(b)] + i)] =
                        c.cov[size_t(y) * size_t(c.advance) + size_t(i)];
        }
        // The space advances without a glyph; CR and LF neither draw nor advance.
        m.w[32] = Advance(latin, ' ') + spec.extraAdvance;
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
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The cell's last column stays as it is, so neighbouring letters
                // do not run together.
                if (partAt(x, y) != 0 || x == w - 1) continue;
                uint8_t v = 0;
                int from = 0;
                for (int dy = 0; dy <= down; ++dy)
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
    const int lineHeight = sheet.pitch - 1;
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
