// The loading, title, main menu and options scenes on the generated game
// data: where each one goes, what it writes, and what it does on its events.
#include "SceneTestSupport.h"

#include <sys/stat.h>

#include "engine/gfx/Gf2D.h"
#include "engine/gfx/Surface.h"
#include "engine/sprite/BitmapFont.h"
#include "engine/sprite/GwkResources.h"
#include "engine/sprite/TextWatch.h"
#include "gwk/Button.h"
#include "gwk/CheckBox.h"
#include "gwk/Dialog.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/OptionScene.h"
#include "scenes/TitleScene.h"

namespace {

using scenetest::GameFolder;
using scenetest::NamedScene;
using scenetest::TestGame;

// Screen centres of the menu's controls (the generated layout).
const int kOptionsX = 435, kOptionsY = 279;
// Screen centres of the other menu controls and of the exit dialog's Yes button.
const int kHighScoresX = 205, kHighScoresY = 279;
const int kExtraX = 435, kExtraY = 335;
const int kExitX = 570, kExitY = 440;
const int kYesX = 260, kYesY = 277;
const int kPlayX = 320, kPlayY = 196;
// The centre height of a play-panel entry by game mode: mode 0 is at 175 and mode 3 at 175 + 46 *
// 3 = 313.
int EntryY(int mode) { return 175 + 46 * mode; }
// Centres of the saved-game question's New and Continue buttons.
const int kNewX = 320, kContinueX = 210, kDialogButtonY = 298;

// The widget with this id anywhere below `root`; null when there is none.
Window* FindById(const WindowContainer* root, int id) {
    // Searches depth first in child order and skips null children. A container whose own id
    // matches is returned before its children are searched.
    for (int i = 0; i < root->GetChildCount(); ++i) {
        Window* child = root->GetChild(i);
        if (child == nullptr) continue;
        if (child->m_nId == id) return child;
        if (child->IsContainer())
            if (Window* found = FindById(static_cast<const WindowContainer*>(child), id)) return found;
    }
    return nullptr;
}

// A 24-bit, top-down, uncompressed TGA of one colour.
std::string SolidTga(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    // The 18-byte header: type 2 (uncompressed true colour) at byte 2, width and height little
    // endian at 12 to 15, 24 bits per pixel at 16, and 0x20 at 17 for rows from the top. For
    // example, a width of 640 gives 0x80 then 0x02.
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = 24;
    bytes[17] = 0x20;
    // Each pixel is stored blue, green, red, as TGA orders it.
    for (int i = 0; i < width * height; ++i) {
        bytes += static_cast<char>(b);
        bytes += static_cast<char>(g);
        bytes += static_cast<char>(r);
    }
    return bytes;
}

TEST(LoadingScene, LoadsTheArchiveFillsTheBarAndRereadsTheSound) {
    GameFolder folder;
    TestGame game;
    LoadingScene* load = game.Add<LoadingScene>("SCENE_LOAD");
    game.Add<NamedScene>("SCENE_TITLE");
    // Written after the game is set up, so a sound-off flag at the end can only come from the
    // loading scene reading the file again.
    folder.Write("Sound.dat", std::string("\0\0\0\0", 4));  // written after start-up
    game.Start("SCENE_LOAD");
    // The archive loads between 0.7 and 0.8 s.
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
    // The shared cursor is set to 640, 480 on the way to the title.
    EXPECT_EQ(game.share->m_vCursor.x, 640.0f);
    EXPECT_EQ(game.share->m_vCursor.y, 480.0f);
    EXPECT_GT(game.share->m_allSprites.GetSpriteCount(), 0);  // kept for the run
    EXPECT_EQ(TestGame::CallsOf("loop"), 0);                  // no music here
}

TEST(LoadingScene, AMissingArchiveAndPicturesStillLeadToTheTitle) {
    // Made without the game data, so neither the archive nor the pictures are found.
    GameFolder folder(false);
    TestGame game;
    game.Add<LoadingScene>("SCENE_LOAD");
    game.Add<NamedScene>("SCENE_TITLE");
    game.Start("SCENE_LOAD");
    // The bar fills from 0 at 0.2 per second in 5 s, then the 2 s hold and a 0.2 s margin.
    game.Run(0.8f + 5.0f + 2.2f);
    EXPECT_EQ(game.Current(), "SCENE_TITLE");
    EXPECT_EQ(game.share->m_bSoundOn, 1);  // no "Sound.dat": on
}

// The bar is drawn trunc(width * fraction) wide, and never wider than its
// rectangle: the cache's fraction passes 1 for a large archive. The bar
// picture here is wider than the bar, so only the clamp keeps it inside.
TEST(LoadingScene, TheBarIsDrawnAtItsFractionAndNeverPastItsRectangle) {
    GameFolder folder;
    // Its 640 px picture is wider than the bar, so a bar drawn without clamping would run on past
    // its rectangle.
    folder.Write(folder.AsFound("data/MainMenu/gate_preload.tga"), SolidTga(640, 64, 255, 0, 255));
    TestGame game;
    LoadingScene* load = game.Add<LoadingScene>("SCENE_LOAD");
    game.Add<NamedScene>("SCENE_TITLE");
    game.Start("SCENE_LOAD");
    Rect bar;
    ASSERT_TRUE(load->BarRect(&bar));
    // This leaves at least 10 px after the bar for any overrun to show.
    ASSERT_LT(bar.left + bar.Width() + 10, 640);
    const int y = bar.top + bar.Height() / 2;
    const Surface* back = game.share->m_gf2d.GetBackBuffer();
    load->OnLoadProgress(0.0f);
    const Color empty = back->GetPixel(bar.left, y);
    load->OnLoadProgress(1.0f);
    const Color picture = back->GetPixel(bar.left, y);
    ASSERT_FALSE(picture == empty);
    // Counts the columns of the picture's colour from the bar's left, stopping at the first other
    // colour or at the screen's edge.
    auto barEnd = [&]() {  // the first column from the bar's left that is not the bar picture
        int x = bar.left;
        while (x < back->GetWidth() && back->GetPixel(x, y) == picture) ++x;
        return x - bar.left;
    };
    // For example, a 300 px bar at 0.4 gives 120 columns. 1.11 is clamped to the full width and
    // -0.5 gives none.
    for (const auto& c : {std::pair<float, int>{0.4f, static_cast<int>(bar.Width() * 0.4f)},
                          {1.0f, bar.Width()},
                          {1.11f, bar.Width()},
                          {-0.5f, 0}}) {
        load->OnLoadProgress(c.first);
        EXPECT_EQ(barEnd(), c.second) << c.first;
        EXPECT_EQ(load->GetBar(), c.first);  // the bar's own value is the cache's
    }
}

TEST(TitleScene, KeysEndTheCardsOnlyAfterASecond) {
    GameFolder folder;
    folder.MakeDir("profile");
    folder.MakeDir("profile/Player1");
    TestGame game;
    TitleScene* title = game.Add<TitleScene>("SCENE_TITLE");
    game.Add<NamedScene>("SCENE_MAIN_MENU");
    game.Add<NamedScene>("SCENE_SELECT_PROFILE");
    game.Start("SCENE_TITLE");
    // The title loops track 2 once.
    EXPECT_EQ(TestGame::TrackLoops(2), 1);
    game.Run(0.5f);
    // Half a second in, Enter is used up but does nothing, because the cards only end after a
    // second.
    game.ReleaseKey(kKeyActionEnter);
    game.Frame();
    EXPECT_EQ(game.share->m_input.keyReleased[kKeyActionEnter], 0);  // taken, and nothing happened
    EXPECT_EQ(game.Current(), "SCENE_TITLE");
    // Enter and Escape in one frame: Enter is taken, Escape waits.
    game.Run(1.0f);
    // At 1.5 s, Enter ends the cards, and Escape is left in the input for the next frame.
    game.ReleaseKey(kKeyActionEnter);
    game.ReleaseKey(kKeyEscape);
    game.Frame();
    EXPECT_EQ(game.share->m_input.keyReleased[kKeyEscape], 1);
    game.Frame();  // the switch happens at the next update
    EXPECT_EQ(game.Current(), "SCENE_MAIN_MENU");
    EXPECT_EQ(title->GetCard(), 0);
    // Every music track is stopped once on leaving.
    for (int t = 0; t < kMusicTrackCount; ++t)
        EXPECT_EQ(TestGame::TrackStops(t), 1);
}

TEST(TitleScene, OnlyAPlainPlayerFolderCountsAsAProfile) {
    // Each case builds a fresh game folder with only what that kind needs. A player counts only as
    // a plain, writable, unhidden folder; a read-only folder, a link to another folder or a plain
    // file does not.
    enum Kind { kNone, kFolder, kReadOnly, kLinked, kFile };
    struct Case {
        const char* what;
        const char* name;  // below "profile"
        bool makeProfile;
        Kind kind;
        int expected;
    };
    const Case cases[] = {
        {"no profile folder", "", false, kNone, 0},
        {"an empty profile folder", "", true, kNone, 0},
        {"a player", "Player1", true, kFolder, 1},
        {"a hidden player", ".Player1", true, kFolder, 0},
        {"a read-only player", "Player1", true, kReadOnly, 0},
        {"a linked player", "Player1", true, kLinked, 0},
        {"a file", "Player1", true, kFile, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFolder folder(false);
        folder.MakeDir("Log");
        folder.MakeDir("outside");
        if (c.makeProfile)
            folder.MakeDir("profile");
        const std::string path = std::string("profile/") + c.name;
        if (c.kind == kFolder || c.kind == kReadOnly)
            folder.MakeDir(path);
        if (c.kind == kReadOnly)
            chmod(folder.Host(path).c_str(), 0500);
        if (c.kind == kLinked)
            folder.Link(folder.Host("outside"), path);
        if (c.kind == kFile)
            folder.Write(path, std::string("x"));
        TestGame game;
        TitleScene* title = game.Add<TitleScene>("SCENE_TITLE");
        EXPECT_EQ(title->AnyProfileExists(), c.expected);
        std::string log;
        for (const std::string& name : folder.Names("Log")) log += folder.Read("Log/" + name);
        // The missing-folder line is logged exactly when there is no profile folder, and not when
        // the folder is merely empty.
        EXPECT_EQ(log.find("Can't Find Save Data Directory") != std::string::npos, !c.makeProfile);
    }
}

TEST(TitleScene, WithoutAPlayerTheProfileSelectionFollows) {
    GameFolder folder;
    TestGame game;
    game.Add<TitleScene>("SCENE_TITLE");
    game.Add<NamedScene>("SCENE_MAIN_MENU");
    game.Add<NamedScene>("SCENE_SELECT_PROFILE");
    game.Start("SCENE_TITLE");
    game.Run(1.5f);
    game.ReleaseKey(kKeyEscape);
    game.Frame();
    game.Frame();
    EXPECT_EQ(game.Current(), "SCENE_SELECT_PROFILE");
}

// Without cards the first update finds the title done.
TEST(TitleScene, AnEmptyOrMissingTitleSpriteEndsAtOnce) {
    for (bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty" : "missing");
        GameFolder folder;
        // An empty title sprite and a missing one both leave no cards.
        if (empty)
            folder.Write(folder.AsFound("data/Title.spr"), std::string());
        else
            std::remove(folder.Host(folder.AsFound("data/Title.spr")).c_str());
        // A player folder, so the next scene is the main menu rather than profile selection.
        folder.MakeDir("profile");
        folder.MakeDir("profile/Ann");
        TestGame game;
        TitleScene* title = game.Add<TitleScene>("SCENE_TITLE");
        game.Add<NamedScene>("SCENE_MAIN_MENU");
        game.Start("SCENE_TITLE");
        EXPECT_TRUE(title->IsDone());
        game.Frame();
        EXPECT_EQ(game.Current(), "SCENE_MAIN_MENU");
    }
}

// ---------------------------------------------------------------- main menu

class MenuTest : public ::testing::Test {
protected:
    // The menu and the target scenes are all registered before Start.
    void StartMenu(std::initializer_list<const char*> others) {
        menu = game.Add<MainMenuScene>("SCENE_MAIN_MENU");
        for (const char* name : others)
            game.Add<NamedScene>(name);
        game.Start("SCENE_MAIN_MENU");
    }
    // 0.6 s is enough to finish the menu's fade-in.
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
    // The name file holds a four-byte little-endian length, 3, then the name's three bytes with no
    // terminator.
    EXPECT_EQ(folder.Read("profile/nplay.dat"), std::string("\3\0\0\0Ann", 7));
    // Run returns 1 while the program runs, and 0 once the fade-out has ended it.
    EXPECT_EQ(game.Run(0.4f), 1);
    EXPECT_EQ(game.Run(0.2f), 0);  // "Exit" names no scene
}

TEST_F(MenuTest, TheGreetingNamesThePlayerAndTheCursorTurnsOverAControl) {
    game.share->m_sPlayerName = "Ann";
    StartMenu({"SCENE_OPTION"});
    const Window* welcome = FindById(menu, 0);
    const Window* name = FindById(menu, 1);
    ASSERT_NE(welcome, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(welcome->GetText().GetData(), "Welcome");
    EXPECT_STREQ(name->GetText().GetData(), "Ann");
    // The name label sits 22 px below the greeting, and it is disabled, so it takes no clicks.
    EXPECT_EQ(name->GetPosition().y - welcome->GetPosition().y, 22.0f);
    EXPECT_FALSE(name->IsEnabled());

    FadeIn();
    EXPECT_EQ(menu->GetCursorAnim(), 0);
    game.Frame(1.0f / 60.0f, {{scenetest::kMove, kOptionsX, kOptionsY}});
    EXPECT_EQ(menu->GetCursorAnim(), 1);
    EXPECT_EQ(TestGame::CueCalls(kHoverCue), 1);
    // The first move off the button still lights the cursor; only the second one puts it out.
    game.Frame(1.0f / 60.0f, {{scenetest::kMove, 5, 5}});  // the button's leave comes last
    EXPECT_EQ(menu->GetCursorAnim(), 1);
    game.Frame(1.0f / 60.0f, {{scenetest::kMove, 6, 6}});
    EXPECT_EQ(menu->GetCursorAnim(), 0);
}

// "nplay.dat" from an older build may hold a name far wider than the
// greeting: it is cut at its box, and nothing outside the box (the greeting's
// plate, the screen's edge, the eggs beside it) changes when it is drawn.
TEST_F(MenuTest, ANameWiderThanTheGreetingStaysInItsBox) {
    // The kit's fonts, which the application loads, draw the captions.
    struct KitFonts {
        // Loaded for the test's lifetime and released by the destructor, even when an ASSERT
        // leaves the test early.
        KitFonts() { LoadGwkResources(); }
        ~KitFonts() { ReleaseGwkResources(); }
    } kit;
    StartMenu({});
    FadeIn();
    Window* name = FindById(menu, 1);
    ASSERT_NE(name, nullptr);
    const String wide("WWWWWWWWWWWWWWWWWWWWWWWW");
    ASSERT_NE(GetGwkFont(kGwkFontWhite), nullptr);
    // At least 100 px wider than the label, so the cut is clearly needed.
    ASSERT_GT(GetGwkFont(kGwkFontWhite)->GetTextWidth(wide), static_cast<int>(name->GetSize().x) + 100);
    const Surface* back = game.share->m_gf2d.GetBackBuffer();
    auto frameWith = [&](const String& text) {
        name->SetText(text);
        game.Frame(0.0f);  // the same clock: only the name differs
        std::vector<uint16_t> pixels;
        for (int y = 0; y < back->GetHeight(); ++y)
            for (int x = 0; x < back->GetWidth(); ++x) pixels.push_back(back->GetPixels()[y * back->GetPitch() + x]);
        return pixels;
    };
    const std::vector<uint16_t> without = frameWith(String());
    const std::vector<uint16_t> with = frameWith(wide);
    Rect box;
    name->GetRect(box);  // the menu dialog lies at (0, 0): screen coordinates
    int inside = 0, outside = 0;
    for (int y = 0; y < back->GetHeight(); ++y)
        for (int x = 0; x < back->GetWidth(); ++x) {
            const size_t i = static_cast<size_t>(y) * back->GetWidth() + x;
            if (with[i] == without[i]) continue;
            // The box is half-open: its right and bottom edges lie outside it.
            const bool in = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

// Such a name is shown by its start and its end around "...", cut between
// whole letters, and drawn whole inside its box: no letter is cut by the
// box's clip or stands outside it.
TEST_F(MenuTest, ANameWiderThanTheGreetingIsShortenedAtWholeLetters) {
    struct KitFonts {
        KitFonts() { LoadGwkResources(); }
        ~KitFonts() { ReleaseGwkResources(); }
    } kit;
    const std::string full = "Bartholomew Featherstonehaugh";
    game.share->m_sPlayerName = full.c_str();
    StartMenu({});
    FadeIn();
    const Window* name = FindById(menu, 1);
    ASSERT_NE(name, nullptr);
    // Wider than the label, so the name must be shortened.
    ASSERT_GT(GetGwkFont(kGwkFontWhite)->GetTextWidth(String(full.c_str())), static_cast<int>(name->GetSize().x));
    const std::string shown = name->GetText().GetData();
    const size_t dots = shown.find("...");
    ASSERT_NE(dots, std::string::npos) << shown;
    EXPECT_GT(dots, 3u) << shown;
    // The text before the dots matches the name's start, and the text after them matches its end.
    // Each part is longer than three letters, so neither is a token scrap.
    EXPECT_EQ(full.compare(0, dots, shown, 0, dots), 0) << shown;
    const std::string end = shown.substr(dots + 3);
    EXPECT_GT(end.size(), 3u) << shown;
    EXPECT_EQ(full.compare(full.size() - end.size(), end.size(), end), 0) << shown;
    std::vector<TextSpill> spills;
    // Records, for one frame only, each text that would be cut by or stand outside its box. It is
    // unhooked before spills goes out of scope.
    WatchTextSpills(&spills);
    game.Frame(0.0f);
    WatchTextSpills(nullptr);
    for (const TextSpill& s : spills) ADD_FAILURE() << "spilt: " << s.sText.GetData() << " in " << s.sBox.GetData();
}

TEST_F(MenuTest, TheExitDialogsNoAndThePlayPanelsBackGiveTheMenuBack) {
    StartMenu({"SCENE_OPTION"});
    FadeIn();
    const Window* exitDialog = FindById(menu, MainMenuScene::kExitDialog);
    const Window* panel = FindById(menu, MainMenuScene::kPlayPanel);
    const Window* back = FindById(menu, MainMenuScene::kPlayBack);
    ASSERT_TRUE(exitDialog && panel && back);
    game.Click(kExitX, kExitY);
    EXPECT_TRUE(exitDialog->IsVisible());
    const Window* no = FindById(menu, MainMenuScene::kExitNo);
    Vec2 at;
    // The click is sent at the button's centre in screen coordinates, found from its local centre.
    no->LocalToGlobal(at, Vec2(no->GetSize().x / 2, no->GetSize().y / 2));
    game.Click(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_FALSE(exitDialog->IsVisible());
    EXPECT_EQ(menu->GetFade().GetState(), FadeTransition::kRunning);

    game.Click(kPlayX, kPlayY);
    EXPECT_TRUE(panel->IsVisible());
    back->LocalToGlobal(at, Vec2(back->GetSize().x / 2, back->GetSize().y / 2));
    game.Click(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_FALSE(panel->IsVisible());
    // Four cues: Exit, No, Play and Back.
    EXPECT_EQ(TestGame::CueCalls(kClickCue), 4);

    // The menu takes clicks again.
    game.Click(kOptionsX, kOptionsY);
    EXPECT_EQ(menu->GetFade().GetState(), FadeTransition::kFadingOut);
    EXPECT_EQ(game.Run(0.6f), 1);
    EXPECT_EQ(game.Current(), "SCENE_OPTION");
}

TEST_F(MenuTest, ThePlayPanelHoldsFiveEntriesAndTheReplayEntryNeverAsks) {
    folder.MakeDir("Classic_Mode");
    folder.Write("Classic_Mode/Current.Opt", "x");
    StartMenu({"SCENE_LOAD_REPLAY"});
    const WindowContainer* panel = static_cast<const WindowContainer*>(FindById(menu, MainMenuScene::kPlayPanel));
    ASSERT_NE(panel, nullptr);
    // One Back button and the five mode entries, and no other child.
    EXPECT_EQ(panel->GetChildCount(), 1 + 5);  // Back and the five modes
    for (int i = 1; i <= 5; ++i) EXPECT_NE(FindById(panel, MainMenuScene::kPlayEntryBase + i), nullptr) << i;
    FadeIn();
    game.Click(kPlayX, kPlayY);
    // Mode 3 opens the replay scene without the saved-game question, even though a current Classic
    // game exists, and it leaves that file in place.
    game.Click(kPlayX, EntryY(3));
    EXPECT_EQ(game.share->m_nGameMode, 3);
    EXPECT_FALSE(FindById(menu, MainMenuScene::kContinueDialog)->IsVisible());
    EXPECT_EQ(menu->GetFade().GetState(), FadeTransition::kFadingOut);
    EXPECT_TRUE(folder.Exists("Classic_Mode/Current.Opt"));
    game.Run(0.6f);
    EXPECT_EQ(game.Current(), "SCENE_LOAD_REPLAY");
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
    // Relax is mode 1; its saved game makes the menu ask before it fades.
    game.Click(kPlayX, EntryY(1));  // Relax
    EXPECT_EQ(game.share->m_nGameMode, 1);
    EXPECT_EQ(menu->GetFade().GetState(), FadeTransition::kRunning);  // the question first
    EXPECT_TRUE(folder.Exists("Relax_Mode/Current.Opt"));
    // New deletes Current.Opt and Replay.Opt but keeps LastGame.Opt.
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
    // The sound flag is set before the scene is added and started.
    void StartOptions(int soundOn) {
        game.share->m_bSoundOn = soundOn;
        options = game.Add<OptionScene>("SCENE_OPTION");
        game.Add<NamedScene>("SCENE_MAIN_MENU");
        game.Start("SCENE_OPTION");
    }
    // Uses the box's position directly as screen coordinates and clicks its centre.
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
    // With the sound off, track 0 is not looped.
    EXPECT_EQ(TestGame::TrackLoops(0), 0);
    EXPECT_EQ(options->GetSoundOnBox()->m_bChecked, 0);
    EXPECT_EQ(options->GetSoundOffBox()->m_bChecked, 1);
    game.Run(0.5f);
    ClickBox(options->GetSoundOnBox());
    EXPECT_EQ(options->GetSoundOnBox()->m_bChecked, 1);
    EXPECT_EQ(options->GetSoundOffBox()->m_bChecked, 0);
    // Checking the On box only changes the boxes; the sound stays off until Accept, so no cue
    // plays.
    EXPECT_EQ(TestGame::CueCalls(kClickCue), 0);  // still silent
    game.Click(320, 340);                          // Accept
    EXPECT_EQ(game.share->m_bSoundOn, 1);
    // Accept stores the flag as four little-endian bytes, here 1.
    EXPECT_EQ(folder.Read("Sound.dat"), std::string("\1\0\0\0", 4));
    game.Run(0.5f);
    EXPECT_EQ(game.Current(), "SCENE_MAIN_MENU");
}

TEST_F(OptionTest, TheBoxesActAsRadioButtonsAndTheFadesTakeNoClicks) {
    StartOptions(1);
    // The boxes take no clicks during the fade-in.
    ClickBox(options->GetSoundOffBox());  // during the fade-in: nothing
    EXPECT_EQ(options->GetSoundOnBox()->m_bChecked, 1);
    game.Run(0.5f);
    // A second click on a checked box leaves it checked, radio style, yet each click plays a cue.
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
    // During the fade-out the boxes ignore clicks.
    ClickBox(options->GetSoundOnBox());  // during the fade-out: nothing
    EXPECT_EQ(options->GetSoundOnBox()->m_bChecked, 0);
}

}  // namespace
