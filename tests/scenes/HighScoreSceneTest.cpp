// The high-score scene: qualifying entries, the name dialog, blinking,
// reset, and the save on leaving.
#include "SceneTestSupport.h"

#include "gwk/Button.h"
#include "gwk/Dialog.h"
#include "gwk/EditBox.h"
#include "scenes/HighScoreScene.h"

namespace {

using scenetest::GameFolder;
using scenetest::TestGame;
using H = HighScoreScene;

struct HighScoreFixture : ::testing::Test {
    GameFolder folder;
    TestGame game;
    HighScoreScene* scene = nullptr;

    void Start(int mode, int score, int pending) {
        game.share->m_nGameMode = mode;
        game.share->m_nLastTotalScore = score;
        game.share->m_bHighScorePending = pending;
        scene = game.Add<HighScoreScene>(H::kSceneName);
        game.Add<HighScoreScene>("SCENE_MAIN_MENU");
        game.Start(H::kSceneName);
    }
    void Click(int id) { scene->OnEvent(id, ButtonClick, 0, 0); }
};

TEST(HighScoreScene, WhenTheNameDialogOpens) {
    const struct {
        int mode, score, pending, shown, row;
    } cases[] = {
        {0, 5000000, 1, 1, 4}, {0, 5000001, 1, 1, 3}, {2, 100000, 1, 0, -1},
        {2, 100001, 1, 1, 4},  {1, 99999999, 1, 0, -1}, {0, 99999999, 0, 0, -1},
    };
    for (const auto& c : cases) {
        GameFolder f;
        TestGame g;
        g.share->m_nGameMode = c.mode;
        g.share->m_nLastTotalScore = c.score;
        g.share->m_bHighScorePending = c.pending;
        HighScoreScene* s = g.Add<HighScoreScene>(H::kSceneName);
        g.Start(H::kSceneName);
        EXPECT_EQ(s->GetNameDialog()->IsVisible(), c.shown) << c.mode << " " << c.score;
        EXPECT_EQ(s->GetNewRow(), c.row) << c.mode << " " << c.score;
    }
}

TEST_F(HighScoreFixture, OkInsertsTheEntryMakesItBlinkAndLeavingSavesIt) {
    Start(0, 5000001, 1);
    const int clicks = game.CueCalls(1);
    Click(H::kNameOkId);  // empty: stays open
    EXPECT_EQ(game.CueCalls(1), clicks + 1);
    EXPECT_TRUE(scene->GetNameDialog()->IsVisible());
    EXPECT_EQ(scene->GetTables().classic.scores[3], 5000000);

    scene->GetNameEdit()->SetText("Mo");
    Click(H::kNameOkId);
    EXPECT_FALSE(scene->GetNameDialog()->IsVisible());
    EXPECT_TRUE(scene->IsBlinking());
    EXPECT_STREQ(scene->GetTables().classic.names[3].GetData(), "Mo");
    EXPECT_STREQ(scene->GetTables().classic.names[4].GetData(), "DDD");

    // Hidden in the first half of every second, shown in the second.
    const struct {
        float until;
        int shown;
    } clock[] = {{0.25f, 0}, {0.75f, 1}, {1.25f, 0}, {1.75f, 1}};
    float t = 0.0f;
    for (const auto& c : clock) {
        game.Frame(c.until - t);
        t = c.until;
        EXPECT_EQ(scene->IsRowShown(0, 3), c.shown) << c.until;
        EXPECT_EQ(scene->IsRowShown(0, 2), 1);
        EXPECT_EQ(scene->IsRowShown(2, 3), 1);
    }

    Click(H::kBackId);
    game.Frame();
    EXPECT_EQ(game.Current(), "SCENE_MAIN_MENU");
    HighScoreTables saved;
    ASSERT_EQ(saved.Load(), 1);
    EXPECT_STREQ(saved.classic.names[3].GetData(), "Mo");
    EXPECT_EQ(saved.classic.scores[3], 5000001);
}

TEST_F(HighScoreFixture, ResetDuringTheNameEntryInsertsIntoTheDefaultsWithoutBlinking) {
    HighScoreTables old;
    old.Reset();
    old.Insert(2, 900000, "Old");
    ASSERT_EQ(old.Save(), 1);
    Start(2, 600000, 1);
    EXPECT_EQ(scene->GetNewRow(), 2);
    Click(H::kResetId);
    EXPECT_TRUE(scene->GetResetDialog()->IsVisible());
    EXPECT_FALSE(scene->GetBackButton()->IsEnabled());
    EXPECT_FALSE(scene->GetResetButton()->IsEnabled());
    Click(H::kYesId);
    EXPECT_FALSE(scene->GetResetDialog()->IsVisible());
    EXPECT_TRUE(scene->GetBackButton()->IsEnabled());
    EXPECT_EQ(scene->GetNewRow(), -1);
    scene->GetNameEdit()->SetText("New");
    Click(H::kNameOkId);
    EXPECT_STREQ(scene->GetTables().shortGame.names[1].GetData(), "New");  // beats 500,000
    EXPECT_STREQ(scene->GetTables().shortGame.names[0].GetData(), "AAA");
    for (int r = 0; r < 5; ++r) EXPECT_EQ(scene->IsRowShown(2, r), 1);
}

TEST_F(HighScoreFixture, ADamagedFileShowsTheDefaultsAndIsMendedOnLeaving) {
    folder.Write("data/hscore.dat", std::string("\x07\x00\x00\x00garbage", 11));
    Start(0, 0, 0);
    ASSERT_EQ(scene->GetTables().classic.GetCount(), 5);
    EXPECT_EQ(scene->GetTables().classic.scores[0], 40000000);
    Click(H::kNoId);  // a stray No changes nothing
    Click(H::kBackId);
    game.Frame();
    EXPECT_EQ(folder.Read("data/hscore.dat").size(), 8u + 80u + 30u);
}

}  // namespace
