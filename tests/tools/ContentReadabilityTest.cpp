// Readability of the generated content, measured on the files the game reads:
// every caption and label the scenes draw with a kit font stands out from the
// picture under it (WCAG 2 contrast of the font's colour against the median
// colour under the text, at least 4.5:1), and the four egg colours stay apart
// for the common colour-vision deficiencies or carry marks of their own shape.
#include "content/OutputFolder.h"
#include "engine/gfx/ImageCache.h"
#include "engine/gfx/Surface.h"
#include "engine/sprite/BitmapFont.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteLayer.h"
#include "engine/sprite/SpritePicture.h"
#include "platform/Files.h"
#include "scenes/UpgradeScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Rgb {
    double r = 0, g = 0, b = 0;  // 0..255
};

// ---- colour science ---------------------------------------------------------

double Linear(double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Encode(double l) {
    l = std::clamp(l, 0.0, 1.0);
    return 255.0 * (l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055);
}

// WCAG 2 relative luminance and contrast ratio.
double Luminance(const Rgb& c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }
double Contrast(const Rgb& a, const Rgb& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Colour-vision deficiency at full severity (Machado, Oliveira and Fernandes
// 2009), applied to linear RGB.
enum Deficiency { kProtanopia, kDeuteranopia, kTritanopia };
const char* const kDeficiencyNames[3] = {"protanopia", "deuteranopia", "tritanopia"};
const double kMachado[3][3][3] = {
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}},
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}},
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}},
};
Rgb Simulate(const Rgb& c, Deficiency d) {
    const double in[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    double out[3];
    for (int i = 0; i < 3; ++i) out[i] = kMachado[d][i][0] * in[0] + kMachado[d][i][1] * in[1] + kMachado[d][i][2] * in[2];
    return Rgb{Encode(out[0]), Encode(out[1]), Encode(out[2])};
}

struct Lab {
    double l, a, b;
};
Lab ToLab(const Rgb& c) {
    const double r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return Lab{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIEDE2000 colour difference.
double DeltaE2000(const Lab& p, const Lab& q) {
    const double kPi = 3.14159265358979323846;
    auto deg = [&](double r) { return r * 180 / kPi; };
    auto rad = [&](double d) { return d * kPi / 180; };
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b), cm = (c1 + c2) / 2;
    const double g = 0.5 * (1 - std::sqrt(std::pow(cm, 7) / (std::pow(cm, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double cp1 = std::hypot(a1, p.b), cp2 = std::hypot(a2, q.b);
    auto hue = [&](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dl = q.l - p.l, dc = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2));
    const double lm = (p.l + q.l) / 2, cpm = (cp1 + cp2) / 2;
    double hm = h1 + h2;
    if (cp1 * cp2 != 0) {
        if (std::fabs(h1 - h2) <= 180) hm = (h1 + h2) / 2;
        else hm = (h1 + h2 < 360) ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hm - 30)) + 0.24 * std::cos(rad(2 * hm)) + 0.32 * std::cos(rad(3 * hm + 6)) -
                     0.20 * std::cos(rad(4 * hm - 63));
    const double dTheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cpm, 7) / (std::pow(cpm, 7) + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lm - 50, 2) / std::sqrt(20 + std::pow(lm - 50, 2));
    const double sc = 1 + 0.045 * cpm, sh = 1 + 0.015 * cpm * t;
    const double rt = -std::sin(rad(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dl / sl, 2) + std::pow(dc / sc, 2) + std::pow(dH / sh, 2) + rt * (dc / sc) * (dH / sh));
}

// ---- the game's files -------------------------------------------------------

class Readability : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = platform::GetBaseFolder();
        platform::SetBaseFolder(PLOMVER_GAME_DIR);
    }
    void TearDown() override { platform::SetBaseFolder(m_previous); }

    const SpriteCollection& Collection(const std::string& path) {
        auto& c = m_collections[path];
        if (!c) {
            c = std::make_unique<SpriteCollection>();
            c->SetImageCache(&m_cache);
            EXPECT_EQ(c->LoadFromFile(String(path.c_str())), 1) << path;
        }
        return *c;
    }
    const Sprite* Find(const std::string& kan, const std::string& sprite) {
        const Sprite* s = Collection(kan).Find(String(sprite.c_str()));
        EXPECT_NE(s, nullptr) << kan << " has no " << sprite;
        return s;
    }

    ImageCache m_cache;

private:
    std::map<std::string, std::unique_ptr<SpriteCollection>> m_collections;
    std::string m_previous;
};

// What animation 0 of a sprite shows at time 0, in the sprite's own
// coordinates, composed back to front over nothing (alpha 0).
struct Picture {
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::vector<Rgb> colour;
    std::vector<double> alpha;

    void Compose(const SpriteAnim& anim) {
        for (int li = anim.GetLayerCount() - 1; li >= 0; --li) {
            const SpriteLayer* layer = anim.GetLayer(li);
            if (layer == nullptr || layer->GetPictureCount() == 0 || layer->GetPositionKeyCount() == 0) continue;
            const SpritePicture* p = layer->GetPicture(0);
            const Surface* s = p->GetSurface();
            if (s == nullptr || !s->HasPixels()) continue;
            int w = 0, h = 0, sx = 0, sy = 0;
            p->GetSize(&w, &h);
            if (const Rect* r = p->GetRect()) sx = r->left, sy = r->top;
            const Vec2* key = layer->GetPositionKey(0);
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) {
                    const int x = int(key->x) + i - x0, y = int(key->y) + j - y0;
                    if (x < 0 || y < 0 || x >= width || y >= height) continue;
                    const double a = s->HasAlpha() ? s->GetAlpha(sx + i, sy + j) / 63.0 : 1.0;
                    if (a <= 0) continue;
                    const uint32_t v = s->GetPixel(sx + i, sy + j).GetValue();
                    const size_t k = size_t(y) * size_t(width) + size_t(x);
                    Rgb& d = colour[k];
                    d.r = d.r * (1 - a) + double((v >> 16) & 255) * a;
                    d.g = d.g * (1 - a) + double((v >> 8) & 255) * a;
                    d.b = d.b * (1 - a) + double(v & 255) * a;
                    alpha[k] = alpha[k] * (1 - a) + a;
                }
        }
    }
    Picture(int x, int y, int w, int h) : x0(x), y0(y), width(w), height(h), colour(size_t(w) * size_t(h)), alpha(size_t(w) * size_t(h)) {}
};

// The colour of a kit font: the commonest glyph colour of its sheet.
Rgb KitFontColour(int font) {
    static const char* const sheets[4] = {"GWK\\Data\\Font_NL_B.gif", "GWK\\Data\\Font_NL_W.gif",
                                          "GWK\\Data\\Font_NL_Br.gif", "GWK\\Data\\Font_NL_Blue.gif"};
    BitmapFont f;
    EXPECT_EQ(f.LoadFromFile(String("GWK\\Data\\NL.kvf")), 1);
    EXPECT_EQ(f.LoadImage(String(sheets[font])), 1);
    const Surface* s = f.GetGlyphSurface();
    std::map<uint32_t, int> count;
    for (int y = 0; y < s->GetHeight(); ++y)
        for (int x = 0; x < s->GetWidth(); ++x) {
            const uint32_t v = s->GetPixel(x, y).GetValue() & 0xFFFFFF;
            if (s->GetPixel(x, y).ToRGB565() != 0) ++count[v];
        }
    uint32_t best = 0;
    int most = -1;
    for (const auto& [v, n] : count)
        if (n > most) best = v, most = n;
    return Rgb{double((best >> 16) & 255), double((best >> 8) & 255), double(best & 255)};
}

enum Font { kBlack = 0, kWhite = 1, kBrown = 2, kBlue = 3 };
const char* const kFontNames[4] = {"black", "white", "brown", "blue"};
const int kCentre = 15, kLeftTop = 5, kRightTop = 6, kLeftMiddle = 13;

// One place where a scene draws text: the sprite whose picture lies under
// it, the text's box in that sprite's coordinates (a button's box is its
// picture's, found when w is 0; a box the scene takes from a layout layer of
// the same collection names that layer), how the text is aligned in the
// box, the text and its kit font.
struct Place {
    const char* what;
    const char* kan;
    const char* sprite;
    int x, y, w, h;
    int alignment;
    const char* text;
    Font font;
    const char* layoutSprite = nullptr;
    const char* layoutAnim = nullptr;
    int layoutLayer = 0;
    const char* anim = nullptr;  // the sprite's animation under the text; null: animation 0
};

// A button caption in each state: blue at rest, white when pointed at and
// while held (the pointer is over it then).
#define CAPTION(what, kan, base, n, o, c, text)                                     \
    Place{what " (at rest)", kan, base n, 0, 0, 0, 0, kCentre, text, kBlue},         \
        Place{what " (pointed at)", kan, base o, 0, 0, 0, 0, kCentre, text, kWhite}, \
        Place{what " (held)", kan, base c, 0, 0, 0, 0, kCentre, text, kWhite}

// Every caption and label the scenes draw in a kit font. A new scene joins by
// adding its places here.
const Place kPlaces[] = {
    // Main menu: the greeting on its plate, the continue dialog, the exit dialog.
    {"menu greeting", "data\\mainmenu.kan", "BG1", 0, 0, 0, 0, kCentre, "Welcome", kWhite, "MENU", "POS", 0},
    {"menu player name", "data\\mainmenu.kan", "BG1", 22, 436, 230, 22, kCentre, "Tester", kWhite},
    {"continue question", "data\\mainmenu.kan", "DIALOG", 20, 22, 320, 90, kLeftTop,
     "Continue your last game? If you don't\r\nyour saved game will be lost or back\r\nto game menu.", kWhite},
    CAPTION("continue: Continue", "data\\mainmenu.kan", "", "NORMAL_CONTINUE", "HILIGHT_CONTINUE", "PRESS_CONTINUE", "Continue"),
    CAPTION("continue: New", "data\\mainmenu.kan", "", "NORMAL_NEWGAME", "HILIGHT_NEWGAME", "PRESS_NEWGAME", "New"),
    CAPTION("continue: Back", "data\\mainmenu.kan", "", "NORMAL_EXIT", "HILIGHT_EXIT", "PRESS_EXIT", "Back"),
    CAPTION("exit: Yes", "data\\mainmenu.kan", "BUTTON_YES_", "NORMAL", "OVER", "CLICK", "Yes"),
    CAPTION("exit: No", "data\\mainmenu.kan", "BUTTON_NO_", "NORMAL", "OVER", "CLICK", "No"),
    // Options: the sound boxes (black, blue while pressed, white when
    // checked) and Accept.
    {"Sound On (unchecked)", "data\\Option.kan", "NORMAL_ON", 0, 0, 0, 0, kCentre, "Sound On", kBlack},
    {"Sound On (pressed)", "data\\Option.kan", "HILIGHT_ON", 0, 0, 0, 0, kCentre, "Sound On", kBlue},
    {"Sound On (checked)", "data\\Option.kan", "PRESS_ON", 0, 0, 0, 0, kCentre, "Sound On", kWhite},
    {"Sound Off (checked)", "data\\Option.kan", "PRESS_OFF", 0, 0, 0, 0, kCentre, "Sound Off", kWhite},
    CAPTION("options: Accept", "data\\Option.kan", "", "NORMAL_BACK", "HILIGHT_BACK", "PRESS_BACK", "Accept"),
    // Profiles: the name dialog's label.
    {"profiles: name label", "data\\SelectProfile.kan", "DIALOG_SMALL", 0, 0, 0, 0, kCentre, "Insert your name.", kWhite,
     "DIALOG_SMALL_POS", "POS", 5},
    {"profiles: list row", "data\\SelectProfileList.kan", "LIST", 10, 8, 200, 30, kLeftMiddle, "Tester", kWhite},
    // The name boxes' text and caret (the caret in the text's shadow font),
    // in the boxes' text rectangles.
    {"profiles: name field", "data\\SelectProfile.kan", "EDIT_SMALL", 10, 7, 221, 21, kCentre, "Tester", kBlue},
    {"profiles: name field caret", "data\\SelectProfile.kan", "EDIT_SMALL", 10, 7, 221, 21, kCentre, "|", kBlack},
    {"profiles: chosen name", "data\\SelectProfile.kan", "EDIT", 10, 7, 245, 21, kCentre, "Tester", kBlue},
    {"profiles: chosen name caret", "data\\SelectProfile.kan", "EDIT", 10, 7, 245, 21, kCentre, "|", kBlack},
    {"profiles: chosen name (disabled)", "data\\SelectProfile.kan", "EDIT_DIS", 10, 7, 245, 21, kCentre, "Tester",
     kWhite},
    // High scores: the dialogs' labels and plain buttons.
    {"high scores: name label", "data\\high.kan", "EDIT_NAME_DLG", 0, 0, 0, 0, kCentre, "Insert Your Name", kWhite,
     "EDIT_NAME_POS", nullptr, 2},
    {"high scores: reset question", "data\\high.kan", "DLG_CONFIRM", 0, 0, 0, 0, kCentre, "Do you want to reset score?",
     kWhite, "DLG_POS", nullptr, 2},
    CAPTION("high scores: Ok", "data\\high.kan", "BTN_", "NORMAL", "HILIGHT", "PRESS", "Ok"),
    {"high scores: name field", "data\\high.kan", "EDIT", 10, 7, 221, 21, kCentre, "Tester", kBlue},
    {"high scores: name field caret", "data\\high.kan", "EDIT", 10, 7, 221, 21, kCentre, "|", kBlack},
    // Upgrades: the tip line and the stats on the panel, the buttons.
    // The tip line's box is the scene's own; the widest tip stands in for all.
    {"upgrades: tip line", "data\\UpgradeOption.kan", "DLG", UpgradeScene::kTipLineX, UpgradeScene::kTipLineY,
     UpgradeScene::kTipLineW, UpgradeScene::kTipLineH, kCentre, "Increase Plomver Egg Level 4", kWhite},
    {"upgrades: stage", "data\\UpgradeOption.kan", "DLG", 53, 55, 230, 25, kCentre, "Stage 12   ", kWhite},
    {"upgrades: score", "data\\UpgradeOption.kan", "DLG", 70, 95, 180, 25, kLeftMiddle, "Score", kWhite},
    {"upgrades: money", "data\\UpgradeOption.kan", "DLG", 135, 125, 120, 25, kCentre, "1,234,567", kWhite},
    CAPTION("upgrades: upgrade", "data\\UpgradeOption.kan", "BTN_UPGRADE_", "NORMAL", "OVER", "CLICK",
            "Buy Combo Shot ( 200,000 )"),
    {"upgrades: upgrade (disabled)", "data\\UpgradeOption.kan", "BTN_UPGRADE_NORMAL", 0, 0, 0, 0, kCentre,
     "Cannot Upgrade Egg", kBrown},
    CAPTION("upgrades: play", "data\\UpgradeOption.kan", "BTN_PLAY_", "NORMAL", "OVER", "CLICK", "Play Game Now"),
    CAPTION("upgrades: exit", "data\\UpgradeOption.kan", "BTN_EXIT_", "NORMAL", "OVER", "CLICK", "Exit"),
    // The replay browser and the stage result.
    CAPTION("replays: View, Delete, Cancel", "data\\ShowReplay.kan", "BTN_", "NORMAL", "HILIGHT", "PRESS", "Delete"),
    CAPTION("replays: confirm", "data\\ShowReplay.kan", "BTN_CONFIRM_", "N", "H", "P", "Delete"),
    {"replays: details heading", "data\\ShowReplay.kan", "DLG_TEXT", 10, 0, 240, 96, kLeftTop, "CLASSIC_MODE", kBrown},
    {"replays: game score", "data\\ShowReplay.kan", "DLG_TEXT", 10, 30, 230, 96, kLeftTop, "Game Score ", kWhite},
    {"replays: game score value", "data\\ShowReplay.kan", "DLG_TEXT", 0, 30, 240, 96, kRightTop, "1,234,567", kWhite},
    {"replays: game summary", "data\\ShowReplay.kan", "DLG_TEXT", 10, 60, 230, 96, kLeftTop, "Game Summary ", kBlue},
    {"replays: game summary value", "data\\ShowReplay.kan", "DLG_TEXT", 0, 60, 240, 96, kRightTop, "7,654,321", kBlue},
    {"replays: list row", "data\\ShowReplay.kan", "LIST", 12, 8, 258, 30, kLeftTop, "Replay 12", kWhite},
    {"replays: delete question", "data\\ShowReplay.kan", "DLG_CONFIRM", 24, 52, 292, 50, kCentre, "Do you want to Delete ?",
     kBlue},
    {"replays: name field", "data\\ShowReplay.kan", "EDITBOX", 12, 7, 276, 22, kLeftMiddle, "Replay", kBlue},
    {"replays: name field caret", "data\\ShowReplay.kan", "EDITBOX", 12, 7, 276, 22, kCentre, "|", kBrown},
    {"result: name field", "data\\ShowResult.kan", "EDITBOX", 12, 7, 276, 22, kCentre, "Replay", kBlue},
    {"result: name field caret", "data\\ShowResult.kan", "EDITBOX", 12, 7, 276, 22, kCentre, "|", kBrown},
    {"result: text", "data\\ShowResult.kan", "EDITBOX_CONFIRM", 12, 10, 256, 88, kCentre,
     "Stage 3 Clear\r\nScore 12,345\r\nTotal 67,890", kWhite},
    CAPTION("result: Save Replay", "data\\ShowResult.kan", "BTN_CONFIRM_", "N", "H", "P", "Save Replay"),
    CAPTION("result: Save", "data\\ShowResult.kan", "BTN_", "NORMAL", "HILIGHT", "PRESS", "Cancel"),
    CAPTION("result: Replace", "data\\ShowResult.kan", "BTN_CONFIRM_", "N2", "H2", "P2", "Replace it"),
    {"result: replace question", "data\\ShowResult.kan", "DLG_CONFIRM2", 24, 52, 292, 50, kCentre,
     " File was Exists !!\r\n Do you want to Replace ?", kBlue},
    // The stage's quit dialog.
    CAPTION("stage quit: Yes", "data\\Dlg_Quit.kan", "BUTTON_YES_", "NORMAL", "OVER", "CLICK", "Yes"),
    CAPTION("stage quit: No", "data\\Dlg_Quit.kan", "BUTTON_NO_", "NORMAL", "OVER", "CLICK", "No"),
    // The angel windows: the one picture serves every state; blue at rest,
    // brown while a dialog is up (disabled).
    {"stage: awake angel window", "data\\BG1.kan", "BG_BOT1_BTN", 0, 0, 0, 0, kCentre, "Busy", kBlue},
    {"stage: sleeping angel window", "data\\BG1.kan", "BG_CBOT3_BTN", 0, 0, 0, 0, kCentre, "Sleep", kBlue},
    {"stage: awake angel window (dialog up)", "data\\BG1.kan", "BG_BOT2_BTN", 0, 0, 0, 0, kCentre, "Busy", kBrown},
    {"stage: sleeping angel window (dialog up)", "data\\BG1.kan", "BG_CBOT1_BTN", 0, 0, 0, 0, kCentre, "Sleep", kBrown},
    // The stage's own Exit button (no picture of its own) on the side panel.
    {"stage: Exit", "data\\BG1.kan", "BG", 565, 450, 60, 30, kCentre, "Exit", kBlue, nullptr, nullptr, 0, "BG_PANEL"},
    // The hall of fame's description of the trophy pointed at.
    {"hall of fame: description", "data\\hof.kan", "HOF_BG", 185, 80, 295, 45, kCentre, "Clear 100 eggs of one colour",
     kWhite},
};
#undef CAPTION

// The columns from the first to the last that hold ink of the font's mask,
// over the text's widest line.
int InkWidth(BitmapFont& font, const char* text) {
    const Surface* mask = font.GetGlyphSurface();
    int widest = 0, first = 1 << 30, last = -1, pen = 0;
    for (const char* c = text;; ++c) {
        const unsigned char b = static_cast<unsigned char>(*c);
        if (b == '\n' || b == 0) {
            if (last >= first) widest = std::max(widest, last - first + 1);
            if (b == 0) return widest;
            first = 1 << 30, last = -1, pen = 0;
            continue;
        }
        for (int x = 0; b != ' ' && x < font.GetGlyphW(b); ++x)
            for (int y = 0; y < font.GetGlyphH(b); ++y)
                if (mask->GetPixel(font.GetGlyphX(b) + x, font.GetGlyphY(b) + y).ToRGB565() != 0) {
                    first = std::min(first, pen + x);
                    last = std::max(last, pen + x);
                }
        pen += font.GetGlyphW(b);
    }
}

}  // namespace

// The measure: for every place, the median colour of the picture under the
// text's box against the font's colour; every place is listed.
TEST_F(Readability, EveryCaptionAndLabelStandsOutFromItsPicture) {
    BitmapFont metrics;
    ASSERT_EQ(metrics.LoadFromFile(String("GWK\\Data\\NL.kvf")), 1);
    Rgb fonts[4];
    for (int f = 0; f < 4; ++f) fonts[f] = KitFontColour(f);
    std::string table = "contrast of every caption and label against the picture under it:\n";
    int measured = 0;
    for (const Place& p : kPlaces) {
        SCOPED_TRACE(p.what);
        const Sprite* s = Find(p.kan, p.sprite);
        if (s == nullptr || s->GetAnimCount() == 0) continue;
        const SpriteAnim* shown = p.anim ? s->FindAnim(String(p.anim)) : s->GetAnim(0);
        ASSERT_NE(shown, nullptr) << p.anim;
        int x = p.x, y = p.y, w = p.w, h = p.h;
        if (p.layoutSprite != nullptr) {
            const Sprite* layout = Find(p.kan, p.layoutSprite);
            ASSERT_NE(layout, nullptr);
            const SpriteAnim* anim = p.layoutAnim ? layout->FindAnim(String(p.layoutAnim)) : layout->GetAnim(0);
            Rect r;
            ASSERT_TRUE(anim && anim->GetLayer(p.layoutLayer) && anim->GetLayer(p.layoutLayer)->GetBounds(&r, 0.0f));
            x = r.left, y = r.top, w = r.Width(), h = r.Height();
        } else if (w == 0) {
            Rect r;
            ASSERT_TRUE(shown->GetLayer(0) && shown->GetLayer(0)->GetBounds(&r, 0.0f));
            x = r.left, y = r.top, w = r.Width(), h = r.Height();
        }
        int tw = 0, th = 0;
        metrics.MeasureText(String(p.text), &tw, &th);
        EXPECT_LE(tw, w) << p.what << ": the text runs out of its box";
        int tx = x, ty = y;
        if ((p.alignment & 3) == 3) tx = x + (w - tw) / 2;
        else if (p.alignment & 2) tx = x + w - tw;
        // With its black copy two pixels right, the text's ink is no wider
        // than the box.
        EXPECT_LE(InkWidth(metrics, p.text) + 2, w) << p.what << ": the text and its shadow run out of their box";
        if ((p.alignment & 12) == 12) ty = y + (h - th) / 2;
        else if (p.alignment & 8) ty = y + h - th;
        Picture pic(tx, ty, tw, th);
        pic.Compose(*shown);
        std::vector<std::pair<double, Rgb>> under;
        for (size_t k = 0; k < pic.colour.size(); ++k)
            if (pic.alpha[k] > 0.5) under.push_back({Luminance(pic.colour[k]), pic.colour[k]});
        ASSERT_GT(under.size(), pic.colour.size() / 2) << "the text lies mostly off its picture";
        std::nth_element(under.begin(), under.begin() + std::ptrdiff_t(under.size() / 2), under.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        const Rgb median = under[under.size() / 2].second;
        const double ratio = Contrast(fonts[p.font], median);
        char line[256];
        std::snprintf(line, sizeof line, "  %-36s %-5s on #%02X%02X%02X  %5.2f:1%s\n", p.what, kFontNames[p.font],
                      unsigned(median.r), unsigned(median.g), unsigned(median.b), ratio, ratio < 4.5 ? "  TOO LOW" : "");
        table += line;
        ++measured;
        EXPECT_GE(ratio, 4.5) << p.what << ": " << kFontNames[p.font] << " text on " << p.sprite << " of " << p.kan;
    }
    std::printf("%s%d places measured\n", table.c_str(), measured);
    EXPECT_EQ(measured, int(sizeof kPlaces / sizeof kPlaces[0]));
}


namespace {

// The near-white pixels of a picture (the shine marks and the eyes' whites).
std::vector<bool> WhiteMask(const Surface& s) {
    std::vector<bool> mask(size_t(s.GetWidth()) * size_t(s.GetHeight()));
    for (int y = 0; y < s.GetHeight(); ++y)
        for (int x = 0; x < s.GetWidth(); ++x) {
            const uint32_t v = s.GetPixel(x, y).GetValue();
            const bool opaque = !s.HasAlpha() || s.GetAlpha(x, y) > 40;
            mask[size_t(y) * size_t(s.GetWidth()) + size_t(x)] =
                opaque && ((v >> 16) & 255) > 225 && ((v >> 8) & 255) > 225 && (v & 255) > 225;
        }
    return mask;
}

}  // namespace

// The four egg colours, as the board's egg pictures show them, simulated for
// protanopia, deuteranopia and tritanopia: any two stay at least 20 apart
// (CIEDE2000), or else every pose of every colour carries a shine mark of a
// shape the other colours do not have.
TEST_F(Readability, EggColoursStayApartForColourBlindPlayers) {
    std::array<Rgb, 4> body;
    for (int c = 0; c < 4; ++c) {
        const Sprite* egg = Find("data\\Gems.kan", "EGG_" + std::to_string(c));
        ASSERT_TRUE(egg && egg->GetAnimCount() > 0);
        const Surface* s = egg->GetAnim(0)->GetLayer(0)->GetPicture(0)->GetSurface();
        ASSERT_TRUE(s && s->HasPixels());
        // The body: the median of the picture's opaque pixels by lightness.
        std::vector<std::pair<double, Rgb>> px;
        for (int y = 0; y < s->GetHeight(); ++y)
            for (int x = 0; x < s->GetWidth(); ++x)
                if (!s->HasAlpha() || s->GetAlpha(x, y) == 63) {
                    const uint32_t v = s->GetPixel(x, y).GetValue();
                    const Rgb rgb{double((v >> 16) & 255), double((v >> 8) & 255), double(v & 255)};
                    px.push_back({Luminance(rgb), rgb});
                }
        ASSERT_FALSE(px.empty());
        std::nth_element(px.begin(), px.begin() + std::ptrdiff_t(px.size() / 2), px.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        body[size_t(c)] = px[px.size() / 2].second;
    }
    double closest = 1e9;
    std::string table = "egg colours under simulated colour blindness (CIEDE2000):\n";
    for (int d = 0; d < 3; ++d)
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) {
                const double e = DeltaE2000(ToLab(Simulate(body[size_t(a)], Deficiency(d))),
                                            ToLab(Simulate(body[size_t(b)], Deficiency(d))));
                closest = std::min(closest, e);
                char line[128];
                std::snprintf(line, sizeof line, "  %-12s egg %d / egg %d  %6.1f%s\n", kDeficiencyNames[d], a, b, e,
                              e < 20 ? "  close" : "");
                table += line;
            }
    std::printf("%s", table.c_str());
    if (closest >= 20) return;
    // Too close: the marks must tell the colours apart in every pose the
    // egg sprites show.
    std::map<std::string, std::array<const Surface*, 4>> poses;  // "_Rest.TGA" -> the four colours
    for (int c = 0; c < 4; ++c) {
        const Sprite* egg = Find("data\\Gems.kan", "EGG_" + std::to_string(c));
        for (int ai = 0; ai < egg->GetAnimCount(); ++ai)
            for (int li = 0; li < egg->GetAnim(ai)->GetLayerCount(); ++li) {
                const SpriteLayer* l = egg->GetAnim(ai)->GetLayer(li);
                for (int pi = 0; l && pi < l->GetPictureCount(); ++pi) {
                    const std::string name = l->GetPicture(pi)->GetImageName().GetData();
                    const size_t cut = name.rfind('_');
                    if (cut != std::string::npos) poses[name.substr(cut)][size_t(c)] = l->GetPicture(pi)->GetSurface();
                }
            }
    }
    ASSERT_GE(poses.size(), 2u);
    for (const auto& [pose, surfaces] : poses) {
        std::vector<std::vector<bool>> masks;
        for (const Surface* s : surfaces) {
            ASSERT_TRUE(s && s->HasPixels()) << pose << " missing for a colour";
            masks.push_back(WhiteMask(*s));
        }
        for (size_t a = 0; a < 4; ++a)
            for (size_t b = a + 1; b < 4; ++b) {
                int differ = 0;
                for (size_t k = 0; k < masks[a].size() && k < masks[b].size(); ++k) differ += masks[a][k] != masks[b][k];
                EXPECT_GE(differ, 12) << "eggs " << a << " and " << b << " look alike in pose " << pose;
            }
    }
}


namespace {

// Which pixels of a kit font's glyph sheet are ink (not the black key).
std::vector<bool> Ink(const Surface& s) {
    std::vector<bool> ink(size_t(s.GetWidth()) * size_t(s.GetHeight()));
    for (int y = 0; y < s.GetHeight(); ++y)
        for (int x = 0; x < s.GetWidth(); ++x) ink[size_t(y) * size_t(s.GetWidth()) + size_t(x)] = s.GetPixel(x, y).ToRGB565() != 0;
    return ink;
}

// The 8-connected parts of glyph b's ink.
int Parts(BitmapFont& font, const std::vector<bool>& ink, int b) {
    const int w = font.GetGlyphW(static_cast<unsigned char>(b)), h = font.GetGlyphH(static_cast<unsigned char>(b));
    const int x0 = font.GetGlyphX(static_cast<unsigned char>(b)), y0 = font.GetGlyphY(static_cast<unsigned char>(b));
    const int pitch = font.GetGlyphSurface()->GetWidth();
    std::vector<int> seen(size_t(w) * size_t(h), 0);
    auto inked = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && ink[size_t(y0 + y) * size_t(pitch) + size_t(x0 + x)]; };
    int parts = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!inked(x, y) || seen[size_t(y) * size_t(w) + size_t(x)]) continue;
            ++parts;
            std::vector<std::pair<int, int>> todo{{x, y}};
            seen[size_t(y) * size_t(w) + size_t(x)] = 1;
            while (!todo.empty()) {
                const auto [px, py] = todo.back();
                todo.pop_back();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int qx = px + dx, qy = py + dy;
                        if (!inked(qx, qy) || seen[size_t(qy) * size_t(w) + size_t(qx)]) continue;
                        seen[size_t(qy) * size_t(w) + size_t(qx)] = 1;
                        todo.push_back({qx, qy});
                    }
            }
        }
    return parts;
}

}  // namespace

// A cream button's caption is its blue (or, disabled, brown) glyphs drawn over
// the black glyphs moved two pixels right and down. The black copy reads as a
// drop shadow when the caption covers a good part of it and leaves a rim; of
// the same weight (five sixths of it in sight), it shows as a second,
// misregistered print. Measured over the letters and digits: the share of
// the black copy left in sight, at most two thirds; and the bolder glyphs
// keep the parts of the plain ones apart.
TEST_F(Readability, CaptionsCoverMuchOfTheirBlackCopy) {
    static const char* const sheets[4] = {"GWK\\Data\\Font_NL_B.gif", "GWK\\Data\\Font_NL_W.gif",
                                          "GWK\\Data\\Font_NL_Br.gif", "GWK\\Data\\Font_NL_Blue.gif"};
    BitmapFont fonts[4];
    std::vector<bool> ink[4];
    for (int f = 0; f < 4; ++f) {
        ASSERT_EQ(fonts[f].LoadFromFile(String("GWK\\Data\\NL.kvf")), 1);
        ASSERT_EQ(fonts[f].LoadImage(String(sheets[f])), 1);
        ink[f] = Ink(*fonts[f].GetGlyphSurface());
    }
    // Glyph b of font f drawn at (ox, oy): its ink at (x, y) of that drawing.
    auto at = [&](int f, int b, int ox, int oy, int x, int y) {
        BitmapFont& font = fonts[f];
        const int gx = x - ox, gy = y - oy;
        if (gx < 0 || gy < 0 || gx >= font.GetGlyphW(b) || gy >= font.GetGlyphH(b)) return false;
        const int width = font.GetGlyphSurface()->GetWidth();
        return bool(ink[f][size_t(font.GetGlyphY(b) + gy) * size_t(width) + size_t(font.GetGlyphX(b) + gx)]);
    };
    std::string text;
    for (char ch = 'A'; ch <= 'Z'; ++ch) text += ch;
    for (char ch = 'a'; ch <= 'z'; ++ch) text += ch;
    for (char ch = '0'; ch <= '9'; ++ch) text += ch;
    for (const Font caption : {kBlue, kBrown}) {
        SCOPED_TRACE(kFontNames[caption]);
        int shadow = 0, seen = 0;
        for (const char ch : text) {
            const int b = static_cast<unsigned char>(ch);
            for (int y = 0; y < fonts[0].GetGlyphH(b) + 2; ++y)
                for (int x = 0; x < fonts[0].GetGlyphW(b) + 2; ++x) {
                    if (!at(kBlack, b, 2, 2, x, y)) continue;
                    ++shadow;
                    seen += !at(caption, b, 0, 0, x, y);
                }
        }
        ASSERT_GT(shadow, 0);
        // Bolder, the glyph keeps its parts apart: the dots of i, j, !, ?, :
        // and the strokes of = and " do not join.
        for (const char ch : std::string("ijJ!?:;=\"%")) {
            const int b = static_cast<unsigned char>(ch);
            EXPECT_EQ(Parts(fonts[caption], ink[caption], b), Parts(fonts[kBlack], ink[kBlack], b)) << ch;
        }
        const double share = double(seen) / shadow;
        std::printf("%s captions leave %.0f%% of their black copy in sight\n", kFontNames[caption], 100 * share);
        EXPECT_LE(share, 2.0 / 3) << "the black copy shows as a second print";
    }
}

// The menu greets the player by name in the greeting's box, centred like
// every caption. The widest name the name fields take (kit font 0 narrower
// than their text area, repeated widest letter) with its black copies one
// pixel up-left and two down-right lies wholly on the greeting's dark plate.
TEST_F(Readability, TheWidestNameFitsTheMenuGreeting) {
    BitmapFont font;
    ASSERT_EQ(font.LoadFromFile(String("GWK\\Data\\NL.kvf")), 1);
    int field = 1 << 30;  // the narrowest text area of the profile screen's name fields
    for (const auto& [sprite, anim] : {std::pair{"EDIT_SMALL_POS", 0}, std::pair{"EDIT_SEL_PRO_POS", 0}}) {
        const Sprite* s = Find("data\\SelectProfile.kan", sprite);
        Rect r;
        ASSERT_TRUE(s && s->GetAnim(anim) && s->GetAnim(anim)->GetLayer(1) && s->GetAnim(anim)->GetLayer(1)->GetBounds(&r, 0.0f));
        field = std::min(field, r.Width());
    }
    int widestLetter = 'A';
    for (int b = 33; b < 127; ++b)
        if (font.GetGlyphW(b) > font.GetGlyphW(widestLetter)) widestLetter = b;
    std::string name;
    while (font.GetTextWidth(String((name + char(widestLetter)).c_str())) < field) name += char(widestLetter);
    const int tw = font.GetTextWidth(String(name.c_str())), th = font.GetTextHeight(String(name.c_str()));
    std::printf("the widest name: %zu x '%c', %d pixels (name field %d)\n", name.size(), widestLetter, tw, field);

    const Sprite* layout = Find("data\\mainmenu.kan", "MENU");
    Rect box;
    ASSERT_TRUE(layout && layout->FindAnim(String("POS")) && layout->FindAnim(String("POS"))->GetLayer(0)->GetBounds(&box, 0.0f));
    const Sprite* bg = Find("data\\mainmenu.kan", "BG1");
    ASSERT_TRUE(bg && bg->GetAnimCount() > 0);
    Picture pic(0, 0, 640, 480);
    pic.Compose(*bg->GetAnim(0));
    const int tx = box.left + (box.Width() - tw) / 2, ty = box.top + 22 + (box.Height() - th) / 2;
    const Rgb white{255, 255, 255};
    int off = 0;
    for (int x = tx - 1; x <= tx + tw + 2; ++x)
        for (const int y : {ty, ty + th / 2, ty + th + 1}) {
            const bool inside = x >= 0 && x < 640 && y >= 0 && y < 480;
            off += !inside || Contrast(white, pic.colour[size_t(y) * 640 + size_t(x)]) < 4.5;
        }
    EXPECT_GE(box.Width(), tw + 3) << "the name runs out of the greeting's box";
    EXPECT_EQ(off, 0) << "pixels of the name's span off the dark plate";
}
