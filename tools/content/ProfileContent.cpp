// The profile-selection scene: "data\SelectProfile.kan" (background, the
// players dialog with its five buttons and name field, the small name and
// message dialogs with their pictures, and the layouts) and
// "data\SelectProfileList.kan" (the list of names with its scroll bar).
#include "content/CardWords.h"
#include "content/Layout.h"
#include "content/Modules.h"
#include "content/Painting.h"
#include "content/PictureFiles.h"

#include <string>

namespace content {
namespace {

const char* const kDir = "data\\Profile\\";

std::string Put(OutputFolder& out, const std::string& name, const Image& img) {
    const std::string path = std::string(kDir) + name + ".tga";
    out.Write(path, EncodeTga(img, true));
    return path;
}

// The main dialog at (110, 86), 420 x 330; its children in its own
// coordinates.
const int kDlgX = 110, kDlgY = 86, kDlgW = 420, kDlgH = 330;
// The list is wide enough for the widest name the name fields take (220
// pixels of the kit font) between its left margin and its scroll bar.
const int kListX = 22, kListY = 100, kListW = 264, kListH = 210;
// The main dialog's buttons, right of the list.
const int kButtonW = 114;
// The small dialogs at (160, 150), 320 x 170.
const int kSmallX = 160, kSmallY = 150, kSmallW = 320, kSmallH = 170;

void AddButtonSet(OutputFolder& out, CollectionDesc& col, const std::string& prefix, const std::string& text,
                  int w, int h, uint32_t top, uint32_t bottom) {
    const struct {
        const char* state;
        double lighten;
        bool pressed;
    } states[] = {{"_NORMAL", 0.0, false}, {"_OVER", 0.3, false}, {"_CLICK", -0.2, true}};
    for (const auto& s : states) {
        const Rgba t = s.lighten >= 0 ? Mix(Rgb(top), Rgb(0xFFFFFF), s.lighten) : Mix(Rgb(top), Rgb(0), -s.lighten);
        const Rgba b = s.lighten >= 0 ? Mix(Rgb(bottom), Rgb(0xFFFFFF), s.lighten)
                                      : Mix(Rgb(bottom), Rgb(0), -s.lighten);
        const uint32_t tc = uint32_t(t.r) << 16 | uint32_t(t.g) << 8 | t.b;
        const uint32_t bc = uint32_t(b.r) << 16 | uint32_t(b.g) << 8 | b.b;
        const std::string name = prefix + s.state;
        const Image pill = PillButton(w, h, text, h * 0.45, ButtonColours{tc, bc, 0x20304A, 0xFFFFFF},
                                      s.pressed ? ButtonState::Pressed : ButtonState::Normal);
        col.sprites.push_back(StillSprite(name, Put(out, name, pill)));
    }
}

SpriteDesc LayoutSprite(const std::string& name, const std::vector<std::pair<std::string, std::vector<LayerDesc>>>& anims) {
    SpriteDesc s;
    s.name = name;
    for (const auto& a : anims) {
        AnimDesc d;
        for (const LayerDesc& l : a.second)
            d.layers.push_back(l);
        s.anims.emplace_back(a.first, d);
    }
    return s;
}

Image PlayersDialog() {
    Image card = TitledCard(kDlgW, kDlgH, "Players", "", "", CardLook{0xFFF8E6, 0xFFE2B0, 0x6B3E16});
    return card;
}

void WriteProfileCollection(OutputFolder& out) {
    CollectionDesc col;
    col.sprites.push_back(StillSprite("BG1", Put(out, "Background", TitledBackdrop("Who is playing?", 4))));
    col.sprites.push_back(StillSprite("DIALOG", Put(out, "Dialog", PlayersDialog())));
    const uint32_t cardTop = 0xFFF8E6, cardBottom = 0xFFE2B0, cardBorder = 0x6B3E16;
    col.sprites.push_back(StillSprite(
        "DIALOG_SMALL", Put(out, "DialogSmall", TitledCard(kSmallW, kSmallH, "Your name", "", "",
                                                          CardLook{0x2A5A96, 0x16345E, 0xFFFFFF, 20, 0x0E2447}))));
    for (const CardWords& m : ProfileMessages())
        col.sprites.push_back(StillSprite(
            m.sprite, Put(out, m.sprite, TitledCard(kSmallW, kSmallH, m.title, m.lines,
                                                   CardLook{cardTop, cardBottom, cardBorder}))));
    col.sprites.push_back(StillSprite("EDIT", Put(out, "Edit", EntryField(kListW, 34, kNameField))));
    col.sprites.push_back(StillSprite("EDIT_DIS", Put(out, "EditDisabled", EntryField(kListW, 34, kNameFieldOff))));
    col.sprites.push_back(StillSprite("EDIT_SMALL", Put(out, "EditSmall", EntryField(240, 34, kNameField))));

    // The main dialog's buttons down its right side; Accept and Cancel below.
    AddButtonSet(out, col, "BUTTON_ADD", "Add", kButtonW, 40, 0x7AD870, 0x2E9A3A);
    AddButtonSet(out, col, "BUTTON_EDIT", "Rename", kButtonW, 40, 0x7ABCF0, 0x2E6AB8);
    AddButtonSet(out, col, "BUTTON_DELETE", "Delete", kButtonW, 40, 0xFF9A7A, 0xD8483A);
    AddButtonSet(out, col, "BUTTON_ACCEPT", "Play", kButtonW, 40, 0xFFD86A, 0xE09A1E);
    AddButtonSet(out, col, "BUTTON_CANCEL", "Back", kButtonW, 40, 0xC8C8D8, 0x7A7A96);
    AddButtonSet(out, col, "BUTTON_OK", "Ok", 110, 40, 0x7AD870, 0x2E9A3A);
    AddButtonSet(out, col, "BUTTON_YES", "Yes", 110, 40, 0x7AD870, 0x2E9A3A);
    AddButtonSet(out, col, "BUTTON_NO", "No", 110, 40, 0xFF9A7A, 0xD8483A);
    AddButtonSet(out, col, "BUTTON_CANCEL_CONFIRM", "Cancel", 110, 40, 0xC8C8D8, 0x7A7A96);

    const int bx = kListX + kListW + 10, bw = kButtonW;
    col.sprites.push_back(LayoutSprite(
        "DIALOG_SELPRO_POS",
        {{"POS",
          {LayoutLayer("UNUSED", 0, 0, 1, 1), LayoutLayer("UNUSED", 0, 0, 1, 1), LayoutLayer("ADD", bx, 56, bw, 40),
           LayoutLayer("RENAME", bx, 102, bw, 40), LayoutLayer("DELETE", bx, 148, bw, 40),
           LayoutLayer("ACCEPT", bx, 218, bw, 40), LayoutLayer("CANCEL", bx, 264, bw, 40)}},
         {"DLG_POS", {LayoutLayer("DIALOG", kDlgX, kDlgY, kDlgW, kDlgH)}}}));
    // The name fields' text rectangles reach five rows above the line the
    // text is centred on, where a Thai tone mark stacked over an upper vowel
    // rises, and as far below; the text itself stands where a rectangle six
    // rows shorter would centre it.
    col.sprites.push_back(LayoutSprite(
        "EDIT_SEL_PRO_POS",
        {{"ANIMATION_0", {LayoutLayer("FIELD", kListX, 56, kListW, 34), LayoutLayer("TEXT", kListX + 10, 59, kListW - 20, 28)}}}));
    col.sprites.push_back(LayoutSprite(
        "DIALOG_SMALL_POS",
        {{"POS",
          {LayoutLayer("UNUSED", 0, 0, 1, 1), LayoutLayer("OK_ALONE", 105, 108, 110, 40),
           LayoutLayer("LEFT", 40, 108, 110, 40), LayoutLayer("RIGHT", 170, 108, 110, 40),
           LayoutLayer("UNUSED", 0, 0, 1, 1), LayoutLayer("LABEL", 20, 46, 280, 20)}},
         {"DLG_POS", {LayoutLayer("DIALOG", kSmallX, kSmallY, kSmallW, kSmallH)}}}));
    col.sprites.push_back(LayoutSprite(
        "EDIT_SMALL_POS",
        {{"ANIMATION_0", {LayoutLayer("FIELD", 36, 68, 240, 34), LayoutLayer("TEXT", 46, 71, 220, 28)}}}));
    out.Write("data\\SelectProfile.kan", EncodeCollectionFile(col));
}

// Sprite 0 lays out the list (up, down, track, text area, background) and
// is its frame; sprites 1..12 are the bar's track, thumb, buttons and the
// disabled frame; "POSITION" places the list inside the dialog.
void WriteListCollection(OutputFolder& out) {
    const int barW = 22;
    Canvas frame(kListW, kListH);
    {
        cairo_t* cr = frame.Cr();
        RoundedRect(cr, 1, 1, kListW - 2, kListH - 2, 10);
        SetColour(cr, Rgb(0x2C3E5C));
        cairo_fill_preserve(cr);
        SetColour(cr, Rgb(0x1A2438));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    const std::string framePic = Put(out, "List", frame.ToImage());
    auto Block = [&](const std::string& name, int w, int h, uint32_t top, uint32_t bottom, const char* arrow) {
        Canvas c(w, h);
        cairo_t* cr = c.Cr();
        RoundedRect(cr, 1, 1, w - 2, h - 2, 5);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
        AddStop(g, 0, Rgb(top));
        AddStop(g, 1, Rgb(bottom));
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        SetColour(cr, Rgb(0x1A2438));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        if (arrow != nullptr) {
            const double cx = w / 2.0, cy = h / 2.0, s = w * 0.25, d = arrow[0] == 'u' ? -1 : 1;
            cairo_move_to(cr, cx - s, cy - d * s * 0.5);
            cairo_line_to(cr, cx + s, cy - d * s * 0.5);
            cairo_line_to(cr, cx, cy + d * s * 0.6);
            cairo_close_path(cr);
            SetColour(cr, Rgb(0xFFFFFF));
            cairo_fill(cr);
        }
        return Put(out, name, c.ToImage());
    };
    const int trackH = kListH - 2 * barW - 8;
    const std::string track = Block("Track", barW, trackH, 0x9AA8C0, 0xC8D2E4, nullptr);
    const std::string thumbN = Block("Thumb", barW, 34, 0xFFD86A, 0xE09A1E, nullptr);
    const std::string thumbO = Block("ThumbOver", barW, 34, 0xFFE89A, 0xF0B040, nullptr);
    const std::string upN = Block("Up", barW, barW, 0x7ABCF0, 0x2E6AB8, "up");
    const std::string upO = Block("UpOver", barW, barW, 0xA8D4FA, 0x4A86D0, "up");
    const std::string downN = Block("Down", barW, barW, 0x7ABCF0, 0x2E6AB8, "down");
    const std::string downO = Block("DownOver", barW, barW, 0xA8D4FA, 0x4A86D0, "down");

    CollectionDesc col;
    const int barX = kListW - barW - 4;
    SpriteDesc layout;
    layout.name = "LIST";
    AnimDesc a;
    a.layers.push_back(LayoutLayer("UP", barX, 4, barW, barW));
    a.layers.push_back(LayoutLayer("DOWN", barX, kListH - barW - 4, barW, barW));
    a.layers.push_back(LayoutLayer("TRACK", barX, 4 + barW, barW, trackH));
    a.layers.push_back(LayoutLayer("TEXT", 10, 8, barX - 16, kListH - 16));
    a.layers.push_back(LayerDesc::Still("FRAME", PictureDesc::Whole(framePic), 0, 0));
    layout.anims.emplace_back("ANIMATION_0", a);
    col.sprites.push_back(layout);
    const std::string parts[12] = {track, thumbN, thumbO, thumbN, upN, upO, upN, downN, downO, downN, framePic, framePic};
    for (int k = 0; k < 12; ++k)
        col.sprites.push_back(StillSprite("PART_" + std::to_string(k + 1), parts[k]));
    col.sprites.push_back(LayoutSprite("POSITION", {{"ANIMATION_0", {LayoutLayer("LIST", kListX, kListY, kListW, kListH)}}}));
    out.Write("data\\SelectProfileList.kan", EncodeCollectionFile(col));
}

} // namespace

void WriteSelectProfileContent(OutputFolder& out) {
    WriteProfileCollection(out);
    WriteListCollection(out);
}

} // namespace content
