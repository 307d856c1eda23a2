// The play scene's frame loop as a player and a replay meet it: what each
// frame records, a replay paced against wall-clock steps other than the
// recorded ones, the first update, presses before the play time, a perfect,
// End in a replay, and the angel windows' states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "e2e/StageHarness.h"
#include "play/AngelEgg.h"

using stagetest::Harness;
using stagetest::kFrame;
using stagetest::LastEnd;
using stagetest::StageEnd;

namespace {

// Plays until the stage clock reaches fClock, pressing (x, y) in every frame.
void PressEveryFrameUntil(Harness& h, float fClock, int x, int y) {
    while (h.Play() && h.Play()->GetStageClock() < fClock) {
        h.PressAt(x, y);
        h.Step();
    }
}

// Leaves the running stage through the quit dialog.
void Quit(Harness& h) {
    h.Play()->OnEvent(PlayScene::kIdYes, PlayScene::kEventButtonClick, 0, 0);
    h.Step();
}

bool HasFlags(const ReplayEvent& e) { return e.IsMoved() || e.IsPressed() || e.IsReleased(); }

}  // namespace

TEST(StageFrameLoop, PressesAreRecordedFromTwoAndAHalfSecondsWhileTheGaugeLasts) {
    Harness h(kGameModeClassic);
    h.WriteProgress(0);
    h.Start(PlayScene::kScenePlay);
    PressEveryFrameUntil(h, 3.0f, 300, 200);
    PlayScene* p = h.Play();
    ASSERT_NE(p, nullptr);
    int nBefore = 0, nAfter = 0;
    for (const ReplayEvent* e = p->GetRecording().GetHead(); e; e = e->GetNext()) {
        EXPECT_EQ(HasFlags(*e), e->GetTime() > 2.5f) << e->GetTime();
        EXPECT_EQ(e->GetMouseX(), 300);
        EXPECT_EQ(e->GetMouseY(), 200);
        ++(e->GetTime() > 2.5f ? nAfter : nBefore);
    }
    EXPECT_GT(nBefore, 100);
    EXPECT_GT(nAfter, 20);

    // An empty gauge (End holds the lost stage off) drops the flags, the
    // cursor is still recorded; a gauge above 0 keeps them again.
    h.Share().m_input.keyDown[kKeyEnd] = 1;
    p->SetGauge(0.0f);
    h.PressAt(310, 210);
    h.Step();
    ASSERT_EQ(h.Play(), p);
    EXPECT_FALSE(HasFlags(*p->GetRecording().GetTail()));
    EXPECT_EQ(p->GetRecording().GetTail()->GetMouseX(), 310);
    p->SetGauge(0.5f);
    h.PressAt(320, 220);
    h.Step();
    EXPECT_TRUE(p->GetRecording().GetTail()->IsPressed());
    h.Share().m_input.keyDown[kKeyEnd] = 0;

    // Past the stage's end (End holding it) presses are dropped too.
    Harness r(kGameModeRelax);
    r.WriteProgress(0);
    r.Start(PlayScene::kScenePlay);
    r.Share().m_input.keyDown[kKeyEnd] = 1;
    r.RunTo(309.9f, 0);
    p = r.Play();
    ASSERT_NE(p, nullptr);
    const ReplayEvent* pLastUnpressed = p->GetRecording().GetTail();
    PressEveryFrameUntil(r, 310.3f, 300, 200);
    ASSERT_EQ(r.Play(), p);
    int nEarly = 0, nLate = 0;
    for (const ReplayEvent* e = pLastUnpressed->GetNext(); e; e = e->GetNext()) {
        EXPECT_EQ(HasFlags(*e), e->GetTime() < 310.0f) << e->GetTime();
        ++(e->GetTime() < 310.0f ? nEarly : nLate);
    }
    EXPECT_GT(nEarly, 3);
    EXPECT_GT(nLate, 5);
}

// The checked-in stage, replayed with drawn frames of 1/30 s (each catches up
// on the recorded 1/60 s frames) and of 1/240 s (most updates wait), ends on
// the board and score it ends on at 1/60 s.
TEST(StageFrameLoop, ReplayAtOtherWallClockStepsEndsTheSame) {
    const std::string dataDir = std::string(PLOMVER_SOURCE_DIR) + "/tests/e2e/data/";
    unsigned long long expected = 0;
    int nExpectedScore = -1;
    std::FILE* f = std::fopen((dataDir + "classic_stage.digest").c_str(), "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fscanf(f, "%llx %d", &expected, &nExpectedScore), 2);
    std::fclose(f);
    for (const float fStep : {1.0f / 30.0f, 1.0f / 240.0f}) {
        SCOPED_TRACE(fStep);
        Harness h(kGameModeClassic);
        std::filesystem::create_directories(h.Dir() + "/Replay");
        std::filesystem::copy_file(dataDir + "classic_stage.opt", h.Dir() + "/Replay/golden.RP");
        h.Share().m_sReplayPath = "Replay\\golden.RP";
        h.Start(PlayScene::kSceneReplayAnyFile);
        h.Step(fStep);
        ASSERT_NE(h.Play(), nullptr);
        const int nFrames = h.Play()->GetRecording().GetCount();
        // Per drawn frame, how many recorded frames it ran (trophy pop-ups,
        // which hold the replay, aside).
        // The stage clock also keeps within a fraction of a second of the
        // time the replay has run.
        int nWaited = 0, nCaughtUp = 0;
        float fWall = fStep, fWorstLag = 0.0f;
        for (int i = 0; i < 200000 && (h.Play() || h.Share().IsEnterPending()); ++i) {
            const PlayScene* p = h.Play();
            const ReplayEvent* pBefore = p ? p->GetCurrentFrame() : nullptr;
            const bool bHeld = p && p->GetTrophyPopup() >= 0;
            h.Step(fStep);
            const PlayScene* q = h.Play();
            if (!q || !pBefore || bHeld || q->GetTrophyPopup() >= 0)
                continue;
            fWall += fStep;
            fWorstLag = std::max(fWorstLag, std::fabs(q->GetStageClock() - fWall));
            int nRun = 0;
            for (const ReplayEvent* e = pBefore; e && e != q->GetCurrentFrame(); e = e->GetNext())
                ++nRun;
            nWaited += nRun == 0 ? 1 : 0;
            nCaughtUp += nRun >= 2 ? 1 : 0;
        }
        EXPECT_LT(fWorstLag, 0.5f);
        EXPECT_EQ(h.Current(), "SCENE_LOAD_REPLAY");
        ASSERT_TRUE(LastEnd().bCaptured);
        EXPECT_EQ(LastEnd().nScore, nExpectedScore);
        EXPECT_EQ(LastEnd().Digest(), expected);
        // The pacing did run: at 1/30 s most drawn frames catch up on a
        // second recorded one; at 1/240 s most wait.
        if (fStep > kFrame) {
            EXPECT_GT(nCaughtUp, nFrames / 3);
            EXPECT_LT(nWaited, nFrames / 100);
        } else {
            EXPECT_GT(nWaited, nFrames * 2);
            EXPECT_LT(nCaughtUp, nFrames / 100);
        }
    }
}

// A stage played at an uneven frame rate (steps of 0 and above 0.1 s among
// them) replays at an even 1/60 s to the same board.
TEST(StageFrameLoop, StageRecordedAtAVaryingStepReplaysToTheSameBoard) {
    Harness h(kGameModeRelax);
    h.WriteProgress(1, 3, 0, 1);
    h.Start(PlayScene::kScenePlay);
    const float kSteps[] = {1.0f / 60.0f, 1.0f / 30.0f, 0.004f, 0.15f, 1.0f / 144.0f, 0.0f, 0.05f};
    for (int i = 0; i < 40000 && (h.Play() || h.Share().IsEnterPending()); ++i) {
        if (i % 9 == 8)
            h.Click();
        h.Step(kSteps[i % 7]);
    }
    ASSERT_EQ(h.Current(), "SCENE_SHOW_RESULT");
    const StageEnd played = LastEnd();
    ASSERT_TRUE(played.bCaptured);
    EXPECT_GT(played.nScore, 0);
    {
        // The recorded steps are the clamped ones.
        CompressedFileReader reader;
        ASSERT_TRUE(reader.Open(h.ModeFile("Replay.Opt").c_str(), 1 << 20));
        PlayScene scene;
        ASSERT_EQ(scene.ReadReplayHead(&reader), 1);
        std::set<float> steps;
        for (const ReplayEvent* e = scene.GetRecording().GetHead(); e; e = e->GetNext())
            steps.insert(e->GetElapsedTime());
        EXPECT_EQ(steps, (std::set<float>{0.002f, 0.004f, 1.0f / 144.0f, 1.0f / 60.0f, 1.0f / 30.0f, 0.05f, 0.1f}));
    }
    h.Start(PlayScene::kSceneReplay);
    h.RunStage(0, 100000);
    EXPECT_EQ(h.Current(), "SCENE_SHOW_RESULT");
    EXPECT_TRUE(LastEnd().SameStage(played)) << LastEnd().nScore << " vs " << played.nScore;
}

TEST(StageFrameLoop, FirstUpdateWithoutElapsedTimeRecordsAFrameAtTwoMilliseconds) {
    Harness h(kGameModeClassic);
    h.WriteProgress(0);
    h.Start(PlayScene::kScenePlay);
    h.Step(0.0f);
    PlayScene* p = h.Play();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->GetRecording().GetCount(), 1);
    EXPECT_FLOAT_EQ(p->GetRecording().GetHead()->GetTime(), 0.002f);
    EXPECT_FLOAT_EQ(p->GetRecording().GetHead()->GetElapsedTime(), 0.002f);
    EXPECT_FLOAT_EQ(p->GetStageClock(), 0.002f);
}

// At 2.0 s a press is recorded without flags; at 2.6 s it is recorded but
// the board is off screen and the widgets take presses only after 5 s.
TEST(StageFrameLoop, PressesBeforeThePlayTimeReachNeitherBoardNorWidgets) {
    Harness h(kGameModeClassic, true);
    h.WriteProgress(0);
    h.Start(PlayScene::kScenePlay);
    h.RunTo(2.0f, 0);
    PlayScene* p = h.Play();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(h.Widget(PlayScene::kIdExit), nullptr);
    h.PressWidget(PlayScene::kIdExit);
    h.Step();
    EXPECT_FALSE(HasFlags(*p->GetRecording().GetTail()));
    h.RunTo(2.6f, 0);
    // Where the board's cells are once it has slid in, and the Exit button.
    const Point at(245, 230);
    h.PressAt(at.x, at.y);
    h.Step();
    EXPECT_TRUE(p->GetRecording().GetTail()->IsPressed());
    h.PressWidget(PlayScene::kIdExit);
    h.Step();
    EXPECT_TRUE(p->GetRecording().GetTail()->IsPressed());
    h.Step();
    EXPECT_FALSE(p->IsQuitDialogUp());
    EXPECT_EQ(p->GetBoard()->GetScore(), 0);
    EXPECT_EQ(p->GetBoard()->NumRemovalEffects(), 0);
    EXPECT_TRUE(p->GetGainText().IsEmpty());
    // The same press in the play time takes its group.
    h.RunTo(6.0f, 0);
    h.Click();
    h.Step();
    EXPECT_GT(p->GetBoard()->GetScore(), 0);
}

// In Relax, where no click adds to the gauge, the perfect alone fills it.
TEST(StageFrameLoop, ClickThatTakesAWholeSixBySixBoardIsAPerfect) {
    Harness h(kGameModeRelax);
    h.WriteProgress(0);
    h.Start(PlayScene::kScenePlay);
    h.RunTo(8.0f, 0);
    PlayScene* p = h.Play();
    ASSERT_NE(p, nullptr);
    Board& board = *p->GetBoard();
    ASSERT_EQ(board.GetColumns() * board.GetRows(), 36);
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) {
            ASSERT_NE(board.CellAt(c, r), nullptr);
            board.CellAt(c, r)->nColour = 2;
            board.CellAt(c, r)->eKind = kEggPlain;
        }
    board.UpdateGroups();
    p->SetGauge(0.3f);
    h.Click();
    h.Step();
    const std::string gain = p->GetGainText().GetData();
    ASSERT_GT(gain.size(), 4u);
    EXPECT_EQ(gain.substr(gain.size() - 4), " x 7");
    EXPECT_GT(std::stoi(gain), 0);
    EXPECT_EQ(p->GetGauge(), 1.0f);
    EXPECT_EQ(p->GetPerfects(), 1);
    EXPECT_EQ(board.NumRemovalEffects(), 36);
}

TEST(StageFrameLoop, EndPressedInAReplayLeavesIt) {
    Harness h(kGameModeRelax);
    h.WriteProgress(0);
    h.Start(PlayScene::kScenePlay);
    h.RunTo(30.0f, 12);
    Quit(h);
    ASSERT_EQ(h.Current(), "SCENE_MAIN_MENU");
    struct Case {
        const char* pScene;
        const char* pLeavesFor;
    };
    for (const Case& c : {Case{PlayScene::kSceneReplay, "SCENE_UPGRADEOPTION"},
                          Case{PlayScene::kSceneReplayAnyFile, "SCENE_LOAD_REPLAY"}}) {
        SCOPED_TRACE(c.pScene);
        h.Share().m_sReplayPath = h.ModeFile("Replay.Opt").c_str();
        h.Start(c.pScene);
        h.RunTo(10.0f, 0);
        ASSERT_NE(h.Play(), nullptr);
        h.Share().m_input.keyDown[kKeyEnd] = 1;
        h.Step();
        h.Share().m_input.keyDown[kKeyEnd] = 0;
        EXPECT_LT(LastEnd().fClock, 11.0f);
        h.Step();
        EXPECT_EQ(h.Current(), c.pLeavesFor);
    }
}

TEST(StageFrameLoop, ShortGameStageLeftEarlyKeepsTheStageAndNoReplay) {
    Harness h(kGameModeShortGame);
    h.WriteProgress(0, 8);
    h.Start(PlayScene::kScenePlay);
    h.RunTo(20.0f, 12);
    const int nScore = h.Play()->GetBoard()->GetScore();
    Quit(h);
    ASSERT_EQ(h.Current(), "SCENE_MAIN_MENU");
    EXPECT_GT(h.RawSize("Current.Opt"), 3056);
    EXPECT_FALSE(h.Exists("Replay.Opt"));
    EXPECT_FALSE(h.Exists("LastGame.Opt"));
    h.Start(PlayScene::kScenePlay);
    h.Step();
    ASSERT_NE(h.Play(), nullptr);
    EXPECT_NEAR(h.Play()->GetStageClock(), 20.0f, 0.1f);
    EXPECT_EQ(h.Play()->GetBoard()->GetScore(), nScore);
}

// The angel windows and the Exit button for 0, 2 and 3 angels, one of them
// asleep, with no dialog and with the quit dialog up.
TEST(StageFrameLoop, AngelWindowsFollowTheAngelsAndTheDialog) {
    for (const int nAngels : {0, 2, 3}) {
        SCOPED_TRACE(nAngels);
        Harness h(kGameModeClassic, true);
        h.WriteProgress(0, 0, nAngels);
        h.Start(PlayScene::kScenePlay);
        h.RunTo(6.0f, 0);
        PlayScene* p = h.Play();
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->GetAngelCount(), nAngels);
        // Every angel but the first is woken.
        for (int i = 1; i < nAngels; ++i)
            p->OnEvent(PlayScene::kIdSleepingWindow + i, PlayScene::kEventButtonClick, 0, 0);
        for (const bool bDialog : {false, true}) {
            SCOPED_TRACE(bDialog ? "dialog up" : "no dialog");
            if (bDialog) {
                h.Share().m_input.keyDown[kKeyEscape] = 1;
                h.Step();
                h.Share().m_input.keyDown[kKeyEscape] = 0;
                ASSERT_TRUE(p->IsQuitDialogUp());
            }
            p->RefreshAngelButtons();
            for (int j = 0; j < 3; ++j) {
                SCOPED_TRACE(j);
                const PlayScene::AngelButtonState& awake = p->GetAngelButton(j);
                const PlayScene::AngelButtonState& asleep = p->GetAngelButton(j + 3);
                if (j < nAngels) {
                    const bool bAwake = j > 0;
                    EXPECT_EQ(awake.bVisible, bAwake ? 1 : 0);
                    EXPECT_EQ(asleep.bVisible, bAwake ? 0 : 1);
                    EXPECT_EQ(awake.sCaption, bAwake ? "Busy" : "Sleep");
                    EXPECT_EQ(asleep.sCaption, awake.sCaption);
                    EXPECT_EQ(awake.bEnabled, bDialog ? 0 : 1);
                    EXPECT_EQ(asleep.bEnabled, bDialog ? 0 : 1);
                } else {
                    EXPECT_EQ(awake.bVisible, 0);
                    EXPECT_EQ(asleep.bVisible, 1);
                    EXPECT_EQ(asleep.bEnabled, 0);
                    EXPECT_EQ(asleep.sCaption, "");
                }
                // The widgets show the same.
                const Window* w = h.Widget(PlayScene::kIdSleepingWindow + j);
                ASSERT_NE(w, nullptr);
                EXPECT_EQ(w->IsVisible(), asleep.bVisible);
                EXPECT_EQ(w->IsEnabled(), asleep.bEnabled);
            }
            const PlayScene::AngelButtonState& exitButton = p->GetAngelButton(6);
            EXPECT_EQ(exitButton.bVisible, 1);
            EXPECT_EQ(exitButton.bEnabled, bDialog ? 0 : 1);
            EXPECT_EQ(h.Widget(PlayScene::kIdExit)->IsEnabled(), exitButton.bEnabled);
        }
    }
}
