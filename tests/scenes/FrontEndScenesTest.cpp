// The loading, title, main menu and options scenes on the generated game
// data: where each one goes, what it writes, and what it does on its events.
#include "SceneTestSupport.h"

#include <sys/stat.h>

#include "gwk/CheckBox.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/OptionScene.h"
#include "scenes/TitleScene.h"

namespace {

using scenetest::GameFolder;
using scenetest::TestGame;

// A scene that only stands for a name.
class StandIn : public Scene {
public:
    int Enter() override { return 1; }
    int Leave() override { return 1; }
    int Update(float, int) override { return 1; }
    int Render() override { return 1; }
};

// Screen centres of the menu's controls (the generated layout).
const int kOptionsX = 435, kOptionsY = 279;
const int kHighScoresX = 205, kHighScoresY = 279;
const int kExtraX = 435, kExtraY = 335;
const int kExitX = 570, kExitY = 440;
const int kYesX = 260, kYesY = 277;
const int kPlayX = 320, kPlayY = 196;
int EntryY(int mode) { return 175 + 46 * mode; }
const int kNewX = 320, kContinueX = 210, kDialogButtonY = 298;

TEST(LoadingScene, LoadsTheArchiveFillsTheBarAndRereadsTheSound) {
    GameFolder folder;
    TestGame game;
    LoadingScene* load = game.Add<LoadingScene>("SCENE_LOAD");
    game.Add<StandIn>("SCENE_TITLE");
    folder.Write("Sound.dat", std::string("\0\0\0\0", 4));  // written after start-up
    game.Start("SCENE_LOAD");
    game.Run(0.7f);
    EXPECT_FALSE(load->IsLoaded());
    game.Run(0.1f);
    ASSERT_TRUE(load->IsLoaded());
    EXPECT_GT(game.share->m_allSprites.GetSpriteCount(), 0);
    EXPECT_GT(game.share->m_imageCache.GetCount(), 0);
    const float afterLoad = load->GetBar();
    EXPECT_GT(afterLoad, 0.0f);  // 1/373 a picture: a full archive may pass 1
    // The bar fills at 0.2 per second from there, then holds 2 s.
    const float fill = afterLoad < 1.0f ? (1.0f - afterLoad) / 0.2f : 0.0f;
    game.Run(fill + 1.9f);
    EXPECT_EQ(game.Current(), "SCENE_LOAD");
    game.Run(0.4f);
    EXPECT_EQ(game.Current(), "SCENE_TITLE");
    EXPECT_EQ(game.share->m_bSoundOn, 0);
    EXPECT_EQ(game.share->m_vCursor.x, 640.0f);
    EXPECT_EQ(game.share->m_vCursor.y, 480.0f);
    EXPECT_GT(game.share->m_allSprites.GetSpriteCount(), 0);  // kept for the run
    EXPECT_EQ(TestGame::CallsOf("loop"), 0);                  // no music here
}

TEST(LoadingScene, AMissingArchiveAndPicturesStillLeadToTheTitle) {
    GameFolder folder(false);
    TestGame game;
    game.Add<LoadingScene>("SCENE_LOAD");
    game.Add<StandIn>("SCENE_TITLE");
    game.Start("SCENE_LOAD");
    game.Run(0.8f + 5.0f + 2.2f);
    EXPECT_EQ(game.Current(), "SCENE_TITLE");
    EXPECT_EQ(game.share->m_bSoundOn, 1);  // no "Sound.dat": on
}

TEST(TitleScene, KeysEndTheCardsOnlyAfterASecond) {
    GameFolder folder;
    folder.MakeDir("profile");
    folder.MakeDir("profile/Player1");
    TestGame game;
    TitleScene* title = game.Add<TitleScene>("SCENE_TITLE");
    game.Add<StandIn>("SCENE_MAIN_MENU");
    game.Add<StandIn>("SCENE_SELECT_PROFILE");
    game.Start("SCENE_TITLE");
    EXPECT_EQ(TestGame::TrackLoops(2), 1);
    game.Run(0.5f);
    game.ReleaseKey(kKeyActionEnter);
    game.Frame();
    EXPECT_EQ(game.share->m_input.keyReleased[kKeyActionEnter], 0);  // taken, and nothing happened
    EXPECT_EQ(game.Current(), "SCENE_TITLE");
    // Enter and Escape in one frame: Enter is taken, Escape waits.
    game.Run(1.0f);
    game.ReleaseKey(kKeyActionEnter);
    game.ReleaseKey(kKeyEscape);
    game.Frame();
    EXPECT_EQ(game.share->m_input.keyReleased[kKeyEscape], 1);
    game.Frame();  // the switch happens at the next update
    EXPECT_EQ(game.Current(), "SCENE_MAIN_MENU");
    EXPECT_EQ(title->GetCard(), 0);
    for (int t = 0; t < kMusicTrackCount; ++t)
        EXPECT_EQ(TestGame::TrackStops(t), 1);
}

TEST(TitleScene, OnlyAPlainPlayerFolderCountsAsAProfile) {
    struct Case {
        const char* what;
        const char* folder;  // below "profile", or null
        bool makeProfile;
        bool readOnly;
        int expected;
    };
    const Case cases[] = {
        {"no profile folder", nullptr, false, false, 0},
        {"an empty profile folder", nullptr, true, false, 0},
        {"a player", "Player1", true, false, 1},
        {"a hidden player", ".Player1", true, false, 0},
        {"a read-only player", "Player1", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder folder(false);
        if (c.makeProfile)
            folder.MakeDir("profile");
        if (c.folder) {
            folder.MakeDir(std::string("profile/") + c.folder);
            if (c.readOnly)
                chmod(folder.Host(std::string("profile/") + c.folder).c_str(), 0500);
        }
        TestGame game;
        TitleScene* title = game.Add<TitleScene>("SCENE_TITLE");
        EXPECT_EQ(title->AnyProfileExists(), c.expected);
    }
}

TEST(TitleScene, WithoutAPlayerTheProfileSelectionFollowsWhenItExists) {
    for (bool registered : {true, false}) {
        GameFolder folder;
        TestGame game;
        game.Add<TitleScene>("SCENE_TITLE");
        game.Add<StandIn>("SCENE_MAIN_MENU");
        if (registered)
            game.Add<StandIn>("SCENE_SELECT_PROFILE");
        game.Start("SCENE_TITLE");
        game.Run(1.5f);
        game.ReleaseKey(kKeyEscape);
        game.Frame();
        game.Frame();
        EXPECT_EQ(game.Current(), registered ? "SCENE_SELECT_PROFILE" : "SCENE_MAIN_MENU");
    }
}

// ---------------------------------------------------------------- main menu

class MenuTest : public ::testing::Test {
protected:
    void StartMenu(std::initializer_list<const char*> others) {
        menu = game.Add<MainMenuScene>("SCENE_MAIN_MENU");
        for (const char* name : others)
            game.Add<StandIn>(name);
        game.Start("SCENE_MAIN_MENU");
    }
    void FadeIn() { game.Run(0.6f); }

    GameFolder folder;
    TestGame game;
    MainMenuScene* menu = nullptr;
};

TEST_F(MenuTest, QuittingSavesTheNameAndEndsTheProgramAfterTheFade) {
    folder.MakeDir("profile");
    game.share->m_sPlayerName = "Ann";
    StartMenu({});
    FadeIn();
    game.Click(kExitX, kExitY);
    EXPECT_EQ(TestGame::CueCalls(kClickCue), 1);
    game.Click(kYesX, kYesY);
    EXPECT_EQ(TestGame::CueCalls(kClickCue), 2);
    EXPECT_EQ(folder.Read("profile/nplay.dat"), std::string("\3\0\0\0Ann", 7));
    EXPECT_EQ(game.Run(0.4f), 1);
    EXPECT_EQ(game.Run(0.2f), 0);  // "Exit" names no scene
}

TEST_F(MenuTest, AControlWhoseSceneIsMissingIsDisabled) {
    StartMenu({"SCENE_OPTION"});
    FadeIn();
    game.Click(kHighScoresX, kHighScoresY);  // no high-score scene
    EXPECT_EQ(menu->GetFade().GetState(), FadeTransition::kRunning);
    EXPECT_EQ(TestGame::CueCalls(kClickCue), 0);
    EXPECT_EQ(TestGame::CueCalls(kHoverCue), 0);
    game.Click(kOptionsX, kOptionsY);
    EXPECT_EQ(menu->GetFade().GetState(), FadeTransition::kFadingOut);
    EXPECT_EQ(TestGame::CueCalls(kHoverCue), 1);
    game.Run(0.6f);
    EXPECT_EQ(game.Current(), "SCENE_OPTION");
}

TEST_F(MenuTest, HighScoresClearThePendingEntryAndExtraMoneyIsSilent) {
    StartMenu({"SCENE_HIGH_SCORE", "SCENE_EXTRAMONEY"});
    // A click during the fade-in is handled: the controls are live unseen.
    game.Click(kHighScoresX, kHighScoresY);
    EXPECT_EQ(game.share->m_bHighScorePending, 0);
    EXPECT_EQ(menu->GetFade().GetPending(), String("SCENE_HIGH_SCORE"));
    // A second click during the fade-out replaces the target, without a cue.
    game.Click(kExtraX, kExtraY);
    EXPECT_EQ(TestGame::CueCalls(kClickCue), 1);
    game.Run(0.6f);
    EXPECT_EQ(game.Current(), "SCENE_EXTRAMONEY");
}

TEST_F(MenuTest, ASavedGameAsksFirstAndANewGameDeletesIt) {
    folder.MakeDir("Relax_Mode");
    for (const char* f : {"Current.Opt", "Replay.Opt", "LastGame.Opt"})
        folder.Write(std::string("Relax_Mode/") + f, "x");
    StartMenu({"SCENE_UPGRADEOPTION", "SCENE_HALL_OF_FAME"});
    FadeIn();
    game.Click(kPlayX, kPlayY);
    game.Click(kPlayX, EntryY(1));  // Relax
    EXPECT_EQ(game.share->m_nGameMode, 1);
    EXPECT_EQ(menu->GetFade().GetState(), FadeTransition::kRunning);  // the question first
    EXPECT_TRUE(folder.Exists("Relax_Mode/Current.Opt"));
    game.Click(kNewX, kDialogButtonY);
    EXPECT_FALSE(folder.Exists("Relax_Mode/Current.Opt"));
    EXPECT_FALSE(folder.Exists("Relax_Mode/Replay.Opt"));
    EXPECT_TRUE(folder.Exists("Relax_Mode/LastGame.Opt"));
    game.Run(0.6f);
    EXPECT_EQ(game.Current(), "SCENE_UPGRADEOPTION");
}

TEST_F(MenuTest, ContinueKeepsTheGame) {
    folder.MakeDir("Classic_Mode");
    folder.Write("Classic_Mode/Current.Opt", "x");
    StartMenu({"SCENE_UPGRADEOPTION", "SCENE_HALL_OF_FAME"});
    FadeIn();
    game.Click(kPlayX, kPlayY);
    game.Click(kPlayX, EntryY(0));
    game.Click(kContinueX, kDialogButtonY);
    EXPECT_EQ(menu->GetFade().GetPending(), String("SCENE_UPGRADEOPTION"));
    EXPECT_TRUE(folder.Exists("Classic_Mode/Current.Opt"));
    game.Run(0.6f);
    EXPECT_EQ(game.Current(), "SCENE_UPGRADEOPTION");
}

TEST_F(MenuTest, TheHallOfFameEntryNeverAsks) {
    folder.MakeDir("Classic_Mode");
    folder.Write("Classic_Mode/Current.Opt", "x");
    StartMenu({"SCENE_UPGRADEOPTION", "SCENE_HALL_OF_FAME"});
    FadeIn();
    game.Click(kPlayX, kPlayY);
    game.Click(kPlayX, EntryY(4));
    EXPECT_EQ(game.share->m_nGameMode, 4);
    EXPECT_EQ(menu->GetFade().GetState(), FadeTransition::kFadingOut);
    game.Run(0.6f);
    EXPECT_EQ(game.Current(), "SCENE_HALL_OF_FAME");
}

// ---------------------------------------------------------------- options

class OptionTest : public ::testing::Test {
protected:
    void StartOptions(int soundOn) {
        game.share->m_bSoundOn = soundOn;
        options = game.Add<OptionScene>("SCENE_OPTION");
        game.Add<StandIn>("SCENE_MAIN_MENU");
        game.Start("SCENE_OPTION");
    }
    void ClickBox(const ImageCheckBox* box) {
        const Vec2 p = box->GetPosition(), s = box->GetSize();
        game.Click(int(p.x + s.x / 2), int(p.y + s.y / 2));
    }

    GameFolder folder;
    TestGame game;
    OptionScene* options = nullptr;
};

TEST_F(OptionTest, TurningTheSoundOnWritesTheFileAndReturnsToTheMenu) {
    StartOptions(0);
    EXPECT_EQ(TestGame::TrackLoops(0), 0);
    EXPECT_EQ(options->GetSoundOnBox()->m_bChecked, 0);
    EXPECT_EQ(options->GetSoundOffBox()->m_bChecked, 1);
    game.Run(0.5f);
    ClickBox(options->GetSoundOnBox());
    EXPECT_EQ(options->GetSoundOnBox()->m_bChecked, 1);
    EXPECT_EQ(options->GetSoundOffBox()->m_bChecked, 0);
    EXPECT_EQ(TestGame::CueCalls(kClickCue), 0);  // still silent
    game.Click(320, 340);                          // Accept
    EXPECT_EQ(game.share->m_bSoundOn, 1);
    EXPECT_EQ(folder.Read("Sound.dat"), std::string("\1\0\0\0", 4));
    game.Run(0.5f);
    EXPECT_EQ(game.Current(), "SCENE_MAIN_MENU");
}

TEST_F(OptionTest, TheBoxesActAsRadioButtonsAndTheFadesTakeNoClicks) {
    StartOptions(1);
    ClickBox(options->GetSoundOffBox());  // during the fade-in: nothing
    EXPECT_EQ(options->GetSoundOnBox()->m_bChecked, 1);
    game.Run(0.5f);
    ClickBox(options->GetSoundOffBox());
    ClickBox(options->GetSoundOffBox());
    EXPECT_EQ(options->GetSoundOnBox()->m_bChecked, 0);
    EXPECT_EQ(options->GetSoundOffBox()->m_bChecked, 1);
    EXPECT_EQ(TestGame::CueCalls(kClickCue), 2);
    // Accepting with the sound turned off: its own click still sounds.
    game.Click(320, 340);
    EXPECT_EQ(TestGame::CueCalls(kClickCue), 3);
    EXPECT_EQ(game.share->m_bSoundOn, 0);
    EXPECT_EQ(folder.Read("Sound.dat"), std::string("\0\0\0\0", 4));
    ClickBox(options->GetSoundOnBox());  // during the fade-out: nothing
    EXPECT_EQ(options->GetSoundOnBox()->m_bChecked, 0);
}

}  // namespace
