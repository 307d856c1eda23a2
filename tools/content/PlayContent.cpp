// The play scene's pictures and layouts: the meadow background with its
// house, gauge and panel; the eggs in four colours (each with its own
// highlight shape, so colour-blind players can tell them apart) and their
// upgraded forms; the tablets, the BOOM bursts, the angel eggs, the stage
// texts and the quit dialog. The trophy and tip pop-ups are in TrophyContent.cpp.
#include "content/Art.h"
#include "content/Modules.h"
#include "content/Painting.h"
#include "content/PictureFiles.h"
#include "content/SpriteFiles.h"
#include "play/PlayDrawHelpers.h"  // the score and timer plaques

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace content {

namespace {

const char* const kDir = "data\\Play\\";
const int kCell = 46;

// The side panel starts at x 490. The timer's plaque and ring stand around
// the timer text's middle (x 570).
const int kPanelX = 490;
const int kTimerPlaqueX = kTimerBox.left, kTimerPlaqueW = kTimerBox.right - kTimerBox.left;

// The three angel windows stand in a row under the house, at the places
// every recorded stage presses them: a window answers on its picture, so a
// replay wakes the same angels only while they stay there. Each pane is 40
// pixels wide, the kit's "Sleep" 39.
const int kWindowX0 = 508, kWindowStep = 41, kWindowY = 392, kWindowW = 40, kWindowH = 38;
// For a while the windows stood one above the other right of the house
// (78 x 34, 44 pixels apart, from (552, 198)), and stages recorded then
// press them there: each window also answers, unseen, on its place of
// that time.
const int kStackedX = 552, kStackedY0 = 198, kStackedW = 78, kStackedH = 34, kStackedStep = 44;

std::string PlayFile(const std::string& name) { return std::string(kDir) + name + ".tga"; }

// A picture written once and used by name.
std::string Put(OutputFolder& out, const std::string& name, const Image& img) {
    const std::string path = PlayFile(name);
    out.Write(path, EncodeTga(img, true));
    return path;
}

// ---- text -----------------------------------------------------------------

Image TextBanner(const std::string& text, int w, int h, double size, const Rgba& top, const Rgba& bottom,
                 const Rgba& outline) {
    Canvas c(w, h);
    {
        Canvas s(w, h);
        DrawTextCentred(s.Cr(), BoldSansFont(), text, size, w / 2.0 + 2, h / 2.0 + 3, Rgb(0x000000, 120), Rgb(0x000000, 120),
                     Rgb(0x000000, 120), 7);
        Image sh = s.ToImage();
        BoxBlur(sh, 2, 2);
        c.Paint(sh, 0, 0);
    }
    DrawTextCentred(c.Cr(), BoldSansFont(), text, size, w / 2.0, h / 2.0, top, bottom, outline, 6);
    return c.ToImage();
}

// ---- eggs -----------------------------------------------------------------

enum EggPoseIndex { kPoseRest, kPoseBlink, kPoseSquash, kPoseStretch, kPoseLeanLeft, kPoseLeanRight, kPoseCount };
const char* const kPoseNames[kPoseCount] = {"Rest", "Blink", "Squash", "Stretch", "LeanL", "LeanR"};

Image EggPicture(int sprite, EggPoseIndex pose) {
    const int colour = sprite % 4;
    const bool upgraded = sprite >= 4;
    Canvas c(kCell, kCell);
    cairo_t* cr = c.Cr();
    double w = 34, h = 40;
    if (upgraded) { w *= 0.94; h *= 0.88; }  // room for the crown
    const double cx = kCell / 2.0, bottom = kCell - 3.0;
    // Soft ground shadow.
    cairo_save(cr);
    cairo_translate(cr, cx, bottom);
    cairo_scale(cr, 1.0, 0.28);
    cairo_arc(cr, 0, 0, w * 0.46, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColour(cr, Rgb(0x000000, 60));
    cairo_fill(cr);

    cairo_save(cr);
    if (pose == kPoseLeanLeft || pose == kPoseLeanRight) {
        cairo_translate(cr, cx, bottom);
        cairo_rotate(cr, pose == kPoseLeanLeft ? -0.17 : 0.17);
        cairo_translate(cr, -cx, -bottom);
    }
    const EggPose shape = pose == kPoseBlink ? EggPose::Blink : pose == kPoseSquash ? EggPose::Squash
                        : pose == kPoseStretch ? EggPose::Stretch : EggPose::Rest;
    PaintEggCharacter(cr, colour, cx, bottom, w, h, shape, upgraded);
    cairo_restore(cr);
    return c.ToImage();
}

// One layer that shows the pictures at the times given, looping after `loop`.
LayerDesc Frames(const std::string& name, const std::vector<std::string>& files, const std::vector<float>& times,
                 float loop, bool loopFrames = true) {
    LayerDesc l;
    l.name = name;
    for (const auto& f : files) l.pictures.push_back(PictureDesc::Whole(f));
    l.frameTimes = times;
    if (loopFrames) {
        // The loop length is the last time: repeat the first picture there.
        l.pictures.push_back(PictureDesc::Whole(files.front()));
        l.frameTimes.push_back(loop);
    }
    l.loopFrames = loopFrames ? 1 : 0;
    l.positionKeys = {Vec2f{0, 0}};
    l.positionTimes = {0.0f};
    return l;
}

AnimDesc OneLayer(LayerDesc l) {
    AnimDesc a;
    a.layers.push_back(std::move(l));
    return a;
}

// Adds a bobbing path to a layer.
void Bob(LayerDesc& l, const std::vector<Vec2f>& keys, const std::vector<float>& times) {
    l.positionKeys.clear();
    for (const auto& k : keys) l.positionKeys.push_back(k);
    l.positionTimes = times;
    l.loopPositions = 1;
    l.interpolatePositions = 1;
}

SpriteDesc EggSprite(OutputFolder& out, int sprite) {
    std::string f[kPoseCount];
    for (int p = 0; p < kPoseCount; ++p)
        f[p] = Put(out, "Egg" + std::to_string(sprite) + "_" + kPoseNames[p], EggPicture(sprite, EggPoseIndex(p)));
    SpriteDesc s;
    s.name = "EGG_" + std::to_string(sprite);
    // 0: a blink (a single highlighted egg).
    s.anims.emplace_back("BLINK", OneLayer(Frames("EGG", {f[kPoseRest], f[kPoseBlink], f[kPoseRest]}, {0, 0.7f, 0.85f}, 1.2f)));
    // 1: the idle breath every egg shows most of the time.
    {
        LayerDesc l = Frames("EGG", {f[kPoseRest], f[kPoseBlink], f[kPoseRest]}, {0, 2.6f, 2.75f}, 3.2f);
        Bob(l, {{0, 0}, {0, -1}, {0, 0}}, {0, 0.8f, 1.6f});
        s.anims.emplace_back("IDLE", OneLayer(l));
    }
    // 2..5: the one-second moods that break the idle now and then.
    {
        LayerDesc l = Frames("EGG", {f[kPoseSquash], f[kPoseStretch], f[kPoseRest]}, {0, 0.15f, 0.5f}, 1.0f);
        Bob(l, {{0, 0}, {0, 0}, {0, -6}, {0, 0}, {0, 0}}, {0.0f, 0.1f, 0.3f, 0.5f, 1.0f});
        s.anims.emplace_back("HOP", OneLayer(l));
    }
    s.anims.emplace_back("WOBBLE", OneLayer(Frames("EGG", {f[kPoseLeanLeft], f[kPoseLeanRight], f[kPoseLeanLeft], f[kPoseRest]},
                                                   {0, 0.2f, 0.4f, 0.6f}, 1.0f)));
    s.anims.emplace_back("LOOK", OneLayer(Frames("EGG", {f[kPoseStretch], f[kPoseRest], f[kPoseBlink], f[kPoseRest]},
                                                 {0, 0.4f, 0.6f, 0.7f}, 1.0f)));
    s.anims.emplace_back("SQUISH", OneLayer(Frames("EGG", {f[kPoseSquash], f[kPoseRest], f[kPoseSquash], f[kPoseRest]},
                                                   {0, 0.25f, 0.5f, 0.75f}, 1.0f)));
    // 6: the wave of a highlighted group.
    {
        LayerDesc l = Frames("EGG", {f[kPoseStretch], f[kPoseRest], f[kPoseSquash], f[kPoseRest]}, {0, 0.2f, 0.4f, 0.6f}, 0.8f);
        Bob(l, {{0, 0}, {0, -4}, {0, 0}, {0, 0}}, {0, 0.2f, 0.4f, 0.8f});
        s.anims.emplace_back("WAVE", OneLayer(l));
    }
    // 7: the flight home: a happy tumble.
    s.anims.emplace_back("FLY", OneLayer(Frames("EGG", {f[kPoseLeanLeft], f[kPoseStretch], f[kPoseLeanRight], f[kPoseBlink]},
                                                {0, 0.1f, 0.2f, 0.3f}, 0.4f)));
    return s;
}

// ---- effects, tablets, angels -------------------------------------------

Image Burst(double radius, int points, const Rgba& inner, const Rgba& outer, double alpha) {
    const int size = int(radius * 2 + 4);
    Canvas c(size, size);
    cairo_t* cr = c.Cr();
    const double cx = size / 2.0;
    for (int i = 0; i < points * 2; ++i) {
        const double a = -M_PI / 2 + i * M_PI / points;
        const double r = (i % 2 == 0) ? radius : radius * 0.45;
        if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cx + r * std::sin(a));
        else cairo_line_to(cr, cx + r * std::cos(a), cx + r * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cx, 0, cx, cx, radius);
    AddStop(g, 0, inner, alpha);
    AddStop(g, 1, outer, alpha);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return c.ToImage();
}

Image Ring(double radius, double width, const Rgba& colour) {
    const int size = int(radius * 2 + width + 4);
    Canvas c(size, size);
    cairo_arc(c.Cr(), size / 2.0, size / 2.0, radius, 0, 2 * M_PI);
    SetColour(c.Cr(), colour);
    cairo_set_line_width(c.Cr(), width);
    cairo_stroke(c.Cr());
    return c.ToImage();
}

// A non-looping animation of centred pictures that ends with nothing shown.
LayerDesc Flash(OutputFolder& out, const std::string& name, const std::vector<Image>& pics, float step) {
    LayerDesc l;
    l.name = name;
    for (size_t i = 0; i < pics.size(); ++i) {
        const std::string file = Put(out, name + "_" + std::to_string(i), pics[i]);
        l.pictures.push_back(PictureDesc::Whole(file));
        l.frameTimes.push_back(step * float(i));
        // Centred on the middle of the cell.
        l.positionKeys.push_back(Vec2f{kCell / 2.0f - pics[i].width / 2.0f, kCell / 2.0f - pics[i].height / 2.0f});
        l.positionTimes.push_back(step * float(i));
    }
    l.pictures.push_back(PictureDesc::Whole(PlayFile("Blank")));
    l.frameTimes.push_back(step * float(pics.size()));
    return l;
}

Image Tablet(int kind) {
    Canvas c(kCell, kCell);
    cairo_t* cr = c.Cr();
    const Rgba fills[3] = {Rgb(0xCFE8FF), Rgb(0xFFE07A), Rgb(0xFF9BD2)};
    const double w = 12 + kind * 3, h = 9 + kind * 2;
    const double x = kCell - w - 3, y = kCell - h - 4;
    RoundedRect(cr, x, y, w, h, 2.5);
    SetColour(cr, fills[kind]);
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb(0x3A2A10));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // One, five or ten little dots show the bonus size.
    const int dots = kind + 1;
    for (int i = 0; i < dots; ++i) {
        cairo_arc(cr, x + w * (i + 1) / (dots + 1), y + h / 2, 1.3, 0, 2 * M_PI);
        SetColour(cr, Rgb(0x3A2A10));
        cairo_fill(cr);
    }
    return c.ToImage();
}

Image SpecialHalo(int colour) {
    Canvas c(kCell, kCell);
    cairo_t* cr = c.Cr();
    const EggColour& ec = kEggColours[colour];
    cairo_arc(cr, kCell / 2.0, kCell / 2.0 + 2, 21, 0, 2 * M_PI);
    SetColour(cr, Rgb(0xFFFFFF, 200));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_arc(cr, kCell / 2.0, kCell / 2.0 + 2, 18.5, 0, 2 * M_PI);
    SetColour(cr, Rgb(ec.light, 230));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2 + M_PI / 4;
        cairo_arc(cr, kCell / 2.0 + 20 * std::cos(a), kCell / 2.0 + 2 + 20 * std::sin(a), 2.4, 0, 2 * M_PI);
        SetColour(cr, Rgb(0xFFFDE0));
        cairo_fill(cr);
    }
    return c.ToImage();
}

Image Angel(int index, bool right, double flap) {
    const int w = 56, h = 52;
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    const uint32_t bodies[3] = {0xFFFFFF, 0xFFF2C4, 0xE6F1FF};
    const double cx = w / 2.0, bottom = h - 4.0;
    // Wings.
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * 9, bottom - 24);
        cairo_rotate(cr, side * (0.5 + flap));
        cairo_scale(cr, 1.0, 0.55);
        cairo_arc(cr, side * 9, 0, 11, 0, 2 * M_PI);
        cairo_restore(cr);
        SetColour(cr, Rgb(0xFFFFFF, 235));
        cairo_fill_preserve(cr);
        SetColour(cr, Rgb(0x8FB4E8));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // Halo.
    cairo_save(cr);
    cairo_translate(cr, cx, bottom - 37);
    cairo_scale(cr, 1.0, 0.35);
    cairo_arc(cr, 0, 0, 8, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColour(cr, Rgb(0xFFD23C));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // Body.
    EggPath(cr, cx, bottom, 24, 30);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - 4, bottom - 22, 1, cx, bottom - 15, 20);
    AddStop(g, 0, Rgb(0xFFFFFF));
    AddStop(g, 1, Rgb(bodies[index] == 0xFFFFFF ? 0xC9D6EA : bodies[index] & 0xD0D0D0));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Rgb(0x5A6E94));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Eyes looking where it heads.
    const double look = right ? 2.0 : -2.0;
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, cx + side * 4.5 + look, bottom - 15, 1.8, 0, 2 * M_PI);
        SetColour(cr, Rgb(0x1A1420));
        cairo_fill(cr);
    }
    cairo_arc(cr, cx + look, bottom - 11, 2.4, 0.2 * M_PI, 0.8 * M_PI);
    SetColour(cr, Rgb(0x5A6E94));
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    return c.ToImage();
}

// ---- the background -------------------------------------------------------

Image Meadow() {
    Canvas c(640, 480);
    cairo_t* cr = c.Cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 480);
    AddStop(sky, 0, Rgb(0x7CC8FF));
    AddStop(sky, 0.55, Rgb(0xCDEBFF));
    AddStop(sky, 1, Rgb(0xE9F7FF));
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // Clouds.
    const double clouds[][3] = {{90, 60, 1.0}, {300, 35, 0.8}, {520, 80, 0.9}, {420, 150, 0.6}};
    for (const auto& cl : clouds) {
        for (int i = 0; i < 4; ++i) {
            cairo_arc(cr, cl[0] + (i - 1.5) * 18 * cl[2], cl[1] + (i % 2) * -7, 18 * cl[2], 0, 2 * M_PI);
            SetColour(cr, Rgb(0xFFFFFF, 200));
            cairo_fill(cr);
        }
    }
    // Rolling hills.
    const uint32_t hills[3] = {0x9BDB7A, 0x78C85A, 0x5AAE44};
    for (int k = 0; k < 3; ++k) {
        const double base = 300 + k * 45;
        cairo_move_to(cr, 0, 480);
        for (int x = 0; x <= 640; x += 8)
            cairo_line_to(cr, x, base + 18 * std::sin(x / (70.0 + 20 * k) + k * 1.7));
        cairo_line_to(cr, 640, 480);
        cairo_close_path(cr);
        SetColour(cr, Rgb(hills[k]));
        cairo_fill(cr);
    }
    // Flowers.
    for (int i = 0; i < 40; ++i) {
        const double x = std::fmod(i * 97.0, 640.0), y = 400 + std::fmod(i * 37.0, 75.0);
        cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
        SetColour(cr, Rgb(i % 3 == 0 ? 0xFFFFFF : (i % 3 == 1 ? 0xFFE35A : 0xFF9AC8)));
        cairo_fill(cr);
    }
    return c.ToImage();
}

// The tray the board stands on (fits the largest board, 10 x 10 cells).
Image BoardTray() {
    Canvas c(480, 480);
    cairo_t* cr = c.Cr();
    RoundedRect(cr, 4, 2, 472, 470, 18);
    SetColour(cr, Rgb(0x2D5A2A, 110));
    cairo_fill(cr);
    RoundedRect(cr, 8, 5, 464, 463, 15);
    SetColour(cr, Rgb(0xFFFFFF, 70));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return c.ToImage();
}

Image SidePanel() {
    Canvas c(150, 480);
    cairo_t* cr = c.Cr();
    RoundedRect(cr, 8, 6, 140, 470, 14);
    cairo_pattern_t* wood = cairo_pattern_create_linear(0, 0, 150, 0);
    AddStop(wood, 0, Rgb(0xC98B4E));
    AddStop(wood, 0.5, Rgb(0xE0A868));
    AddStop(wood, 1, Rgb(0xB97A40));
    cairo_set_source(cr, wood);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(wood);
    SetColour(cr, Rgb(0x6B3E16));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Wood grain.
    for (int i = 0; i < 12; ++i) {
        cairo_move_to(cr, 16 + i * 11, 12);
        cairo_curve_to(cr, 20 + i * 11, 150, 12 + i * 11, 320, 18 + i * 11, 470);
        SetColour(cr, Rgb(0x8A5426, 40));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // Score plaque (score right edge at x 620 on screen = 130 here, a score
    // below a million in the large digits inside it) and the timer's, wide
    // enough for "Ready" around the timer's middle (x 570 on screen = 80 here).
    RoundedRect(cr, kScoreBox.left - kPanelX, kScoreBox.top, kScoreBox.right - kScoreBox.left,
                kScoreBox.bottom - kScoreBox.top, 8);
    SetColour(cr, Rgb(0x3B2410, 200));
    cairo_fill(cr);
    RoundedRect(cr, kTimerPlaqueX - kPanelX, kTimerBox.top, kTimerPlaqueW, kTimerBox.bottom - kTimerBox.top, 10);
    SetColour(cr, Rgb(0x3B2410, 200));
    cairo_fill(cr);
    // The angel windows' sill, under the house.
    RoundedRect(cr, kWindowX0 - kPanelX - 6, kWindowY - 6, 2 * kWindowStep + kWindowW + 12, kWindowH + 12, 8);
    SetColour(cr, Rgb(0x6B3E16, 150));
    cairo_fill(cr);
    // The foot rail across the panel: four little eggs on its left; the
    // scene's "Exit" (565, 450, 60 x 30) stands on its right part in play,
    // and in a replay the rail is just the panel's foot.
    RoundedRect(cr, 10.5, 446.5, 136, 28, 9);
    cairo_pattern_t* rail = cairo_pattern_create_linear(0, 446, 0, 475);
    AddStop(rail, 0, Rgb(0xFFF6DE));
    AddStop(rail, 1, Rgb(0xF0DDB4));
    cairo_set_source(cr, rail);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(rail);
    SetColour(cr, Rgb(0x6B3E16));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) PaintEgg(cr, 22 + i * 13, 461, 5, i);
    return c.ToImage();
}

// A tall narrow cottage whose door's middle is the eggs' way in (screen x
// 508, local 60); its roof starts right of the largest board (10 columns end
// at x 475, the tray at 476).
Image House(bool front, bool open) {
    Canvas c(120, 130);
    cairo_t* cr = c.Cr();
    if (!front) {
        // Back wall and roof.
        cairo_rectangle(cr, 39, 46, 42, 80);
        SetColour(cr, Rgb(0xFFF0D6));
        cairo_fill_preserve(cr);
        SetColour(cr, Rgb(0x8A5A2A));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_move_to(cr, 34, 50);
        cairo_line_to(cr, 60, 4);
        cairo_line_to(cr, 86, 50);
        cairo_close_path(cr);
        SetColour(cr, Rgb(0xE2553F));
        cairo_fill_preserve(cr);
        SetColour(cr, Rgb(0x8E2A1A));
        cairo_stroke(cr);
        // A round window in the gable.
        cairo_arc(cr, 60, 34, 5, 0, 2 * M_PI);
        SetColour(cr, Rgb(0xFFE9A8));
        cairo_fill_preserve(cr);
        SetColour(cr, Rgb(0x8E2A1A));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // The door: dark when open, planks when shut.
        RoundedRect(cr, 45, 72, 30, 54, 13);
        SetColour(cr, open ? Rgb(0x2A1A10) : Rgb(0xA0683A));
        cairo_fill(cr);
        if (!open)
            for (int i = 1; i < 3; ++i) {
                cairo_move_to(cr, 45 + i * 10, 76);
                cairo_line_to(cr, 45 + i * 10, 126);
                SetColour(cr, Rgb(0x6A3E1A));
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
            }
        return c.ToImage();
    }
    // The front: door frame and the step, drawn over the eggs that go in.
    cairo_rectangle(cr, 40, 66, 5, 62);
    cairo_rectangle(cr, 75, 66, 5, 62);
    SetColour(cr, Rgb(open ? 0xFFD27A : 0x8A5A2A));
    cairo_fill(cr);
    RoundedRect(cr, 36, 118, 48, 10, 4);
    SetColour(cr, Rgb(0x9C9C9C));
    cairo_fill(cr);
    return c.ToImage();
}

Image GaugePicture(double level) {
    Canvas c(18, 184);
    cairo_t* cr = c.Cr();
    RoundedRect(cr, 1, 1, 16, 182, 7);
    SetColour(cr, Rgb(0x203040, 170));
    cairo_fill(cr);
    const double inner = 174 * level;
    if (inner > 0.5) {
        RoundedRect(cr, 4, 5 + 174 - inner, 10, inner, 4);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 5, 0, 179);
        AddStop(g, 0, Rgb(0x6CFF6A));
        AddStop(g, 0.6, Rgb(0xFFE14A));
        AddStop(g, 1, Rgb(0xFF4A3A));
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    RoundedRect(cr, 1, 1, 16, 182, 7);
    SetColour(cr, Rgb(0xFFFFFF, 180));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return c.ToImage();
}

Image Curtain(double alpha) {
    Canvas c(640, 480);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 480);
    AddStop(g, 0, Rgb(0x27456E), alpha);
    AddStop(g, 1, Rgb(0x0E1E36), alpha);
    cairo_set_source(c.Cr(), g);
    cairo_paint(c.Cr());
    cairo_pattern_destroy(g);
    return c.ToImage();
}

Image Flag(double phase) {
    Canvas c(40, 30);
    cairo_t* cr = c.Cr();
    cairo_move_to(cr, 3, 2);
    cairo_line_to(cr, 3, 29);
    SetColour(cr, Rgb(0x5A3A1A));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, 4, 3);
    for (int x = 4; x <= 36; x += 2) cairo_line_to(cr, x, 3 + 2.5 * std::sin(x / 5.0 + phase));
    for (int x = 36; x >= 4; x -= 2) cairo_line_to(cr, x, 16 + 2.5 * std::sin(x / 5.0 + phase));
    cairo_close_path(cr);
    SetColour(cr, Rgb(0xFF5A7A));
    cairo_fill(cr);
    return c.ToImage();
}

// An angel's window: the scene writes "Sleep" or "Busy" across its middle
// in the kit's blue (white when hovered), so both faces are light: warm
// lamplight when the angel is awake, pale moonlight while it sleeps. A
// little sun or moon sits in the top-left corner and the angel's number as
// stars along the bottom, both clear of the caption.
Image Window(bool awake, int index) {
    Canvas c(kWindowW, kWindowH);
    cairo_t* cr = c.Cr();
    // A one-pixel frame: "Sleep" runs from the first column to the last but
    // two (its shadow ends on the frame), so the frame is kept thin.
    RoundedRect(cr, 0.5, 0.5, kWindowW - 1, kWindowH - 1, 7);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kWindowH);
    AddStop(g, 0, awake ? Rgb(0xFFFDF0) : Rgb(0xF8FAFF));
    AddStop(g, 1, awake ? Rgb(0xFFE7A6) : Rgb(0xE2E8FA));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Rgb(0x6B3E16));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (awake) {
        cairo_arc(cr, 7, 7, 3, 0, 2 * M_PI);
        SetColour(cr, Rgb(0xF5A623));
        cairo_fill(cr);
    } else {
        cairo_arc(cr, 7, 7, 3.5, 0, 2 * M_PI);
        SetColour(cr, Rgb(0xF0C53A));
        cairo_fill(cr);
        cairo_arc(cr, 9, 6, 3, 0, 2 * M_PI);
        SetColour(cr, Rgb(0xE6EBFA));
        cairo_fill(cr);
    }
    for (int i = 0; i <= index; ++i) {
        cairo_arc(cr, kWindowW - 9 - i * 7, kWindowH - 5, 1.8, 0, 2 * M_PI);
        SetColour(cr, Rgb(awake ? 0xE08A00 : 0x6A7DB8));
        cairo_fill(cr);
    }
    return c.ToImage();
}

Image Transparent() { return Image(1, 1); }

LayerDesc Still(const std::string& name, const std::string& file, float x, float y) {
    return LayerDesc::Still(name, PictureDesc::Whole(file), x, y);
}

// A layout layer: an empty picture whose bounds give a widget's place.
LayerDesc Place(const std::string& name, const std::string& file, int x, int y) {
    return LayerDesc::Still(name, PictureDesc::Part(file, 0, 0, 0, 0), float(x), float(y));
}

} // namespace

void WritePlayContent(OutputFolder& out) {
    out.MakeFolder("data\\Play");
    // Animations end on this empty picture.
    Put(out, "Blank", Transparent());

    // Eggs: sprites 0..3 the plain colours, 4..7 the upgraded ones; "BOOM".
    {
        CollectionDesc gems;
        for (int s = 0; s < 8; ++s) gems.sprites.push_back(EggSprite(out, s));
        SpriteDesc boom;
        boom.name = "BOOM";
        std::vector<Image> pops, rings, stars;
        for (int i = 0; i < 5; ++i) pops.push_back(Burst(8 + i * 4, 6, Rgb(0xFFFFFF), Rgb(0xFFE36A), 1.0 - i * 0.18));
        for (int i = 0; i < 5; ++i) rings.push_back(Ring(10 + i * 7, 3.0 - i * 0.4, Rgb(0xFFB8E6, uint8_t(230 - i * 40))));
        for (int i = 0; i < 6; ++i) stars.push_back(Burst(14 + i * 7, 8, Rgb(0xFFFFFF), Rgb(0x8AD8FF), 1.0 - i * 0.15));
        boom.anims.emplace_back("POP", OneLayer(Flash(out, "Boom_Pop", pops, 0.06f)));
        boom.anims.emplace_back("RING", OneLayer(Flash(out, "Boom_Ring", rings, 0.07f)));
        boom.anims.emplace_back("STAR", OneLayer(Flash(out, "Boom_Star", stars, 0.07f)));
        gems.sprites.push_back(boom);
        out.Write("data\\Gems.kan", EncodeCollectionFile(gems));
    }

    // Tablets (sprite 0 anims 0..2) and the special egg's halo per colour
    // (anim 3 of sprite c).
    {
        CollectionDesc special;
        std::string tablets[3];
        for (int k = 0; k < 3; ++k) tablets[k] = Put(out, "Tablet" + std::to_string(k + 1), Tablet(k));
        for (int c = 0; c < 4; ++c) {
            SpriteDesc s;
            s.name = "SPECIAL_" + std::to_string(c);
            for (int k = 0; k < 3; ++k)
                s.anims.emplace_back("TABLET" + std::to_string(k + 1), OneLayer(Still("TABLET", tablets[k], 0, 0)));
            const std::string halo = Put(out, "Halo" + std::to_string(c), SpecialHalo(c));
            LayerDesc l = Still("HALO", halo, 0, 0);
            l.alphaKeys = {1.0f, 0.45f, 1.0f};
            l.alphaTimes = {0.0f, 0.6f, 1.2f};
            l.loopAlpha = 1;
            l.interpolateAlpha = 1;
            s.anims.emplace_back("SPECIAL", OneLayer(l));
            special.sprites.push_back(s);
        }
        out.Write("data\\Special.kan", EncodeCollectionFile(special));
    }

    // Angel eggs: anim 0 heading left, 1 heading right, wings flapping. The
    // picture is centred on the point the angel flies to.
    {
        CollectionDesc bots;
        for (int i = 0; i < 3; ++i) {
            SpriteDesc s;
            s.name = "ANGEL_" + std::to_string(i);
            for (int dir = 0; dir < 2; ++dir) {
                const std::string a = Put(out, "Angel" + std::to_string(i) + (dir ? "R0" : "L0"), Angel(i, dir == 1, 0.0));
                const std::string b = Put(out, "Angel" + std::to_string(i) + (dir ? "R1" : "L1"), Angel(i, dir == 1, 0.35));
                LayerDesc l = Frames("ANGEL", {a, b}, {0.0f, 0.15f}, 0.3f);
                Bob(l, {{-28, -40}, {-28, -43}, {-28, -40}}, {0.0f, 0.5f, 1.0f});
                s.anims.emplace_back(dir ? "RIGHT" : "LEFT", OneLayer(l));
            }
            bots.sprites.push_back(s);
        }
        out.Write("data\\Bot01.kan", EncodeCollectionFile(bots));
    }

    // The background collection.
    {
        const std::string meadow = Put(out, "Meadow", Meadow());
        const std::string dusk = Put(out, "Dusk", Curtain(0.75));
        const std::string tray = Put(out, "Tray", BoardTray());
        const std::string panel = Put(out, "Panel", SidePanel());
        const std::string houseBackOpen = Put(out, "HouseBackOpen", House(false, true));
        const std::string houseBackShut = Put(out, "HouseBackShut", House(false, false));
        const std::string houseFrontOpen = Put(out, "HouseFrontOpen", House(true, true));
        const std::string houseFrontShut = Put(out, "HouseFrontShut", House(true, false));
        const std::string blank = PlayFile("Blank");
        const int panelX = kPanelX, houseX = 448, houseY = 218;

        SpriteDesc bg;
        bg.name = "BG";
        {  // 0: the intro, the meadow brightening.
            AnimDesc a;
            LayerDesc fade = Still("DUSK", dusk, 0, 0);
            fade.alphaKeys = {1.0f, 0.0f};
            fade.alphaTimes = {0.0f, 1.5f};
            fade.interpolateAlpha = 1;
            a.layers.push_back(fade);
            a.layers.push_back(Still("MEADOW", meadow, 0, 0));
            bg.anims.emplace_back("BG_INTRO", a);
        }
        bg.anims.emplace_back("BG_STILL", OneLayer(Still("MEADOW", meadow, 0, 0)));
        {  // 2: the outro, dusk falling.
            AnimDesc a;
            LayerDesc fade = Still("DUSK", dusk, 0, 0);
            fade.alphaKeys = {0.0f, 0.0f, 1.0f};
            fade.alphaTimes = {0.0f, 1.0f, 5.0f};
            fade.interpolateAlpha = 1;
            a.layers.push_back(fade);
            a.layers.push_back(Still("MEADOW", meadow, 0, 0));
            bg.anims.emplace_back("BG_OUTRO", a);
        }
        bg.anims.emplace_back("BG_RESERVED_3", OneLayer(Still("NONE", blank, 0, 0)));
        bg.anims.emplace_back("BG_RESERVED_4", OneLayer(Still("NONE", blank, 0, 0)));
        bg.anims.emplace_back("BG_TRAY", OneLayer(Still("TRAY", tray, 0, 0)));
        bg.anims.emplace_back("BG_PANEL", OneLayer(Still("PANEL", panel, float(panelX), 0)));
        {
            // Over the timer's ring in automatic play.
            const int doorW = kTimerPlaqueW + 10;
            Canvas c(doorW, 52);
            RoundedRect(c.Cr(), 2, 2, doorW - 4, 48, 10);
            SetColour(c.Cr(), Rgb(0x6B3E16));
            cairo_fill(c.Cr());
            DrawTextCentred(c.Cr(), BoldSansFont(), "AUTO", 18, doorW / 2.0, 26, Rgb(0xFFFFFF), Rgb(0xFFE7A0), Rgb(0x3B2410), 3);
            bg.anims.emplace_back("BG_CLOSEDOOR", OneLayer(Still("DOOR", Put(out, "AutoDoor", c.ToImage()), float(kTimerPlaqueX - 5), 92)));
        }
        {
            std::vector<std::string> flags;
            for (int i = 0; i < 4; ++i) flags.push_back(Put(out, "Flag" + std::to_string(i), Flag(i * M_PI / 2)));
            LayerDesc l = Frames("FLAG", flags, {0.0f, 0.2f, 0.4f, 0.6f}, 0.8f);
            l.positionKeys = {Vec2f{596, 150}};
            bg.anims.emplace_back("BG_BAR3_ANIMATE", OneLayer(l));
        }
        bg.anims.emplace_back("BG_HOUSE_1_IN", OneLayer(Still("HOUSE", houseBackOpen, houseX, houseY)));
        bg.anims.emplace_back("BG_HOUSE_1_NOTIN", OneLayer(Still("HOUSE", houseBackShut, houseX, houseY)));
        {
            LayerDesc l;
            l.name = "GAUGE";
            for (int i = 0; i <= 20; ++i) {
                l.pictures.push_back(PictureDesc::Whole(Put(out, "Gauge" + std::to_string(i), GaugePicture(1.0 - i / 20.0))));
                l.frameTimes.push_back(i / 20.0f);
            }
            l.positionKeys = {Vec2f{478, 20}};
            l.positionTimes = {0.0f};
            bg.anims.emplace_back("BG_GAGE", OneLayer(l));
        }
        {
            const int ringW = kTimerPlaqueW + 8;
            const float ringX = float(kTimerPlaqueX - 4);
            Canvas c(ringW, 52);
            RoundedRect(c.Cr(), 2, 2, ringW - 4, 48, 12);
            SetColour(c.Cr(), Rgb(0xFFD27A));
            cairo_set_line_width(c.Cr(), 3);
            cairo_stroke(c.Cr());
            bg.anims.emplace_back("BG_TIMEDOOR", OneLayer(Still("RING", Put(out, "TimeRing", c.ToImage()), ringX, 93)));
            Canvas d(ringW, 52);
            RoundedRect(d.Cr(), 2, 2, ringW - 4, 48, 12);
            SetColour(d.Cr(), Rgb(0x6B3E16));
            cairo_fill(d.Cr());
            // The shutter comes down over the timer once the stage is over.
            LayerDesc l = Still("SHUTTER", Put(out, "TimeShutter", d.ToImage()), ringX, 93);
            l.alphaKeys = {0.0f, 0.0f, 1.0f};
            l.alphaTimes = {0.0f, 305.0f, 306.0f};
            l.interpolateAlpha = 1;
            bg.anims.emplace_back("BG_TIMEDOORCLOSE", OneLayer(l));
        }
        bg.anims.emplace_back("BG_HOUSE_2_IN", OneLayer(Still("FRONT", houseFrontOpen, houseX, houseY)));
        bg.anims.emplace_back("BG_HOUSE_2_NOTIN", OneLayer(Still("FRONT", houseFrontShut, houseX, houseY)));

        CollectionDesc col;
        col.sprites.push_back(bg);
        // 1..3: the backgrounds of the scenes after a stage (the result and
        // the replay browser): the sky-and-meadow world of the front end. Each
        // asks for its coming-in (0), resting (1) and leaving (2) animation.
        const std::string world = Put(out, "World", SkyBackdrop(8));
        const char* names[3] = {"BG_STAGE_IN", "BG_STAGE_STILL", "BG_STAGE_OUT"};
        for (int k = 0; k < 3; ++k) {
            SpriteDesc s;
            s.name = names[k];
            for (int a = 0; a < 3; ++a)
                s.anims.emplace_back("ANIMATION_" + std::to_string(a), OneLayer(Still("WORLD", world, 0, 0)));
            col.sprites.push_back(s);
        }
        // Sprite 1 is the upgrade scene's background, drawn by its own module.
        col.sprites[1] = UpgradeBackgroundSprite(out);
        // The angel windows: layout sprites give their places, one layer each.
        // Each window's picture is its pane, then, never drawn (its alpha
        // stays 0), the place where the window stood one above the other;
        // a press there hits the window's picture all the same.
        // (The window answered on its rectangle, edges included: 79 x 35.)
        Image stackedPlace(kStackedW + 1, kStackedH + 1);
        for (Rgba& p : stackedPlace.pixels) p = Rgb(0xFFFFFF);
        const std::string stacked = Put(out, "WinStackedPlace", stackedPlace);
        for (int sleeping = 0; sleeping < 2; ++sleeping) {
            SpriteDesc layout;
            layout.name = sleeping ? "BG_CBOT1" : "BG_BOT1";
            AnimDesc a;
            for (int i = 0; i < 3; ++i)
                a.layers.push_back(Place("WINDOW" + std::to_string(i + 1), blank, kWindowX0 + i * kWindowStep, kWindowY));
            layout.anims.emplace_back("ANIMATION_0", a);
            col.sprites.push_back(layout);
            for (int i = 0; i < 3; ++i) {
                SpriteDesc b;
                b.name = std::string(sleeping ? "BG_CBOT" : "BG_BOT") + std::to_string(i + 1) + "_BTN";
                const std::string pic = Put(out, std::string(sleeping ? "WinSleep" : "WinAwake") + std::to_string(i + 1),
                                            Window(!sleeping, i));
                AnimDesc w = OneLayer(Still("WINDOW", pic, 0, 0));
                LayerDesc unseen = Still("STACKED", stacked, float(kStackedX - (kWindowX0 + i * kWindowStep)),
                                         float(kStackedY0 + i * kStackedStep - kWindowY));
                unseen.alphaKeys = {0.0f};
                unseen.alphaTimes = {0.0f};
                w.layers.push_back(unseen);
                b.anims.emplace_back("ANIMATION_0", w);
                col.sprites.push_back(b);
            }
        }
        out.Write("data\\BG1.kan", EncodeCollectionFile(col));
    }

    // Stage texts: 0 the intro ("Ready?", then "Go!"), 1 time up, 2 the last
    // ten seconds, 3 the low-power warning.
    {
        const std::string ready = Put(out, "TextReady", TextBanner("Ready?", 320, 90, 52, Rgb(0xFFFFFF), Rgb(0xFFE07A), Rgb(0x2A4A8A)));
        const std::string go = Put(out, "TextGo", TextBanner("Go!", 260, 100, 64, Rgb(0xFFFFFF), Rgb(0x9CFF7A), Rgb(0x1E6B2A)));
        const std::string timeUp = Put(out, "TextTimeUp", TextBanner("Time Up!", 360, 90, 52, Rgb(0xFFFFFF), Rgb(0xFFB07A), Rgb(0x8A2A1A)));
        const std::string hurry = Put(out, "TextHurry", TextBanner("Hurry up!", 300, 70, 38, Rgb(0xFFFFFF), Rgb(0xFFE07A), Rgb(0x8A4A1A)));
        const std::string low = Put(out, "TextLowPower", TextBanner("Low power!", 260, 56, 30, Rgb(0xFFFFFF), Rgb(0xFF9A8A), Rgb(0x8A1A1A)));
        SpriteDesc s;
        s.name = "STAGE_TEXT";
        {
            LayerDesc l;
            l.name = "INTRO";
            l.pictures = {PictureDesc::Whole(ready), PictureDesc::Whole(go), PictureDesc::Whole(PlayFile("Blank"))};
            l.frameTimes = {0.0f, 2.5f, 4.5f};
            l.positionKeys = {Vec2f{85, 160}, Vec2f{115, 155}};
            l.positionTimes = {0.0f, 2.5f};
            l.alphaKeys = {0.0f, 1.0f, 1.0f, 1.0f, 0.0f};
            l.alphaTimes = {0.0f, 0.5f, 2.5f, 4.0f, 4.5f};
            l.interpolateAlpha = 1;
            s.anims.emplace_back("INTRO", OneLayer(l));
        }
        {
            LayerDesc l = Still("TIMEUP", timeUp, 65, 165);
            l.alphaKeys = {0.0f, 1.0f};
            l.alphaTimes = {0.0f, 0.4f};
            l.interpolateAlpha = 1;
            s.anims.emplace_back("TIMEUP", OneLayer(l));
        }
        {
            LayerDesc l = Still("HURRY", hurry, 95, 20);
            l.alphaKeys = {1.0f, 0.3f, 1.0f};
            l.alphaTimes = {0.0f, 0.5f, 1.0f};
            l.loopAlpha = 1;
            l.interpolateAlpha = 1;
            // Shown for the last ten seconds of play only.
            l.pictures.push_back(PictureDesc::Whole(PlayFile("Blank")));
            l.frameTimes.push_back(10.0f);
            s.anims.emplace_back("HURRY", OneLayer(l));
        }
        {
            LayerDesc l = Still("LOW", low, 115, 420);
            l.alphaKeys = {1.0f, 0.2f, 1.0f};
            l.alphaTimes = {0.0f, 0.35f, 0.7f};
            l.loopAlpha = 1;
            l.interpolateAlpha = 1;
            s.anims.emplace_back("LOWPOWER", OneLayer(l));
        }
        CollectionDesc col;
        col.sprites.push_back(s);
        out.Write("data\\Text.kan", EncodeCollectionFile(col));
    }

    // The quit dialog: a card with Yes and No; "DIALOG_SMALL_POS" anim "POS"
    // places Yes (layer 0), No (layer 1) and the dialog (layer 3).
    {
        const Image card = TitledCard(300, 150, "Leave this stage?", "", "", CardLook{0xFFF8E6, 0xFFE2B0, 0x6B3E16, 16});
        const std::string dlg = Put(out, "DlgQuit", card);
        CollectionDesc col;
        SpriteDesc d;
        d.name = "DIALOG_SMALL";
        d.anims.emplace_back("ANIMATION_0", OneLayer(Still("CARD", dlg, 0, 0)));
        col.sprites.push_back(d);
        SpriteDesc pos;
        pos.name = "DIALOG_SMALL_POS";
        AnimDesc a;
        a.layers.push_back(Place("YES", dlg, 40, 90));
        a.layers.push_back(Place("NO", dlg, 170, 90));
        a.layers.push_back(Place("UNUSED", dlg, 0, 0));
        a.layers.push_back(Place("DIALOG", dlg, 170, 150));
        pos.anims.emplace_back("POS", a);
        col.sprites.push_back(pos);
        const std::string yes[3] = {"BUTTON_YES_NORMAL", "BUTTON_YES_OVER", "BUTTON_YES_CLICK"};
        const std::string no[3] = {"BUTTON_NO_NORMAL", "BUTTON_NO_OVER", "BUTTON_NO_CLICK"};
        // The scene writes "Yes" and "No" on them.
        AddCaptionButtonSprites(out, col, std::string(kDir) + "Yes", 90, 36, yes);
        AddCaptionButtonSprites(out, col, std::string(kDir) + "No", 90, 36, no);
        out.Write("data\\Dlg_Quit.kan", EncodeCollectionFile(col));
    }
}

} // namespace content
