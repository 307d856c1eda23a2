// The title cards, "data\Title.spr": one animation each, shown for its
// duration on a black screen: a short maker's card, then the title.
#include "content/Modules.h"
#include "content/Painting.h"
#include "content/PictureFiles.h"

namespace content {

namespace {

Image MakerCard() {
    Canvas canvas(640, 480);
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(320, 240, 20, 320, 240, 420);
    AddStop(g, 0.0, Rgb(0x2E5E96));
    AddStop(g, 1.0, Rgb(0x0E1E36));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    PaintEgg(cr, 320, 180, 40, 3);
    DrawTextCentred(cr, BoldSansFont(), "Korvane Games", 40, 320, 280, Rgb(0xFFFFFF), Rgb(0xFFFFFF));
    DrawTextCentred(cr, SansFont(), "presents", 18, 320, 322, Rgb(0xBFD8F2), Rgb(0xBFD8F2));
    return canvas.ToImage();
}

Image TitleCard() {
    Canvas canvas(640, 480);
    cairo_t* cr = canvas.Cr();
    PaintSkyBackdrop(cr, 2);
    PaintCard(cr, 90, 70, 460, 170, CardLook{0xFFFFFF, 0xE4F2FF, 0x2F6FA8, 30}, 0.94);
    DrawTextCentred(cr, BoldSansFont(), "Plomver Ruzo", 54, 320, 138, Rgb(0x2F5D9A), Rgb(0x1E4478), Rgb(0xFFFFFF), 6);
    DrawTextCentred(cr, SansFont(), "Click groups of eggs of one colour", 18, 320, 200, Rgb(0x34405A), Rgb(0x34405A));
    for (int i = 0; i < 8; ++i) PaintEgg(cr, 75 + 70 * i, 345 + ((i * 5) % 3) * 12, 24, i % 4);
    return canvas.ToImage();
}

Image PressEnter() {
    Canvas c(300, 40);
    DrawTextCentred(c.Cr(), BoldSansFont(), "Press Enter", 22, 150, 20, Rgb(0xFFFFFF), Rgb(0xFFFFFF), Rgb(0x2F5D9A), 4);
    return c.ToImage();
}

} // namespace

void WriteTitleContent(OutputFolder& out) {
    const std::string maker = "data\\Frontend\\TitleMaker.tga", title = "data\\Frontend\\TitleCard.tga",
                      enter = "data\\Frontend\\PressEnter.tga";
    out.Write(maker, EncodeTga(MakerCard(), false));
    out.Write(title, EncodeTga(TitleCard(), false));
    out.Write(enter, EncodeTga(PressEnter(), true));

    SpriteDesc s;
    s.name = "TITLE";
    {
        // The maker's card comes out of black and goes back into it.
        LayerDesc card = LayerDesc::Still("CARD", PictureDesc::Whole(maker), 0, 0);
        SetAlphaTrack(card, {0.0f, 0.8f, 2.4f, 3.2f}, {0.0f, 1.0f, 1.0f, 0.0f});
        AnimDesc a;
        a.layers.push_back(card);
        a.layers.push_back(LayerDesc::Still("BLACK", PictureDesc::Whole(kBlackScreen), 0, 0));
        s.anims.emplace_back("MAKER", a);
    }
    {
        LayerDesc card = LayerDesc::Still("CARD", PictureDesc::Whole(title), 0, 0);
        SetAlphaTrack(card, {0.0f, 1.0f, 9.0f}, {0.0f, 1.0f, 1.0f});
        // "Press Enter" pulses below the title once it has come in.
        LayerDesc hint = LayerDesc::Still("ENTER", PictureDesc::Whole(enter), 170, 428);
        SetAlphaTrack(hint, {0.0f, 1.0f, 1.4f, 2.0f, 2.4f}, {0.0f, 0.0f, 1.0f, 1.0f, 0.0f});
        hint.loopAlpha = 1;
        AnimDesc a;
        a.layers.push_back(hint);
        a.layers.push_back(card);
        a.layers.push_back(LayerDesc::Still("BLACK", PictureDesc::Whole(kBlackScreen), 0, 0));
        s.anims.emplace_back("TITLE", a);
    }
    out.Write("data\\Title.spr", EncodeSpriteFile(s));
}

} // namespace content
