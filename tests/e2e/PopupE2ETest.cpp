// Trophy and tutorial pop-ups in whole stages: they open at their triggers,
// pause the stage, can be pressed once their card is in, and close; a replay
// closes its trophy pop-ups by itself.
#include <gtest/gtest.h>

#include <string>

#include "e2e/StageHarness.h"
#include "platform/headless/HeadlessMessageBox.h"
#include "platform/headless/HeadlessWindow.h"
#include "play/AngelEgg.h"
#include "play/TrophyCounters.h"
#include "play/TutorialFlags.h"

using stagetest::Harness;

namespace {

std::string HallOfFameFile(Harness& h, const char* pName) {
    return std::string(GetModeFolder(-1, h.Share().GetProfileFolder()).GetData()) + pName;
}

// Steps until the condition holds; false after nMax steps.
template <class F>
bool StepUntil(Harness& h, F done, int nMax = 2000) {
    for (int i = 0; i < nMax; ++i) {
        if (done()) return true;
        h.Step();
    }
    return done();
}

void MarkEveryTipShown(Harness& h) {
    TutorialFlags seen;
    for (int i = 0; i < TutorialFlags::kCount; ++i) seen.SetValue(1, i);
    ASSERT_EQ(seen.Save(HallOfFameFile(h, kTutorialFileName).c_str()), 1);
}

} // namespace

TEST(PopupE2E, FirstStageOpensTheFirstTipsAndWaitsForThePress) {
    Harness h(kGameModeClassic, true);
    h.SetDismissPopups(false);
    h.WriteProgress(0);
    h.Start(PlayScene::kScenePlay);
    h.RunTo(4.9f, 0);
    PlayScene* p = h.Play();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(StepUntil(h, [&] { return p->GetTutorialPopup() == 0; }, 30));
    const float opened = p->GetStageClock();
    EXPECT_GT(opened, 5.0f);
    EXPECT_LT(opened, 5.05f);
    const int frames = p->GetRecording().GetCount();

    // The stage stands still; a press in the first second does nothing.
    for (int i = 0; i < 30; ++i) h.Step();
    h.PressAt(320, 250);
    h.Step();
    EXPECT_EQ(p->GetStageClock(), opened);
    EXPECT_EQ(p->GetRecording().GetCount(), frames);
    EXPECT_TRUE(p->GetPopups().TutorialOpening(0)->IsVisible());

    // After a second the press closes it; the stage goes on when the card is gone.
    for (int i = 0; i < 40; ++i) h.Step();
    h.PressAt(320, 250);
    h.Step();
    EXPECT_FALSE(p->GetPopups().TutorialOpening(0)->IsVisible());
    EXPECT_TRUE(p->GetPopups().TutorialClosing(0)->IsVisible());
    ASSERT_TRUE(StepUntil(h, [&] { return p->GetTutorialPopup() < 0; }, 60));
    EXPECT_EQ(p->GetStageClock(), opened);

    // Page 1 half a second of stage time later.
    ASSERT_TRUE(StepUntil(h, [&] { return p->GetTutorialPopup() == 1; }, 60));
    EXPECT_GT(p->GetStageClock(), 5.5f);
    EXPECT_LT(p->GetStageClock(), 5.55f);
}

TEST(PopupE2E, TrophyOpensOnItsClickAndAReplayClosesItAlone) {
    Harness h(kGameModeClassic, true);
    h.SetDismissPopups(false);
    h.WriteProgress(0);
    MarkEveryTipShown(h);
    {
        TrophyCounters counters;
        counters.Set(999, 4);  // one egg short of 1,000
        ASSERT_EQ(counters.SaveToFile(HallOfFameFile(h, kTrophyFileName).c_str()), 1);
    }
    h.Start(PlayScene::kScenePlay);
    h.RunTo(8.0f, 0);
    PlayScene* p = h.Play();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(StepUntil(h, [&] {
        if (p->GetTrophyPopup() < 0) h.Click();
        return p->GetTrophyPopup() == 4;
    }, 300));
    const float earnedAt = p->GetStageClock();
    PopupAnimation* card = p->GetPopups().TrophyOpening(4);

    // Pressed while its card is still coming in: nothing.
    h.PressAt(320, 200);
    h.Step();
    EXPECT_TRUE(card->IsVisible());
    for (int i = 0; i < 40; ++i) h.Step();
    EXPECT_TRUE(card->IsEnabled());
    h.PressAt(320, 200);
    h.Step();
    EXPECT_FALSE(card->IsVisible());
    ASSERT_TRUE(StepUntil(h, [&] { return p->GetTrophyPopup() < 0; }, 60));
    EXPECT_EQ(p->GetStageClock(), earnedAt);

    // Leave the stage; its replay earns the trophy at the same moment and
    // closes the pop-up 10 s after the card is in.
    h.Step();
    p->OnEvent(PlayScene::kIdExit, PlayScene::kEventButtonClick, 0, 0);
    h.Step();
    p->OnEvent(PlayScene::kIdYes, PlayScene::kEventButtonClick, 0, 0);
    h.Step();
    ASSERT_EQ(h.Current(), "SCENE_MAIN_MENU");
    h.Start(PlayScene::kSceneReplay);
    h.Step();
    p = h.Play();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(StepUntil(h, [&] { return p->GetTrophyPopup() == 4; }, 2000));
    EXPECT_NEAR(p->GetStageClock(), earnedAt, 0.02f);
    int paused = 0;
    while (p->GetTrophyPopup() >= 0 && paused < 2000) {
        h.Step();
        ++paused;
    }
    // 0.55 s in, 10 s up, 0.35 s out.
    EXPECT_GT(paused, static_cast<int>(10.5f * 60.0f));
    EXPECT_LT(paused, static_cast<int>(11.5f * 60.0f));
}

TEST(PopupE2E, AngelWindowsWakeAndSendToSleepOnTheDrawnScreen) {
    Harness h(kGameModeClassic, true);
    MarkEveryTipShown(h);
    h.WriteProgress(0, 0, 1);
    platform::headless::ClearMessageBoxes();
    platform::Window* window = platform::headless::CreateHeadlessWindow(640, 480);
    ASSERT_EQ(h.Share().m_gf2d.Create(window, 0), 1);
    PlayScene::SetDrawingSkipped(false);
    h.Start(PlayScene::kScenePlay);
    h.RunTo(10.0f, 0);
    PlayScene* p = h.Play();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->GetAngelCount(), 1);
    ASSERT_TRUE(p->GetAngels()[0].IsHidden());

    // A click on the sleeping window wakes the angel; on the awake one it
    // sends it back to sleep.
    const Vec2 sleeping = p->GetAngelButton(3).vPosition;
    h.PressAt(static_cast<int>(sleeping.x) + 20, static_cast<int>(sleeping.y) + 20);
    h.Step();
    EXPECT_FALSE(p->GetAngels()[0].IsHidden());
    EXPECT_TRUE(p->GetAngelButton(0).bVisible);
    EXPECT_EQ(p->GetAngelButton(0).sCaption, "Busy");
    for (int i = 0; i < 30; ++i) h.Step();
    const Vec2 awake = p->GetAngelButton(0).vPosition;
    h.PressAt(static_cast<int>(awake.x) + 20, static_cast<int>(awake.y) + 20);
    h.Step();
    EXPECT_TRUE(p->GetAngels()[0].IsHidden());
    EXPECT_TRUE(p->GetAngelButton(3).bVisible);
    EXPECT_EQ(p->GetAngelButton(3).sCaption, "Sleep");

    // Every drawn frame left the drawing stacks empty (Present refuses otherwise).
    EXPECT_TRUE(h.Share().m_gf2d.AreStacksEmpty());
    EXPECT_TRUE(platform::headless::GetMessageBoxes().empty());
    PlayScene::SetDrawingSkipped(true);
    h.Share().m_gf2d.Destroy();
    platform::headless::DestroyHeadlessWindow(window);
}
