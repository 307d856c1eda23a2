// The hall of fame and the trophy pop-ups: "data\hof.kan". The hall's panel
// with its 24 trophy places, the back button, each trophy's medal (not yet
// earned, earned, pointed at, pressed), the cards that open and close over
// the hall ("TRP_ANIMATEIN_" / "TRP_ANIMATEOUT_") and the same cards as the
// play scene's new-trophy pop-ups ("NEW_ANIMATEIN_" / "NEW_ANIMATEOUT_").
// "HOF_POSITION" places them all: layer 0 the back button, layers 1..24 the
// trophies, the last layer the panel and every pop-up.
#include "content/Art.h"
#include "content/Layout.h"
#include "content/Modules.h"
#include "content/OutlineText.h"
#include "content/SceneArt.h"

#include "play/TrophyCounters.h"

#include <cmath>

namespace content {

namespace {

const char* const kDir = "data\\HallOfFame\\";
std::string File(const std::string& name) { return std::string(kDir) + name + ".tga"; }

const int kSlot = 72;
int SlotX(int i) { return 54 + (i % 6) * 92; }
int SlotY(int i) { return 150 + (i / 6) * 74; }
const int kBackX = 34, kBackY = 28, kBackW = 120, kBackH = 44;
const int kCardX = 160, kCardY = 118, kCardW = 320, kCardH = 244;

struct Tier {
    uint32_t light, dark, ribbon;
};
const Tier kTiers[4] = {
    {0xF2B98A, 0xA8642E, 0xD8483A},  // bronze
    {0xF4F7FA, 0x9AA6B4, 0x3C86D8},  // silver
    {0xFFF0A0, 0xD8981A, 0x2E9A3A},  // gold
    {0xE8FBFF, 0x6EC8DA, 0x8A4AD8},  // platinum
};

int TierOf(int i) {
    if (i < 8) return i % 4;
    if (i < 13) return 2;
    if (i < 15) return 3;
    if (i == 15) return 1;
    if (i < 20) return 2;
    return i - 20;
}

// The emblem of trophy i inside a medal of radius r.
void Emblem(cairo_t* cr, int i, double cx, double cy, double r) {
    static const char* const kScores[4] = {"1M", "5M", "30M", "100M"};
    static const char* const kPerfects[5] = {"1", "3", "4", "2", "5"};
    if (i < 4) {  // combos: a star
        cairo_new_path(cr);
        for (int k = 0; k < 10; ++k) {
            const double a = -M_PI / 2 + k * M_PI / 5, rr = (k % 2 ? 0.26 : 0.6) * r;
            if (k == 0) cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
            else cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        }
        cairo_close_path(cr);
        SetColour(cr, Rgb(0xFFFFFF, 230));
        cairo_fill_preserve(cr);
        SetColour(cr, Rgb(0x7A4A10, 180));
        cairo_set_line_width(cr, std::max(1.0, r / 18));
        cairo_stroke(cr);
    } else if (i < 8) {  // eggs sent home: an egg of each colour in turn
        PaintEgg(cr, cx, cy, r * 0.42, kEggColours[i - 4], i - 4);
    } else if (i < 13) {  // perfects: the count on a shield
        DrawOutlinedText(cr, BoldSansFont(), kPerfects[i - 8], r * 0.9, cx, cy + r * 0.32, Rgb(0xFFFFFF),
                         Rgb(0x7A4A10), std::max(2.0, r / 9), TextAlign::Centre);
    } else if (i < 15) {  // every upgrade: a crown
        cairo_new_path(cr);
        const double w = r * 0.56, h = r * 0.42;
        cairo_move_to(cr, cx - w, cy + h * 0.6);
        cairo_line_to(cr, cx - w, cy - h * 0.6);
        cairo_line_to(cr, cx - w * 0.45, cy);
        cairo_line_to(cr, cx, cy - h);
        cairo_line_to(cr, cx + w * 0.45, cy);
        cairo_line_to(cr, cx + w, cy - h * 0.6);
        cairo_line_to(cr, cx + w, cy + h * 0.6);
        cairo_close_path(cr);
        SetColour(cr, Rgb(i == 13 ? 0xFFD23A : 0x8CE0FF));
        cairo_fill_preserve(cr);
        SetColour(cr, Rgb(0x7A4A10));
        cairo_set_line_width(cr, std::max(1.0, r / 18));
        cairo_stroke(cr);
    } else if (i == 15) {  // the one for nothing at all
        DrawOutlinedText(cr, BoldSansFont(), "0", r * 0.9, cx, cy + r * 0.32, Rgb(0xFFFFFF), Rgb(0x5A606A),
                         std::max(2.0, r / 9), TextAlign::Centre);
    } else if (i < 20) {  // a perfect on an upgraded colour
        PaintEgg(cr, cx, cy, r * 0.42, kEggColours[i - 16], i - 16);
        DrawText(cr, BoldSansFont(), "+", r * 0.5, cx + r * 0.38, cy - r * 0.2, Rgb(0xFFFFFF), TextAlign::Centre);
    } else {  // scores
        DrawOutlinedText(cr, BoldSansFont(), kScores[i - 20], r * (i == 23 ? 0.5 : 0.62), cx, cy + r * 0.22,
                         Rgb(0xFFFFFF), Rgb(0x7A4A10), std::max(2.0, r / 10), TextAlign::Centre);
    }
}

// A medal with its ribbon, centred on (cx, cy) with radius r.
void Medal(cairo_t* cr, int i, double cx, double cy, double r, bool earned) {
    const Tier t = kTiers[TierOf(i)];
    const Rgba light = earned ? Rgb(t.light) : Rgb(0xD6DAE0), dark = earned ? Rgb(t.dark) : Rgb(0x9AA0A8);
    // Ribbon tails.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.55, cy + r * 0.4);
    cairo_line_to(cr, cx - r * 0.75, cy + r * 1.25);
    cairo_line_to(cr, cx - r * 0.35, cy + r * 1.05);
    cairo_line_to(cr, cx - r * 0.1, cy + r * 1.3);
    cairo_line_to(cr, cx + r * 0.1, cy + r * 0.5);
    cairo_close_path(cr);
    cairo_move_to(cr, cx + r * 0.55, cy + r * 0.4);
    cairo_line_to(cr, cx + r * 0.75, cy + r * 1.25);
    cairo_line_to(cr, cx + r * 0.35, cy + r * 1.05);
    cairo_line_to(cr, cx + r * 0.1, cy + r * 1.3);
    cairo_line_to(cr, cx - r * 0.1, cy + r * 0.5);
    cairo_close_path(cr);
    SetColour(cr, earned ? Rgb(t.ribbon) : Rgb(0xB4B9C0));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.35, r * 0.1, cx, cy, r);
    AddStop(g, 0, Mix(light, Rgb(0xFFFFFF), 0.4));
    AddStop(g, 0.7, light);
    AddStop(g, 1, dark);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Mix(dark, Rgb(0x000000), 0.3));
    cairo_set_line_width(cr, std::max(1.5, r / 12));
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * M_PI);
    SetColour(cr, Mix(dark, Rgb(0xFFFFFF), 0.2), 0.6);
    cairo_set_line_width(cr, std::max(1.0, r / 20));
    cairo_stroke(cr);
    if (earned)
        Emblem(cr, i, cx, cy, r);
    else
        DrawOutlinedText(cr, BoldSansFont(), "?", r * 0.9, cx, cy + r * 0.32, Rgb(0xF2F4F7), Rgb(0x7A808A),
                         std::max(2.0, r / 9), TextAlign::Centre);
}

enum class SlotState { Locked, Normal, Over, Pressed };

Image SlotPicture(int i, SlotState s) {
    Canvas c(kSlot, kSlot);
    cairo_t* cr = c.Cr();
    if (s == SlotState::Over) {
        cairo_pattern_t* glow = cairo_pattern_create_radial(36, 32, 10, 36, 32, 36);
        AddStop(glow, 0, Rgb(0xFFF3A0, 220));
        AddStop(glow, 1, Rgb(0xFFF3A0, 0));
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
    }
    const double sink = s == SlotState::Pressed ? 2 : 0;
    Medal(cr, i, 36 + sink, 28 + sink, 22, s != SlotState::Locked);
    if (s == SlotState::Pressed) {
        cairo_new_path(cr);
        cairo_arc(cr, 36 + sink, 28 + sink, 22, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.1, 0.15, 0.3, 0.25);
        cairo_fill(cr);
    }
    return c.ToImage();
}

// The card of trophy i: the medal large, a headline and the trophy's text.
Image TrophyCard(int i, const std::string& headline) {
    Canvas c(kCardW, kCardH);
    cairo_t* cr = c.Cr();
    c.Paint(Card(kCardW, kCardH, 0xFFF6D8, 0xD8981A), 0, 0);
    DrawOutlinedText(cr, BoldSansFont(), headline, 24, kCardW / 2.0, 46, Rgb(0xFFFFFF), Rgb(0xB8770C), 5,
                     TextAlign::Centre);
    Medal(cr, i, kCardW / 2.0, 104, 38, true);
    std::string text = GetTrophyText(i);
    std::vector<std::string> lines;
    for (size_t at; (at = text.find("\r\n")) != std::string::npos; text = text.substr(at + 2)) lines.push_back(text.substr(0, at));
    if (!text.empty()) lines.push_back(text);
    double y = 184;
    for (const std::string& line : lines) {
        DrawText(cr, BoldSansFont(), line, lines.size() > 1 && &line != &lines[0] ? 13 : 16, kCardW / 2.0, y,
                 Rgb(0x4A3A20), TextAlign::Centre);
        y += 22;
    }
    DrawText(cr, SansFont(), "Click to close", 11, kCardW / 2.0, kCardH - 18, Rgb(0x9A8A6A), TextAlign::Centre);
    return c.ToImage();
}

// Opening: the card drops in and fades up, then holds; closing: it rises
// and fades away. Both are placed on the last layer of "HOF_POSITION".
SpriteDesc PopupSprite(const std::string& name, const std::string& picture, bool opening) {
    LayerDesc l = LayerDesc::Still("CARD", PictureDesc::Whole(picture), kCardX, kCardY);
    l.positionKeys = opening ? std::vector<std::optional<Vec2f>>{Vec2f{kCardX, kCardY - 60}, Vec2f{kCardX, kCardY}}
                             : std::vector<std::optional<Vec2f>>{Vec2f{kCardX, kCardY}, Vec2f{kCardX, kCardY - 50}};
    l.positionTimes = {0.0f, opening ? 0.35f : 0.3f};
    l.interpolatePositions = 1;
    l.alphaKeys = {opening ? 0.0f : 1.0f, opening ? 1.0f : 0.0f};
    l.alphaTimes = {0.0f, opening ? 0.35f : 0.3f};
    l.interpolateAlpha = 1;
    SpriteDesc s;
    s.name = name;
    AnimDesc a;
    a.layers.push_back(l);
    s.anims.emplace_back("ANIMATION_0", a);
    return s;
}

Image HallPicture() {
    Canvas c(640, 480);
    cairo_t* cr = c.Cr();
    c.Paint(SkyBackdrop(11), 0, 0);
    c.Paint(Card(612, 464, 0xFFF8E8, 0xD8981A), 14, 8);
    DrawOutlinedText(cr, BoldSansFont(), "Hall of Fame", 34, 330, 64, Rgb(0xFFE27A), Rgb(0x9A5F08), 6,
                     TextAlign::Centre);
    // The description box: a deep blue field for the white text.
    RoundedRect(cr, 183, 80, 299, 49, 12);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 80, 0, 129);
    AddStop(g, 0, Rgb(0x3F7FC4));
    AddStop(g, 1, Rgb(0x24548E));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Rgb(0x183A66));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // A soft well under every trophy place.
    for (int i = 0; i < kTrophyCount; ++i) {
        RoundedRect(cr, SlotX(i) + 2, SlotY(i) + 2, kSlot - 4, kSlot - 4, 14);
        SetColour(cr, Rgb(0xE8D8B0, 150));
        cairo_fill_preserve(cr);
        SetColour(cr, Rgb(0xC8B080, 200));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    return c.ToImage();
}

} // namespace

void WriteHallOfFameContent(OutputFolder& out) {
    CollectionDesc col;
    col.sprites.push_back(StillSprite("HOF_BG", "ANIMATION_0", PutPicture(out, File("Hall"), HallPicture()), 0, 0));

    SpriteDesc pos;
    pos.name = "HOF_POSITION";
    AnimDesc a;
    a.layers.push_back(LayoutLayer("BACK", kBackX, kBackY, kBackW, kBackH));
    for (int i = 0; i < kTrophyCount; ++i)
        a.layers.push_back(LayoutLayer("TROPHY_" + std::to_string(i), SlotX(i), SlotY(i), kSlot, kSlot));
    a.layers.push_back(LayoutLayer("PANEL", 0, 0, 640, 480));
    pos.anims.emplace_back("ANIMATION_1", a);
    col.sprites.push_back(pos);

    const char* const backNames[3] = {"BACK_N", "BACK_O", "BACK_C"};
    const ButtonState backStates[3] = {ButtonState::Normal, ButtonState::Over, ButtonState::Pressed};
    for (int k = 0; k < 3; ++k)
        col.sprites.push_back(StillSprite(
            backNames[k], "ANIMATION_0",
            PutPicture(out, File(backNames[k]), PillButton(kBackW, kBackH, "<  Back", 17, kBlueButton, backStates[k])),
            0, 0));

    for (int i = 0; i < kTrophyCount; ++i) {
        const std::string n = std::to_string(i);
        col.sprites.push_back(StillSprite("TRP_B_" + n, "ANIMATION_0",
                                          PutPicture(out, File("Locked_" + n), SlotPicture(i, SlotState::Locked)), 0, 0));
        col.sprites.push_back(StillSprite("TRP_N_" + n, "ANIMATION_0",
                                          PutPicture(out, File("Earned_" + n), SlotPicture(i, SlotState::Normal)), 0, 0));
        col.sprites.push_back(StillSprite("TRP_O_" + n, "ANIMATION_0",
                                          PutPicture(out, File("Over_" + n), SlotPicture(i, SlotState::Over)), 0, 0));
        col.sprites.push_back(StillSprite("TRP_C_" + n, "ANIMATION_0",
                                          PutPicture(out, File("Pressed_" + n), SlotPicture(i, SlotState::Pressed)), 0, 0));
        const std::string card = PutPicture(out, File("Card_" + n), TrophyCard(i, "Trophy"));
        col.sprites.push_back(PopupSprite("TRP_ANIMATEIN_" + n, card, true));
        col.sprites.push_back(PopupSprite("TRP_ANIMATEOUT_" + n, card, false));
        const std::string fresh = PutPicture(out, File("NewCard_" + n), TrophyCard(i, "New Trophy!"));
        col.sprites.push_back(PopupSprite("NEW_ANIMATEIN_" + n, fresh, true));
        col.sprites.push_back(PopupSprite("NEW_ANIMATEOUT_" + n, fresh, false));
    }
    out.Write("data\\hof.kan", EncodeCollectionFile(col));
}

} // namespace content
