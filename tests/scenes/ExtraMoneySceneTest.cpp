// The extra-money pages: paging, the close button's fade-out to the main
// menu and its timing, the link buttons shown only for the links the link
// file holds, the links read afresh at every click, the cursor's own
// animation and its position taken from the mouse and handed on, and the sounds.
#include "SceneTestSupport.h"

#include <cmath>
#include <map>

#include "engine/core/ValueTable.h"
#include "gwk/Dialog.h"
#include "platform/headless/HeadlessDesktop.h"
#include "scenes/ExtraMoneyScene.h"

namespace {

using scenetest::GameFolder;
using scenetest::NamedScene;
using scenetest::TestGame;

// Button centres on every page (page coordinates are screen coordinates).
const int kPrevX = 128, kCloseX = 320, kNextX = 512, kNavY = 414;
const int kLinkX = 320, kLinkY = 342;                 // a page's only link button
const int kLeftLinkX = 198, kRightLinkX = 442;         // or its two

// kNews is in capitals and carries a query, and the all-three case still shows its button, so
// neither the case nor the query gets a value refused.
const char* const kHelp = "https://plomver.example/help";
const char* const kWebsite = "http://plomver.example/";
const char* const kNews = "HTTPS://PLOMVER.EXAMPLE/NEWS?FROM=GAME";

// The link file as the game's own writer makes it: the given ids only.
void WriteLinkFile(const std::map<int, std::string>& links) {
    // Ids left out of the map are missing from the table altogether, which is different from being
    // present with an empty value.
    ValueTable table;
    for (const auto& link : links) table.Add("LINK", link.first, link.second.c_str());
    // An ASSERT in a void helper returns only from the helper; the calling test goes on, with the
    // failure recorded.
    ASSERT_EQ(table.SaveToFile(ExtraMoneyScene::kLinkFile), 1);
}

// The page button of that id, through the scene's widget tree.
Window* FindButton(const ExtraMoneyScene& scene, int nId) {
    // Looks two levels down only: the scene's children that are containers (the pages), then each
    // page's direct children. Children that are not containers give null from dynamic_cast and are
    // skipped.
    for (int i = 0; i < scene.GetChildCount(); ++i) {
        const WindowContainer* page = dynamic_cast<const WindowContainer*>(scene.GetChild(i));
        for (int j = 0; page && j < page->GetChildCount(); ++j)
            if (page->GetChild(j)->m_nId == nId) return page->GetChild(j);
    }
    return nullptr;
}

// Every link button of the eight pages: (page, button index from 0).
const std::vector<std::pair<int, int>> kLinkButtons = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {5, 0},
                                                       {6, 0}, {7, 0}, {7, 1}, {8, 0}, {8, 1}};

// Each test gets its own game folder and game, with the scene registered before any Start.
class ExtraMoneySceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The headless platform keeps the opened links in one list that outlives a test, so the
        // list is emptied before each test.
        platform::headless::ClearOpenedLinks();
        scene = game.Add<ExtraMoneyScene>("SCENE_EXTRAMONEY");
    }
    // A plain named scene, so that a close has a main menu to switch to.
    void WithMainMenu() { game.Add<NamedScene>("SCENE_MAIN_MENU"); }
    std::string LogText() const {
        std::string all;
        // Joins every file in the Log folder, so a message is found whichever log file it went to.
        for (const std::string& name : folder.Names("Log")) all += folder.Read("Log/" + name);
        return all;
    }

    // The folder is declared first, so it is built before the game and destroyed after it.
    GameFolder folder;
    TestGame game;
    ExtraMoneyScene* scene = nullptr;
};

TEST_F(ExtraMoneySceneTest, OpensOnPageOneWithTheCursorWhereTheMouseIsAndMusic) {
    // Set before Start, which reads it as the cursor's starting position.
    game.share->m_vCursor = Vec2(321.0f, 123.0f);
    game.Start("SCENE_EXTRAMONEY");
    EXPECT_EQ(scene->GetShownPage(), 1);
    EXPECT_EQ(scene->GetCursor().x, 321.0f);
    EXPECT_EQ(scene->GetCursor().y, 123.0f);
    EXPECT_EQ(scene->GetState(), FadeTransition::kFadingIn);
    // Track 0 is set looping once, at Start.
    EXPECT_EQ(TestGame::TrackLoops(0), 1);
    game.Run(1.0f);
    EXPECT_EQ(scene->GetState(), FadeTransition::kRunning);
    // A mouse move in a running frame moves the cursor to the pointer.
    game.Frame(1.0f / 60.0f, {{scenetest::kMove, 200, 100}});
    EXPECT_EQ(scene->GetCursor().x, 200.0f);
}

TEST_F(ExtraMoneySceneTest, PagesForwardToEightAndBack) {
    game.Start("SCENE_EXTRAMONEY");
    game.Run(1.0f);
    // Seven next-page clicks, one cue each; the dead click on page 8 adds none.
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
    // The high part of an id names the page and the low part the slot. Slot 2 is a page's first
    // link; close is slot 3 on page 1, 4 on page 7 and 5 on pages 4 and 8. Empty slots, slot 1, id
    // 0 and page 9 all give -1.
    for (const Case& c : cases) EXPECT_EQ(ExtraMoneyScene::ActionOf(c.id), c.action) << std::hex << c.id;
}

TEST_F(ExtraMoneySceneTest, CloseFadesOutToTheMainMenu) {
    WithMainMenu();
    game.Start("SCENE_EXTRAMONEY");
    game.Run(5.0f);
    game.Click(kCloseX, kNavY);
    EXPECT_EQ(scene->GetState(), FadeTransition::kFadingOut);
    // 0.5 s into the fade-out the scene is still current; by 0.7 s it has switched.
    game.Run(0.5f);
    EXPECT_EQ(game.Current(), "SCENE_EXTRAMONEY") << "the whole fade-out plays first";
    game.Run(0.2f);
    EXPECT_EQ(game.Current(), "SCENE_MAIN_MENU");
    // Leaving stops track 0 once.
    EXPECT_EQ(TestGame::TrackStops(0), 1);
    // The menu's cursor stands where the mouse left the pages.
    EXPECT_EQ(game.share->m_vCursor.x, static_cast<float>(kCloseX));
    EXPECT_EQ(game.share->m_vCursor.y, static_cast<float>(kNavY));
}

// Frames of 1/8 s, exact in binary, so the fade's end falls on a known frame.
constexpr float kEighth = 0.125f;

TEST_F(ExtraMoneySceneTest, FadeOutStartsAtZeroInTheFrameOfTheCloseAndLastsItsWholeLength) {
    WithMainMenu();
    game.Start("SCENE_EXTRAMONEY");
    game.Run(1.0f);
    // The fade-out's length is read from the scene rather than assumed, and it must be positive.
    const float duration = scene->GetFade().GetFadeOutDuration();
    ASSERT_GT(duration, 0.0f);
    // Move, press and release come in three frames; the close acts on the release, after that
    // frame's time has been added, so the fade's clock starts from 0.
    game.Frame(kEighth, {{scenetest::kMove, kCloseX, kNavY}});
    game.Frame(kEighth, {{scenetest::kDown, kCloseX, kNavY}});
    game.Frame(kEighth, {{scenetest::kUp, kCloseX, kNavY}});
    ASSERT_EQ(scene->GetState(), FadeTransition::kFadingOut);
    EXPECT_EQ(scene->GetFade().GetClock(), 0.0f) << "the close comes after the frame's time";
    // The fade-out ends in the first frame whose timer reaches its length.
    const int frames = static_cast<int>(std::ceil(duration / kEighth));
    for (int i = 1; i < frames; ++i) game.Frame(kEighth);
    EXPECT_EQ(game.Current(), "SCENE_EXTRAMONEY");
    EXPECT_TRUE(scene->m_sNextName.IsEmpty());
    game.Frame(kEighth);
    EXPECT_EQ(scene->m_sNextName, "SCENE_MAIN_MENU");
}

TEST_F(ExtraMoneySceneTest, APausedFrameRunsTheTimerAndNothingElse) {
    game.Start("SCENE_EXTRAMONEY");
    const float duration = scene->GetFade().GetFadeInDuration();
    // The mouse move is written straight into the shared input, so the next Update finds it.
    game.share->m_input.move.flag = 1;
    game.share->m_input.move.pos = Point(200, 100);
    // A paused update (second argument 1) adds its time to the fade's clock, even past the
    // fade-in's length, but changes no state and ignores the pending move.
    scene->Update(duration + kEighth, 1);
    EXPECT_EQ(scene->GetFade().GetClock(), duration + kEighth);
    EXPECT_EQ(scene->GetState(), FadeTransition::kFadingIn) << "the fade's end waits for an unpaused frame";
    EXPECT_EQ(scene->GetCursor().x, 0.0f) << "no pointer taken";
    // A zero-length unpaused update ends the fade-in, because the clock is already past it, and
    // takes the pending move.
    scene->Update(0.0f, 0);
    EXPECT_EQ(scene->GetState(), FadeTransition::kRunning);
    EXPECT_EQ(scene->GetCursor().x, 200.0f);
}

TEST_F(ExtraMoneySceneTest, ACloseDuringTheFadeInStartsTheFadeOutAtOnce) {
    WithMainMenu();
    game.Start("SCENE_EXTRAMONEY");
    const float fadeIn = scene->GetFade().GetFadeInDuration();
    // The fade-in must last longer than three 1/60 s frames, so the whole click falls inside it.
    ASSERT_GT(fadeIn, 3 * (1.0f / 60.0f));
    game.Click(kCloseX, kNavY);
    EXPECT_EQ(scene->GetState(), FadeTransition::kFadingOut);
    // The close sounds its cue even during the fade-in.
    EXPECT_EQ(TestGame::CueCalls(kClickCue), 1);
    game.Run(scene->GetFade().GetFadeOutDuration() + 0.1f);
    EXPECT_EQ(game.Current(), "SCENE_MAIN_MENU");
}

TEST_F(ExtraMoneySceneTest, LinkButtonsShowOnlyForLinksTheFileHolds) {
    struct Case {
        const char* what;
        bool file;
        std::map<int, std::string> links;
        bool shown[3];  // per link kind
    } cases[] = {
        {"no link file", false, {}, {false, false, false}},
        {"no links in it: every one reads Not Found", true, {}, {false, false, false}},
        {"refused values", true, {{0, ""}, {1, "file:///etc/passwd"}, {2, "http://"}}, {false, false, false}},
        {"one link", true, {{1, kWebsite}}, {false, true, false}},
        {"all three", true, {{0, kHelp}, {1, kWebsite}, {2, kNews}}, {true, true, true}},
    };
    for (const Case& c : cases) {
        GameFolder caseFolder;
        TestGame caseGame;
        ExtraMoneyScene* caseScene = caseGame.Add<ExtraMoneyScene>("SCENE_EXTRAMONEY");
        // The game folder may hold a link file, so it is removed first; only the cases that write
        // one have it.
        std::filesystem::remove(caseFolder.Host(caseFolder.AsFound("data/QXLink.qx")));
        if (c.file) WriteLinkFile(c.links);
        caseGame.Start("SCENE_EXTRAMONEY");
        // Every page shown, so that a button's visibility is its own.
        for (int i = 0; i < caseScene->GetChildCount(); ++i) caseScene->GetChild(i)->SetVisible(1);
        for (const auto& at : kLinkButtons) {
            const int id = ExtraMoneyScene::ButtonId(at.first, at.second);
            // The action serves as the link kind and indexes shown, which relies on the link
            // actions being 0 to 2.
            const int kind = ExtraMoneyScene::ActionOf(id);
            Window* button = FindButton(*caseScene, id);
            ASSERT_NE(button, nullptr) << std::hex << id;
            EXPECT_EQ(button->IsVisible(), c.shown[kind] ? 1 : 0) << c.what << " " << std::hex << id;
            // A hidden link button is also disabled.
            EXPECT_EQ(button->IsEnabled(), c.shown[kind] ? 1 : 0) << c.what << " " << std::hex << id;
        }
        // The page controls are there whatever the links.
        EXPECT_EQ(FindButton(*caseScene, ExtraMoneyScene::ButtonId(1, 1))->IsVisible(), 1) << c.what;
    }
}

TEST_F(ExtraMoneySceneTest, HiddenLinkButtonsAreNeitherDrawnNorClickable) {
    // No link file, so page 1's only link button stays hidden.
    std::filesystem::remove(folder.Host(folder.AsFound("data/QXLink.qx")));
    game.Start("SCENE_EXTRAMONEY");
    game.Run(1.0f);
    Surface* back = game.share->m_gf2d.GetBackBuffer();
    // The colour at the button's spot with no button drawn, used below to show that the button
    // changes it.
    const Color before = back->GetPixel(kLinkX, kLinkY);
    game.Click(kLinkX, kLinkY);
    EXPECT_TRUE(platform::headless::GetOpenedLinks().empty());
    EXPECT_EQ(TestGame::CueCalls(kClickCue), 0);
    EXPECT_EQ(TestGame::CueCalls(kHoverCue), 0);
    // No hover cue and no cursor change, so the hidden button reacted neither to the click nor to
    // the hover.
    EXPECT_EQ(scene->GetCursorAnim(), 0);

    // The same page with its link set: the button is drawn where the card
    // showed before.
    GameFolder linkFolder;
    TestGame linkGame;
    linkGame.Add<ExtraMoneyScene>("SCENE_EXTRAMONEY");
    WriteLinkFile({{2, kNews}});
    linkGame.Start("SCENE_EXTRAMONEY");
    linkGame.Run(1.0f);
    // Needs its own folder and game, because the fixture's game has already started without links.
    EXPECT_NE(linkGame.share->m_gf2d.GetBackBuffer()->GetPixel(kLinkX, kLinkY), before);
}

TEST_F(ExtraMoneySceneTest, LinkButtonsOpenTheLinkFilesLinksReadAfreshAtEveryClick) {
    WriteLinkFile({{0, kHelp}, {1, kWebsite}, {2, kNews}});
    game.Start("SCENE_EXTRAMONEY");
    game.Run(1.0f);
    // Each link button opens the link whose id matches its action: page 1's opens 2, page 4's left
    // 0 and right 2, page 7's left 1, and page 8's right 0, which gives the five values below in
    // that order.
    game.Click(kLinkX, kLinkY);  // page 1: link 2
    for (int i = 0; i < 3; ++i) game.Click(kNextX, kNavY);
    game.Click(kLeftLinkX, kLinkY);   // page 4: link 0
    game.Click(kRightLinkX, kLinkY);  // page 4: link 2
    for (int i = 0; i < 3; ++i) game.Click(kNextX, kNavY);
    game.Click(kLeftLinkX, kLinkY);   // page 7: link 1
    game.Click(kNextX, kNavY);
    game.Click(kRightLinkX, kLinkY);  // page 8: link 0
    EXPECT_EQ(platform::headless::GetOpenedLinks(),
              (std::vector<std::string>{kNews, kHelp, kNews, kWebsite, kHelp}));
    EXPECT_EQ(scene->GetState(), FadeTransition::kRunning) << "links leave the scene as it was";

    // The file changed after Enter: the click takes the new value.
    platform::headless::ClearOpenedLinks();
    // Only link 0 is now in the file, and page 8's right button, which is still shown, opens the
    // new value.
    WriteLinkFile({{0, "https://plomver.example/help-moved"}});
    game.Click(kRightLinkX, kLinkY);
    EXPECT_EQ(platform::headless::GetOpenedLinks(), std::vector<std::string>{"https://plomver.example/help-moved"});
    // A value the check refuses is logged and opens nothing.
    platform::headless::ClearOpenedLinks();
    // The Log folder is made before the refused click, so its log line has a place to go.
    folder.MakeDir("Log");
    WriteLinkFile({{0, "-x"}});
    game.Click(kRightLinkX, kLinkY);
    EXPECT_TRUE(platform::headless::GetOpenedLinks().empty());
    EXPECT_NE(LogText().find("refused"), std::string::npos) << LogText();
}

TEST_F(ExtraMoneySceneTest, ALinkFileGoneAfterEnterIsLoggedAtEveryClick) {
    folder.MakeDir("Log");
    WriteLinkFile({{2, kNews}});
    game.Start("SCENE_EXTRAMONEY");
    game.Run(1.0f);
    // The file is removed after Enter, while the link button is still shown.
    ASSERT_TRUE(std::filesystem::remove(folder.Host(folder.AsFound("data/QXLink.qx"))));
    game.Click(kLinkX, kLinkY);
    game.Click(kLinkX, kLinkY);
    EXPECT_TRUE(platform::headless::GetOpenedLinks().empty());
    const std::string log = LogText();
    size_t count = 0;
    // Each search starts one past the last match, so two lines give a count of 2, not 1.
    for (size_t at = log.find("Can't open  QXLink.qx"); at != std::string::npos;
         at = log.find("Can't open  QXLink.qx", at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << log;

    // Not a scrambled file: the same.
    folder.Write(folder.AsFound("data/QXLink.qx"), "http://example.org/not-scrambled");
    // OpenLink is called directly, without a click.
    ExtraMoneyScene::OpenLink(2);
    EXPECT_TRUE(platform::headless::GetOpenedLinks().empty());
    // The search starts at the end of the earlier log text, so it finds only a new line.
    EXPECT_NE(LogText().find("Can't open  QXLink.qx", log.size() - 1), std::string::npos);
}

TEST_F(ExtraMoneySceneTest, CursorLightsUpOverButtonsOnly) {
    game.Start("SCENE_EXTRAMONEY");
    game.Run(1.0f);
    game.Frame(1.0f / 60.0f, {{scenetest::kMove, kCloseX, kNavY}});
    EXPECT_EQ(scene->GetCursorAnim(), 1);
    EXPECT_EQ(TestGame::CueCalls(kHoverCue), 1);
    // A second move inside the same button plays no cue.
    game.Frame(1.0f / 60.0f, {{scenetest::kMove, kCloseX + 2, kNavY}});
    EXPECT_EQ(TestGame::CueCalls(kHoverCue), 1) << "once per entry";
    // The button's own leave event still lights it; the next move over the
    // background puts it out.
    game.Frame(1.0f / 60.0f, {{scenetest::kMove, 320, 150}});
    game.Frame(1.0f / 60.0f, {{scenetest::kMove, 322, 150}});
    EXPECT_EQ(scene->GetCursorAnim(), 0);
}

TEST_F(ExtraMoneySceneTest, SoundOffPlaysNothing) {
    // Set before Start, so the music and the click both stay silent.
    game.share->m_bSoundOn = 0;
    game.Start("SCENE_EXTRAMONEY");
    game.Run(1.0f);
    game.Click(kNextX, kNavY);
    // Neither a one-shot sound nor a looped track is played.
    EXPECT_EQ(TestGame::CallsOf("play"), 0);
    EXPECT_EQ(TestGame::CallsOf("loop"), 0);
}

}  // namespace
