// The pointer: a white arrow with a deep blue rim and a soft shadow; over a
// button it turns golden and a small star twinkles beside it.
#include "content/Art.h"
#include "content/Modules.h"
#include "content/PictureFiles.h"
#include "content/SpriteFiles.h"

#include <cmath>

namespace content {

namespace {

const int kTipX = 2, kTipY = 2;  // where the arrow's tip lies in its picture

void ArrowPath(cairo_t* cr, double ox, double oy) {
    cairo_move_to(cr, ox + 0, oy + 0);
    cairo_line_to(cr, ox + 0, oy + 17);
    cairo_line_to(cr, ox + 4.2, oy + 13.2);
    cairo_line_to(cr, ox + 7.2, oy + 19.6);
    cairo_line_to(cr, ox + 10.2, oy + 18.2);
    cairo_line_to(cr, ox + 7.3, oy + 12.0);
    cairo_line_to(cr, ox + 12.6, oy + 12.0);
    cairo_close_path(cr);
}

Image Arrow(const Rgba& top, const Rgba& bottom, const Rgba& rim) {
    const int w = 22, h = 26;
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Shadow.
    {
        Canvas s(w, h);
        ArrowPath(s.Cr(), kTipX + 1.5, kTipY + 2);
        cairo_set_source_rgba(s.Cr(), 0.05, 0.1, 0.2, 0.45);
        cairo_fill(s.Cr());
        Image sh = s.ToImage();
        BoxBlur(sh, 1, 2);
        c.Paint(sh, 0, 0);
    }
    ArrowPath(cr, kTipX + 0.5, kTipY + 0.5);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, kTipY, 0, kTipY + 19);
    AddStop(g, 0, top);
    AddStop(g, 1, bottom);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, rim);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    return c.ToImage();
}

Image Star(double scale) {
    Canvas c(11, 11);
    cairo_t* cr = c.Cr();
    const double cx = 5.5, cy = 5.5;
    for (int i = 0; i < 8; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 4;
        const double r = (i % 2 == 0 ? 5.2 : 1.8) * scale;
        if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    SetColour(cr, Rgb(0xFFF6B0));
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb(0xE08A00));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    return c.ToImage();
}

} // namespace

void WriteCursorContent(OutputFolder& out) {
    const std::string arrowFile = "data\\Cursor\\Arrow.tga";
    const std::string hotFile = "data\\Cursor\\ArrowHot.tga";
    const std::string star0 = "data\\Cursor\\Star_0.tga", star1 = "data\\Cursor\\Star_1.tga";
    out.Write(arrowFile, EncodeTga(Arrow(Rgb(0xFFFFFF), Rgb(0xDCEBFF), Rgb(0x173F7A)), true));
    out.Write(hotFile, EncodeTga(Arrow(Rgb(0xFFF7C2), Rgb(0xFFC940), Rgb(0x8A4B00)), true));
    out.Write(star0, EncodeTga(Star(1.0), true));
    out.Write(star1, EncodeTga(Star(0.6), true));

    // The sprite is drawn at the pointer: the keys put the tip there.
    AnimDesc normal;
    normal.layers.push_back(LayerDesc::Still("ARROW", PictureDesc::Whole(arrowFile), -kTipX, -kTipY));
    AnimDesc hot;
    {
        LayerDesc star;
        star.name = "STAR";
        star.pictures = {PictureDesc::Whole(star0), PictureDesc::Whole(star1), PictureDesc::Whole(star0)};
        star.frameTimes = {0.0f, 0.25f, 0.5f};
        star.loopFrames = 1;
        star.positionKeys = {Vec2f{9, -6}, Vec2f{10, -8}, Vec2f{9, -6}};
        star.positionTimes = {0.0f, 0.25f, 0.5f};
        star.loopPositions = 1;
        star.interpolatePositions = 1;
        hot.layers.push_back(std::move(star));
        hot.layers.push_back(LayerDesc::Still("ARROW", PictureDesc::Whole(hotFile), -kTipX, -kTipY));
    }

    SpriteDesc cursor;
    cursor.name = "CURSOR";
    cursor.anims.emplace_back("NORMAL", normal);
    cursor.anims.emplace_back("OVER", hot);
    out.Write("data\\CURSOR.spr", EncodeSpriteFile(cursor));

    CollectionDesc mouse;
    SpriteDesc m;
    m.name = "MOUSE_CURSOR";
    m.anims.emplace_back("NORMAL", normal);
    mouse.sprites.push_back(m);
    out.Write("data\\MouseCursor.kan", EncodeCollectionFile(mouse));
}

} // namespace content
