// The title cards, "data\Title.spr": one animation each, shown for its
// duration on a black screen: a short maker's card, then the title.
#include "content/FrontEndArt.h"
#include "content/Modules.h"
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
    PaintEgg(cr, 320, 180, 40, 0xF2C12E, 3);
    PaintTextCentred(cr, "Korvane Games", 40, 320, 280, Rgb(0xFFFFFF), true);
    PaintTextCentred(cr, "presents", 18, 320, 322, Rgb(0xBFD8F2), false);
    return canvas.ToImage();
}

Image TitleCard() {
    Canvas canvas(640, 480);
    cairo_t* cr = canvas.Cr();
    PaintBackdrop(cr, 640, 480);
    PaintPanel(cr, 90, 70, 460, 170, 30, 0xFFFFFF, 0xE4F2FF, 0x2F6FA8, 0.92);
    PaintTextCentred(cr, "Plomver Ruzo", 54, 320, 138, Rgb(0x2F5D9A), true, 3, Rgb(0xFFFFFF));
    PaintTextCentred(cr, "Click groups of eggs of one colour", 18, 320, 200, Rgb(0x44506A), false);
    for (int i = 0; i < 8; ++i)
        PaintEgg(cr, 75 + 70 * i, 345 + ((i * 5) % 3) * 12, 24, kEggColours[i % 4], i % 4);
    return canvas.ToImage();
}

Image PressEnter() {
    Canvas c(300, 40);
    PaintTextCentred(c.Cr(), "Press Enter", 22, 150, 20, Rgb(0xFFFFFF), true, 2, Rgb(0x2F5D9A));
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
