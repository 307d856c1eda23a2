// The extra-money pages: paging, the close button's fade-out to the main
// menu, the links read from the link file, the cursor's own animation and
// position, and the sounds.
#include "SceneTestSupport.h"

#include <fstream>
#include <iterator>

#include "platform/headless/HeadlessDesktop.h"
#include "scenes/ExtraMoneyScene.h"

namespace {

using scenetest::GameFolder;
using scenetest::TestGame;

// A scene that only stands where the pages lead.
class StubScene : public Scene {
public:
    int Enter() override { return 1; }
    int Leave() override { return 1; }
    int Update(float, int) override { return 1; }
    int Render() override { return 1; }
};

// Button centres on every page (page coordinates are screen coordinates).
const int kPrevX = 128, kCloseX = 320, kNextX = 512, kNavY = 414;
const int kLinkX = 320, kLinkY = 342;

class ExtraMoneySceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::headless::ClearOpenedLinks();
        scene = game.Add<ExtraMoneyScene>("SCENE_EXTRAMONEY");
    }
    void WithMainMenu() { game.Add<StubScene>("SCENE_MAIN_MENU"); }
    std::string LogText() const {
        std::string all;
        for (const std::string& name : folder.Names("Log")) all += folder.Read("Log/" + name);
        return all;
    }

    GameFolder folder;
    TestGame game;
    ExtraMoneyScene* scene = nullptr;
};

TEST_F(ExtraMoneySceneTest, OpensOnPageOneWithItsOwnCursorAndMusic) {
    game.share->m_vCursor = Vec2(640.0f, 480.0f);
    game.Start("SCENE_EXTRAMONEY");
    EXPECT_EQ(scene->GetShownPage(), 1);
    EXPECT_EQ(scene->GetCursor().x, 0.0f);
    EXPECT_EQ(scene->GetCursor().y, 0.0f);
    EXPECT_EQ(scene->GetState(), FadeTransition::kFadingIn);
    EXPECT_EQ(TestGame::TrackLoops(0), 1);
    game.Run(1.0f);
    EXPECT_EQ(scene->GetState(), FadeTransition::kRunning);
    game.Frame(1.0f / 60.0f, {{scenetest::kMove, 200, 100}});
    EXPECT_EQ(scene->GetCursor().x, 200.0f);
    // The kept cursor is neither read nor written.
    EXPECT_EQ(game.share->m_vCursor.x, 640.0f);
}

TEST_F(ExtraMoneySceneTest, PagesForwardToEightAndBack) {
    game.Start("SCENE_EXTRAMONEY");
    game.Run(1.0f);
    for (int page = 2; page <= 8; ++page) {
        game.Click(kNextX, kNavY);
        EXPECT_EQ(scene->GetShownPage(), page);
    }
    game.Click(kNextX, kNavY);  // page 8 has no next-page button
    EXPECT_EQ(scene->GetShownPage(), 8);
    EXPECT_EQ(TestGame::CueCalls(kClickCue), 7);
    for (int page = 7; page >= 1; --page) {
        game.Click(kPrevX, kNavY);
        EXPECT_EQ(scene->GetShownPage(), page);
    }
    game.Click(kPrevX, kNavY);  // nor page 1 a previous-page button
    EXPECT_EQ(scene->GetShownPage(), 1);
}

TEST(ExtraMoneyButtons, IdsAndActionsFollowThePageTable) {
    struct Case {
        int id, action;
    } cases[] = {
        {0x10002, ExtraMoneyScene::kLinkSignUp}, {0x10003, ExtraMoneyScene::kClose},
        {0x10004, ExtraMoneyScene::kNextPage},   {0x10005, -1},
        {0x40002, ExtraMoneyScene::kLinkNeed},   {0x40005, ExtraMoneyScene::kClose},
        {0x50002, ExtraMoneyScene::kLinkSignUp}, {0x70002, ExtraMoneyScene::kLinkWebsite},
        {0x70004, ExtraMoneyScene::kClose},      {0x80002, ExtraMoneyScene::kLinkSignUp},
        {0x80003, ExtraMoneyScene::kLinkNeed},   {0x80004, ExtraMoneyScene::kPreviousPage},
        {0x80005, ExtraMoneyScene::kClose},      {0x80006, -1},
        {0x10001, -1},                           {0, -1},
        {0x90002, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(ExtraMoneyScene::ActionOf(c.id), c.action) << std::hex << c.id;
}

TEST_F(ExtraMoneySceneTest, CloseFadesOutToTheMainMenu) {
    WithMainMenu();
    game.Start("SCENE_EXTRAMONEY");
    game.Run(5.0f);
    game.Click(kCloseX, kNavY);
    EXPECT_EQ(scene->GetState(), FadeTransition::kFadingOut);
    game.Run(0.5f);
    EXPECT_EQ(game.Current(), "SCENE_EXTRAMONEY") << "the whole fade-out plays first";
    game.Run(0.2f);
    EXPECT_EQ(game.Current(), "SCENE_MAIN_MENU");
    EXPECT_EQ(TestGame::TrackStops(0), 1);
}

TEST_F(ExtraMoneySceneTest, CloseWithoutAMainMenuKeepsThePages) {
    game.Start("SCENE_EXTRAMONEY");
    game.Run(1.0f);
    EXPECT_EQ(game.Click(kCloseX, kNavY), 1);
    game.Run(1.0f);
    EXPECT_EQ(game.Current(), "SCENE_EXTRAMONEY");
    EXPECT_EQ(scene->GetState(), FadeTransition::kRunning);
}

TEST_F(ExtraMoneySceneTest, LinkButtonsOpenTheLinkFilesWebLinks) {
    game.Start("SCENE_EXTRAMONEY");
    game.Run(1.0f);
    game.Click(kLinkX, kLinkY);  // page 1: sign up
    for (int i = 0; i < 6; ++i) game.Click(kNextX, kNavY);
    game.Click(198, kLinkY);  // page 7: the website
    game.Click(kNextX, kNavY);
    game.Click(442, kLinkY);  // page 8: what you need
    const std::vector<std::string> expected = {"https://plomver-ruzo.example/club/sign-up",
                                               "https://plomver-ruzo.example/",
                                               "https://plomver-ruzo.example/club/what-you-need"};
    EXPECT_EQ(platform::headless::GetOpenedLinks(), expected);
    EXPECT_EQ(scene->GetState(), FadeTransition::kRunning) << "links leave the scene as it was";
}

TEST_F(ExtraMoneySceneTest, MissingOrForeignLinkFileOpensNothing) {
    folder.MakeDir("Log");
    ASSERT_TRUE(std::filesystem::remove(folder.Host("data/QXLink.qx")));
    game.Start("SCENE_EXTRAMONEY");
    game.Run(1.0f);
    game.Click(kLinkX, kLinkY);
    game.Click(kLinkX, kLinkY);
    EXPECT_TRUE(platform::headless::GetOpenedLinks().empty());
    const std::string log = LogText();
    size_t count = 0;
    for (size_t at = log.find("Can't open  QXLink.qx"); at != std::string::npos;
         at = log.find("Can't open  QXLink.qx", at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << log;

    // Not a scrambled file: refused the same way.
    folder.Write("data/QXLink.qx", "http://example.org/not-scrambled");
    ExtraMoneyScene::OpenLink(2);
    EXPECT_TRUE(platform::headless::GetOpenedLinks().empty());
    EXPECT_EQ(scene->GetShownPage(), 1);
}

TEST_F(ExtraMoneySceneTest, CursorLightsUpOverButtonsOnly) {
    game.Start("SCENE_EXTRAMONEY");
    game.Run(1.0f);
    game.Frame(1.0f / 60.0f, {{scenetest::kMove, kLinkX, kLinkY}});
    EXPECT_EQ(scene->GetCursorAnim(), 1);
    EXPECT_EQ(TestGame::CueCalls(kHoverCue), 1);
    game.Frame(1.0f / 60.0f, {{scenetest::kMove, kLinkX + 2, kLinkY}});
    EXPECT_EQ(TestGame::CueCalls(kHoverCue), 1) << "once per entry";
    // The button's own leave event still lights it; the next move over the
    // background puts it out.
    game.Frame(1.0f / 60.0f, {{scenetest::kMove, 320, 150}});
    game.Frame(1.0f / 60.0f, {{scenetest::kMove, 322, 150}});
    EXPECT_EQ(scene->GetCursorAnim(), 0);
}

TEST_F(ExtraMoneySceneTest, SoundOffPlaysNothing) {
    game.share->m_bSoundOn = 0;
    game.Start("SCENE_EXTRAMONEY");
    game.Run(1.0f);
    game.Click(kNextX, kNavY);
    EXPECT_EQ(TestGame::CallsOf("play"), 0);
    EXPECT_EQ(TestGame::CallsOf("loop"), 0);
}

}  // namespace
