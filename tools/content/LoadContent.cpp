// The loading screen: "data\Load.kan" (sprite 0: layer 0 the bar's
// rectangle, layer 1 the picture) and the bar itself,
// "DATA\MainMenu\gate_preload.tga".
#include "content/Layout.h"
#include "content/Modules.h"
#include "content/Painting.h"
#include "content/PictureFiles.h"

namespace content {

namespace {

const int kBarX = 172, kBarY = 384, kBarW = 296, kBarH = 18;

Image LoadingPicture() {
    Canvas canvas(640, 480);
    cairo_t* cr = canvas.Cr();
    PaintSkyBackdrop(cr, 1);
    const CardPlace& card = kLoadingCard;
    PaintCard(cr, card.x, card.y, card.w, card.h, CardLook{0xFFFFFF, 0xE4F2FF, card.border, double(card.radius)}, 0.94);
    RequireOnCard(DrawTextCentred(cr, BoldSansFont(), "Plomver Ruzo", 48, 320, 150, Rgb(0x2F5D9A), Rgb(0x1E4478),
                                  Rgb(0xFFFFFF), 5),
                  card, "the loading card's title");
    RequireOnCard(DrawTextCentred(cr, SansFont(), "A puzzle of eggs in four colours", 18, 320, 206, Rgb(0x34405A),
                                  Rgb(0x34405A)),
                  card, "the loading card's line");
    for (int i = 0; i < 4; ++i) PaintEgg(cr, 215 + 70 * i, 305 + (i % 2) * 10, 22, i);
    // The trough the bar fills.
    RoundedRect(cr, kBarX - 6, kBarY - 6, kBarW + 12, kBarH + 12, 11);
    SetColour(cr, Rgb(0x1C4A7A), 0.9);
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb(0xFFFFFF), 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    DrawTextCentred(cr, BoldSansFont(), "Loading...", 16, 320, 432, Rgb(0xFFFFFF), Rgb(0xFFFFFF), Rgb(0x1C4A7A), 3);
    return canvas.ToImage();
}

Image BarPicture() {
    Canvas c(kBarW, kBarH);
    cairo_t* cr = c.Cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kBarH);
    AddStop(g, 0.0, Rgb(0xFFF3A0));
    AddStop(g, 0.5, Rgb(0xFFC93C));
    AddStop(g, 1.0, Rgb(0xE08A00));
    cairo_rectangle(cr, 0, 0, kBarW, kBarH);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Light stripes, so the bar reads as moving while it fills.
    SetColour(cr, Rgb(0xFFFFFF), 0.28);
    for (int x = -kBarH; x < kBarW; x += 14) {
        cairo_move_to(cr, x, kBarH);
        cairo_line_to(cr, x + 7, kBarH);
        cairo_line_to(cr, x + 7 + kBarH, 0);
        cairo_line_to(cr, x + kBarH, 0);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    Image img = c.ToImage();
    for (Rgba& p : img.pixels) p.a = 255;  // drawn without alpha: keep it opaque
    return img;
}

} // namespace

void WriteLoadContent(OutputFolder& out) {
    const std::string picture = "data\\Frontend\\Loading.tga";
    out.Write(picture, EncodeTga(LoadingPicture(), false));
    out.Write("DATA\\MainMenu\\gate_preload.tga", EncodeTga(BarPicture(), false));

    SpriteDesc load;
    load.name = "LOAD";
    AnimDesc a;
    a.layers.push_back(LayoutLayer("BAR", kBarX, kBarY, kBarW, kBarH));
    a.layers.push_back(LayerDesc::Still("PICTURE", PictureDesc::Whole(picture), 0, 0));
    load.anims.emplace_back("0", a);
    CollectionDesc c;
    c.sprites.push_back(load);
    out.Write("data\\Load.kan", EncodeCollectionFile(c));
}

} // namespace content
