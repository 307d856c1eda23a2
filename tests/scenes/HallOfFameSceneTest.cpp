// The hall of fame: trophies from "HOF.dat", the card of an earned trophy
// opening and closing (with the panel dead meanwhile), the sounds of its own,
// the fade-out to the main menu and "HOF.dat" written back.
#include "SceneTestSupport.h"

#include "engine/gfx/Gf2D.h"
#include "play/GameProgress.h"
#include "scenes/HallOfFameScene.h"

namespace {

using scenetest::GameFolder;
using scenetest::NamedScene;
using scenetest::TestGame;

// Centre of trophy i's place, of the back button and of an open card.
int TrophyX(int i) { return 26 + (i % 4) * 76 + 30; }
int TrophyY(int i) { return 84 + (i / 4) * 64 + 26; }
const int kBackX = 482, kBackY = 426, kCardX = 320, kCardY = 217;

class HallOfFameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = game.Add<HallOfFameScene>("SCENE_HALL_OF_FAME");
        game.Add<NamedScene>("SCENE_MAIN_MENU");
    }
    void Earn(std::initializer_list<int> trophies) {
        TrophyCounters t;
        for (int i : trophies) t.Set(GetTrophyThreshold(i), i);
        ASSERT_TRUE(t.SaveToFile(GetModeFolder(kModeFolderHallOfFame, "") + kTrophyFileName));
    }
    void Move(int x, int y) { game.Frame(1.0f / 60.0f, {{scenetest::kMove, x, y}}); }
    std::string Description() const { return scene->GetDescription().GetData(); }

    GameFolder folder;
    TestGame game;
    HallOfFameScene* scene = nullptr;
};

TEST_F(HallOfFameSceneTest, NewPlayerSeesNoTrophyAndPointingIsSilent) {
    game.Start("SCENE_HALL_OF_FAME");
    for (int i = 0; i < kTrophyCount; ++i) EXPECT_FALSE(scene->IsTrophyShown(i));
    EXPECT_EQ(TestGame::TrackLoops(HallOfFameScene::kMusicTrack), 1);
    Move(TrophyX(4), TrophyY(4));
    EXPECT_EQ(Description(), "Get 1,000 Plomver Ruzo");
    EXPECT_EQ(TestGame::CallsOf("play"), 0);
    game.Click(TrophyX(4), TrophyY(4));
    EXPECT_FALSE(scene->IsOpeningShown(4));
    EXPECT_TRUE(scene->IsPanelEnabled());
}

TEST_F(HallOfFameSceneTest, EarnedTrophyOpensAndClosesItsCard) {
    Earn({4});
    game.Start("SCENE_HALL_OF_FAME");
    EXPECT_TRUE(scene->IsTrophyShown(4));
    Move(TrophyX(4), TrophyY(4));
    EXPECT_EQ(Description(), "Get 1,000 Plomver Ruzo");
    EXPECT_EQ(TestGame::CueCalls(HallOfFameScene::kPointCue), 1);

    game.Click(TrophyX(4), TrophyY(4));
    EXPECT_EQ(TestGame::CueCalls(HallOfFameScene::kCardOpenCue), 1);
    EXPECT_TRUE(scene->IsOpeningShown(4));
    EXPECT_FALSE(scene->IsTrophyShown(4));
    EXPECT_FALSE(scene->IsPanelEnabled());
    game.Click(kBackX, kBackY);  // every control on the panel is dead meanwhile
    EXPECT_EQ(TestGame::CueCalls(kClickCue), 0);

    game.Run(0.5f);  // the opening has ended: a press on the card closes it
    game.Click(kCardX, kCardY);
    EXPECT_EQ(TestGame::CueCalls(HallOfFameScene::kCardCloseCue), 1);
    EXPECT_FALSE(scene->IsOpeningShown(4));
    EXPECT_TRUE(scene->IsClosingShown(4));
    game.Run(0.5f);
    EXPECT_FALSE(scene->IsClosingShown(4));
    EXPECT_TRUE(scene->IsTrophyShown(4));
    EXPECT_TRUE(scene->IsPanelEnabled());
}

TEST_F(HallOfFameSceneTest, BackFadesToTheMainMenuAndWritesTheCountersBack) {
    Earn({0, 23});
    game.Start("SCENE_HALL_OF_FAME");
    Move(kBackX, kBackY);
    EXPECT_EQ(Description(), "Back To Main Menu");
    EXPECT_EQ(TestGame::CueCalls(HallOfFameScene::kPointCue), 1);
    game.Click(kBackX, kBackY);
    EXPECT_EQ(TestGame::CueCalls(kClickCue), 1);
    EXPECT_TRUE(scene->GetFade().IsLeaving());
    EXPECT_FALSE(scene->IsPanelEnabled());
    game.Run(0.9f);
    EXPECT_EQ(game.Current(), "SCENE_HALL_OF_FAME");
    game.Run(0.2f);
    EXPECT_EQ(game.Current(), "SCENE_MAIN_MENU");
    TrophyCounters t;
    ASSERT_TRUE(t.LoadFromFile("HOF\\HOF.dat"));
    EXPECT_TRUE(t.IsTrophyEarned(0));
    EXPECT_TRUE(t.IsTrophyEarned(23));
    EXPECT_FALSE(t.IsTrophyEarned(1));
    EXPECT_EQ(TestGame::TrackStops(HallOfFameScene::kMusicTrack), 1);
}

TEST_F(HallOfFameSceneTest, MissingFileIsWrittenAsZeroCountersOnLeaving) {
    EXPECT_FALSE(folder.Exists("HOF/HOF.dat"));
    game.Start("SCENE_HALL_OF_FAME");
    game.Run(1.2f);
    game.Click(kBackX, kBackY);
    game.Run(1.2f);
    EXPECT_EQ(game.Current(), "SCENE_MAIN_MENU");
    TrophyCounters t;
    ASSERT_TRUE(t.LoadFromFile("HOF\\HOF.dat"));
    for (int i = 0; i < kTrophyCount; ++i) EXPECT_EQ(t.Get(i), 0);
}

TEST_F(HallOfFameSceneTest, PreviousFrameDissolvesOverTheFirstSecond) {
    // The last frame of the previous scene: solid red.
    game.share->m_gf2d.Clear(Color(255, 0, 0));
    game.Start("SCENE_HALL_OF_FAME");
    // The hall's cream card has blue in it; the red copy has none.
    auto blue = [this]() {
        const Surface* back = game.share->m_gf2d.GetBackBuffer();
        return back->GetPixels()[240 * back->GetPitch() + 600] & 31;
    };
    const int atStart = blue();
    game.Run(0.5f);
    const int halfway = blue();
    game.Run(0.6f);
    const int after = blue();
    EXPECT_EQ(atStart, 0) << "the copy covers the first frame";
    EXPECT_GT(halfway, atStart);
    EXPECT_GT(after, halfway);
}

TEST_F(HallOfFameSceneTest, CopysAlphaIsTheSquareOfTheTimeLeftOrGone) {
    game.Start("SCENE_HALL_OF_FAME");
    game.Frame(0.5f);
    EXPECT_FLOAT_EQ(scene->GetFade().GetAlpha(), 0.25f) << "(1 - 0.5)^2 coming in";
    game.Frame(0.5f);
    EXPECT_EQ(scene->GetFade().GetAlpha(), 0.0f);
    game.Click(kBackX, kBackY);
    // The fade-out timer starts at 0.00001 in the click's frame.
    game.Frame(0.5f - 0.00001f);
    EXPECT_NEAR(scene->GetFade().GetAlpha(), 0.25f, 1e-5f) << "u^2 going out";
}

}  // namespace
