// The widest names a player can type are shown whole wherever the game
// lists or shows them: each name box is typed into, one letter a frame,
// until it takes no more, and the name it holds is put in the list (or the
// box) that shows it; that widget is drawn by the scene with the text check
// on, and its pixels are read: the name's ink is as wide as the name drawn
// alone by the same fonts (a row shortened around "..." or cut by the clip
// is narrower), and the check saw no text outside its box.
#include "SceneTestSupport.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/CompressedFile.h"
#include "engine/sprite/BitmapFont.h"
#include "engine/sprite/GwkResources.h"
#include "engine/sprite/TextWatch.h"
#include "gwk/Button.h"
#include "gwk/Dialog.h"
#include "gwk/EditBox.h"
#include "gwk/ListBox.h"
#include "play/GameProgress.h"
#include "play/PlayScene.h"
#include "scenes/LoadReplayScene.h"
#include "scenes/SelectProfileScene.h"
#include "scenes/ShowResultScene.h"

using scenetest::GameFolder;
using scenetest::NamedScene;
using scenetest::TestGame;

namespace {

// What one case's scene offers: the box a name is typed into, and how the
// scene then shows (or hides, given "") a name in the widget under test.
struct NameSite {
    EditBox* typed = nullptr;
    std::function<void()> closeTyping;  // after typing; may be empty
    const Window* shown = nullptr;      // the widget that shows the name
    Rect textRect;                      // its text rectangle, in its own coordinates
    std::function<void(const String&)> show;
};

void ShowInList(ScrollListBox* list, const String& name) {
    list->Clear();
    if (!name.IsEmpty()) list->AddItem(name, nullptr);
}

NameSite ListSite(EditBox* typed, ScrollListBox* list) {
    NameSite site;
    site.typed = typed;
    site.shown = list->GetList();
    list->GetList()->GetTextRect(site.textRect);
    site.show = [list](const String& name) { ShowInList(list, name); };
    return site;
}

// The pixels of the back buffer inside r (on the screen).
std::vector<uint16_t> Pixels(const Surface* back, const Rect& r) {
    std::vector<uint16_t> out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) out.push_back(back->GetPixels()[y * back->GetPitch() + x]);
    return out;
}

// How many columns of r, from the first to the last, two pictures of it
// differ in; 0 when they are the same.
int DifferingWidth(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, const Rect& r) {
    const int w = r.right - r.left;
    int left = w, right = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) {
            left = std::min(left, static_cast<int>(i) % w);
            right = std::max(right, static_cast<int>(i) % w + 1);
        }
    return std::max(0, right - left);
}

// The columns the name's ink takes drawn alone: the text font at (0, 0),
// the black shadow `shadow` pixels right and down.
int InkWidth(Gf2D* gf2d, const String& name, int textFont, int shadow) {
    const Color paper(255, 0, 255);
    gf2d->ResetClip();
    gf2d->SetOrigin(Vec2(), 0);
    gf2d->Clear(paper);
    GetGwkFont(kGwkFontBlack)->DrawText(gf2d, shadow, shadow, name, Color(0, 0, 0), 1, 1.0f);
    GetGwkFont(textFont)->DrawText(gf2d, 0, 0, name, Color(0, 0, 0), 1, 1.0f);
    const Surface* back = gf2d->GetBackBuffer();
    const uint16_t clear = paper.ToRGB565();
    int left = back->GetWidth(), right = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < back->GetWidth(); ++x)
            if (back->GetPixels()[y * back->GetPitch() + x] != clear) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
    return right - left;
}

// A stage file as the play scene leaves it at the end of a stage (the
// progress at its end, then at its start), enough for the result scene.
void WriteStageFile(const char* path) {
    GameProgress end, start;
    CompressedFileWriter w;
    ASSERT_TRUE(w.Open(path));
    end.Write(&w);
    start.Write(&w);
    w.Write("stage", 5);
    ASSERT_TRUE(w.Close());
}

struct Site {
    const char* what;
    int textFont, shadow;  // the widget's text font, and how far its black shadow lies
    std::function<NameSite(GameFolder&, TestGame&)> open;
};

NameSite OpenProfiles(GameFolder& folder, TestGame& game, bool chosenNameBox) {
    folder.MakeDir("profile");
    folder.MakeDir("profile/Alpha");
    game.share->m_sPlayerName = "Alpha";
    SelectProfileScene* scene = game.Add<SelectProfileScene>(SelectProfileScene::kSceneName);
    game.Add<NamedScene>("SCENE_MAIN_MENU");
    game.Start(SelectProfileScene::kSceneName);
    game.Run(1.1f);
    scene->OnEvent(SelectProfileScene::kAddId, ButtonClick, 0, 0);
    game.Frame();
    NameSite site = chosenNameBox ? NameSite() : ListSite(scene->GetNameEdit(), scene->GetList());
    site.typed = scene->GetNameEdit();
    // The name dialog stands in front of the list: it is cancelled once
    // the name is typed.
    site.closeTyping = [scene, &game] {
        scene->OnEvent(SelectProfileScene::kNameCancelId, ButtonClick, 0, 0);
        game.Frame();
    };
    if (chosenNameBox) {
        ImageEditBox* box = scene->GetMainEdit();
        site.shown = box;
        box->GetTextRect(site.textRect);
        // Without the focus: the caret is no part of the name.
        site.show = [box](const String& name) {
            box->SetFocus(0);
            box->SetText(name);
        };
    }
    return site;
}

}  // namespace

TEST(WidestNameShownWhole, EveryNameABoxTakesIsShownWhole) {
    const auto browser = [](GameFolder& f, TestGame& g) {
        f.MakeDir("Replay");
        g.Add<NamedScene>(PlayScene::kSceneReplayAnyFile);
        g.Add<NamedScene>("SCENE_MAIN_MENU");
        LoadReplayScene* scene = g.Add<LoadReplayScene>(LoadReplayScene::kSceneName);
        g.Start(LoadReplayScene::kSceneName);
        g.Run(1.1f);
        return ListSite(scene->GetNameBox(), scene->GetListBox());
    };
    const std::vector<Site> sites = {
        {"the players list", 1, 2, [](GameFolder& f, TestGame& g) { return OpenProfiles(f, g, false); }},
        {"the box showing the chosen player", 3, 1,
         [](GameFolder& f, TestGame& g) { return OpenProfiles(f, g, true); }},
        {"the replays beside the stage result's name box", 1, 2,
         [](GameFolder& f, TestGame& g) {
             f.MakeDir("Classic_Mode");
             WriteStageFile("Classic_Mode\\Replay.Opt");
             g.Add<NamedScene>("SCENE_UPGRADEOPTION");
             ShowResultScene* scene = g.Add<ShowResultScene>(ShowResultScene::kSceneName);
             g.Start(ShowResultScene::kSceneName);
             g.Run(1.1f);
             scene->OnEvent(ShowResultScene::kSaveReplayId, ButtonClick, 0, 0);
             g.Frame();
             return ListSite(scene->GetNameBox(), scene->GetListBox());
         }},
        {"the replay browser", 1, 2, browser},
    };
    struct Case {
        const Site* site;
        char letter;
    };
    std::vector<Case> cases;
    for (const Site& site : sites)
        for (char letter : {'W', 'M', 'm', '@'}) cases.push_back({&site, letter});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.site->what) + ", of " + c.letter);
        GameFolder folder;
        // The kit's fonts, which the application loads, draw the names.
        struct KitFonts {
            KitFonts() { LoadGwkResources(); }
            ~KitFonts() { ReleaseGwkResources(); }
        } kit;
        ASSERT_NE(GetGwkFont(c.site->textFont), nullptr);
        TestGame game;
        NameSite site = c.site->open(folder, game);
        ASSERT_NE(site.typed, nullptr);
        ASSERT_NE(site.shown, nullptr);
        // Typed as the window delivers letters, until the box refuses one.
        site.typed->SetFocus(1);
        site.typed->SetText("");
        for (int i = 0; i < 40 && site.typed->GetText().GetLength() == i; ++i) {
            game.share->m_input.PushChar(c.letter);
            game.Frame();
        }
        const String name = site.typed->GetText();
        ASSERT_GE(name.GetLength(), 10) << "the box took too few letters: " << name.GetData();
        ASSERT_LT(name.GetLength(), 40) << "the box never refused a letter";
        if (site.closeTyping) site.closeTyping();
        game.Frame(0.0f, {{scenetest::kMove, 0, 0}});

        Vec2 at;
        site.shown->LocalToGlobal(at, Vec2());
        const int sx = static_cast<int>(at.x), sy = static_cast<int>(at.y);
        // The text rectangle, and the shadow's columns beside it.
        const Rect area(sx + site.textRect.left, sy + site.textRect.top, sx + site.textRect.right + c.site->shadow,
                        sy + site.textRect.bottom + c.site->shadow);
        const Surface* back = game.share->m_gf2d.GetBackBuffer();
        site.show("");
        game.Frame(0.0f);
        const std::vector<uint16_t> without = Pixels(back, area);

        site.show(name);
        std::vector<TextSpill> spills;
        WatchTextSpills(&spills);
        game.Frame(0.0f);
        WatchTextSpills(nullptr);
        const std::vector<uint16_t> with = Pixels(back, area);
        for (const TextSpill& s : spills)
            ADD_FAILURE() << "\"" << s.sText.GetData() << "\" spills from " << s.sBox.GetData();

        EXPECT_EQ(DifferingWidth(without, with, area), InkWidth(&game.share->m_gf2d, name, c.site->textFont, c.site->shadow))
            << name.GetData() << " is not shown whole";
    }
}
