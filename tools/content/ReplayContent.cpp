// The two replay scenes' collections: "data\ShowResult.kan" (the stage
// result and its save dialogs) and "data\ShowReplay.kan" (the replay
// browser). Both begin with the thirteen sprites of the replay list box
// (list and its layout, track, thumb, arrows, disabled list), then the
// dialogs, buttons, fields and the layout sprites that place them. Children's
// layout layers are in their dialog's coordinates.
#include "content/Art.h"
#include "content/Layout.h"
#include "content/Modules.h"
#include "content/Painting.h"
#include "content/Panel.h"
#include "content/PictureFiles.h"
#include "content/SpriteFiles.h"

#include <cmath>
#include <string>

namespace content {

namespace {

class Pictures {
public:
    Pictures(OutputFolder& out, const std::string& folder) : m_out(out), m_folder(folder) {
        m_out.MakeFolder(folder);
    }
    std::string Put(const std::string& name, const Image& img) {
        const std::string path = m_folder + "\\" + name + ".tga";
        m_out.Write(path, EncodeTga(img, true));
        return path;
    }

private:
    OutputFolder& m_out;
    std::string m_folder;
};

PanelStyle Style(uint32_t border, uint32_t top, uint32_t fill, uint32_t bottom, double radius, double gloss) {
    PanelStyle s;
    s.radius = radius;
    s.border = Rgb(border);
    s.borderWidth = 2;
    s.top = Rgb(top);
    s.fill = Rgb(fill);
    s.bottom = Rgb(bottom);
    s.topBand = 10;
    s.bottomBand = 10;
    s.gloss = gloss;
    s.innerLight = Rgb(0xFFFFFF, 140);
    return s;
}

// A dialog card: the shared card with a coloured title band carrying a
// little row of the four egg characters.
Image DialogCard(int w, int h, uint32_t band, uint32_t bandDark) {
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    PaintCard(cr, 2, 2, w - 8, h - 10, CardLook{0xFFFFFF, 0xE8F2FC, 0x2C5C94, 18});
    RoundedRect(cr, 10, 10, w - 26, 34, 12);
    FillVertical(cr, 10, 44, Rgb(band), Rgb(bandDark));
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i) PaintEgg(cr, 30 + i * 24, 27, 8, i);
    return c.ToImage();
}

// Normal, highlight and pressed faces of one button size; the kit draws the
// captions (blue on the pale face, white on the deep ones) across the middle,
// so the corners are rounded less than a pill's ends: the caption keeps clear
// of the curves.
struct ButtonFaces {
    std::string normal, over, pressed;
};
ButtonFaces PutButtons(Pictures& pics, const std::string& name, int w, int h) {
    const double radius = 11;
    ButtonFaces f;
    f.normal = pics.Put(name + "_N", PillButton(w, h, "", 0, kCaptionButton, ButtonState::Normal, radius));
    f.over = pics.Put(name + "_H", PillButton(w, h, "", 0, kCaptionButtonHot, ButtonState::Normal, radius));
    f.pressed = pics.Put(name + "_P", PillButton(w, h, "", 0, kCaptionButtonHot, ButtonState::Pressed, radius));
    return f;
}

// The list box's small parts (thumb, arrows): a warm framed tile.
Image Tile(int w, int h, uint32_t fill) { return PaintPanel(w, h, Style(0xB5651D, 0xFFFFFF, fill, 0xF29B2E, 9, 0.7)); }


LayerDesc Picture(const std::string& name, const std::string& file) {
    return LayerDesc::Still(name, PictureDesc::Whole(file), 0, 0);
}

SpriteDesc OneLayerSprite(const std::string& name, LayerDesc layer) {
    SpriteDesc s;
    s.name = name;
    AnimDesc a;
    a.layers.push_back(layer);
    s.anims.emplace_back("ANIMATION_0", a);
    return s;
}

SpriteDesc LayoutSprite(const std::string& name, const std::vector<LayerDesc>& layers) {
    SpriteDesc s;
    s.name = name;
    AnimDesc a;
    for (const LayerDesc& l : layers) a.layers.push_back(l);
    s.anims.emplace_back("ANIMATION_0", a);
    return s;
}

// A layer nothing is placed at, keeping the numbering of the others.
LayerDesc Spare(int i) { return LayoutLayer("SPARE" + std::to_string(i), 0, 0, 1, 1); }

// The replay list: a deep blue field with white rows, its scroll bar on the
// right inside the field.
const int kListW = 300, kListH = 250, kBarW = 20, kArrowH = 20;
// The rows' width: from 12 pixels inside the field to 6 before the bar.
const int kListTextW = kListW - kBarW - 4 - 18;

void AddListSprites(Pictures& pics, CollectionDesc& col) {
    const std::string field = pics.Put("ListField", EntryField(kListW, kListH, FieldLook{0x2C60A0, 0x22508A, 0x1E4E84}));
    const std::string fieldOff = pics.Put("ListFieldOff", EntryField(kListW, kListH, FieldLook{0x9AA8B6, 0x8494A4, 0x6C7C8C}));
    const int barX = kListW - kBarW - 4;
    SpriteDesc list;
    list.name = "LIST";
    AnimDesc a;
    a.layers.push_back(LayoutLayer("UP", barX, 4, kBarW, kArrowH));
    a.layers.push_back(LayoutLayer("DOWN", barX, kListH - 4 - kArrowH, kBarW, kArrowH));
    a.layers.push_back(LayoutLayer("TRACK", barX, 4 + kArrowH, kBarW, kListH - 8 - 2 * kArrowH));
    a.layers.push_back(LayoutLayer("TEXT", 12, 8, kListTextW, kListH - 16));
    a.layers.push_back(Picture("FIELD", field));
    list.anims.emplace_back("ANIMATION_0", a);
    col.sprites.push_back(list);

    Canvas track(kBarW, kListH - 8 - 2 * kArrowH);
    RoundedRect(track.Cr(), 5, 0, kBarW - 10, track.Height(), 5);
    SetColour(track.Cr(), Rgb(0x1E4E84), 0.8);
    cairo_fill(track.Cr());
    col.sprites.push_back(OneLayerSprite("TRACK", Picture("TRACK", pics.Put("ListTrack", track.ToImage()))));

    const char* states[3] = {"N", "H", "P"};
    const uint32_t fills[3] = {0xFFE08A, 0xFFFFFF, 0xF2B040};
    for (int k = 0; k < 3; ++k)
        col.sprites.push_back(OneLayerSprite(std::string("THUMB_") + states[k],
                                             Picture("THUMB", pics.Put(std::string("ListThumb") + states[k],
                                                                       Tile(kBarW, 34, fills[k])))));
    for (int dir = 0; dir < 2; ++dir) {
        for (int k = 0; k < 3; ++k) {
            Canvas c(kBarW, kArrowH);
            c.Paint(Tile(kBarW, kArrowH, fills[k]), 0, 0);
            cairo_t* cr = c.Cr();
            const double tip = dir == 0 ? 6 : 14, base = dir == 0 ? 13 : 7;
            cairo_move_to(cr, 10, tip);
            cairo_line_to(cr, 5, base);
            cairo_line_to(cr, 15, base);
            cairo_close_path(cr);
            SetColour(cr, Rgb(0x8A4A12));
            cairo_fill(cr);
            const std::string name = std::string(dir == 0 ? "ListUp" : "ListDown") + states[k];
            const std::string sprite = std::string(dir == 0 ? "UP_" : "DOWN_") + states[k];
            col.sprites.push_back(OneLayerSprite(sprite, Picture("ARROW", pics.Put(name, c.ToImage()))));
        }
    }
    col.sprites.push_back(OneLayerSprite("LIST_SPARE", LayoutLayer("SPARE", 0, 0, 1, 1)));  // 11: unused
    col.sprites.push_back(OneLayerSprite("LIST_DISABLED", Picture("FIELD", fieldOff)));
}

// The details of the chosen replay. The scene writes the mode's name at the
// card's top-left in brown (on a cream tab, so it fits whole), the stage's
// score row 30 pixels lower in white (on a deep brown band) and the game's
// total row 60 pixels lower in blue (on the cream card).
const int kDetailsW = 250, kDetailsH = 96;

void AddDetailsSprites(Pictures& pics, CollectionDesc& col) {
    Canvas c(kDetailsW, kDetailsH);
    cairo_t* cr = c.Cr();
    RoundedRect(cr, 2, 1, 170, 30, 8);
    SetColour(cr, Rgb(0xB5651D));
    cairo_fill(cr);
    RoundedRect(cr, 3.5, 2.5, 167, 27, 7);
    SetColour(cr, Rgb(0xFFF6DE));
    cairo_fill(cr);
    RoundedRect(cr, 1.5, 20.5, kDetailsW - 3, kDetailsH - 22, 10);
    SetColour(cr, Rgb(0xFFF6DE));
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb(0xB5651D));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundedRect(cr, 3.5, 2.5, 167, 24, 7);
    SetColour(cr, Rgb(0xFFF6DE));
    cairo_fill(cr);
    RoundedRect(cr, 6, 27, kDetailsW - 12, 24, 6);
    SetColour(cr, Rgb(0x6A3A10));
    cairo_fill(cr);
    LayerDesc card = Picture("CARD", pics.Put("Details", c.ToImage()));
    card.positionKeys = {Vec2f{0, 0}};
    col.sprites.push_back(OneLayerSprite("DLG_TEXT", card));
    col.sprites.push_back(LayoutSprite("DLG_TEXT_POS", {LayoutLayer("PANEL", 330, 63, kDetailsW, kDetailsH)}));
}

// The big list dialog both scenes use, and the name field under the list.
const int kViewW = 600, kViewH = 400;

// The name field's text, centred in the 300-wide field at (20, 330): as wide
// as the list's rows, so every name a player types there is listed whole,
// with a margin of 21 pixels to either end of the field.
LayerDesc NameTextLayer() {
    const int w = kListTextW;
    return LayoutLayer("NAME_TEXT", 20 + (300 - w) / 2, 337, w, 22);
}

void AddViewSprites(Pictures& pics, CollectionDesc& col, uint32_t band, uint32_t bandDark) {
    col.sprites.push_back(OneLayerSprite("DLG_VIEW", Picture("CARD", pics.Put("View", DialogCard(kViewW, kViewH, band, bandDark)))));
    col.sprites.push_back(OneLayerSprite("EDITBOX", Picture("FIELD", pics.Put("NameField", EntryField(300, 36, kNameField)))));
}

// A small question card.
void AddQuestionCard(Pictures& pics, CollectionDesc& col, const std::string& sprite, const std::string& file) {
    col.sprites.push_back(OneLayerSprite(sprite, Picture("CARD", pics.Put(file, DialogCard(340, 170, 0xFF9F6B, 0xE8663A)))));
}

void AddButtonSprites(CollectionDesc& col, const ButtonFaces& f, const std::string& n, const std::string& h,
                      const std::string& p) {
    col.sprites.push_back(OneLayerSprite(n, Picture("FACE", f.normal)));
    col.sprites.push_back(OneLayerSprite(h, Picture("FACE", f.over)));
    col.sprites.push_back(OneLayerSprite(p, Picture("FACE", f.pressed)));
}

void WriteShowResult(OutputFolder& out, Pictures& pics) {
    CollectionDesc col;
    AddListSprites(pics, col);

    // The result card: the text field, "OK" and "Save Replay".
    col.sprites.push_back(OneLayerSprite("DLG_CONFIRM", Picture("CARD", pics.Put("Result", DialogCard(320, 240, 0x6FD06A, 0x3A9E3E)))));
    col.sprites.push_back(OneLayerSprite("EDITBOX_CONFIRM", Picture("FIELD", pics.Put("ResultField", EntryField(280, 112, FieldLook{0x6A3A10, 0x4E2A0A, 0x2A1606})))));
    const ButtonFaces confirm = PutButtons(pics, "Confirm", 136, 40);
    AddButtonSprites(col, confirm, "BTN_CONFIRM_N", "BTN_CONFIRM_H", "BTN_CONFIRM_P");
    col.sprites.push_back(LayoutSprite("POS_CONFIRM", {
        LayoutLayer("TEXT", 32, 62, 256, 88),
        LayoutLayer("FIELD", 20, 52, 280, 112),
        LayoutLayer("OK", 17, 182, 136, 40),
        LayoutLayer("SAVE", 167, 182, 136, 40),
        Spare(4),
        LayoutLayer("DIALOG", 160, 120, 320, 240),
    }));

    // Saving: list, details, name, "Save" and "Cancel".
    AddViewSprites(pics, col, 0x6FD06A, 0x3A9E3E);
    const ButtonFaces view = PutButtons(pics, "Save", 115, 40);
    AddButtonSprites(col, view, "BTN_NORMAL", "BTN_HILIGHT", "BTN_PRESS");
    AddDetailsSprites(pics, col);
    col.sprites.push_back(LayoutSprite("POSITION", {
        LayoutLayer("LIST", 20, 56, kListW, kListH),
        Spare(1),
        LayoutLayer("SAVE", 335, 193, 115, 40),
        LayoutLayer("CANCEL", 465, 193, 115, 40),
        NameTextLayer(),
        LayoutLayer("NAME", 20, 330, 300, 36),
        Spare(6),
        LayoutLayer("DIALOG", 20, 40, kViewW, kViewH),
    }));

    // Replacing a listed replay.
    AddQuestionCard(pics, col, "DLG_CONFIRM2", "Replace");
    const ButtonFaces replace = PutButtons(pics, "Replace", 135, 40);
    AddButtonSprites(col, replace, "BTN_CONFIRM_N2", "BTN_CONFIRM_H2", "BTN_CONFIRM_P2");
    col.sprites.push_back(LayoutSprite("POS_CONFIRM2", {
        LayoutLayer("TEXT", 24, 52, 292, 50),
        LayoutLayer("REPLACE", 25, 114, 135, 40),
        LayoutLayer("CANCEL", 180, 114, 135, 40),
        Spare(3),
        LayoutLayer("DIALOG", 150, 155, 340, 170),
    }));
    out.Write("data\\ShowResult.kan", EncodeCollectionFile(col));
}

void WriteShowReplay(OutputFolder& out, Pictures& pics) {
    CollectionDesc col;
    AddListSprites(pics, col);
    AddViewSprites(pics, col, 0x6FB6F0, 0x3A82D0);
    const ButtonFaces view = PutButtons(pics, "Browse", 82, 40);
    AddButtonSprites(col, view, "BTN_NORMAL", "BTN_HILIGHT", "BTN_PRESS");
    AddDetailsSprites(pics, col);
    col.sprites.push_back(LayoutSprite("POSITION", {
        LayoutLayer("LIST", 20, 56, kListW, kListH),
        Spare(1),
        LayoutLayer("VIEW", 332, 193, 82, 40),
        LayoutLayer("DELETE", 418, 193, 82, 40),
        LayoutLayer("CANCEL", 504, 193, 82, 40),
        NameTextLayer(),
        LayoutLayer("NAME", 20, 330, 300, 36),
        Spare(7),
        LayoutLayer("DIALOG", 20, 40, kViewW, kViewH),
    }));
    AddQuestionCard(pics, col, "DLG_CONFIRM", "Delete");
    const ButtonFaces confirm = PutButtons(pics, "Confirm", 135, 40);
    AddButtonSprites(col, confirm, "BTN_CONFIRM_N", "BTN_CONFIRM_H", "BTN_CONFIRM_P");
    col.sprites.push_back(LayoutSprite("POS_CONFIRM", {
        LayoutLayer("TEXT", 24, 52, 292, 50),
        LayoutLayer("DELETE", 25, 114, 135, 40),
        LayoutLayer("CANCEL", 180, 114, 135, 40),
        Spare(3),
        LayoutLayer("DIALOG", 150, 155, 340, 170),
    }));
    out.Write("data\\ShowReplay.kan", EncodeCollectionFile(col));
}

}  // namespace

void WriteReplayContent(OutputFolder& out) {
    Pictures result(out, "data\\ShowResult");
    WriteShowResult(out, result);
    Pictures browser(out, "data\\ShowReplay");
    WriteShowReplay(out, browser);
}

} // namespace content
