/*
 * Cuts a painted nine-slice frame into pieces, writes them as a sprite, and puts them back
 * together for previews. CutFrame paints the frame at a design size made of the bands plus a
 * 32-pixel middle. It checks that every strip that will be tiled is constant, then crops the
 * corners and 16-pixel edge tiles; the centre is a new textured tile built from the middle's
 * colour. WriteFrameSprite writes the nine pictures in kPieceAnimNames order with position keys.
 * AssembleFrame tiles the same pieces with a one-pixel overlap.
 */
#include "content/Frames.h"

#include "content/Art.h"
#include "content/PictureFiles.h"

#include <stdexcept>

namespace content {

// Animation names in piece order: the four corners, then the four edges, then the centre.
// WriteFrameSprite's suffix table and the FramePieces arrays use the same order.
const char* const kPieceAnimNames[9] = {"TOP_LEFT", "TOP_RIGHT", "BOTTOM_LEFT", "BOTTOM_RIGHT", "LEFT",
                                         "TOP", "RIGHT", "BOTTOM", "CENTRE"};

namespace {

const int kTile = 16;    // edge tile length along its tiling direction
const int kMargin = 8;   // design space kept free around the tile
// The middle zone is 32 pixels: the tile is cut from its centre, and the 8-pixel margins on both
// sides are checked constant but not cut. For bands of 10 all round, the canvas is 52 x 52 and the
// left edge tile covers rows 18..33.
const int kMiddle = kTile + 2 * kMargin;
// 24 is a multiple of the weave's 8-pixel period, so the diagonals line up across tiled copies.
const int kCentre = 24;  // centre tile size

// With alongX, each pixel is compared to the first pixel of its row, so every row must be flat
// horizontally; without it, every column must be flat vertically. Rows or columns may still differ
// from each other, so a band can change colour across its thickness.
void RequireConstant(const Image& img, int x0, int y0, int w, int h, bool alongX, const char* what) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const Rgba& ref = alongX ? img.At(x0, y) : img.At(x, y0);
            if (img.At(x, y) != ref) throw std::runtime_error(std::string("frame edge not constant: ") + what);
        }
}

// A faint diagonal weave one RGB565 step away from the fill.
Image TextureCentre(const Rgba& fill) {
    Image t(kCentre, kCentre);
    // Fills averaging under 200 per channel are lightened and brighter ones are darkened, so
    // near-white fills get a visible weave instead of being pushed past white.
    const bool lighten = (fill.r + fill.g + fill.b) < 3 * 200;
    for (int y = 0; y < kCentre; ++y)
        for (int x = 0; x < kCentre; ++x) {
            Rgba c = fill;
            // Pixels on anti-diagonals where x + y is a multiple of 8 are shifted. The 8/4/8 steps
            // are one unit of RGB565's 5-bit red and blue and 6-bit green.
            if ((x + y) % 8 == 0) {
                auto step = [lighten](uint8_t v, int d) {
                    int n = lighten ? v + d : v - d;
                    // Clamped to 0..255, so an extreme channel saturates instead of wrapping in
                    // uint8_t.
                    return uint8_t(n < 0 ? 0 : n > 255 ? 255 : n);
                };
                c.r = step(c.r, 8);
                c.g = step(c.g, 4);
                c.b = step(c.b, 8);
            }
            t.At(x, y) = c;
        }
    return t;
}

} // namespace

FramePieces CutFrame(const FramePainter& paint, const Bands& b) {
    const int w = b.left + kMiddle + b.right, h = b.top + kMiddle + b.bottom;
    Image d = paint(w, h);
    const int mx = b.left, my = b.top;           // middle zone start
    const int rx = w - b.right, by = h - b.bottom;  // right and bottom band starts
    // Left and right bands must be constant down each column over the whole middle zone, and top
    // and bottom along each row. The centre is checked both ways, so it must be a single colour.
    RequireConstant(d, 0, my, b.left, kMiddle, false, "left");
    RequireConstant(d, rx, my, b.right, kMiddle, false, "right");
    RequireConstant(d, mx, 0, kMiddle, b.top, true, "top");
    RequireConstant(d, mx, by, kMiddle, b.bottom, true, "bottom");
    RequireConstant(d, mx, my, kMiddle, kMiddle, true, "centre");
    RequireConstant(d, mx, my, kMiddle, kMiddle, false, "centre");
    FramePieces p;
    // Corners take the full band sizes; each edge takes a 16-pixel tile starting just past the
    // 8-pixel margin.
    p.corner[0] = d.Crop(0, 0, b.left, b.top);
    p.corner[1] = d.Crop(rx, 0, b.right, b.top);
    p.corner[2] = d.Crop(0, by, b.left, b.bottom);
    p.corner[3] = d.Crop(rx, by, b.right, b.bottom);
    p.edge[0] = d.Crop(0, my + kMargin, b.left, kTile);
    p.edge[1] = d.Crop(mx + kMargin, 0, kTile, b.top);
    p.edge[2] = d.Crop(rx, my + kMargin, b.right, kTile);
    p.edge[3] = d.Crop(mx + kMargin, by, kTile, b.bottom);
    // The centre colour is sampled from the middle of the design, which the checks above proved
    // uniform.
    p.centre = TextureCentre(d.At(mx + kMiddle / 2, my + kMiddle / 2));
    return p;
}

SpriteDesc WriteFrameSprite(OutputFolder& out, const std::string& spriteName, const std::string& base,
                            const FramePieces& p) {
    static const char* const suffix[9] = {"TL", "TR", "BL", "BR", "L", "T", "R", "B", "C"};
    const Image* img[9] = {&p.corner[0], &p.corner[1], &p.corner[2], &p.corner[3], &p.edge[0],
                           &p.edge[1],   &p.edge[2],   &p.edge[3],   &p.centre};
    SpriteDesc s;
    s.name = spriteName;
    for (int i = 0; i < 9; ++i) {
        const std::string file = base + "_" + suffix[i] + ".tga";
        out.Write(file, EncodeTga(*img[i], true));
        const int w = img[i]->width, h = img[i]->height;
        // Corners and edges lie outside the inner rectangle; the kit reads
        // piece sizes from picture 0 and edge steps from its rectangle.
        float kx = 0, ky = 0;
        // Keys place each piece against its anchor: TL up and left by its full size, TR and the
        // top edge up, BL and the left edge left, and BR, right, bottom and centre at the anchor
        // itself.
        switch (i) {
        case 0: kx = float(-w); ky = float(-h); break;
        case 1: ky = float(-h); break;
        case 2: kx = float(-w); break;
        case 4: kx = float(-w); break;
        case 5: ky = float(-h); break;
        default: break;
        }
        // Corners are whole pictures; edges and the centre carry an explicit rectangle from 0,0 to
        // w-1,h-1.
        PictureDesc pic = i < 4 ? PictureDesc::Whole(file) : PictureDesc::Part(file, 0, 0, w - 1, h - 1);
        AnimDesc a;
        a.layers.push_back(LayerDesc::Still("PIECE", pic, kx, ky));
        s.anims.emplace_back(kPieceAnimNames[i], std::move(a));
    }
    return s;
}

Image AssembleFrame(const FramePieces& p, int width, int height) {
    Image out(width, height);
    // Band sizes come from the TL and BR corners; TR and BL are placed by their own sizes but
    // clipped to those same bands.
    const int l = p.corner[0].width, t = p.corner[0].height;
    const int r = p.corner[3].width, b = p.corner[3].height;
    const int x1 = l, y1 = t, x2 = width - r, y2 = height - b;
    // Clips each source pixel to [cx0,cx1) x [cy0,cy1) and composites it with Over one pixel at a
    // time, so tiles that hang past their region are cut off.
    auto blit = [&](const Image& img, int x, int y, int cx0, int cy0, int cx1, int cy1) {
        for (int j = 0; j < img.height; ++j)
            for (int i = 0; i < img.width; ++i) {
                int dx = x + i, dy = y + j;
                if (dx < cx0 || dy < cy0 || dx >= cx1 || dy >= cy1) continue;
                Image one(1, 1);
                one.At(0, 0) = img.At(i, j);
                Over(out, one, dx, dy);
            }
    };
    // Edges advance by their length minus one, so neighbouring tiles overlap by one pixel,
    // matching the w-1,h-1 rectangle. A 1-pixel tile gives step 0, which the loop conditions skip.
    // For an 80-pixel inner width and 16-pixel tiles, the step is 15, tiles start at 0..75, and
    // the last one is clipped.
    const int sv0 = p.edge[0].height - 1, sh1 = p.edge[1].width - 1;
    const int sv2 = p.edge[2].height - 1, sh3 = p.edge[3].width - 1;
    // Centre tiles repeat at their full size from the inner top-left and are clipped to the inner
    // rectangle.
    for (int x = 0; x < x2 - x1; x += p.centre.width)
        for (int y = 0; y < y2 - y1; y += p.centre.height) blit(p.centre, x1 + x, y1 + y, x1, y1, x2, y2);
    for (int k = 0; sv0 > 0 && k * sv0 < y2 - y1; ++k) blit(p.edge[0], x1 - p.edge[0].width, y1 + k * sv0, 0, y1, x1, y2);
    for (int k = 0; sv2 > 0 && k * sv2 < y2 - y1; ++k) blit(p.edge[2], x2, y1 + k * sv2, x2, y1, width, y2);
    for (int k = 0; sh1 > 0 && k * sh1 < x2 - x1; ++k) blit(p.edge[1], x1 + k * sh1, y1 - p.edge[1].height, x1, 0, x2, y1);
    for (int k = 0; sh3 > 0 && k * sh3 < x2 - x1; ++k) blit(p.edge[3], x1 + k * sh3, y2, x1, y2, x2, height);
    blit(p.corner[0], x1 - l, y1 - t, 0, 0, x1, y1);
    blit(p.corner[1], x2, y1 - p.corner[1].height, x2, 0, width, y1);
    blit(p.corner[2], x1 - p.corner[2].width, y2, 0, y2, x1, height);
    blit(p.corner[3], x2, y2, x2, y2, width, height);
    return out;
}

} // namespace content
