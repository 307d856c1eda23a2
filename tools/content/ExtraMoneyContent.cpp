// The extra-money pages: "data\ExtraMoney.kan" (eight pages on a sky
// backdrop, their buttons and layouts, the fade sprites) and the link table
// "Data\QXLink.qx" with the links the build was given, written by the game's
// own value-table writer so that it carries the build's scrambled-file key.
// A page mentions its link buttons only when their links are set.
#include "content/Art.h"
#include "content/Layout.h"
#include "content/Modules.h"
#include "content/OutlineFonts.h"
#include "content/Painting.h"
#include "content/ExtraMoneyWords.h"

#include "LinkSettings.h"

#include "engine/core/ValueTable.h"
#include "platform/Files.h"
#include "platform/Links.h"
#include "platform/common/ClockOverride.h"

#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <map>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace content {

namespace {

const char* const kDir = "data\\ExtraMoney\\";

std::string File(const std::string& name) { return std::string(kDir) + name + ".tga"; }

// Where the page's buttons sit (page coordinates; the pages fill the screen).
struct Place {
    int x, y, w, h;
};
const Place kPrevPlace{62, 392, 132, 44};
const Place kClosePlace{254, 392, 132, 44};
const Place kNextPlace{446, 392, 132, 44};
const Place kLinkSingle{208, 316, 224, 52};
const Place kLinkLeft{86, 316, 224, 52};
const Place kLinkRight{330, 316, 224, 52};

enum class Action { Link, Close, Next, Previous };

struct ButtonSpec {
    const char* base;  // sprite base; "BUTTON01" for the page controls
    Action action;
    int linkKind;  // link buttons only: id 0, 1 or 2 of the link file
};

struct PageSpec {
    const ExtraMoneyPageWords& words;
    std::vector<ButtonSpec> buttons;
};

const ButtonSpec kClose{"BUTTON01", Action::Close, -1};
const ButtonSpec kNext{"BUTTON01", Action::Next, -1};
const ButtonSpec kPrevious{"BUTTON01", Action::Previous, -1};

const std::vector<PageSpec>& Pages() {
    const std::vector<ExtraMoneyPageWords>& w = ExtraMoneyPages();
    static const std::vector<PageSpec> pages = {
        {w[0], {{"P1_SIGHUP", Action::Link, 2}, kClose, kNext}},
        {w[1], {{"P2_SIGHUP", Action::Link, 2}, kClose, kNext, kPrevious}},
        {w[2], {{"P3_SIGHUP", Action::Link, 2}, kClose, kNext, kPrevious}},
        {w[3], {{"P4_NEED", Action::Link, 0}, {"P4_SIGHUP", Action::Link, 2}, kNext, kClose, kPrevious}},
        {w[4], {{"P5_JOIN", Action::Link, 2}, kClose, kNext, kPrevious}},
        {w[5], {{"P6_SIGHUP", Action::Link, 2}, kClose, kNext, kPrevious}},
        {w[6], {{"P7_WEBSITE", Action::Link, 1}, {"P7_SIGHUP", Action::Link, 2}, kClose, kNext, kPrevious}},
        {w[7], {{"P8_READY", Action::Link, 2}, {"P8_NEED", Action::Link, 0}, kPrevious, kClose}},
    };
    return pages;
}

// The build's link of that kind; "" when not set.
std::string LinkOf(int kind) { return build_settings::kLinks[kind]; }

// The page's link kinds whose link is set, in the page's order.
std::vector<int> SetLinkKinds(const PageSpec& page) {
    std::vector<int> kinds;
    for (const ButtonSpec& b : page.buttons)
        if (b.action == Action::Link && !LinkOf(b.linkKind).empty()) kinds.push_back(b.linkKind);
    return kinds;
}

std::string TwoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

const Place& NavPlace(Action a) {
    return a == Action::Close ? kClosePlace : a == Action::Next ? kNextPlace : kPrevPlace;
}

// The page: the card with its title, text, a row of eggs and coins, and the
// painted page controls (the buttons over them only light them up).
Image PagePicture(const PageSpec& page, int number) {
    Canvas c(640, 480);
    cairo_t* cr = c.Cr();
    c.Paint(Card(600, 452, 0xFFF8E8, 0x3E86CF), 20, 14);
    DrawOutlinedText(cr, BoldSansFont(), page.words.title, 34, 320, 92, Rgb(0xFFFFFF), Rgb(0x2F5D9A), 6,
                     TextAlign::Centre);
    DrawText(cr, BoldSansFont(), "Page " + std::to_string(number) + " of 8", 13, 560, 56, Rgb(0x8A93A8),
             TextAlign::Centre);
    // The words, then what the page's link buttons open, when they show.
    std::vector<std::string> lines = page.words.lines;
    const std::string links = LinkSentence(SetLinkKinds(page));
    if (!links.empty()) lines.push_back(links);
    double y = 150;
    for (const std::string& line : lines) {
        // Inside the 600-pixel card with a margin each side.
        if (SansFont().Width(line, 19) > 600 - 2 * 30)
            throw std::runtime_error("an extra-money line runs past its page: " + line);
        DrawText(cr, SansFont(), line, 19, 320, y, Rgb(0x3A4660), TextAlign::Centre);
        y += 30;
    }
    // Eggs and coins between the text and the buttons.
    for (int i = 0; i < 4; ++i) PaintEgg(cr, 190 + 86 * i, 270, 17, (i + number) % 4);
    for (int i = 0; i < 3; ++i) PaintCoin(cr, 233 + 86 * i, 282, 11);
    for (const ButtonSpec& b : page.buttons) {
        if (b.action == Action::Link) continue;
        const Place& p = NavPlace(b.action);
        const char* text = b.action == Action::Close ? "Close" : b.action == Action::Next ? "Next  >" : "<  Back";
        const ButtonColours& colours = b.action == Action::Close ? kOrangeButton : kBlueButton;
        c.Paint(PillButton(p.w, p.h, text, 17, colours, ButtonState::Normal), p.x, p.y);
    }
    return c.ToImage();
}

// The page controls' own pictures: nothing at rest, a sunny glow when
// pointed at, a shade while pressed, over the painted buttons of the page.
Image ControlOverlay(ButtonState s) {
    Canvas c(kClosePlace.w, kClosePlace.h);
    cairo_t* cr = c.Cr();
    if (s == ButtonState::Normal) return c.ToImage();
    const double r = (kClosePlace.h - 6) / 2.0;
    RoundedRect(cr, 2, 1, kClosePlace.w - 4, kClosePlace.h - 6, r);
    if (s == ButtonState::Over) {
        cairo_set_source_rgba(cr, 1.0, 0.97, 0.7, 0.35);
        cairo_fill_preserve(cr);
        SetColour(cr, Rgb(0xFFC940));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    } else {
        cairo_set_source_rgba(cr, 0.05, 0.15, 0.3, 0.3);
        cairo_fill(cr);
    }
    return c.ToImage();
}

SpriteDesc FadeSprite(const std::string& name, const std::string& anim, const std::string& black, bool in) {
    SpriteDesc s;
    s.name = name;
    LayerDesc l = LayerDesc::Still("BLACK", PictureDesc::Whole(black), 0, 0);
    l.alphaKeys = {in ? 1.0f : 0.0f, in ? 0.0f : 1.0f};
    l.alphaTimes = {0.0f, 0.6f};
    l.interpolateAlpha = 1;
    AnimDesc a;
    a.layers.push_back(l);
    s.anims.emplace_back(anim, a);
    return s;
}

void WriteLinkTable(OutputFolder& out) {
    // Only the links the build was given; a link the game would refuse
    // stops the build rather than ship a button that does nothing.
    static const char* const kNames[kLinkKindCount] = {"HELP", "WEBSITE", "NEWS"};
    ValueTable table;
    for (int kind = 0; kind < kLinkKindCount; ++kind) {
        const std::string link = LinkOf(kind);
        if (link.empty()) continue;
        if (!platform::IsOpenableLink(link.c_str()))
            throw std::runtime_error("link " + std::to_string(kind) + " is not an http or https link the game opens: " +
                                     link);
        table.Add(kNames[kind], kind, link.c_str());
    }

    // The scrambled file starts with random bytes seeded from the tick
    // count: a fixed tick keeps the generator's output the same every run.
    platform::ClockOverride fixed;
    fixed.tickCount = []() -> uint32_t { return 20060303u; };
    platform::SetClockOverride(fixed);

    // The game's writer works below the game's base folder: a scratch
    // folder, whose file is then handed to the output folder.
    const std::string previousBase = platform::GetBaseFolder();
    char tmpl[] = "/tmp/plomver-content-XXXXXX";
    const char* scratch = mkdtemp(tmpl);
    if (!scratch) throw std::runtime_error("no scratch folder for the link table");
    platform::SetBaseFolder(scratch);
    const int saved = table.SaveToFile("QXLink.qx");
    platform::SetBaseFolder(previousBase);
    platform::SetClockOverride(platform::ClockOverride());

    const std::filesystem::path file = std::filesystem::path(scratch) / "QXLink.qx";
    std::ifstream in(file, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    if (!saved || bytes.empty()) throw std::runtime_error("cannot write the link table");
    out.Write("Data\\QXLink.qx", bytes);
}

} // namespace

void WriteExtraMoneyContent(OutputFolder& out) {
    CollectionDesc col;
    const std::string backdrop = PutPicture(out, File("Backdrop"), SkyBackdrop(7));
    // The front end's shared black screen, written before this module.
    const std::string black = "data\\Frontend\\Black.tga";
    col.sprites.push_back(FadeSprite("FADE_IN", "IN", black, true));
    col.sprites.push_back(FadeSprite("FADE_OUT", "OUT", black, false));

    const char* const suffixes[3] = {"_NORMAL", "_ON", "_PRESS"};
    {
        const std::string pics[3] = {PutPicture(out, File("Control_Normal"), ControlOverlay(ButtonState::Normal)),
                                     PutPicture(out, File("Control_On"), ControlOverlay(ButtonState::Over)),
                                     PutPicture(out, File("Control_Press"), ControlOverlay(ButtonState::Pressed))};
        AddStateSprites(col, "BUTTON01", suffixes, pics);
    }

    std::map<std::string, std::array<std::string, 3>> linkPictures;
    const char* const pageAnims[8] = {"POS", "BG", "BG_POS", "BG_POS", "BG_POS", "BG_POS", "BG_POS", "BG_POS"};
    const std::vector<PageSpec>& pages = Pages();
    for (int n = 1; n <= 8; ++n) {
        const PageSpec& page = pages[size_t(n - 1)];
        const std::string nn = TwoDigits(n);
        const std::string card = PutPicture(out, File("Page_" + nn), PagePicture(page, n));

        // The page's picture: the card over the shared backdrop.
        SpriteDesc bg;
        bg.name = "DLG_" + nn + "_BG";
        AnimDesc a;
        a.layers.push_back(LayerDesc::Still("CARD", PictureDesc::Whole(card), 0, 0));
        a.layers.push_back(LayerDesc::Still("BACKDROP", PictureDesc::Whole(backdrop), 0, 0));
        bg.anims.emplace_back("ANIMATION_0", a);
        col.sprites.push_back(bg);

        SpriteDesc pagePos;
        pagePos.name = "DLG_" + nn + "_BG_POS";
        AnimDesc pa;
        pa.layers.push_back(LayoutLayer("PAGE", 0, 0, 640, 480));
        pagePos.anims.emplace_back(pageAnims[n - 1], pa);
        col.sprites.push_back(pagePos);

        SpriteDesc buttonPos;
        buttonPos.name = "DLG_" + nn + "_POS";
        AnimDesc ba;
        int links = 0;
        for (const ButtonSpec& b : page.buttons)
            if (b.action == Action::Link) ++links;
        int linkIndex = 0;
        for (const ButtonSpec& b : page.buttons) {
            Place p = NavPlace(b.action);
            if (b.action == Action::Link) {
                p = links == 1 ? kLinkSingle : linkIndex == 0 ? kLinkLeft : kLinkRight;
                ++linkIndex;
                const ButtonColours& colours = b.linkKind == 2 ? kGreenButton : kOrangeButton;
                const char* caption = LinkButtonCaption(b.linkKind);
                // Buttons with one caption and size share their pictures.
                const std::string key = std::string(caption) + "_" + std::to_string(p.w);
                std::string name;
                for (char ch : key) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                if (!linkPictures.count(key))
                    linkPictures[key] = {
                        PutPicture(out, File("Link_" + name + "_Normal"),
                                   PillButton(p.w, p.h, caption, 19, colours, ButtonState::Normal)),
                        PutPicture(out, File("Link_" + name + "_On"),
                                   PillButton(p.w, p.h, caption, 19, colours, ButtonState::Over)),
                        ""};
                // Pressed: the pointed-at picture, moved by the button's press offset.
                linkPictures[key][2] = linkPictures[key][1];
                const std::string pics[3] = {linkPictures[key][0], linkPictures[key][1], linkPictures[key][2]};
                AddStateSprites(col, b.base, suffixes, pics);
            }
            ba.layers.push_back(LayoutLayer(std::string("BUTTON_") + std::to_string(ba.layers.size()), p.x, p.y,
                                            p.w, p.h));
        }
        buttonPos.anims.emplace_back("BACKGROUND_POS", ba);
        col.sprites.push_back(buttonPos);
    }
    out.Write("data\\ExtraMoney.kan", EncodeCollectionFile(col));
    WriteLinkTable(out);
}

} // namespace content
