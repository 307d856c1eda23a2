// The front-end scenes read on layouts the generated game does not have:
// dialogs placed by the bounds of a whole "DLG_POS" animation of several
// layers, and a play panel layout with more entries than there are modes.
#include "SceneTestSupport.h"

#include <string>
#include <utility>
#include <vector>

#include "content/SpriteFiles.h"
#include "gwk/Dialog.h"
#include "scenes/HighScoreScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SelectProfileScene.h"

namespace {

using scenetest::GameFolder;
using scenetest::TestGame;

// A layer whose bounds at time 0 are (x, y) .. (x + 19, y + 9), a part of
// the game folder's transparent layout picture.
content::LayerDesc Box(int x, int y) {
    return content::LayerDesc::Still("BOX", content::PictureDesc::Part("data\\Layout.tga", 0, 0, 19, 9), float(x),
                                     float(y));
}

// A sprite whose animations each hold the given layers.
content::SpriteDesc LayoutSprite(const std::string& name,
                                 const std::vector<std::pair<std::string, std::vector<content::LayerDesc>>>& anims) {
    content::SpriteDesc s;
    s.name = name;
    for (const auto& a : anims) {
        content::AnimDesc anim;
        for (const content::LayerDesc& l : a.second) anim.layers.push_back(l);
        s.anims.emplace_back(a.first, anim);
    }
    return s;
}

void WriteCollection(const GameFolder& folder, const std::string& path, std::vector<content::SpriteDesc> sprites) {
    content::CollectionDesc c;
    for (content::SpriteDesc& s : sprites) c.sprites.push_back(std::move(s));
    folder.Write(folder.AsFound(path), content::EncodeCollectionFile(c));
}

// "DLG_POS" of two layers: layer 0 at (200, 210), the other above and left
// of it, so the animation's bounds start at (120, 90).
const std::vector<content::LayerDesc> kTwoBoxes = {Box(200, 210), Box(120, 90)};
const Vec2 kAnimCorner(120.0f, 90.0f);

void ExpectAtCorner(const Window* w) {
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetPosition().x, kAnimCorner.x);
    EXPECT_EQ(w->GetPosition().y, kAnimCorner.y);
}

TEST(SceneLayout, DialogsArePlacedByTheBoundsOfTheWholeAnimation) {
    {
        SCOPED_TRACE("profile selection");
        GameFolder folder;
        WriteCollection(folder, "data/SelectProfile.kan",
                        {LayoutSprite("DIALOG_SELPRO_POS", {{"DLG_POS", kTwoBoxes}}),
                         LayoutSprite("DIALOG_SMALL_POS", {{"DLG_POS", kTwoBoxes}})});
        TestGame game;
        SelectProfileScene* scene = game.Add<SelectProfileScene>(SelectProfileScene::kSceneName);
        game.Start(SelectProfileScene::kSceneName);
        ExpectAtCorner(scene->GetMainDialog());
        ExpectAtCorner(scene->GetNameDialog());
        ExpectAtCorner(scene->GetMessageDialog());
    }
    {
        SCOPED_TRACE("high scores");
        GameFolder folder;
        WriteCollection(folder, "data/high.kan", {LayoutSprite("EDIT_NAME_POS", {{"DLG_POS", kTwoBoxes}})});
        TestGame game;
        HighScoreScene* scene = game.Add<HighScoreScene>(HighScoreScene::kSceneName);
        game.Start(HighScoreScene::kSceneName);
        ExpectAtCorner(scene->GetNameDialog());
    }
    {
        SCOPED_TRACE("main menu");
        GameFolder folder;
        WriteCollection(folder, "data/mainmenu.kan", {LayoutSprite("DIALOG_SMALL_POS", {{"DLG_POS", kTwoBoxes}})});
        TestGame game;
        MainMenuScene* scene = game.Add<MainMenuScene>("SCENE_MAIN_MENU");
        game.Start("SCENE_MAIN_MENU");
        const Window* exitDialog = nullptr;
        for (int i = 0; i < scene->GetChildCount(); ++i)
            if (scene->GetChild(i)->m_nId == MainMenuScene::kExitDialog) exitDialog = scene->GetChild(i);
        ExpectAtCorner(exitDialog);
    }
}

// A layout with nine places (back, seven entries, a spare) still gives the
// five modes only: an entry beyond them would lead nowhere.
TEST(SceneLayout, ThePlayPanelBuildsNoMoreThanFiveEntries) {
    for (int layers : {5, 7, 9}) {
        SCOPED_TRACE(layers);
        GameFolder folder;
        std::vector<content::LayerDesc> places;
        for (int i = 0; i < layers; ++i) places.push_back(Box(10, 10 + 30 * i));
        WriteCollection(folder, "data/mainmenu.kan", {LayoutSprite("MENU", {{"PLAYGAME_POS", places}})});
        TestGame game;
        MainMenuScene* scene = game.Add<MainMenuScene>("SCENE_MAIN_MENU");
        game.Start("SCENE_MAIN_MENU");
        const WindowContainer* panel = nullptr;
        for (int i = 0; i < scene->GetChildCount(); ++i)
            if (scene->GetChild(i)->m_nId == MainMenuScene::kPlayPanel)
                panel = static_cast<const WindowContainer*>(scene->GetChild(i));
        ASSERT_NE(panel, nullptr);
        const int entries = layers - 2 < 5 ? layers - 2 : 5;
        EXPECT_EQ(panel->GetChildCount(), 1 + entries);  // Back and the entries
        for (int i = 0; i < panel->GetChildCount(); ++i) {
            const int id = panel->GetChild(i)->m_nId;
            if (id != MainMenuScene::kPlayBack) {
                EXPECT_GT(id, MainMenuScene::kPlayEntryBase);
                EXPECT_LE(id, MainMenuScene::kPlayEntryBase + 5);
            }
        }
    }
}

}  // namespace
