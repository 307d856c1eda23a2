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

#include <algorithm>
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
const int kDescriptionX = 185, kDescriptionY = 80, kDescriptionW = 295, kDescriptionH = 45;

// A trophy's place: its medal, or the locked medal.
Image SlotPicture(int i, bool earned) {
    Canvas c(kSlot, kSlot);
    PaintTrophyMedal(c.Cr(), i, 30, 24, 19, earned);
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
// description ribbon, a cup and the back
// button's place on the right. `px`, `py`: the panel's place.
Image HallPicture(int px, int py) {
    Canvas c(640, 480);
    cairo_t* cr = c.Cr();
    c.Paint(SkyBackdrop(11), 0, 0);
    // Card pictures leave 8 pixels round the card for its shadow.
    const CardPlace& card = kHallCard;
    c.Paint(Card(card.w + 16, card.h + 16, 0xFFF8E8, card.border), card.x - 8, card.y - 8);
    DrawOutlinedText(cr, BoldSansFont(), "Hall of", 34, 482, 72, Rgb(0xFFE27A), Rgb(0x9A5F08), 6, TextAlign::Centre);
    DrawOutlinedText(cr, BoldSansFont(), "Fame", 40, 482, 124, Rgb(0xFFE27A), Rgb(0x9A5F08), 6, TextAlign::Centre);
    // The description ribbon: a deep blue field round the white text's box,
    // its border inside the card's.
    const double rx = px + kDescriptionX - 6, ry = py + kDescriptionY - 4;
    const double rw = kDescriptionW + 12, rh = kDescriptionH + 8;
    RequireOnCard(InkBox{rx - 1, ry - 1, rx + rw + 1, ry + rh + 1}, card, "the hall of fame's ribbon");
    RoundedRect(cr, rx, ry, rw, rh, rh / 2);
    FillVertical(cr, ry, ry + rh, Rgb(0x3F7FC4), Rgb(0x24548E));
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
    // A soft well under every trophy place; the medals the scene lays on
    // them keep inside the card.
    RequireOnCard(InkBox{double(kBackX), double(kBackY), double(kBackX + kBackW), double(kBackY + kBackH)}, card,
                  "the hall of fame's back button");
    for (int i = 0; i < kTrophyCount; ++i) {
        RequireOnCard(InkBox{double(SlotX(i)), double(SlotY(i)), double(SlotX(i) + kSlot), double(SlotY(i) + kSlot)},
                      card, "trophy " + std::to_string(i) + "'s place in the hall of fame");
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
