// The upgrade scene between stages: "data\UpgradeOption.kan" (the panel with
// its stats and tip boxes, the layout of its eleven buttons, the button
// sprites) and the scene's background, sprite 1 of "data\BG1.kan".
#include "content/Art.h"
#include "content/Layout.h"
#include "content/Modules.h"
#include "content/OutlineFonts.h"
#include "content/Painting.h"

namespace content {

namespace {

const char* const kDir = "data\\Upgrade\\";
std::string File(const std::string& name) { return std::string(kDir) + name + ".tga"; }

const int kPanelX = 5, kPanelY = 10, kPanelW = 630, kPanelH = 460;

struct Place {
    int x, y, w, h;
};
// Layers 0..10 of the layout: board, angel egg, combo shot, the four egg
// colours, play, last stage again, automatic play, exit (panel coordinates).
const Place kPlaces[11] = {
    {322, 72, 280, 42},  {322, 120, 280, 42}, {322, 168, 280, 42}, {322, 216, 280, 42},
    {322, 264, 280, 42}, {322, 312, 280, 42}, {322, 360, 280, 42}, {45, 184, 240, 46},
    {45, 240, 240, 42},  {45, 290, 240, 42},  {45, 394, 240, 40},
};

// The kit writes the captions: blue on the pale faces at rest, white on the
// deep faces when pointed at.
const ButtonColours kUpgradeButton{0xFFFBEA, 0xFFEBB0, 0xC08A1A, 0};
const ButtonColours kUpgradeButtonHot{0xB8641A, 0x7A3A06, 0x4A2200, 0};
const ButtonColours kPlayButton{0xF2FFEE, 0xC8F0BE, 0x2E8A3A, 0};
const ButtonColours kPlayButtonHot{0x2E8A3A, 0x17561F, 0x0C3612, 0};
const ButtonColours kExitButton{0xFFF2EE, 0xFFD2C6, 0xB84A3A, 0};
const ButtonColours kExitButtonHot{0xB83A2E, 0x7A1E16, 0x4A0E08, 0};

Image PanelPicture() {
    Canvas c(kPanelW, kPanelH);
    cairo_t* cr = c.Cr();
    c.Paint(Card(kPanelW, kPanelH, 0xFFF8E8, 0x3E86CF), 0, 0);
    // The stats box and the tip box carry white captions: deep blue fields.
    static const double kFields[2][4] = {{38, 44, 256, 118}, {326, 18, 290, 44}};
    for (const double* r : kFields) {
        RoundedRect(cr, r[0], r[1], r[2], r[3], 12);
        FillVertical(cr, r[1], r[1] + r[3], Rgb(0x2F6AAE), Rgb(0x1C467A));
        SetColour(cr, Rgb(0x183A66));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    DrawOutlinedText(cr, BoldSansFont(), "Upgrades", 26, 171, 34, Rgb(0xFFFFFF), Rgb(0x2F5D9A), 5,
                     TextAlign::Centre);
    DrawText(cr, BoldSansFont(), "Spend your money", 14, 462, 436, Rgb(0x6A4A1A), TextAlign::Centre);
    // A nest of eggs and coins under the play buttons.
    for (int i = 0; i < 4; ++i) PaintEgg(cr, 92 + 44 * i, 362, 14, i);
    PaintCoin(cr, 268, 366, 12);
    return c.ToImage();
}

SpriteDesc Background() {
    // The sky of the extra-money pages.
    const std::string sky = "data\\ExtraMoney\\Backdrop.tga";
    SpriteDesc s;
    s.name = "BG_UPGRADE";
    AnimDesc in;
    LayerDesc l = LayerDesc::Still("SKY", PictureDesc::Whole(sky), 0, 0);
    l.alphaKeys = {0.0f, 1.0f};
    l.alphaTimes = {0.0f, 0.6f};
    l.interpolateAlpha = 1;
    in.layers.push_back(l);
    s.anims.emplace_back("IN", in);
    AnimDesc still;
    still.layers.push_back(LayerDesc::Still("SKY", PictureDesc::Whole(sky), 0, 0));
    s.anims.emplace_back("STILL", still);
    s.anims.emplace_back("OUT", still);
    return s;
}

void AddUpgradeButton(OutputFolder& out, CollectionDesc& col, const std::string& base, int w, int h,
                      const ButtonColours& normal, const ButtonColours& hot) {
    const char* const suffixes[3] = {"_NORMAL", "_OVER", "_CLICK"};
    std::string pics[3] = {
        PutPicture(out, File(base + "_Normal"), PillButton(w, h, "", 0, normal, ButtonState::Normal)),
        PutPicture(out, File(base + "_Over"), PillButton(w, h, "", 0, hot, ButtonState::Normal)),
        ""};
    // Pressed: the pointed-at picture, moved by the button's press offset.
    pics[2] = pics[1];
    AddStateSprites(col, base, suffixes, pics);
}

} // namespace

SpriteDesc UpgradeBackgroundSprite(OutputFolder&) { return Background(); }

void WriteUpgradeContent(OutputFolder& out) {
    CollectionDesc col;
    SpriteDesc dlg;
    dlg.name = "DLG";
    AnimDesc a;
    a.layers.push_back(LayerDesc::Still("PANEL", PictureDesc::Whole(PutPicture(out, File("Panel"), PanelPicture())), 0, 0));
    a.layers.push_back(LayoutLayer("PLACE", kPanelX, kPanelY, 1, 1));  // the last layer places the panel
    dlg.anims.emplace_back("DLG", a);
    col.sprites.push_back(dlg);

    SpriteDesc pos;
    pos.name = "POSITION";
    AnimDesc p;
    for (int k = 0; k < 11; ++k)
        p.layers.push_back(LayoutLayer("BUTTON_" + std::to_string(k), kPlaces[k].x, kPlaces[k].y, kPlaces[k].w, kPlaces[k].h));
    pos.anims.emplace_back("POSITION", p);
    col.sprites.push_back(pos);

    AddUpgradeButton(out, col, "BTN_UPGRADE", kPlaces[0].w, kPlaces[0].h, kUpgradeButton, kUpgradeButtonHot);
    AddUpgradeButton(out, col, "BTN_PLAY", kPlaces[8].w, kPlaces[8].h, kPlayButton, kPlayButtonHot);
    AddUpgradeButton(out, col, "BTN_EXIT", kPlaces[10].w, kPlaces[10].h, kExitButton, kExitButtonHot);
    out.Write("data\\UpgradeOption.kan", EncodeCollectionFile(col));
}

} // namespace content
