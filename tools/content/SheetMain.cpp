// content-sheet GAME_DIR OUT.png FILE [--font KVF GIF]...
// Draws every sprite of a collection (".kan") or sprite file (".spr") into one
// PNG: each animation at time 0 on a checkerboard (so alpha shows), nine-slice
// frames also assembled at a few widget sizes, and sample lines of the fonts.
// It reads the files as the game would find them, so it shows what shipped.
#include "content/Art.h"
#include "content/FontFile.h"
#include "content/Frames.h"
#include "content/OutputFolder.h"
#include "content/PictureFiles.h"
#include "content/SpriteFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

using namespace content;

namespace {

Bytes ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Pictures {
public:
    explicit Pictures(const OutputFolder& dir) : m_dir(dir) {}
    const Image& Get(const std::string& name) {
        auto it = m_cache.find(UpperAscii(name));
        if (it != m_cache.end()) return it->second;
        Image img;
        try {
            Bytes b = ReadAll(m_dir.Resolve(name));
            if (auto t = DecodeTga(b)) img = *t;
            else if (auto g = DecodeGif(b)) img = *g;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "content-sheet: %s\n", e.what());
        }
        return m_cache.emplace(UpperAscii(name), std::move(img)).first->second;
    }
    Image Picture(const PictureDesc& p) {
        const Image& img = Get(p.image);
        if (p.hasRect != 1) return img;
        return img.Crop(p.left, p.top, p.right - p.left + 1, p.bottom - p.top + 1);
    }

private:
    const OutputFolder& m_dir;
    std::map<std::string, Image> m_cache;
};

int IndexAt(const std::vector<float>& times, float t) {
    int i = -1;
    for (size_t k = 0; k < times.size() && !(times[k] > t); ++k) i = int(k);
    return i;
}

struct Placed {
    Image img;
    int x, y;
};

// The layers of an animation at time 0, front layer last.
std::vector<Placed> Layers(Pictures& pics, const AnimDesc& a) {
    std::vector<Placed> out;
    for (size_t i = a.layers.size(); i-- > 0;) {
        if (!a.layers[i]) continue;
        const LayerDesc& l = *a.layers[i];
        int fi = IndexAt(l.frameTimes, 0), pi = IndexAt(l.positionTimes, 0);
        if (fi < 0 || pi < 0 || size_t(fi) >= l.pictures.size() || size_t(pi) >= l.positionKeys.size()) continue;
        if (!l.pictures[size_t(fi)] || !l.positionKeys[size_t(pi)]) continue;
        const Vec2f k = *l.positionKeys[size_t(pi)];
        out.push_back(Placed{pics.Picture(*l.pictures[size_t(fi)]), int(std::lround(k.x)), int(std::lround(k.y))});
    }
    return out;
}

void Checker(cairo_t* cr, double x, double y, double w, double h) {
    for (int j = 0; j * 6 < h; ++j)
        for (int i = 0; i * 6 < w; ++i) {
            double v = (i + j) % 2 ? 0.86 : 0.95;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, x + i * 6, y + j * 6, std::min(6.0, w - i * 6), std::min(6.0, h - j * 6));
            cairo_fill(cr);
        }
}

void Label(cairo_t* cr, double x, double y, const std::string& s, double size = 11) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_set_source_rgb(cr, 0.15, 0.2, 0.3);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

bool IsFrame(const SpriteDesc& s) {
    if (s.anims.size() < 9) return false;
    for (int i = 0; i < 9; ++i) {
        const AnimDesc& a = s.anims[size_t(i)].second;
        if (a.layers.empty() || !a.layers[0] || a.layers[0]->pictures.empty() || !a.layers[0]->pictures[0]) return false;
    }
    return true;
}

FramePieces Pieces(Pictures& pics, const SpriteDesc& s) {
    FramePieces p;
    auto pic = [&](int i) { return pics.Picture(*s.anims[size_t(i)].second.layers[0]->pictures[0]); };
    for (int i = 0; i < 4; ++i) p.corner[i] = pic(i);
    for (int i = 0; i < 4; ++i) p.edge[i] = pic(4 + i);
    p.centre = pic(8);
    return p;
}

bool Tall(int b) { return b == 187 || b == 189 || b == 191 || b == 204; }
bool UpperVowel(int b) { return b == 209 || (b >= 211 && b <= 215); }
bool Tone(int b) { return b >= 231 && b <= 236; }
bool LowerVowel(int b) { return b == 216 || b == 217; }
bool NonSpacing(int b) { return b == 209 || (b >= 212 && b <= 218) || (b >= 231 && b <= 238); }

// Text with a .kvf and its colour sheet, placed as the game's fonts place it:
// lines, spaces, advances and the Thai mark rules.
void DrawFontLine(Canvas& c, const FontDesc& f, const Image& sheet, int x, int y, const std::string& text) {
    auto glyph = [&](int b, int gx, int gy) {
        if (f.w[size_t(b)] <= 0) return;
        Image g = sheet.Crop(f.x[size_t(b)], f.y[size_t(b)], f.w[size_t(b)], f.h[size_t(b)]);
        for (Rgba& p : g.pixels) p.a = (p.r | p.g | p.b) ? 255 : 0;  // black is the key
        c.Paint(g, gx, gy);
    };
    int px = x, py = y, prev = 97, prev2 = 97;
    for (size_t i = 0; i < text.size(); ++i) {
        const int b = static_cast<unsigned char>(text[i]);
        const int next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        int dx = 0, dy = 0;
        if (Tall(prev) && (UpperVowel(b) || Tone(b))) dx = -f.markShiftX;
        if (UpperVowel(prev) && Tone(b)) dy = -f.markShiftY;
        if (next == 211 && Tone(b)) dy -= f.markShiftY;
        if (Tall(prev2) && (UpperVowel(prev) || LowerVowel(prev)) && Tone(b)) dx -= f.markShiftX;
        if (b == 209 || (b >= 211 && b <= 218) || (b >= 231 && b <= 238)) dx -= f.w[161];
        if (b != 32) glyph(b, px + dx, py + dy);
        if (b == 10) {
            px = x;
            py += f.h[0];
        } else if (b == 211) {
            glyph(210, px, py);
            px += f.w[210];
        } else if (!NonSpacing(b)) {
            px += f.w[size_t(b)];
        }
        prev2 = prev;
        prev = b;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s GAME_DIR OUT.png FILE [--font KVF GIF]...\n", argv[0]);
        return 2;
    }
    try {
        OutputFolder dir(argv[1]);
        const std::string file = argv[3];
        std::vector<std::pair<std::string, std::string>> fonts;
        for (int i = 4; i + 2 < argc + 0 && std::string(argv[i]) == "--font"; i += 3) fonts.emplace_back(argv[i + 1], argv[i + 2]);
        Bytes bytes = ReadAll(dir.Resolve(file));
        std::vector<SpriteDesc> sprites;
        if (auto c = DecodeCollectionFile(bytes)) {
            for (auto& s : c->sprites)
                if (s) sprites.push_back(*s);
        } else if (auto s = DecodeSpriteFile(bytes)) {
            sprites.push_back(*s);
        } else {
            throw std::runtime_error(file + " is not a sprite file");
        }
        Pictures pics(dir);

        // Lay out: one band per sprite.
        const int width = 900;
        std::vector<int> heights;
        for (const SpriteDesc& s : sprites) {
            int h = 0;
            for (const auto& [name, a] : s.anims) {
                int mh = 0;
                for (const Placed& p : Layers(pics, a)) mh = std::max(mh, p.img.height + std::abs(p.y));
                h = std::max(h, mh);
            }
            heights.push_back(std::max(h, 24) + (IsFrame(s) ? 110 : 0) + 44);
        }
        int total = 40;
        for (int h : heights) total += h;
        for (const auto& [kvf, gif] : fonts) {
            auto f = DecodeFontFile(ReadAll(dir.Resolve(kvf)));
            total += (f ? 2 * f->h[0] + 8 : 48) + 24;
        }
        total += 20;
        Canvas canvas(width, total);
        cairo_t* cr = canvas.Cr();
        cairo_set_source_rgb(cr, 0.97, 0.98, 1.0);
        cairo_paint(cr);
        Label(cr, 12, 24, file, 15);
        int y = 40;
        for (size_t si = 0; si < sprites.size(); ++si) {
            const SpriteDesc& s = sprites[si];
            Label(cr, 12, y + 14, s.name);
            int x = 12, rowY = y + 22;
            for (const auto& [name, a] : s.anims) {
                std::vector<Placed> layers = Layers(pics, a);
                int minX = 0, minY = 0, maxX = 1, maxY = 1;
                for (const Placed& p : layers) {
                    minX = std::min(minX, p.x); minY = std::min(minY, p.y);
                    maxX = std::max(maxX, p.x + p.img.width); maxY = std::max(maxY, p.y + p.img.height);
                }
                const int w = maxX - minX, h = maxY - minY;
                if (x + w + 8 > width) { x = 12; rowY += h + 16; }
                Checker(cr, x, rowY, w, h);
                for (const Placed& p : layers) canvas.Paint(p.img, x + p.x - minX, rowY + p.y - minY);
                cairo_set_source_rgba(cr, 0.2, 0.3, 0.5, 0.35);
                cairo_set_line_width(cr, 1);
                cairo_rectangle(cr, x - 0.5, rowY - 0.5, w + 1, h + 1);
                cairo_stroke(cr);
                x += std::max(w, 10) + 10;
            }
            if (IsFrame(s)) {
                FramePieces p = Pieces(pics, s);
                const int fy = y + heights[si] - 44 - 110 + 30;
                int fx = 12;
                const bool check = s.name.rfind("CHECKBOX", 0) == 0;
                const std::pair<int, int> sizes[] = {{24, 24}, {120, 32}, {200, 64}, {300, 100}};
                const int minW = p.corner[0].width + p.corner[3].width, minH = p.corner[0].height + p.corner[3].height;
                for (auto [w, h] : sizes) {
                    if (check && w > 24) { w = 28 + (w % 7); h = 28; }
                    if (w < minW || h < minH) continue;
                    cairo_set_source_rgb(cr, 0.55, 0.75, 0.55);
                    cairo_rectangle(cr, fx - 6, fy - 6, w + 12, h + 12);
                    cairo_fill(cr);
                    canvas.Paint(AssembleFrame(p, w, h), fx, fy);
                    if (check && s.anims.size() > 10 && w > 24) {
                        for (int m : {10, 9})
                            for (const Placed& q : Layers(pics, s.anims[size_t(m)].second))
                                canvas.Paint(q.img, fx + w / 2 + q.x, fy + h / 2 + q.y);
                    }
                    fx += w + 28;
                }
            }
            y += heights[si];
        }
        for (const auto& [kvf, gif] : fonts) {
            auto f = DecodeFontFile(ReadAll(dir.Resolve(kvf)));
            const Image& sheet = pics.Get(gif);
            Label(cr, 12, y + 14, kvf + " + " + gif);
            cairo_pattern_t* g = cairo_pattern_create_linear(0, y + 20, width, y + 20);
            cairo_pattern_add_color_stop_rgb(g, 0, 0.99, 0.97, 0.88);
            cairo_pattern_add_color_stop_rgb(g, 0.5, 0.55, 0.78, 0.97);
            cairo_pattern_add_color_stop_rgb(g, 1, 0.16, 0.32, 0.6);
            const int band = f ? 2 * f->h[0] + 8 : 48;
            cairo_rectangle(cr, 0, y + 20, width, band);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            if (f) {
                DrawFontLine(canvas, *f, sheet, 12, y + 22, "Play Again!  High Scores  0123456789 1,234,567 Ready Go - x7 Combo");
                // Thai: a plain word, a tone over a tall consonant, a tone over an
                // upper vowel, and SARA AM with a tone.
                DrawFontLine(canvas, *f, sheet, 12, y + 24 + f->h[0],
                             "The quick brown fox jumps over the lazy dog. ( Perfect x7 ) "
                             "\xA1\xD2\xC3\xE0\xC5\xE8\xB9 \xBB\xE8\xD2 \xB7\xD5\xE8 \xB9\xE9\xD3");
            }
            y += (f ? 2 * f->h[0] + 8 : 48) + 24;
        }
        cairo_surface_t* target = cairo_get_target(cr);
        if (cairo_surface_write_to_png(target, argv[2]) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "content-sheet: %s\n", e.what());
        return 1;
    }
    return 0;
}
