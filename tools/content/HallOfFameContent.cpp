// The hall of fame's part of "data\hof.kan": the hall's panel with its 24
// trophy places, the back button, each trophy's medal (not yet earned,
// earned, pointed at, pressed) and the cards that open and close over the
// hall ("TRP_ANIMATEIN_" / "TRP_ANIMATEOUT_"). "HOF_POSITION" places them
// all: layer 0 the back button, layers 1..24 the trophies, the last layer
// the panel and every pop-up, the play scene's new-trophy cards included.
// The panel lies on that last place, so the hall is drawn in panel
// coordinates: screen positions minus the place.
#include "content/Art.h"
#include "content/Layout.h"
#include "content/Modules.h"
#include "content/OutlineFonts.h"
#include "content/Painting.h"

#include "play/TrophyCounters.h"  // the trophy count

#include <cmath>
#include <stdexcept>

namespace content {

namespace {

const char* const kDir = "data\\HallOfFame\\";
std::string File(const std::string& name) { return std::string(kDir) + name + ".tga"; }

// Screen positions. The description box lies at (185, 80) in the panel.
const int kSlot = 60;
int SlotX(int i) { return 26 + (i % 4) * 76; }
int SlotY(int i) { return 84 + (i / 4) * 64; }
const int kBackX = 422, kBackY = 404, kBackW = 120, kBackH = 44;
const int kDescriptionX = 185, kDescriptionY = 80, kDescriptionH = 45;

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
        PaintEgg(cr, cx, cy, r * 0.42, i - 4);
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
        PaintEgg(cr, cx, cy, r * 0.42, i - 16);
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

// A trophy's place: its medal, or the locked medal.
Image SlotPicture(int i, bool earned) {
    Canvas c(kSlot, kSlot);
    Medal(c.Cr(), i, 30, 24, 19, earned);
    return c.ToImage();
}

Image SlotGlow() {
    Canvas c(kSlot, kSlot);
    cairo_pattern_t* glow = cairo_pattern_create_radial(30, 27, 8, 30, 27, 30);
    AddStop(glow, 0, Rgb(0xFFF3A0, 220));
    AddStop(glow, 1, Rgb(0xFFF3A0, 0));
    cairo_set_source(c.Cr(), glow);
    cairo_paint(c.Cr());
    cairo_pattern_destroy(glow);
    return c.ToImage();
}

// Layer 0 (in front) over layer 1, each moved by its own offset.
SpriteDesc TwoLayers(const std::string& name, const std::string& front, float frontOffset, const std::string& back,
                     float backOffset) {
    SpriteDesc s;
    s.name = name;
    AnimDesc a;
    a.layers.push_back(LayerDesc::Still("FRONT", PictureDesc::Whole(front), frontOffset, frontOffset));
    a.layers.push_back(LayerDesc::Still("BACK", PictureDesc::Whole(back), backOffset, backOffset));
    s.anims.emplace_back("ANIMATION_0", a);
    return s;
}

// The picture of the "CARD" layer of a pop-up sprite already in the collection.
std::string CardPicture(const CollectionDesc& hof, const std::string& sprite) {
    for (const auto& s : hof.sprites) {
        if (!s || s->name != sprite || s->anims.empty()) continue;
        for (const auto& l : s->anims[0].second.layers)
            if (l && l->name == "CARD" && !l->pictures.empty() && l->pictures[0]) return l->pictures[0]->image;
    }
    throw std::runtime_error("hof.kan: no card picture in " + sprite);
}

// Opening: the card drops in and fades up, then holds; closing: it rises
// and fades away. Both are placed on the last layer of "HOF_POSITION".
SpriteDesc PopupSprite(const std::string& name, const std::string& picture, bool opening) {
    LayerDesc l = LayerDesc::Still("CARD", PictureDesc::Whole(picture), 0, 0);
    l.positionKeys = opening ? std::vector<std::optional<Vec2f>>{Vec2f{0, -60}, Vec2f{0, 0}}
                             : std::vector<std::optional<Vec2f>>{Vec2f{0, 0}, Vec2f{0, -50}};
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

// The whole screen: the grid of trophy wells on the left; the title, the
// description ribbon (reaching the screen's edge), a cup and the back
// button's place on the right. `px`, `py`: the panel's place.
Image HallPicture(int px, int py) {
    Canvas c(640, 480);
    cairo_t* cr = c.Cr();
    c.Paint(SkyBackdrop(11), 0, 0);
    c.Paint(Card(612, 464, 0xFFF8E8, 0xD8981A), 14, 8);
    DrawOutlinedText(cr, BoldSansFont(), "Hall of", 34, 482, 72, Rgb(0xFFE27A), Rgb(0x9A5F08), 6, TextAlign::Centre);
    DrawOutlinedText(cr, BoldSansFont(), "Fame", 40, 482, 124, Rgb(0xFFE27A), Rgb(0x9A5F08), 6, TextAlign::Centre);
    // The description ribbon: a deep blue field for the white text.
    const double rx = px + kDescriptionX - 6, ry = py + kDescriptionY - 4;
    cairo_new_path(cr);
    cairo_move_to(cr, rx + 12, ry);
    cairo_line_to(cr, 640, ry);
    cairo_line_to(cr, 640, ry + kDescriptionH + 8);
    cairo_line_to(cr, rx + 12, ry + kDescriptionH + 8);
    cairo_arc(cr, rx + 12, ry + (kDescriptionH + 8) / 2.0, (kDescriptionH + 8) / 2.0, M_PI / 2, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, ry, 0, ry + kDescriptionH + 8);
    AddStop(g, 0, Rgb(0x3F7FC4));
    AddStop(g, 1, Rgb(0x24548E));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Rgb(0x183A66));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // A golden cup between the ribbon and the back button.
    {
        const double cx = 482, top = 250;
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 52, top);
        cairo_line_to(cr, cx + 52, top);
        cairo_curve_to(cr, cx + 50, top + 70, cx + 20, top + 86, cx + 10, top + 92);
        cairo_line_to(cr, cx + 10, top + 112);
        cairo_line_to(cr, cx + 34, top + 122);
        cairo_line_to(cr, cx - 34, top + 122);
        cairo_line_to(cr, cx - 10, top + 112);
        cairo_line_to(cr, cx - 10, top + 92);
        cairo_curve_to(cr, cx - 20, top + 86, cx - 50, top + 70, cx - 52, top);
        cairo_close_path(cr);
        cairo_pattern_t* gold = cairo_pattern_create_linear(cx - 52, 0, cx + 52, 0);
        AddStop(gold, 0, Rgb(0xD8981A));
        AddStop(gold, 0.35, Rgb(0xFFF0A0));
        AddStop(gold, 1, Rgb(0xB8770C));
        cairo_set_source(cr, gold);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(gold);
        SetColour(cr, Rgb(0x8A5A08));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            cairo_arc(cr, cx + side * 56, top + 30, 20, side < 0 ? M_PI / 2 : -M_PI / 2, side < 0 ? 3 * M_PI / 2 : M_PI / 2);
            SetColour(cr, Rgb(0xC8890F));
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
        }
        for (int i = 0; i < 4; ++i) PaintEgg(cr, cx - 45 + 30 * i, top + 140, 9, i);
    }
    // A soft well under every trophy place.
    for (int i = 0; i < kTrophyCount; ++i) {
        RoundedRect(cr, SlotX(i) + 1, SlotY(i) + 1, kSlot - 2, kSlot - 2, 12);
        SetColour(cr, Rgb(0xE8D8B0, 150));
        cairo_fill_preserve(cr);
        SetColour(cr, Rgb(0xC8B080, 200));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    return c.ToImage();
}

} // namespace

void AddHallOfFameSprites(OutputFolder& out, CollectionDesc& hof) {
    // The place every layout position is measured from: the one layer of the
    // pop-ups' "HOF_POSITION", which stays its last.
    SpriteDesc* pos = nullptr;
    for (auto& s : hof.sprites)
        if (s && s->name == "HOF_POSITION") pos = &*s;
    if (!pos || pos->anims.empty() || pos->anims[0].second.layers.empty() || !pos->anims[0].second.layers.back() ||
        pos->anims[0].second.layers.back()->positionKeys.empty() || !pos->anims[0].second.layers.back()->positionKeys[0])
        throw std::runtime_error("hof.kan: HOF_POSITION with its place comes first");
    AnimDesc& places = pos->anims[0].second;
    const Vec2f place = *places.layers.back()->positionKeys[0];
    const int px = int(place.x), py = int(place.y);

    std::vector<std::optional<LayerDesc>> layers;
    layers.push_back(LayoutLayer("BACK", kBackX - px, kBackY - py, kBackW, kBackH));
    for (int i = 0; i < kTrophyCount; ++i)
        layers.push_back(LayoutLayer("TROPHY_" + std::to_string(i), SlotX(i) - px, SlotY(i) - py, kSlot, kSlot));
    places.layers.insert(places.layers.begin(), layers.begin(), layers.end());

    hof.sprites.push_back(StillSprite("HOF_BG", PutPicture(out, File("Hall"), HallPicture(px, py)), float(-px),
                                      float(-py)));

    const char* const backNames[3] = {"BACK_N", "BACK_O", "BACK_C"};
    const ButtonState backStates[2] = {ButtonState::Normal, ButtonState::Over};
    std::string backPictures[3];
    for (int k = 0; k < 2; ++k)
        backPictures[k] =
            PutPicture(out, File(backNames[k]), PillButton(kBackW, kBackH, "<  Back", 17, kBlueButton, backStates[k]));
    backPictures[2] = backPictures[1];  // pressed: moved by the press offset
    for (int k = 0; k < 3; ++k) hof.sprites.push_back(StillSprite(backNames[k], backPictures[k]));

    // One locked medal for all and one glow behind the earned medals: few
    // pictures, so that the loading scene's archive stays small.
    const std::string locked = PutPicture(out, File("Locked"), SlotPicture(0, false));
    const std::string glow = PutPicture(out, File("Glow"), SlotGlow());
    for (int i = 0; i < kTrophyCount; ++i) {
        const std::string n = std::to_string(i);
        const std::string earned = PutPicture(out, File("Earned_" + n), SlotPicture(i, true));
        hof.sprites.push_back(StillSprite("TRP_B_" + n, locked));
        hof.sprites.push_back(StillSprite("TRP_N_" + n, earned));
        hof.sprites.push_back(TwoLayers("TRP_O_" + n, earned, 0, glow, 0));
        hof.sprites.push_back(TwoLayers("TRP_C_" + n, earned, 2, glow, 2));
        // The cards are the play scene's new-trophy cards.
        const std::string card = CardPicture(hof, "NEW_ANIMATEIN_" + n);
        hof.sprites.push_back(PopupSprite("TRP_ANIMATEIN_" + n, card, true));
        hof.sprites.push_back(PopupSprite("TRP_ANIMATEOUT_" + n, card, false));
    }
}

} // namespace content
