// A lost Classic stage is counted once, whether the stage end finds the empty
// gauge or End holds the end off until the player leaves; and the angel
// windows start their timers past any opening animation.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "HeadlessRunner.h"
#include "StageHarness.h"
#include "main/SavedPaths.h"
#include "platform/Files.h"

using namespace stagetest;

namespace {

constexpr int kStartMoney = 1000;
constexpr int kStartTotal = 5000;
constexpr int kStage = 3;

// A Classic stage at stage 3 with some money and score, played with clicks
// until 20 s, then its gauge emptied. The board's score at that point.
// `saved` runs once the progress is saved, before the stage starts.
int PlayUntilTheGaugeEmpties(Harness& h, bool bHoldEnd, const std::function<void()>& saved = nullptr) {
    GameProgress p;
    p.SetMode(kGameModeClassic);
    p.SetStage(kStage);
    p.SetMoney(kStartMoney);
    p.SetTotalScore(kStartTotal);
    p.SaveToFile(h.ModeFile("Current.Opt").c_str());
    if (saved)
        saved();
    h.Start(PlayScene::kScenePlay);
    h.RunTo(20.0f, 10);
    PlayScene* play = h.Play();
    if (!play)
        return -1;
    h.Share().m_input.keyDown[kKeyEnd] = bHoldEnd ? 1 : 0;
    play->SetGauge(0.0f);
    return play->GetBoard()->GetScore();
}

void ExpectCountedOnce(Harness& h, int nScore) {
    const GameProgress lost = h.ReadProgress("LastGame.Opt");
    EXPECT_EQ(lost.GetStage(), kStage);
    EXPECT_EQ(lost.GetMoney(), kStartMoney + nScore);
    EXPECT_EQ(lost.GetTotalScore(), StageEndTotal(kStartTotal, kStage, nScore));
    EXPECT_EQ(h.Share().m_nLastTotalScore, lost.GetTotalScore());
    EXPECT_GT(h.RawSize("LastGame.Opt"), GameProgress::kRecordSize);  // the whole stage
    EXPECT_FALSE(h.Exists("Current.Opt"));
    EXPECT_FALSE(h.Exists("Replay.Opt"));
}

}  // namespace

TEST(LostStageE2E, EmptyGaugeEndsTheStageAndLeaveDoesNotCountItAgain) {
    Harness h(kGameModeClassic);
    const int nScore = PlayUntilTheGaugeEmpties(h, false);
    ASSERT_GT(nScore, 0);
    h.Step();
    h.Step();
    ASSERT_EQ(h.Current(), "SCENE_SHOW_RESULT");
    ExpectCountedOnce(h, nScore);
}

// An older build's copy of the player's saves stays beside the content (as
// where moving them was refused): the lost stage does not come back from it,
// and the main menu, run on that data folder and content, offers no Continue.
TEST(LostStageE2E, AnOldCopyBesideTheContentBringsNoLostStageBack) {
    char tmpl[] = "/tmp/plomver_old_copy_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string content = tmpl;
    std::filesystem::copy(PLOMVER_GAME_DIR, content, std::filesystem::copy_options::recursive);
    platform::SetContentFolder(content);
    platform::SetSavedPaths(GameSavedPaths());
    {
        Harness h(kGameModeClassic);
        const int nScore = PlayUntilTheGaugeEmpties(h, false, [&] {
            ASSERT_TRUE(h.Share().SavePlayerName());
            std::filesystem::copy(h.Dir() + "/profile", content + "/profile",
                                  std::filesystem::copy_options::recursive);
        });
        ASSERT_GT(nScore, 0);
        h.Step();
        h.Step();
        ASSERT_EQ(h.Current(), "SCENE_SHOW_RESULT");
        ExpectCountedOnce(h, nScore);
        EXPECT_TRUE(std::filesystem::exists(content + "/profile/Tester/Classic_Mode/Current.Opt"));

        // Play, then Classic: with no game in progress it starts a new one.
        const std::string out = e2etest::RunHeadless(h.Dir(), "SCENE_MAIN_MENU", 260,
                                                     "100 click 320 196\n160 click 320 173\n",
                                                     "--content '" + content + "'");
        EXPECT_NE(out.find("SCENE_UPGRADEOPTION"), std::string::npos) << "the menu offered to continue: " << out;
    }
    platform::SetSavedPaths({});
    platform::ClearContentFolder();
    std::filesystem::remove_all(content);
}

TEST(LostStageE2E, EndHeldOverTheEmptyGaugeThenReleasedCountsItOnce) {
    Harness h(kGameModeClassic);
    const int nScore = PlayUntilTheGaugeEmpties(h, true);
    ASSERT_GT(nScore, 0);
    for (int i = 0; i < 30; ++i)
        h.Step();
    ASSERT_NE(h.Play(), nullptr);  // End holds the end off
    h.Share().m_input.keyDown[kKeyEnd] = 0;
    h.Step();
    h.Step();
    ASSERT_EQ(h.Current(), "SCENE_SHOW_RESULT");
    ExpectCountedOnce(h, nScore);
}

TEST(LostStageE2E, EndHeldOverTheEmptyGaugeThenLeftCountsItInLeave) {
    for (bool bQuitDialog : {true, false}) {
        SCOPED_TRACE(bQuitDialog ? "left through the quit dialog" : "left by closing the game");
        Harness h(kGameModeClassic);
        const int nScore = PlayUntilTheGaugeEmpties(h, true);
        ASSERT_GT(nScore, 0);
        for (int i = 0; i < 30; ++i)
            h.Step();
        PlayScene* play = h.Play();
        ASSERT_NE(play, nullptr);
        if (bQuitDialog)
            play->OnEvent(PlayScene::kIdYes, PlayScene::kEventButtonClick, 0, 0);
        else
            play->m_sNextName = "EXIT";
        h.Share().m_input.keyDown[kKeyEnd] = 0;
        h.Step();
        ASSERT_EQ(h.Play(), nullptr);
        ExpectCountedOnce(h, nScore);
    }
}

TEST(LostStageE2E, AngelWindowsStartTheirTimersAt20Seconds) {
    Harness h(kGameModeClassic);
    h.WriteProgress(0, 0, 2);
    h.Start(PlayScene::kScenePlay);
    h.Step();
    PlayScene* p = h.Play();
    ASSERT_NE(p, nullptr);
    int nWindows = 0;
    for (int i = 0; i < p->GetChildCount(); ++i) {
        const Window* w = p->GetChild(i);
        if (w->m_nId < PlayScene::kIdAwakeWindow || w->m_nId > PlayScene::kIdSleepingWindow + 2)
            continue;
        ++nWindows;
        EXPECT_GE(w->GetTimer(), PlayScene::kAngelWindowStartTime) << w->m_nId;
        EXPECT_LT(w->GetTimer(), PlayScene::kAngelWindowStartTime + 0.5f) << w->m_nId;
    }
    EXPECT_EQ(nWindows, 6);
}
