// content-sheet GAME_DIR OUT.png FILE [--font KVF GIF]...
// Draws every sprite of a collection (".kan") or sprite file (".spr") into one
// PNG: each animation at time 0 on a checkerboard (so alpha shows), nine-slice
// frames also assembled at a few widget sizes, and sample lines of the fonts.
// The files are loaded by the game's own readers and the text is drawn by the
// game's fonts, so the sheet shows what shipped as the game sees it.
#include "content/Art.h"
#include "content/Frames.h"
#include "engine/gfx/Gf2D.h"
#include "engine/gfx/ImageCache.h"
#include "engine/gfx/Surface.h"
#include "engine/sprite/BitmapFont.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteLayer.h"
#include "engine/sprite/SpritePicture.h"
#include "platform/Files.h"
#include "platform/headless/HeadlessMessageBox.h"
#include "platform/headless/HeadlessWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

using content::Canvas;
using content::FramePieces;
using content::Rgba;

namespace {

// A surface's pixel as a straight-alpha colour: RGB565 widened, the plane's
// 64 levels spread over 0..255.
Rgba PixelAt(const Surface& s, int x, int y) {
    const uint32_t v = s.GetPixel(x, y).GetValue();
    // The surface's alpha runs 0..63 and is rounded onto 0..255: 63 gives 255 and 32 gives 130.
    // Surfaces without alpha are opaque.
    const int a = s.HasAlpha() ? (s.GetAlpha(x, y) * 255 + 31) / 63 : 255;
    // Bytes 2, 1 and 0 of the packed value become red, green and blue.
    return Rgba{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(a)};
}

// What a picture shows: its rectangle of its surface, key-coloured pixels
// clear when it draws keyed.
content::Image Shown(const SpritePicture& p) {
    const Surface* s = p.GetSurface();
    int w = 0, h = 0;
    // A missing surface or an unknown size yields an empty image.
    if (s == nullptr || !p.GetSize(&w, &h)) return content::Image();
    // The picture's rectangle gives its offset into the surface; without one it starts at (0, 0).
    const int x0 = p.GetRect() ? p.GetRect()->left : 0, y0 = p.GetRect() ? p.GetRect()->top : 0;
    const uint16_t key = p.GetKeyColor().ToRGB565();
    content::Image img(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int x = x0 + i, y = y0 + j;
            // Pixels whose source falls outside the surface are left as they are in the new image.
            if (x < 0 || y < 0 || x >= s->GetWidth() || y >= s->GetHeight()) continue;
            // A non-zero draw mode means keyed drawing: the raw 16-bit pixel is compared with the
            // key converted to RGB565.
            if (p.GetDrawMode() != 0 && s->GetPixels()[y * s->GetPitch() + x] == key) continue;
            img.At(i, j) = PixelAt(*s, x, y);
        }
    return img;
}

struct Placed {
    content::Image img;
    int x, y;
};

// The layers of an animation at time 0, front layer (layer 0) last.
std::vector<Placed> Layers(const SpriteAnim& a) {
    std::vector<Placed> out;
    // Counting down from the last layer puts layer 0 last in the list, so it is painted on top.
    for (int i = a.GetLayerCount(); i-- > 0;) {
        const SpriteLayer* l = a.GetLayer(i);
        if (l == nullptr) continue;
        const SpritePicture* picture = l->PictureAt(0.0f);
        Vec2 at;
        // Layers with no picture or no position at time 0 are left out.
        if (picture == nullptr || !l->GetPositionAt(&at, 0.0f)) continue;
        out.push_back(Placed{Shown(*picture), int(std::lround(at.x)), int(std::lround(at.y))});
    }
    return out;
}

// Draws 6-pixel tiles in two greys; tiles at the right and bottom edges are cut to fit. With w =
// 20 the tiles start at 0, 6, 12 and 18, and the last is 2 wide.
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

// Returns picture 0 of layer 0 of animation i. Callers must keep i below the animation count, as
// IsFrame does.
const SpritePicture* PieceOf(const Sprite& s, int i) {
    const SpriteLayer* l = s.GetAnim(i)->GetLayer(0);
    return l && l->GetPictureCount() > 0 ? l->GetPicture(0) : nullptr;
}

// A nine-slice frame has at least nine animations, each with a picture in its first layer.
bool IsFrame(const Sprite& s) {
    if (s.GetAnimCount() < 9) return false;
    for (int i = 0; i < 9; ++i)
        if (PieceOf(s, i) == nullptr) return false;
    return true;
}

// Animations 0..3 are the corners, 4..7 the edges and 8 the centre. Call this only after IsFrame,
// since each piece is dereferenced.
FramePieces Pieces(const Sprite& s) {
    FramePieces p;
    for (int i = 0; i < 4; ++i) p.corner[i] = Shown(*PieceOf(s, i));
    for (int i = 0; i < 4; ++i) p.edge[i] = Shown(*PieceOf(s, 4 + i));
    p.centre = Shown(*PieceOf(s, 8));
    return p;
}

// Lines of text drawn by the font into a headless back buffer; black (the
// font key) stays clear.
content::Image DrawLines(BitmapFont& font, int width, const std::vector<std::string>& lines) {
    const int lineHeight = std::max(1, font.GetLineHeight());
    // Each line takes one line height, plus 2 spare rows. The lineHeight floor of 1 keeps the
    // buffer from being zero rows tall.
    const int height = lineHeight * int(lines.size()) + 2;
    platform::Window* window = platform::headless::CreateHeadlessWindow(width, height);
    Gf2D device;
    device.Create(window, 0);
    device.Clear(Color(0, 0, 0));
    for (size_t i = 0; i < lines.size(); ++i)
        font.DrawText(&device, 0, int(i) * lineHeight, String(lines[i].c_str()), Color(0, 0, 0), 0, 0.0f);
    const Surface& back = *device.GetBackBuffer();
    content::Image img(back.GetWidth(), back.GetHeight());
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (back.GetPixels()[y * back.GetPitch() + x] != 0) img.At(x, y) = PixelAt(back, x, y);
    // The device is torn down before the window it was created on.
    device.Destroy();
    platform::headless::DestroyHeadlessWindow(window);
    return img;
}

// A font with one of its colour sheets.
// The bounds of an animation's layers, the origin included.
struct Box {
    int x, y, w, h;
};
Box BoxOf(const std::vector<Placed>& layers) {
    // Starting from the unit square at the origin keeps (0, 0) inside the box and makes it at
    // least 1 x 1. A 10 x 4 layer at (-5, 3) gives x -5, y 0, w 10, h 7.
    int minX = 0, minY = 0, maxX = 1, maxY = 1;
    for (const Placed& p : layers) {
        minX = std::min(minX, p.x); minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x + p.img.width); maxY = std::max(maxY, p.y + p.img.height);
    }
    return Box{minX, minY, maxX - minX, maxY - minY};
}

struct FontSample {
    std::string kvf, gif;
    std::unique_ptr<BitmapFont> font;
    // Two text lines plus 8 pixels covers the two lines DrawLines draws, with a margin.
    int Band() const { return 2 * font->GetLineHeight() + 8; }
};

} // namespace

int main(int argc, char** argv) {
    // Too few arguments exit with 2; errors while loading or writing exit with 1.
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s GAME_DIR OUT.png FILE [--font KVF GIF]...\n", argv[0]);
        return 2;
    }
    try {
        // The base folder is set first so that the game's readers find files under GAME_DIR.
        platform::SetBaseFolder(argv[1]);
        const std::string file = argv[3];
        ImageCache cache;
        SpriteCollection collection;
        collection.SetImageCache(&cache);
        Sprite single;
        single.SetImageCache(&cache);
        std::vector<const Sprite*> sprites;
        // A collection is tried first and a single sprite second; both use the same image cache.
        if (collection.LoadFromFile(String(file.c_str()))) {
            for (int i = 0; i < collection.GetSpriteCount(); ++i)
                if (collection.GetSprite(i)) sprites.push_back(collection.GetSprite(i));
        } else if (single.LoadFromFile(String(file.c_str()))) {
            sprites.push_back(&single);
        } else {
            throw std::runtime_error(file + " is not a sprite file");
        }
        std::vector<FontSample> fonts;
        // Font options are read in threes from argv[4]. Reading stops at the first argument that
        // is not "--font" or at an incomplete triple.
        for (int i = 4; i + 2 < argc && std::string(argv[i]) == "--font"; i += 3) {
            FontSample f{argv[i + 1], argv[i + 2], std::make_unique<BitmapFont>()};
            if (!f.font->LoadFromFile(String(f.kvf.c_str()))) throw std::runtime_error("cannot read " + f.kvf);
            f.font->LoadImage(String(f.gif.c_str()));
            fonts.push_back(std::move(f));
        }

        // Lay out: one band per sprite.
        const int width = 900;
        // This pass must wrap rows exactly as the drawing pass below does. The heights set the
        // canvas size and where each frame row goes.
        std::vector<int> heights;
        for (const Sprite* s : sprites) {
            // The animations in rows, wrapped as they are drawn below.
            int x = 12, rowTop = 0, rowH = 0;
            for (int a = 0; a < s->GetAnimCount(); ++a) {
                const Box b = BoxOf(Layers(*s->GetAnim(a)));
                // Wrap when the box plus an 8-pixel margin would pass the 900-pixel width; rows
                // are 16 pixels apart.
                if (x + b.w + 8 > width) { x = 12; rowTop += rowH + 16; rowH = 0; }
                rowH = std::max(rowH, b.h);
                x += std::max(b.w, 10) + 10;
            }
            // Band = rows (at least 24) + 110 for a frame row + 44 for the label and gaps; one
            // 50-pixel row on a frame sprite gives 204.
            heights.push_back(std::max(rowTop + rowH, 24) + (IsFrame(*s) ? 110 : 0) + 44);
        }
        // Total height = 40 for the file label, every sprite band, every font band plus 24, and a
        // 20-pixel bottom margin.
        int total = 40;
        for (int h : heights) total += h;
        for (const FontSample& f : fonts) total += f.Band() + 24;
        total += 20;
        Canvas canvas(width, total);
        cairo_t* cr = canvas.Cr();
        cairo_set_source_rgb(cr, 0.97, 0.98, 1.0);
        cairo_paint(cr);
        Label(cr, 12, 24, file, 15);
        int y = 40;
        for (size_t si = 0; si < sprites.size(); ++si) {
            const Sprite& s = *sprites[si];
            const std::string name = s.GetName().GetData();
            Label(cr, 12, y + 14, name);
            int x = 12, rowY = y + 22, rowH = 0;
            for (int a = 0; a < s.GetAnimCount(); ++a) {
                std::vector<Placed> layers = Layers(*s.GetAnim(a));
                const Box b = BoxOf(layers);
                const int minX = b.x, minY = b.y, w = b.w, h = b.h;
                if (x + w + 8 > width) { x = 12; rowY += rowH + 16; rowH = 0; }
                rowH = std::max(rowH, h);
                Checker(cr, x, rowY, w, h);
                // Layer offsets are shifted by the box's minimum, so the box's top-left corner
                // lands at (x, rowY).
                for (const Placed& p : layers) canvas.Paint(p.img, x + p.x - minX, rowY + p.y - minY);
                cairo_set_source_rgba(cr, 0.2, 0.3, 0.5, 0.35);
                cairo_set_line_width(cr, 1);
                // Half-pixel offsets put the 1-pixel outline on whole pixels.
                cairo_rectangle(cr, x - 0.5, rowY - 0.5, w + 1, h + 1);
                cairo_stroke(cr);
                x += std::max(w, 10) + 10;
            }
            if (IsFrame(s)) {
                FramePieces p = Pieces(s);
                // This works out to y + 30 + the rows' height (at least 24), 8 pixels below where
                // the rows end.
                const int fy = y + heights[si] - 44 - 110 + 30;
                int fx = 12;
                const bool check = name.rfind("CHECKBOX", 0) == 0;
                const std::pair<int, int> sizes[] = {{24, 24}, {120, 32}, {200, 64}, {300, 100}};
                const int minW = p.corner[0].width + p.corner[3].width, minH = p.corner[0].height + p.corner[3].height;
                for (auto [w, h] : sizes) {
                    // Checkbox sizes wider than 24 become 28 + w % 7 by 28: 120, 200 and 300 give
                    // widths 29, 32 and 34.
                    if (check && w > 24) { w = 28 + (w % 7); h = 28; }
                    // Sizes smaller than corners 0 and 3 together are skipped.
                    if (w < minW || h < minH) continue;
                    cairo_set_source_rgb(cr, 0.55, 0.75, 0.55);
                    cairo_rectangle(cr, fx - 6, fy - 6, w + 12, h + 12);
                    cairo_fill(cr);
                    canvas.Paint(content::AssembleFrame(p, w, h), fx, fy);
                    // Animations 10 and then 9 are painted centred on the frame, so 9 ends up on
                    // top.
                    if (check && s.GetAnimCount() > 10 && w > 24) {
                        for (int m : {10, 9})
                            for (const Placed& q : Layers(*s.GetAnim(m)))
                                canvas.Paint(q.img, fx + w / 2 + q.x, fy + h / 2 + q.y);
                    }
                    fx += w + 28;
                }
            }
            y += heights[si];
        }
        for (const FontSample& f : fonts) {
            Label(cr, 12, y + 14, f.kvf + " + " + f.gif);
            // A horizontal cream-to-blue band shows the font's colours against both light and dark
            // ground.
            cairo_pattern_t* g = cairo_pattern_create_linear(0, y + 20, width, y + 20);
            cairo_pattern_add_color_stop_rgb(g, 0, 0.99, 0.97, 0.88);
            cairo_pattern_add_color_stop_rgb(g, 0.5, 0.55, 0.78, 0.97);
            cairo_pattern_add_color_stop_rgb(g, 1, 0.16, 0.32, 0.6);
            cairo_rectangle(cr, 0, y + 20, width, f.Band());
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            // Thai: a plain word, a tone over a tall consonant, a tone over an
            // upper vowel, and SARA AM with a tone.
            canvas.Paint(DrawLines(*f.font, width - 24,
                                   {"Play Again!  High Scores  0123456789 1,234,567 Ready Go - x7 Combo",
                                    "The quick brown fox jumps over the lazy dog. ( Perfect x7 ) "
                                    "\xA1\xD2\xC3\xE0\xC5\xE8\xB9 \xBB\xE8\xD2 \xB7\xD5\xE8 \xB9\xE9\xD3"}),
                         12, y + 22);
            // This advance must match the font band height added to the total above.
            y += f.Band() + 24;
        }
        cairo_surface_t* target = cairo_get_target(cr);
        // The whole canvas's cairo surface is written as the PNG.
        if (cairo_surface_write_to_png(target, argv[2]) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
        // Message boxes raised while loading are only reported; they do not change the exit code.
        for (const auto& box : platform::headless::GetMessageBoxes())
            std::fprintf(stderr, "content-sheet: %s (a picture did not load)\n", box.text.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "content-sheet: %s\n", e.what());
        return 1;
    }
    return 0;
}
