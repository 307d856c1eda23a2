// The play scene's pop-ups: "data\hof.kan" with the 24 trophy cards (each
// opening and closing) and their place "HOF_POSITION", and "data\TTR.kan"
// with the 12 tip pages and "TTR_POSITION". The game writes the trophy's
// name at y 380 and a page's text from y 100 (after its leading line breaks,
// 17 pixels each), so the cards leave room for them: the trophy card has a
// name plate at its foot for two lines of name and how to close the card,
// and each page's picture fits above its text.
// The pages show the play scene's own eggs, tablets and angel, placed as
// extra layers over the card.
#include "content/Art.h"
#include "content/CardWords.h"
#include "content/Modules.h"
#include "content/Painting.h"
#include "content/PictureFiles.h"
#include "content/SpriteFiles.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace content {

namespace {

const char* const kDir = "data\\Popup\\";

std::string PopupFile(const std::string& name) { return std::string(kDir) + name + ".tga"; }

std::string Put(OutputFolder& out, const std::string& name, const Image& img) {
    const std::string path = PopupFile(name);
    out.Write(path, EncodeTga(img, true));
    return path;
}

// A picture the play module wrote; the generator stops if it is missing, so
// a renamed picture cannot leave a page with a hole.
std::string PlayPicture(const OutputFolder& out, const std::string& name) {
    const std::string path = std::string("data\\Play\\") + name + ".tga";
    std::string key = path;
    for (char& ch : key)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (out.Written().count(key) == 0) throw std::runtime_error("pop-ups need " + path);
    return path;
}

// Bold text centred on (cx, cy) with an outline and a vertical gradient.
void Text(cairo_t* cr, const std::string& text, double size, double cx, double cy, const Rgba& top,
          const Rgba& bottom, const Rgba& outline, double outlineWidth) {
    DrawTextCentred(cr, BoldSansFont(), text, size, cx, cy, top, bottom, outline, outlineWidth);
}

// The pop-ups' card: the shared card with a gloss over its upper part,
// centred in the picture (its shadow takes the room on the right), so that
// the texts the play scene centres on the screen are centred on it too.
void CardBody(Canvas& c, int w, int h, uint32_t top, uint32_t bottom, uint32_t border) {
    cairo_t* cr = c.Cr();
    PaintCard(cr, 5, 3, w - 10, h - 10, CardLook{top, bottom, border, 18});
    RoundedRect(cr, 10, 7, w - 20, 34, 14);
    cairo_pattern_t* gl = cairo_pattern_create_linear(0, 7, 0, 41);
    AddStop(gl, 0, Rgb(0xFFFFFF, 150));
    AddStop(gl, 1, Rgb(0xFFFFFF, 0));
    cairo_set_source(cr, gl);
    cairo_fill(cr);
    cairo_pattern_destroy(gl);
}

// ---- trophies -------------------------------------------------------------

const int kTrophyW = 360, kTrophyH = 352;
const int kTrophyX = 140, kTrophyY = 95;  // centred; its name is written at y 380..414
// The name takes one or two lines of 17 pixels from card y 285; the plate
// holds them and, below them, the close hint.
const int kTrophyHintY = 334;
// The plate's left edge; it ends as far from the picture's right edge.
const int kTrophyPlateX = 12;

const char* const kTrophyKinds[24] = {
    "COMBO", "COMBO", "COMBO", "COMBO", "RUZO", "RUZO", "RUZO", "RUZO", "PERFECT", "PERFECT", "PERFECT",
    "PERFECT", "PERFECT", "CLASSIC", "RELAX", "NO MOVES", "COLOUR 1", "COLOUR 2", "COLOUR 3", "COLOUR 4",
    "STAGE SCORE", "STAGE SCORE", "TOTAL SCORE", "TOTAL SCORE",
};

void Cup(cairo_t* cr, double cx, double top, const Metal& m) {
    auto metal = [&](double x0, double x1) {
        cairo_pattern_t* g = cairo_pattern_create_linear(x0, 0, x1, 0);
        AddStop(g, 0, Rgb(m.dark));
        AddStop(g, 0.35, Rgb(m.light));
        AddStop(g, 0.6, Rgb(m.base));
        AddStop(g, 1, Rgb(m.dark));
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        SetColour(cr, Rgb(m.dark));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    };
    // Handles.
    cairo_set_line_width(cr, 9);
    SetColour(cr, Rgb(m.dark));
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx - 52, top + 32, 20, M_PI * 0.5, M_PI * 1.5);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx + 52, top + 32, 20, M_PI * 0.5, -M_PI * 0.5);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 5);
    SetColour(cr, Rgb(m.base));
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx - 52, top + 32, 20, M_PI * 0.5, M_PI * 1.5);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx + 52, top + 32, 20, M_PI * 0.5, -M_PI * 0.5);
    cairo_stroke(cr);
    // Bowl.
    cairo_move_to(cr, cx - 58, top);
    cairo_line_to(cr, cx + 58, top);
    cairo_curve_to(cr, cx + 58, top + 70, cx + 30, top + 92, cx + 10, top + 98);
    cairo_line_to(cr, cx - 10, top + 98);
    cairo_curve_to(cr, cx - 30, top + 92, cx - 58, top + 70, cx - 58, top);
    cairo_close_path(cr);
    metal(cx - 58, cx + 58);
    // Stem and base.
    cairo_rectangle(cr, cx - 9, top + 98, 18, 22);
    metal(cx - 9, cx + 9);
    RoundedRect(cr, cx - 44, top + 120, 88, 16, 5);
    metal(cx - 44, cx + 44);
    RoundedRect(cr, cx - 54, top + 134, 108, 14, 5);
    metal(cx - 54, cx + 54);
    // Shine on the bowl.
    cairo_move_to(cr, cx - 40, top + 8);
    cairo_curve_to(cr, cx - 42, top + 40, cx - 30, top + 62, cx - 20, top + 74);
    cairo_set_line_width(cr, 6);
    SetColour(cr, Rgb(0xFFFFFF, 140));
    cairo_stroke(cr);
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    for (int i = 0; i < points * 2; ++i) {
        const double a = -M_PI / 2 + i * M_PI / points;
        const double r = (i % 2) ? inner : outer;
        if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

Image TrophyCard(int i) {
    const TrophyLook& look = kTrophyLooks[i];
    const Metal& m = kMetals[look.tier];
    Canvas c(kTrophyW, kTrophyH);
    CardBody(c, kTrophyW, kTrophyH, 0xFFF8E6, 0xFFD98A, 0xA86A10);
    cairo_t* cr = c.Cr();
    // Rays behind the cup.
    cairo_save(cr);
    cairo_translate(cr, kTrophyW / 2.0, 150);
    for (int k = 0; k < 16; ++k) {
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, 120, k * M_PI / 8, k * M_PI / 8 + M_PI / 16);
        cairo_close_path(cr);
    }
    cairo_pattern_t* rg = cairo_pattern_create_radial(0, 0, 10, 0, 0, 120);
    AddStop(rg, 0, Rgb(0xFFFFFF, 200));
    AddStop(rg, 1, Rgb(0xFFFFFF, 0));
    cairo_set_source(cr, rg);
    cairo_fill(cr);
    cairo_pattern_destroy(rg);
    cairo_restore(cr);
    // Ribbon banner.
    RoundedRect(cr, 35, 16, kTrophyW - 70, 40, 12);
    cairo_pattern_t* rb = cairo_pattern_create_linear(0, 16, 0, 56);
    AddStop(rb, 0, Rgb(0xFF7A6A));
    AddStop(rb, 1, Rgb(0xC8283A));
    cairo_set_source(cr, rb);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(rb);
    SetColour(cr, Rgb(0x7A1020));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Text(cr, "NEW TROPHY!", 22, kTrophyW / 2.0, 36, Rgb(0xFFFFFF), Rgb(0xFFE6A0), Rgb(0x7A1020), 4);
    // The cup with its plaque.
    Cup(cr, kTrophyW / 2.0, 78, m);
    RoundedRect(cr, kTrophyW / 2.0 - 40, 104, 80, 28, 6);
    SetColour(cr, Rgb(m.dark, 220));
    cairo_fill(cr);
    const double plaqueSize = std::string(look.plaque).size() > 5 ? 13 : 18;
    Text(cr, look.plaque, plaqueSize, kTrophyW / 2.0, 118, Rgb(0xFFFFFF), Rgb(m.light), Rgb(0x000000, 0), 0);
    if (look.gem >= 0) {
        cairo_arc(cr, kTrophyW / 2.0, 92, 9, 0, 2 * M_PI);
        SetColour(cr, Rgb(kEggColours[look.gem].base));
        cairo_fill_preserve(cr);
        SetColour(cr, Rgb(0xFFFFFF));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // The trophy's medal, as the hall of fame shows it once earned.
    PaintTrophyMedal(cr, i, 63, 170, 24, true);
    // What it is for, then the plate that the game writes the name on.
    Text(cr, kTrophyKinds[i], 15, kTrophyW / 2.0, 252, Rgb(0x8A4A00), Rgb(0x5A2A00), Rgb(0xFFFFFF, 180), 3);
    // The plate is centred under the name, which the play scene centres on
    // the screen.
    RoundedRect(cr, kTrophyPlateX, 268, kTrophyW - 2 * kTrophyPlateX, 74, 10);
    SetColour(cr, Rgb(0x5A3A10, 200));
    cairo_fill(cr);
    // How to close it, as the tip pages say it: small, under the name.
    DrawText(cr, BoldSansFont(), kPopupCloseHint, 11, kTrophyW / 2.0, kTrophyHintY, Rgb(0xFFE6A0), TextAlign::Centre);
    return c.ToImage();
}

Image Sparkles(int w, int h, const std::vector<std::pair<double, double>>& at) {
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    for (size_t k = 0; k < at.size(); ++k) {
        const double s = 7 + 3 * double(k % 3);
        Star(cr, at[k].first, at[k].second, s, s * 0.35, 4);
        SetColour(cr, Rgb(0xFFFFFF, 235));
        cairo_fill_preserve(cr);
        SetColour(cr, Rgb(0xFFD040, 200));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    return c.ToImage();
}

// Opening: the card fades up in its place; the sparkles flash once. A pop-up
// that waits behind the one in front is held at the start of its opening,
// so every frame of the opening stands where the card rests and the waiting
// one stays wholly behind the front one. Closing: it rises and fades away.
LayerDesc Opening(const std::string& name, const std::string& file) {
    LayerDesc l;
    l.name = name;
    l.pictures.push_back(PictureDesc::Whole(file));
    l.frameTimes.push_back(0.0f);
    l.positionKeys = {Vec2f{0, 0}};
    l.positionTimes = {0.0f};
    l.alphaKeys = {0.0f, 1.0f};
    l.alphaTimes = {0.0f, 0.25f};
    l.interpolateAlpha = 1;
    return l;
}

// Never drawn (its alpha stays 0): the card on the path the openings once
// dropped in by, from 40 pixels above its place, 6 past it and back, in
// 0.42 s. An opening pop-up answers a press on any layer of its picture, so
// a press recorded while the cards dropped in still lands where it landed.
LayerDesc DroppingIn(const std::string& file) {
    LayerDesc l;
    l.name = "DROPPING";
    l.pictures.push_back(PictureDesc::Whole(file));
    l.frameTimes.push_back(0.0f);
    l.positionKeys = {Vec2f{0, -40}, Vec2f{0, 6}, Vec2f{0, 0}};
    l.positionTimes = {0.0f, 0.3f, 0.42f};
    l.interpolatePositions = 1;
    l.alphaKeys = {0.0f};
    l.alphaTimes = {0.0f};
    return l;
}

LayerDesc Flash(const std::string& file) {
    LayerDesc l = Opening("SPARKLE", file);
    l.alphaKeys = {0.0f, 0.0f, 1.0f, 0.0f};
    l.alphaTimes = {0.0f, 0.25f, 0.38f, 0.55f};
    return l;
}

LayerDesc Closing(const std::string& name, const std::string& file, float duration) {
    LayerDesc l;
    l.name = name;
    l.pictures.push_back(PictureDesc::Whole(file));
    l.frameTimes.push_back(0.0f);
    l.positionKeys = {Vec2f{0, 0}, Vec2f{0, -36}};
    l.positionTimes = {0.0f, duration};
    l.interpolatePositions = 1;
    l.alphaKeys = {1.0f, 0.0f};
    l.alphaTimes = {0.0f, duration};
    l.interpolateAlpha = 1;
    return l;
}

// Layers that move with the card, offset inside it.
LayerDesc Offset(LayerDesc l, float dx, float dy) {
    for (auto& k : l.positionKeys)
        if (k) {
            k->x += dx;
            k->y += dy;
        }
    return l;
}

SpriteDesc PopupSprite(const std::string& name, const std::vector<LayerDesc>& layers) {
    SpriteDesc s;
    s.name = name;
    AnimDesc a;
    for (const auto& l : layers) a.layers.push_back(l);
    s.anims.emplace_back("ANIMATION_0", a);
    return s;
}

SpriteDesc Position(const std::string& name, const std::string& file, int x, int y) {
    SpriteDesc pos;
    pos.name = name;
    AnimDesc a;
    a.layers.push_back(LayerDesc::Still("FRAME", PictureDesc::Whole(file), float(x), float(y)));
    pos.anims.emplace_back("ANIMATION_1", a);
    return pos;
}

void WriteTrophies(OutputFolder& out) {
    CollectionDesc col;
    const std::string sparkles =
        Put(out, "TrophySparkles", Sparkles(kTrophyW, kTrophyH, {{90, 90}, {270, 84}, {116, 190}, {248, 170}, {180, 70}}));
    std::string first;
    for (int i = 0; i < 24; ++i) {
        const std::string card = Put(out, "Trophy" + std::to_string(i), TrophyCard(i));
        if (i == 0) first = card;
        // Layer 0 is in front: the sparkles over the card.
        col.sprites.push_back(PopupSprite("NEW_ANIMATEIN_" + std::to_string(i), {Flash(sparkles), Opening("CARD", card), DroppingIn(card)}));
        col.sprites.push_back(PopupSprite("NEW_ANIMATEOUT_" + std::to_string(i), {Closing("CARD", card, 0.35f)}));
    }
    col.sprites.push_back(Position("HOF_POSITION", first, kTrophyX, kTrophyY));
    AddHallOfFameSprites(out, col);
    out.Write("data\\hof.kan", EncodeCollectionFile(col));
}

// ---- tutorial pages -------------------------------------------------------

const int kPageW = 590, kPageH = 296;
const int kPageX = 25, kPageY = 58;
const int kLineHeight = 17;        // the small font's line
const int kTextTop = 100 - kPageY; // the text's first line, in the card
const int kLeadingBreaks[12] = {6, 2, 7, 8, 6, 6, 6, 6, 8, 5, 9, 9};
const char* const kPageTitles[12] = {
    "Help Them Home", "The Power Gauge", "Money And Upgrades", "Replays",   "Small Tablet",     "Medium Tablet",
    "Large Tablet",   "The Special Egg", "Combo Shot",         "Angel Ruzo", "Double: 80 Percent", "Triple: 90 Percent",
};

// The free band between the title and the page's text, in card pixels.
int PictureTop() { return kTextTop + 2; }
int PictureBottom(int page) { return kTextTop + kLeadingBreaks[page] * kLineHeight - 4; }


void Arrow(cairo_t* cr, double x0, double y, double x1) {
    cairo_move_to(cr, x0, y - 6);
    cairo_line_to(cr, x1 - 14, y - 6);
    cairo_line_to(cr, x1 - 14, y - 14);
    cairo_line_to(cr, x1, y);
    cairo_line_to(cr, x1 - 14, y + 14);
    cairo_line_to(cr, x1 - 14, y + 6);
    cairo_line_to(cr, x0, y + 6);
    cairo_close_path(cr);
    SetColour(cr, Rgb(0xFF9A3A));
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb(0xA8500A));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// A small board of dots: `taken` of the cells in one colour, the rest mixed.
void MiniBoard(cairo_t* cr, double x, double y, int cols, int rows, int taken, const std::string& badge) {
    RoundedRect(cr, x - 6, y - 6, cols * 14 + 12, rows * 14 + 12, 6);
    SetColour(cr, Rgb(0x2A5A3A, 200));
    cairo_fill(cr);
    int n = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c, ++n) {
            const uint32_t colour = kEggColours[n < taken ? 2 : (n * 7 + r) % 4 == 2 ? 0 : (n * 7 + r) % 4].base;
            cairo_arc(cr, x + c * 14 + 7, y + r * 14 + 7, 5.5, 0, 2 * M_PI);
            SetColour(cr, Rgb(colour));
            cairo_fill(cr);
        }
    const double bx = x + cols * 14 + 40;
    Star(cr, bx, y + rows * 7, 30, 18, 10);
    SetColour(cr, Rgb(0xFFD040));
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb(0xA86A10));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Text(cr, badge, 18, bx, y + rows * 7, Rgb(0xFFFFFF), Rgb(0xFFF0C0), Rgb(0xA8500A), 3);
}

Image PageCard(int page) {
    Canvas c(kPageW, kPageH);
    CardBody(c, kPageW, kPageH, 0xF2FAFF, 0xC4E2FF, 0x2A5A9A);
    cairo_t* cr = c.Cr();
    Text(cr, std::string("TIP  ") + kPageTitles[page], 20, kPageW / 2.0, 24, Rgb(0xFFFFFF), Rgb(0xD8ECFF),
         Rgb(0x1E4A8A), 4);
    // How to close the page, small in the title bar's right corner.
    DrawText(cr, BoldSansFont(), kPopupCloseHint, 11, kPageW - 90, 29, Rgb(0x1E3A66), TextAlign::Centre);
    // A darker band under the text, so it reads over any picture.
    const double textTop = kTextTop + kLeadingBreaks[page] * kLineHeight - 3;
    RoundedRect(cr, 17, textTop, kPageW - 34, kPageH - 16 - textTop, 10);
    SetColour(cr, Rgb(0x1E3A66, 200));
    cairo_fill(cr);
    const double mid = (PictureTop() + PictureBottom(page)) / 2.0;
    const double cx = kPageW / 2.0;
    switch (page) {
    case 1: {  // the gauge as the stage shows it: upright, running low
        const double gx = kPageW - 52, gy = 46, gh = kPageH - 80, level = 0.3;
        RoundedRect(cr, gx, gy, 18, gh, 7);
        SetColour(cr, Rgb(0x203040, 200));
        cairo_fill(cr);
        const double inner = (gh - 8) * level;
        RoundedRect(cr, gx + 3, gy + gh - 4 - inner, 12, inner, 4);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, gy + 4, 0, gy + gh - 4);
        AddStop(g, 0, Rgb(0x6CFF6A));
        AddStop(g, 0.6, Rgb(0xFFE14A));
        AddStop(g, 1, Rgb(0xFF4A3A));
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        RoundedRect(cr, gx, gy, 18, gh, 7);
        SetColour(cr, Rgb(0xFFFFFF, 200));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // An arrow pointing at the low level.
        cairo_move_to(cr, gx - 6, gy + gh - inner);
        cairo_line_to(cr, gx - 20, gy + gh - inner - 9);
        cairo_line_to(cr, gx - 20, gy + gh - inner + 9);
        cairo_close_path(cr);
        SetColour(cr, Rgb(0xFF9A3A));
        cairo_fill(cr);
        break;
    }
    case 2: {  // coins, then an upgrade
        for (int k = 0; k < 4; ++k) PaintCoin(cr, cx - 120 + k * 26, mid + 8 - (k % 2) * 10, 18);
        Arrow(cr, cx - 10, mid, cx + 60);
        Star(cr, cx + 110, mid, 34, 16, 5);
        SetColour(cr, Rgb(0x6ACB5A));
        cairo_fill_preserve(cr);
        SetColour(cr, Rgb(0x2A7A2A));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        Text(cr, "UP", 16, cx + 110, mid + 2, Rgb(0xFFFFFF), Rgb(0xE0FFE0), Rgb(0x2A7A2A), 3);
        break;
    }
    case 3: {  // a replay button
        cairo_arc(cr, cx, mid, 44, 0, 2 * M_PI);
        SetColour(cr, Rgb(0x3C7FE0));
        cairo_fill_preserve(cr);
        SetColour(cr, Rgb(0x1D4A9E));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - 14, mid - 22);
        cairo_line_to(cr, cx + 24, mid);
        cairo_line_to(cr, cx - 14, mid + 22);
        cairo_close_path(cr);
        SetColour(cr, Rgb(0xFFFFFF));
        cairo_fill(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, mid, 56, -M_PI * 0.9, M_PI * 0.6);
        SetColour(cr, Rgb(0xFF9A3A));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        Text(cr, "REPLAY", 18, cx + 150, mid, Rgb(0x1E4A8A), Rgb(0x163A6A), Rgb(0xFFFFFF), 3);
        break;
    }
    case 8:  // combo counter
        Text(cr, "12 Combo", 38, cx, mid - 8, Rgb(0xFFF0A0), Rgb(0xFF7A20), Rgb(0x8A2A00), 5);
        Text(cr, "+ + + faster!", 18, cx, mid + 34, Rgb(0x1E4A8A), Rgb(0x163A6A), Rgb(0xFFFFFF), 3);
        break;
    case 10:
        MiniBoard(cr, cx - 110, mid - 48, 10, 7, 58, "x2");
        break;
    case 11:
        MiniBoard(cr, cx - 110, mid - 55, 10, 8, 74, "x3");
        break;
    default:
        break;
    }
    return c.ToImage();
}

// The play module's pictures shown on a page, in card pixels.
struct Placed {
    std::string file;
    float x, y;
};

std::vector<Placed> PagePictures(const OutputFolder& out, int page) {
    const float mid = (PictureTop() + PictureBottom(page)) / 2.0f;
    const float cx = kPageW / 2.0f;
    std::vector<Placed> p;
    auto egg = [&](int colour, float x, float y) { p.push_back({PlayPicture(out, "Egg" + std::to_string(colour) + "_Rest"), x, y}); };
    switch (page) {
    case 0:  // a group of three joined eggs, then home
        egg(0, cx - 170, mid - 23);
        egg(0, cx - 124, mid - 23);
        egg(0, cx - 78, mid - 23);
        egg(1, cx - 32, mid - 23);
        p.push_back({PlayPicture(out, "Angel0R0"), cx + 80, mid - 26});
        break;
    case 4: case 5: case 6:  // eggs carrying that tablet
        for (int k = 0; k < 3; ++k) {
            egg(k + 1, cx - 92 + k * 62.0f, mid - 23);
            p.push_back({PlayPicture(out, "Tablet" + std::to_string(page - 3)), cx - 92 + k * 62.0f, mid - 23});
        }
        break;
    case 7:  // the special egg with its halo among its colour
        egg(2, cx - 100, mid - 23);
        egg(2, cx - 23, mid - 23);
        p.push_back({PlayPicture(out, "Halo2"), cx - 23, mid - 23});
        egg(2, cx + 54, mid - 23);
        break;
    case 9:  // an angel egg and a lone egg it can take
        p.push_back({PlayPicture(out, "Angel0R0"), cx - 90, mid - 26});
        p.push_back({PlayPicture(out, "Angel1R0"), cx - 28, mid - 30});
        egg(3, cx + 60, mid - 23);
        break;
    default:
        break;
    }
    return p;
}

void WriteTips(OutputFolder& out) {
    CollectionDesc col;
    std::string first;
    for (int i = 0; i < 12; ++i) {
        const std::string card = Put(out, "Tip" + std::to_string(i), PageCard(i));
        if (i == 0) first = card;
        const std::vector<Placed> pictures = PagePictures(out, i);
        // Front to back: the pictures, then the card.
        std::vector<LayerDesc> in, outLayers;
        for (const Placed& p : pictures) {
            in.push_back(Offset(Opening("PICTURE", p.file), p.x, p.y));
            outLayers.push_back(Offset(Closing("PICTURE", p.file, 0.3f), p.x, p.y));
        }
        in.push_back(Opening("CARD", card));
        in.push_back(DroppingIn(card));
        outLayers.push_back(Closing("CARD", card, 0.3f));
        // The opening's first layer sizes the pop-up, so the card leads when
        // there are no pictures; with pictures the bounds still cover the card.
        col.sprites.push_back(PopupSprite("TTR_ANIMATEIN_" + std::to_string(i), in));
        col.sprites.push_back(PopupSprite("TTR_ANIMATEOUT_" + std::to_string(i), outLayers));
    }
    col.sprites.push_back(Position("TTR_POSITION", first, kPageX, kPageY));
    out.Write("data\\TTR.kan", EncodeCollectionFile(col));
}

} // namespace

void WriteTrophyAndTipPopups(OutputFolder& out) {
    out.MakeFolder("data\\Popup");
    WriteTrophies(out);
    WriteTips(out);
}

} // namespace content
