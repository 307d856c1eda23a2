// The high-score scene: "data\high.kan" with the background holding both
// table boards, the row layouts, the Back and Reset buttons, the name-entry
// and reset dialogs and their plain buttons (the kit writes the captions).
#include "content/Layout.h"
#include "content/Modules.h"
#include "content/Painting.h"
#include "content/PictureFiles.h"

#include <cmath>
#include <string>

namespace content {
namespace {

const char* const kDir = "data\\High\\";

std::string Put(OutputFolder& out, const std::string& name, const Image& img) {
    const std::string path = std::string(kDir) + name + ".tga";
    out.Write(path, EncodeTga(img, true));
    return path;
}

// Two boards side by side; five rows each.
const int kBoardY = 96, kBoardW = 282, kBoardH = 292, kRowY = 160, kRowStep = 42;
const int kBoardX[2] = {28, 330};

Image Background() {
    Image bg = TitledBackdrop("High Scores", 6);
    Canvas c(640, 480);
    c.Paint(bg, 0, 0);
    cairo_t* cr = c.Cr();
    const char* titles[2] = {"Classic", "Short Game"};
    const uint32_t bands[2] = {0x2E6AB8, 0xC0561E};
    for (int b = 0; b < 2; ++b) {
        const double x = kBoardX[b];
        RoundedRect(cr, x + 5, kBoardY + 7, kBoardW, kBoardH, 22);
        SetColour(cr, Rgb(0x000000), 0.22);
        cairo_fill(cr);
        RoundedRect(cr, x, kBoardY, kBoardW, kBoardH, 22);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, kBoardY, 0, kBoardY + kBoardH);
        AddStop(g, 0, Rgb(0x34507A));
        AddStop(g, 1, Rgb(0x1E3050));
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        SetColour(cr, Rgb(0xFFFFFF), 0.9);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        RoundedRect(cr, x + 16, kBoardY + 12, kBoardW - 32, 38, 14);
        SetColour(cr, Rgb(bands[b]));
        cairo_fill(cr);
        DrawTextCentred(cr, BoldSansFont(), titles[b], 22, x + kBoardW / 2.0, kBoardY + 31, Rgb(0xFFFFFF), Rgb(0xFFE7A0), Rgb(0x1A2438), 4);
        for (int r = 0; r < 5; ++r) {
            const double y = kRowY + r * kRowStep - 8;
            RoundedRect(cr, x + 14, y, kBoardW - 28, 34, 10);
            SetColour(cr, Rgb(0xFFFFFF), r % 2 ? 0.06 : 0.12);
            cairo_fill(cr);
            // The rank on a small medal.
            const uint32_t medal = r == 0 ? 0xF2C12E : r == 1 ? 0xC8CCD8 : r == 2 ? 0xD08A4A : 0x6A88B8;
            cairo_new_path(cr);
            cairo_arc(cr, x + 34, y + 17, 12, 0, 2 * M_PI);
            SetColour(cr, Rgb(medal));
            cairo_fill(cr);
            DrawTextCentred(cr, BoldSansFont(), std::to_string(r + 1), 14, x + 34, y + 17, Rgb(0xFFFFFF), Rgb(0xFFFFFF), Rgb(0x1A2438), 2);
        }
    }
    return c.ToImage();
}

AnimDesc RowLayout(int board) {
    AnimDesc a;
    const int x = kBoardX[board];
    // A name may use its row up to the score's right edge: the scene shortens
    // it to end before the score's own text, wherever a score of that row
    // begins.
    for (int r = 0; r < 5; ++r)
        a.layers.push_back(LayoutLayer("NAME", x + 54, kRowY + r * kRowStep, 206, 20));
    for (int r = 0; r < 5; ++r)
        a.layers.push_back(LayoutLayer("SCORE", x + 144, kRowY + r * kRowStep, 116, 20));
    return a;
}

// A button's three state sprites prefix + states[0..2]; an empty text leaves
// the caption to the kit.
void AddStates(OutputFolder& out, CollectionDesc& col, const std::string& prefix, const char* const states[3],
               const std::string& text, int w, int h, const ButtonColours& colours) {
    const std::string names[3] = {prefix + states[0], prefix + states[1], prefix + states[2]};
    if (text.empty())
        AddCaptionButtonSprites(out, col, std::string(kDir) + prefix, w, h, names);
    else
        AddButtonSprites(out, col, std::string(kDir) + prefix, w, h, colours, text, 17, names);
}

SpriteDesc Layout(const std::string& name, const std::string& anim, const std::vector<LayerDesc>& layers) {
    SpriteDesc s;
    s.name = name;
    AnimDesc a;
    for (const LayerDesc& l : layers) a.layers.push_back(l);
    s.anims.emplace_back(anim, a);
    return s;
}

} // namespace

void WriteHighScoreContent(OutputFolder& out) {
    CollectionDesc col;
    col.sprites.push_back(StillSprite("BG1", Put(out, "Background", Background())));

    SpriteDesc table;
    table.name = "HIGH_SCORE";
    table.anims.emplace_back("SCORE_POS_MODE1", RowLayout(0));
    table.anims.emplace_back("SCORE_POS_MODE2", RowLayout(1));
    col.sprites.push_back(table);

    const char* const bigStates[3] = {"_NORMAL", "_OVER", "_CLICK"};
    AddStates(out, col, "BUTTON_BACK", bigStates, "Back", 108, 38, kBlueButton);
    AddStates(out, col, "BUTTON_SEND", bigStates, "Reset", 108, 38, kRedButton);
    col.sprites.push_back(Layout("BUTTON_POS", "POS",
                                 {LayoutLayer("BACK", 150, 414, 108, 38), LayoutLayer("RESET", 382, 414, 108, 38)}));

    // The dialogs' plain buttons: the kit draws "Ok", "Yes" and "No" on them.
    const char* const smallStates[3] = {"NORMAL", "HILIGHT", "PRESS"};
    AddStates(out, col, "BTN_", smallStates, "", 100, 38, kCaptionButton);

    // The kit writes the dialogs' questions in white: deep blue cards.
    const CardLook look{0x2A5A96, 0x16345E, 0xFFFFFF, 20, 0x0E2447};
    col.sprites.push_back(StillSprite("EDIT_NAME_DLG", Put(out, "NameDialog", TitledCard(320, 170, "New high score!", "", "", look))));
    col.sprites.push_back(StillSprite("DLG_CONFIRM", Put(out, "ResetDialog", TitledCard(320, 160, "Reset scores", "", "", look))));
    col.sprites.push_back(StillSprite("EDIT", Put(out, "Edit", EntryField(240, 34, kNameField))));

    // Animation 0 of "EDIT_NAME_POS" ("POS") places the Ok button (layer 1)
    // and the label (layer 2) inside the dialog; "DLG_POS" the dialog itself.
    SpriteDesc namePos;
    namePos.name = "EDIT_NAME_POS";
    AnimDesc pos;
    pos.layers.push_back(LayoutLayer("UNUSED", 0, 0, 1, 1));
    pos.layers.push_back(LayoutLayer("OK", 110, 116, 100, 38));
    pos.layers.push_back(LayoutLayer("LABEL", 20, 46, 280, 20));
    namePos.anims.emplace_back("POS", pos);
    AnimDesc dlg;
    dlg.layers.push_back(LayoutLayer("DIALOG", 160, 150, 320, 170));
    namePos.anims.emplace_back("DLG_POS", dlg);
    col.sprites.push_back(namePos);
    col.sprites.push_back(Layout("EDIT_POS", "ANIMATION_0",
                                 {LayoutLayer("FIELD", 40, 72, 240, 34), LayoutLayer("TEXT", 50, 79, 220, 20)}));
    // The reset dialog: Yes, No and the question in its own coordinates,
    // the dialog's place on layer 4.
    col.sprites.push_back(Layout("DLG_POS", "ANIMATION_0",
                                 {LayoutLayer("YES", 50, 104, 100, 38), LayoutLayer("NO", 170, 104, 100, 38),
                                  LayoutLayer("LABEL", 20, 56, 280, 24), LayoutLayer("UNUSED", 0, 0, 1, 1),
                                  LayoutLayer("DIALOG", 160, 160, 320, 160)}));
    out.Write("data\\high.kan", EncodeCollectionFile(col));
}

} // namespace content
