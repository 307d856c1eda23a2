// The main menu, "data\mainmenu.kan": the backdrop with the title, the menu
// buttons, the play panel with its five entries, the continue dialog, the
// exit dialog, their layout sprites and the fades.
#include "content/Layout.h"
#include "content/Modules.h"
#include "content/Painting.h"
#include "content/PictureFiles.h"

namespace content {

namespace {

const char* const kFolder = "data\\Frontend\\Menu\\";


// Where things lie on the screen (and, for dialog children, in the dialog).
// The greeting's box is as wide as the widest name the name fields let a
// player type (220 pixels of the kit font) and its shadow.
const int kGreetX = 22, kGreetY = 414, kGreetW = 230, kGreetH = 22;
struct Place {
    int x, y, w, h;
};
const Place kPlay{200, 160, 240, 72};
const Place kHighScores{100, 256, 210, 46};
const Place kOptions{330, 256, 210, 46};
const Place kChange{100, 312, 210, 46};
const Place kExtra{330, 312, 210, 46};
const Place kExit{520, 420, 100, 40};
const Place kPanel{170, 96, 300, 340};
const Place kDialog{140, 150, 360, 190};
const Place kSmall{170, 165, 300, 150};

Image Backdrop() {
    Canvas canvas(640, 480);
    cairo_t* cr = canvas.Cr();
    PaintSkyBackdrop(cr, 3);
    DrawTextCentred(cr, BoldSansFont(), "Plomver Ruzo", 56, 320, 88, Rgb(0x2F5D9A), Rgb(0x1E4478), Rgb(0xFFFFFF), 8);
    // A nest of eggs on the meadow, between the greeting and the exit.
    const double eggs[6][3] = {{306, 420, 20}, {344, 428, 22}, {384, 421, 20}, {422, 430, 18},
                               {480, 440, 16}, {283, 446, 15}};
    for (int i = 0; i < 6; ++i) PaintEgg(cr, eggs[i][0], eggs[i][1], eggs[i][2], i % 4);
    // The greeting's panel: white text on a deep blue plate.
    PaintCard(cr, kGreetX - 12, kGreetY - 8, kGreetW + 24, 2 * kGreetH + 20, CardLook{0x22508A, 0x14325E, 0xFFFFFF, 14});
    return canvas.ToImage();
}

Image PlayPanel() {
    Canvas c(kPanel.w + 6, kPanel.h + 8);
    cairo_t* cr = c.Cr();
    PaintCard(cr, 0, 0, kPanel.w, kPanel.h, CardLook{0xFFFFFF, 0xDCEEFF, 0x2F6FA8, 22});
    DrawTextCentred(cr, BoldSansFont(), "Choose a game", 22, kPanel.w / 2.0, 30, Rgb(0x2F5D9A), Rgb(0x2F5D9A));
    return c.ToImage();
}

Image ContinueDialog() {
    Canvas c(kDialog.w + 6, kDialog.h + 8);
    // The kit writes the question in white: a deep blue card.
    PaintCard(c.Cr(), 0, 0, kDialog.w, kDialog.h, CardLook{0x22508A, 0x14325E, 0xFFFFFF, 20});
    return c.ToImage();
}

Image ExitDialog() {
    Canvas c(kSmall.w + 6, kSmall.h + 8);
    cairo_t* cr = c.Cr();
    PaintCard(cr, 0, 0, kSmall.w, kSmall.h, CardLook{0xFFFFFF, 0xFFEBD6, 0xC0582A, 20});
    DrawTextCentred(cr, BoldSansFont(), "Do you really want", 20, kSmall.w / 2.0, 34, Rgb(0x7A3414), Rgb(0x7A3414));
    DrawTextCentred(cr, BoldSansFont(), "to leave the game?", 20, kSmall.w / 2.0, 62, Rgb(0x7A3414), Rgb(0x7A3414));
    return c.ToImage();
}

void Button(OutputFolder& out, CollectionDesc& c, const std::string& stem, const Place& p,
            const ButtonColours& look, const char* label, double size) {
    const std::string names[3] = {"BUTTON_" + stem + "_NORMAL", "BUTTON_" + stem + "_OVER",
                                  "BUTTON_" + stem + "_CLICK"};
    AddButtonSprites(out, c, std::string(kFolder) + stem, p.w, p.h, look, label, size, names);
}

void CaptionButton(OutputFolder& out, CollectionDesc& c, const std::string& file, int w, int h,
                   const std::string& normal, const std::string& over, const std::string& click) {
    const std::string names[3] = {normal, over, click};
    AddCaptionButtonSprites(out, c, std::string(kFolder) + file, w, h, names);
}

LayerDesc At(const char* name, const Place& p) { return LayoutLayer(name, p.x, p.y, p.w, p.h); }

} // namespace

void WriteMainMenuContent(OutputFolder& out) {
    CollectionDesc c;
    const std::string bg = std::string(kFolder) + "Backdrop.tga";
    out.Write(bg, EncodeTga(Backdrop(), false));
    c.sprites.push_back(StillSprite("BG1", bg, 0, 0, "0"));
    AddFadeSprites(c, bg, 0.5f);

    // The menu dialog spans the screen and draws nothing of its own: its one
    // layer is the shared transparent layout picture.
    SpriteDesc empty;
    empty.name = "DIALOG_EMPTY";
    AnimDesc emptyAnim;
    emptyAnim.layers.push_back(LayoutLayer("EMPTY", 0, 0, 640, 480));
    empty.anims.push_back({"0", emptyAnim});
    c.sprites.push_back(empty);

    Button(out, c, "PLAYGAME", kPlay, kGreenButton, "Play", 34);
    Button(out, c, "HIGH_SCORE", kHighScores, kBlueButton, "High Scores", 19);
    Button(out, c, "OPTION", kOptions, kBlueButton, "Options", 19);
    Button(out, c, "CHANGE", kChange, kBlueButton, "Change Player", 19);
    Button(out, c, "EXTRA", kExtra, kOrangeButton, "Extra Money", 19);
    Button(out, c, "EXIT", kExit, kRedButton, "Exit", 18);

    // "MENU": "POS" places the greeting (0) and the buttons (1-4, 6, 7);
    // "PLAYGAME_POS" the play panel's back button (0) and entries (1-5),
    // relative to the panel; its last layer is a spare.
    SpriteDesc menu;
    menu.name = "MENU";
    {
        AnimDesc pos;
        // Each greeting line's box reaches five rows above the line its text
        // is centred on, where a Thai tone mark stacked over an upper vowel
        // rises, and as far below; the text stands where it would in the
        // card's own line.
        pos.layers.push_back(LayoutLayer("GREETING", kGreetX, kGreetY - 4, kGreetW, kGreetH + 8));
        pos.layers.push_back(At("HIGH_SCORE", kHighScores));
        pos.layers.push_back(At("OPTION", kOptions));
        pos.layers.push_back(At("CHANGE", kChange));
        pos.layers.push_back(At("EXIT", kExit));
        pos.layers.push_back(LayoutLayer("UNUSED", 0, 0, 1, 1));
        pos.layers.push_back(At("PLAYGAME", kPlay));
        pos.layers.push_back(At("EXTRA", kExtra));
        menu.anims.emplace_back("POS", pos);
    }
    const Place entry{40, 58, 220, 42}, back{90, 290, 120, 36};
    const char* const modes[5] = {"Classic", "Relax", "Short Game", "Replays", "Hall of Fame"};
    const ButtonColours looks[5] = {kGreenButton, kBlueButton, kOrangeButton, kBlueButton, kBlueButton};
    {
        AnimDesc pos;
        pos.layers.push_back(At("BACK", back));
        for (int i = 0; i < 5; ++i) {
            const Place p{entry.x, entry.y + 46 * i, entry.w, entry.h};
            pos.layers.push_back(At(("MODE" + std::to_string(i + 1)).c_str(), p));
            Button(out, c, "PLAY_MODE" + std::to_string(i + 1), p, looks[i], modes[i], 19);
        }
        pos.layers.push_back(LayoutLayer("SPARE", 0, 0, 1, 1));
        menu.anims.emplace_back("PLAYGAME_POS", pos);
    }
    c.sprites.push_back(menu);
    Button(out, c, "PLAY_BACK", back, kRedButton, "Back", 17);

    // The play panel: its picture, placed by the last layer of "POS".
    {
        const std::string file = std::string(kFolder) + "PlayPanel.tga";
        out.Write(file, EncodeTga(PlayPanel(), true));
        SpriteDesc s = StillSprite("DLG_PLAYGAME", file, 0, 0, "0");
        AnimDesc pos;
        pos.layers.push_back(At("PANEL", kPanel));
        s.anims.emplace_back("POS", pos);
        c.sprites.push_back(s);
    }

    // The continue dialog: picture (animation 0), place (last layer of
    // animation 1); "POSITION" places its buttons and text inside it.
    {
        const std::string file = std::string(kFolder) + "ContinueDialog.tga";
        out.Write(file, EncodeTga(ContinueDialog(), true));
        SpriteDesc s = StillSprite("DIALOG", file, 0, 0, "0");
        AnimDesc pos;
        pos.layers.push_back(At("DIALOG", kDialog));
        s.anims.emplace_back("POS", pos);
        c.sprites.push_back(s);
        SpriteDesc p;
        p.name = "POSITION";
        AnimDesc a;
        a.layers.push_back(At("CONTINUE", Place{20, 128, 100, 40}));
        a.layers.push_back(At("NEWGAME", Place{130, 128, 100, 40}));
        a.layers.push_back(At("BACK", Place{240, 128, 100, 40}));
        a.layers.push_back(At("TEXT", Place{20, 22, 320, 90}));
        p.anims.emplace_back("0", a);
        c.sprites.push_back(p);
        for (const char* stem : {"CONTINUE", "NEWGAME", "EXIT"})
            CaptionButton(out, c, std::string("Dlg") + stem, 100, 40, std::string("NORMAL_") + stem,
                          std::string("HILIGHT_") + stem, std::string("PRESS_") + stem);
    }

    // The exit dialog: the question is part of its picture.
    {
        const std::string file = std::string(kFolder) + "ExitDialog.tga";
        out.Write(file, EncodeTga(ExitDialog(), true));
        c.sprites.push_back(StillSprite("DIALOG_SMALL", file, 0, 0, "0"));
        SpriteDesc p;
        p.name = "DIALOG_SMALL_POS";
        AnimDesc dlg;
        dlg.layers.push_back(At("DIALOG", kSmall));
        p.anims.emplace_back("DLG_POS", dlg);
        AnimDesc pos;
        pos.layers.push_back(At("YES", Place{40, 92, 100, 40}));
        pos.layers.push_back(At("NO", Place{160, 92, 100, 40}));
        p.anims.emplace_back("POS", pos);
        c.sprites.push_back(p);
        for (const char* stem : {"YES", "NO"})
            CaptionButton(out, c, stem, 100, 40, std::string("BUTTON_") + stem + "_NORMAL",
                          std::string("BUTTON_") + stem + "_OVER", std::string("BUTTON_") + stem + "_CLICK");
    }
    out.Write("data\\mainmenu.kan", EncodeCollectionFile(c));
}

} // namespace content
