// The widget kit's own data: default frames for buttons, dialogs, edit and
// list boxes, slide bars and check boxes, and the four caption fonts.
#include "content/Art.h"
#include "content/Fonts.h"
#include "content/Frames.h"
#include "content/Modules.h"
#include "content/Panel.h"
#include "content/PictureFiles.h"

namespace content {

namespace {

const char* const kKitFolder = "GWK\\Data\\";

PanelStyle ButtonStyle(uint32_t border, uint32_t top, uint32_t fill, uint32_t bottom, double gloss, int lip) {
    PanelStyle s;
    s.lip = lip;
    s.lipColour = Rgb(border);
    s.radius = 7;
    s.border = Rgb(border);
    s.borderWidth = 1.5;
    s.top = Rgb(top);
    s.fill = Rgb(fill);
    s.bottom = Rgb(bottom);
    s.topBand = 9;
    s.bottomBand = 9 - lip;
    s.gloss = gloss;
    s.innerLight = Rgb(0xFFFFFF, 150);
    return s;
}

PanelStyle FieldStyle(uint32_t border, uint32_t fill, uint32_t bottom, double radius, int band) {
    PanelStyle s;
    s.radius = radius;
    s.border = Rgb(border);
    s.borderWidth = 1.5;
    s.top = Rgb(fill);
    s.fill = Rgb(fill);
    s.bottom = Rgb(bottom);
    s.topBand = band;
    s.bottomBand = band;
    s.insetShade = 0.28;
    return s;
}

PanelStyle DialogStyle() {
    PanelStyle s;
    s.radius = 10;
    s.border = Rgb(0x4F93D6);
    s.borderWidth = 2;
    s.top = Rgb(0xDDF0FF);
    s.fill = Rgb(0xFFFCF3);
    s.bottom = Rgb(0xF3EAD2);
    s.topBand = 14;
    s.bottomBand = 10;
    s.gloss = 0.5;
    s.innerLight = Rgb(0xFFFFFF, 200);
    // A drop shadow would darken where edge tiles overlap; an opaque lip does not.
    s.lip = 4;
    s.lipColour = Rgb(0x3A74B0);
    return s;
}

// The check mark: a green tick with a darker rim and a light inner stroke.
Image CheckMark() {
    Canvas c(18, 18);
    cairo_t* cr = c.Cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    auto tick = [cr]() {
        cairo_move_to(cr, 3.5, 9.5);
        cairo_line_to(cr, 7.5, 13.5);
        cairo_line_to(cr, 14.5, 4.5);
    };
    tick();
    SetColour(cr, Rgb(0x1E6B2A));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    tick();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 3, 0, 15);
    AddStop(g, 0, Rgb(0x8BE77A));
    AddStop(g, 1, Rgb(0x2FA84A));
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
    return c.ToImage();
}

// The pressed mark: a soft blue glow over the box while it is held.
Image PressedMark() {
    Canvas c(16, 16);
    cairo_t* cr = c.Cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(8, 8, 1, 8, 8, 8);
    AddStop(g, 0, Rgb(0x2C7BE0, 150));
    AddStop(g, 0.7, Rgb(0x2C7BE0, 90));
    AddStop(g, 1, Rgb(0x2C7BE0, 0));
    RoundedRect(cr, 0, 0, 16, 16, 5);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return c.ToImage();
}

AnimDesc CentredMark(OutputFolder& out, const std::string& file, const Image& img) {
    out.Write(file, EncodeTga(img, true));
    AnimDesc a;
    a.layers.push_back(LayerDesc::Still("MARK", PictureDesc::Whole(file), float(-img.width / 2), float(-img.height / 2)));
    return a;
}

SpriteDesc Frame(OutputFolder& out, const std::string& sprite, const std::string& file, const PanelStyle& s, int bands) {
    const Bands b{bands, bands, bands, bands};
    return WriteFrameSprite(out, sprite, kKitFolder + file, CutFrame(PanelPainter(s), b));
}

void WriteKitFonts(OutputFolder& out) {
    FontSpec spec;
    spec.name = "NL";
    spec.latinFace = kDejaVuSansBold;
    spec.latinPixels = 14;
    // A column closer set than the face's own spacing, so that the angel
    // windows' "Sleep" (39 pixels) fits their 40-pixel panes.
    spec.narrowerBy = 1;
    spec.thaiFace = kLomaBold;
    spec.thaiPixels = 15;
    spec.sheetWidth = 256;
    GlyphSheet sheet = RasteriseFont(spec);
    out.Write(std::string(kKitFolder) + "NL.kvf", EncodeFontFile(sheet.metrics));
    // The four kit colours in their own exact shades: black, white, brown, blue.
    // Blue and brown are the captions of the cream buttons, drawn over a black
    // copy two pixels right and down: a pixel bolder to the right and below,
    // they cover that copy but for a thin dark rim, which reads as their
    // drop shadow rather than as a second, misregistered print. All four
    // share one metrics file, so the letters keep their places and widths.
    const GlyphSheet bold = Emboldened(sheet, 1, 1);
    auto sheetIn = [](const GlyphSheet& glyphs, uint32_t rgb) {
        return pictures::EncodeGif(ColourSheet(glyphs, GradientShader(Rgb(rgb), Rgb(rgb))));
    };
    const Bytes white = sheetIn(sheet, kKitWhite);
    out.Write(std::string(kKitFolder) + "Font_NL_B.gif", sheetIn(sheet, kKitBlack));
    out.Write(std::string(kKitFolder) + "Font_NL_W.gif", white);
    out.Write(std::string(kKitFolder) + "Font_NL_White.gif", white);  // the play scene's spelling
    out.Write(std::string(kKitFolder) + "Font_NL_Br.gif", sheetIn(bold, kKitBrown));
    out.Write(std::string(kKitFolder) + "Font_NL_Blue.gif", sheetIn(bold, kKitBlue));
}

} // namespace

void WriteKitContent(OutputFolder& out) {
    CollectionDesc kit;
    auto add = [&kit](SpriteDesc s) { kit.sprites.push_back(std::move(s)); };
    // Buttons: light sky at rest, sunny when hovered, pressed in.
    add(Frame(out, "BUTTON_001_N", "Button_001_N", ButtonStyle(0x3E86CF, 0xFFFFFF, 0xCBE7FF, 0x8CC1EF, 0.75, 2), 9));
    add(Frame(out, "BUTTON_001_H", "Button_001_H", ButtonStyle(0xD98C12, 0xFFFFFF, 0xFFEEA6, 0xFFC844, 0.8, 2), 9));
    {
        PanelStyle p = ButtonStyle(0x2A66A8, 0x8FC0EA, 0xB9DBF7, 0xDCEEFF, 0, 0);
        p.insetShade = 0.35;
        p.innerLight = Rgb(0xFFFFFF, 60);
        add(Frame(out, "BUTTON_001_P", "Button_001_P", p, 9));
    }
    add(Frame(out, "DIALOG_001", "Dialog_001", DialogStyle(), 16));
    add(Frame(out, "EDIT_001_N", "Edit_001_N", FieldStyle(0x5B93CC, 0xFFFFFF, 0xEEF6FF, 5, 5), 6));
    add(Frame(out, "EDIT_001_D", "Edit_001_D", FieldStyle(0xA5A9AF, 0xE9EAEC, 0xDDDEE1, 5, 5), 6));
    add(Frame(out, "LIST_001_N", "List_001_N", FieldStyle(0x5B93CC, 0xF7FBFF, 0xE6F1FC, 7, 6), 8));
    add(Frame(out, "LIST_001_D", "List_001_D", FieldStyle(0xA5A9AF, 0xEDEEF0, 0xE0E1E4, 7, 6), 8));
    add(Frame(out, "SLIDEBAR_001_N", "SlideBar_001_N", FieldStyle(0x5B93CC, 0xCFE5F8, 0xB7D6F1, 5, 5), 6));
    add(Frame(out, "SLIDEBAR_001_D", "SlideBar_001_D", FieldStyle(0xA5A9AF, 0xDCDDE0, 0xCDCED2, 5, 5), 6));
    const Image check = CheckMark(), pressed = PressedMark();
    for (const char* state : {"N", "D"}) {
        const bool enabled = state[0] == 'N';
        SpriteDesc s = Frame(out, std::string("CHECKBOX_001_") + state, std::string("CheckBox_001_") + state,
                             enabled ? FieldStyle(0x3E86CF, 0xFFFFFF, 0xE4F1FF, 4, 5)
                                     : FieldStyle(0xA5A9AF, 0xE9EAEC, 0xDDDEE1, 4, 5),
                             6);
        s.anims.emplace_back("CHECK", CentredMark(out, std::string(kKitFolder) + "CheckMark_" + state + ".tga",
                                                  enabled ? check : [&check] {
                                                      Image g = check;
                                                      for (Rgba& p : g.pixels) {
                                                          uint8_t v = uint8_t((p.r * 3 + p.g * 6 + p.b) / 10);
                                                          p.r = p.g = p.b = uint8_t(90 + v / 2);
                                                      }
                                                      return g;
                                                  }()));
        s.anims.emplace_back("PRESSED", CentredMark(out, std::string(kKitFolder) + "CheckPressed_" + state + ".tga", pressed));
        add(std::move(s));
    }
    out.Write(std::string(kKitFolder) + "GWK.kan", EncodeCollectionFile(kit));
    WriteKitFonts(out);
}

} // namespace content
