// How far each front-end scene's buttons move while pressed: (-3, 3) for the
// main menu's buttons and play panel and for the high-score scene's back and
// reset buttons, the kit's own offset for every other button.
#include "SceneTestSupport.h"

#include <functional>

#include "gwk/Button.h"
#include "play/GameProgress.h"
#include "scenes/ExtraMoneyScene.h"
#include "scenes/HighScoreScene.h"
#include "scenes/LoadReplayScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/OptionScene.h"
#include "scenes/SelectProfileScene.h"
#include "scenes/ShowResultScene.h"

namespace {

using scenetest::GameFolder;
using scenetest::TestGame;

// Searches the widget tree depth first, testing each child before its own children, and returns
// the first Button carrying the id. A matching window that is not a Button is skipped but still
// searched into, and nullptr means no Button has that id.
const Button* FindButton(const WindowContainer& in, int nId) {
    for (int i = 0; i < in.GetChildCount(); ++i) {
        const Window* w = in.GetChild(i);
        if (w->m_nId == nId)
            if (const auto* b = dynamic_cast<const Button*>(w)) return b;
        if (const auto* c = dynamic_cast<const WindowContainer*>(w))
            if (const Button* found = FindButton(*c, nId)) return found;
    }
    return nullptr;
}

struct SceneCase {
    const char* name;
    // Registers the scene with the game under its name and returns it for the tree search.
    std::function<Scene*(TestGame&)> add;
    // Ids of buttons with the menu offset, and of buttons with the kit's.
    std::vector<int> menuOffset, kitOffset;
};

// Binds the scene type and its name into one callable, so scenes of different types share the
// cases array.
template <typename T>
std::function<Scene*(TestGame&)> Adds(const char* name) {
    return [name](TestGame& game) { return game.Add<T>(name); };
}

TEST(PressOffsets, EachSceneGivesItsButtonsTheOffsetOfItsOwn) {
    // The kit's default offset, read from a plain ImageButton. The assertion after it ends the
    // test if that default were itself (-3, 3), since the two lists could then not be told apart.
    const Vec2 kit = ImageButton().GetPressOffset();
    ASSERT_FALSE(kit.x == -3.0f && kit.y == 3.0f);
    // Ids are ints, and 0xF0020001 is above INT_MAX, so it is cast to keep its bit pattern;
    // failures print ids in hex to match this table.
    const SceneCase cases[] = {
        {"SCENE_MAIN_MENU", Adds<MainMenuScene>("SCENE_MAIN_MENU"),
         {0x10001, 0x10002, 0x10003, 0x10004, 0x10006, 6, 0x20002, static_cast<int>(0xF0020001u)},
         {0x50001, 0x50002, 0x50003, 0x30001, 0x30002}},
        {"SCENE_HIGH_SCORE", Adds<HighScoreScene>("SCENE_HIGH_SCORE"), {0x10001, 0x10002}, {0x20001, 0x30002, 0x30003}},
        {"SCENE_OPTION", Adds<OptionScene>("SCENE_OPTION"), {}, {0x10003}},
        {"SCENE_SELECT_PROFILE", Adds<SelectProfileScene>("SCENE_SELECT_PROFILE"), {}, {0x40001, 0x50001}},
        {"SCENE_SHOW_RESULT", Adds<ShowResultScene>("SCENE_SHOW_RESULT"), {}, {0x10000, 0x10001}},
        {"SCENE_LOAD_REPLAY", Adds<LoadReplayScene>("SCENE_LOAD_REPLAY"), {}, {3, 4, 5}},
        {"SCENE_EXTRAMONEY", Adds<ExtraMoneyScene>("SCENE_EXTRAMONEY"), {}, {0x10003, 0x10004, 0x40005}},
    };
    for (const SceneCase& c : cases) {
        // A fresh game folder and progress file for each scene keep one scene's files from
        // reaching the next.
        GameFolder folder;
        GetModeFolder(kGameModeClassic, "");
        GameProgress().SaveToFile("Classic_Mode\\Replay.Opt");  // a stage result to show
        TestGame game;
        Scene* scene = c.add(game);
        game.Start(c.name);
        // The scene is the root of its own widget tree, so the search starts from it cast to a
        // container.
        const auto* tree = dynamic_cast<const WindowContainer*>(scene);
        ASSERT_NE(tree, nullptr) << c.name;
        for (int id : c.menuOffset) {
            // ASSERT ends the test at a missing button, since the offset checks would otherwise
            // read through null.
            const Button* b = FindButton(*tree, id);
            ASSERT_NE(b, nullptr) << c.name << " " << std::hex << id;
            EXPECT_EQ(b->GetPressOffset().x, -3.0f) << c.name << " " << std::hex << id;
            EXPECT_EQ(b->GetPressOffset().y, 3.0f) << c.name << " " << std::hex << id;
        }
        for (int id : c.kitOffset) {
            const Button* b = FindButton(*tree, id);
            ASSERT_NE(b, nullptr) << c.name << " " << std::hex << id;
            EXPECT_EQ(b->GetPressOffset().x, kit.x) << c.name << " " << std::hex << id;
            EXPECT_EQ(b->GetPressOffset().y, kit.y) << c.name << " " << std::hex << id;
        }
    }
}

}  // namespace
