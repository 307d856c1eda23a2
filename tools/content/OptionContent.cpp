// The options, "data\Option.kan": the backdrop with its panel, the two sound
// boxes (normal, pressed, checked; the kit draws their captions), the accept
// button, the layout "POSITION"/"POS" and the fades.
#include "content/Layout.h"
#include "content/Modules.h"
#include "content/Painting.h"
#include "content/PictureFiles.h"

#include <cmath>

namespace content {

namespace {

const char* const kFolder = "data\\Frontend\\Option\\";
const int kBoxW = 130, kBoxH = 48;
const int kOnX = 175, kOffX = 335, kBoxY = 214;
const int kAcceptX = 250, kAcceptY = 318, kAcceptW = 140, kAcceptH = 44;

Image Backdrop() {
    Canvas canvas(640, 480);
    cairo_t* cr = canvas.Cr();
    PaintSkyBackdrop(cr, 5);
    PaintCard(cr, 130, 90, 380, 300, CardLook{0xFFFFFF, 0xE4F2FF, 0x2F6FA8, 28}, 0.96);
    DrawTextCentred(cr, BoldSansFont(), "Options", 40, 320, 132, Rgb(0x2F5D9A), Rgb(0x1E4478), Rgb(0xFFFFFF), 4);
    DrawTextCentred(cr, BoldSansFont(), "Sound", 20, 334, 186, Rgb(0x34405A), Rgb(0x34405A));
    // A little speaker under the title.
    cairo_new_path(cr);
    cairo_move_to(cr, 262, 180);
    cairo_line_to(cr, 270, 180);
    cairo_line_to(cr, 278, 173);
    cairo_line_to(cr, 278, 199);
    cairo_line_to(cr, 270, 192);
    cairo_line_to(cr, 262, 192);
    cairo_close_path(cr);
    SetColour(cr, Rgb(0x44506A));
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) PaintEgg(cr, 80 + 160 * i, 440 - (i % 2) * 8, 18, i);
    return canvas.ToImage();
}

// A sound box: a rounded pill; pressed is lit, checked is a deep blue with a
// green lamp (so the kit's white caption reads on it, and the black caption
// of an unchecked box reads on the light ones).
Image SoundBox(int state) {
    Canvas c(kBoxW, kBoxH);
    cairo_t* cr = c.Cr();
    const uint32_t tops[3] = {0xFFFFFF, 0xFFF4C0, 0x4A8AD2};
    const uint32_t bottoms[3] = {0xE2ECF6, 0xFFD36A, 0x1F4F8E};
    RoundedRect(cr, 3, 5, kBoxW - 6, kBoxH - 8, 16);
    SetColour(cr, Rgb(0x0A2440), 0.25);
    cairo_fill(cr);
    RoundedRect(cr, 2, 2, kBoxW - 6, kBoxH - 8, 16);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 2, 0, kBoxH - 6);
    AddStop(g, 0.0, Rgb(tops[state]));
    AddStop(g, 1.0, Rgb(bottoms[state]));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Rgb(0x2F6FA8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The lamp at the left end.
    cairo_new_path(cr);
    cairo_arc(cr, 16, kBoxH / 2.0 - 2, 6, 0, 2 * M_PI);
    SetColour(cr, Rgb(state == 2 ? 0x6BFF6B : 0xB8C4D0));
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb(0x1B3A5A));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    return c.ToImage();
}

} // namespace

void WriteOptionContent(OutputFolder& out) {
    CollectionDesc c;
    const std::string bg = std::string(kFolder) + "Backdrop.tga";
    out.Write(bg, EncodeTga(Backdrop(), false));
    c.sprites.push_back(StillSprite("BG", bg, 0, 0, "0"));
    AddFadeSprites(c, bg, 0.4f);

    const char* const states[3] = {"NORMAL", "HILIGHT", "PRESS"};
    for (int s = 0; s < 3; ++s) {
        const std::string file = std::string(kFolder) + "SoundBox_" + states[s] + ".tga";
        out.Write(file, EncodeTga(SoundBox(s), true));
        c.sprites.push_back(StillSprite(std::string(states[s]) + "_ON", file, 0, 0, "0"));
        c.sprites.push_back(StillSprite(std::string(states[s]) + "_OFF", file, 0, 0, "0"));
    }
    const std::string accept[3] = {"NORMAL_BACK", "HILIGHT_BACK", "PRESS_BACK"};
    AddCaptionButtonSprites(out, c, std::string(kFolder) + "Accept", kAcceptW, kAcceptH, accept);

    SpriteDesc pos;
    pos.name = "POSITION";
    AnimDesc a;
    a.layers.push_back(LayoutLayer("SOUND_ON", kOnX, kBoxY, kBoxW, kBoxH));
    a.layers.push_back(LayoutLayer("SOUND_OFF", kOffX, kBoxY, kBoxW, kBoxH));
    a.layers.push_back(LayoutLayer("ACCEPT", kAcceptX, kAcceptY, kAcceptW, kAcceptH));
    pos.anims.emplace_back("POS", a);
    c.sprites.push_back(pos);
    out.Write("data\\Option.kan", EncodeCollectionFile(c));
}

} // namespace content
