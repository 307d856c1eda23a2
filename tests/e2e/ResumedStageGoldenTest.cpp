// A Classic stage with three angel eggs, upgraded colours and special eggs,
// left through the quit dialog half way: the "Current.Opt" it wrote is
// checked in. Every build resumes it, plays it out with the bot, and must
// end on the board, score, gauge and files the recording build left; the
// replay of the whole stage from its "Replay.Opt" must end there too.
//
// scripts/record-goldens records it (and the other checked-in stages) anew
// with the optimised build, after a deliberate change of a rule. The same
// stage recorded while the angel windows stood in a row under the house is
// kept as it was recorded and never recorded anew: its angels are woken by
// presses on those windows, so it replays as played only while the play
// scene's windows still answer there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/StageHarness.h"
#include "play/AngelEgg.h"
#include "play/TrophyCounters.h"
#include "play/TutorialFlags.h"

using stagetest::Fnv1a;
using stagetest::Harness;
using stagetest::kFnvBasis;
using stagetest::LastEnd;
using stagetest::StageEnd;

namespace {

constexpr int kClickEvery = 9;
constexpr float kLeaveAt = 150.0f;
// The second half: no clicks from kPauseFrom to kPauseTo, then one a second
// until kSlowUntil.
constexpr float kPauseFrom = 200.0f;
constexpr float kPauseTo = 240.0f;
constexpr float kSlowUntil = 270.0f;

std::string DataDir() { return std::string(PLOMVER_SOURCE_DIR) + "/tests/e2e/data/"; }

// The egg levels the stage is played with: three colours upgraded.
constexpr int kEggLevels[4] = {1, 2, 0, 1};

std::string HostPath(const std::string& sGamePath) {
    std::string host;
    platform::ResolveGamePath(sGamePath.c_str(), &host);
    return host;
}

std::string HallOfFameFile(const char* pName) { return std::string("profile\\Tester\\HOF\\") + pName; }

// Plays the first half and copies the "Current.Opt" it leaves to sOut.
void RecordFirstHalf(const std::string& sOut) {
    Harness h(kGameModeClassic, true);
    GameProgress p;
    p.SetMode(kGameModeClassic);
    p.SetStage(3);
    p.SetBoardSize(5);
    p.SetAngelRuzo(3);
    p.SetComboShot(1);
    p.SetMoney(500);
    for (int c = 0; c < 4; ++c)
        p.SetEggLevel(c, kEggLevels[c]);
    p.SaveToFile(h.ModeFile("Current.Opt").c_str());
    h.Start(PlayScene::kScenePlay);
    h.RunTo(6.0f, kClickEvery);
    // The angels are woken through their windows, by recorded presses.
    for (int i = 0; i < 3; ++i) {
        h.PressWidget(PlayScene::kIdSleepingWindow + i);
        h.Step();
        h.RunTo(6.5f + static_cast<float>(i), 0);
    }
    h.RunTo(kLeaveAt, kClickEvery);
    ASSERT_NE(h.Play(), nullptr);
    h.Share().m_input.keyDown[kKeyEscape] = 1;
    h.Step();
    h.Share().m_input.keyDown[kKeyEscape] = 0;
    h.Play()->OnEvent(PlayScene::kIdYes, PlayScene::kEventButtonClick, 0, 0);
    h.Step();
    ASSERT_EQ(h.Current(), "SCENE_MAIN_MENU");
    std::filesystem::copy_file(HostPath(h.ModeFile("Current.Opt")), sOut,
                               std::filesystem::copy_options::overwrite_existing);
}

// What the resumed stage left: its end, the gauge's course and every file it
// wrote (the progress record, the whole stage, the trophy counters and the
// tutorial pages shown).
struct ResumedEnd {
    StageEnd end;
    std::vector<uint8_t> progress, replay, trophies, tutorial;
    uint64_t uGaugeTrace = kFnvBasis;  // the gauge after every update
    int nSpecialsTaken = 0;

    uint64_t Digest() const {
        uint64_t h = Fnv1a(kFnvBasis, end.board);
        h = Fnv1a(h, &end.nScore, sizeof end.nScore);
        h = Fnv1a(h, &end.fGauge, sizeof end.fGauge);
        h = Fnv1a(h, &uGaugeTrace, sizeof uGaugeTrace);
        h = Fnv1a(h, progress);
        h = Fnv1a(h, replay);
        h = Fnv1a(h, trophies);
        return Fnv1a(h, tutorial);
    }
};

// Resumes the checked-in stage, plays it out and replays it whole; bRecord
// records it (and its digest) anew first.
void PlaysOutAndReplaysToItsDigest(const std::string& sName, bool bRecord) {
    const std::string stageFile = DataDir() + sName + ".opt";
    const std::string digestFile = DataDir() + sName + ".digest";
    if (bRecord)
        RecordFirstHalf(stageFile);

    Harness h(kGameModeClassic, true);
    h.WriteProgress(0);  // makes the mode folder; the stage file replaces it
    std::filesystem::copy_file(stageFile, HostPath(h.ModeFile("Current.Opt")),
                               std::filesystem::copy_options::overwrite_existing);
    h.Start(PlayScene::kScenePlay);
    h.Step();
    PlayScene* p = h.Play();
    ASSERT_NE(p, nullptr);
    // The stage resumed where it was left, with what it is meant to exercise.
    EXPECT_NEAR(p->GetStageClock(), kLeaveAt, 0.1f);
    ASSERT_EQ(p->GetAngelCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(p->GetAngels()[i].IsHidden()) << "angel " << i;
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(p->GetBoard()->m_anEggLevel[c], kEggLevels[c]) << "colour " << c;

    // Plays it out, counting the special eggs taken (their flying eggs) and
    // tracing the gauge. The bot pauses for a while so that the gauge runs
    // low and its gains show before it is full again.
    ResumedEnd got;
    int nFlying = 0;
    float fMinGauge = 1.0f;
    for (int i = 0; i < 40000 && h.Play(); ++i) {
        const float t = h.Play()->GetStageClock();
        const int nEvery = t > kPauseFrom && t < kPauseTo ? 0 : t >= kPauseTo && t < kSlowUntil ? 60 : kClickEvery;
        if (nEvery > 0 && h.Frame() % nEvery == nEvery - 1)
            h.Click();
        h.Step();
        if (PlayScene* q = h.Play()) {
            const float fGauge = q->GetGauge();
            got.uGaugeTrace = Fnv1a(got.uGaugeTrace, &fGauge, sizeof fGauge);
            fMinGauge = std::min(fMinGauge, fGauge);
            int n = 0;
            for (int e = 0; e < q->GetBoard()->NumRemovalEffects(); ++e)
                n += q->GetBoard()->GetRemovalEffect(e).eKind == kEggSpecial ? 1 : 0;
            if (n > nFlying)
                got.nSpecialsTaken += n - nFlying;
            nFlying = n;
        }
    }
    ASSERT_EQ(h.Current(), "SCENE_SHOW_RESULT");
    got.end = LastEnd();
    ASSERT_TRUE(got.end.bCaptured);
    EXPECT_GT(got.end.fClock, 310.0f);
    EXPECT_GT(got.nSpecialsTaken, 0);
    EXPECT_LT(fMinGauge, 0.5f);
    got.progress = h.ReadBytes("Current.Opt");
    got.replay = h.ReadBytes("Replay.Opt");
    got.trophies = Harness::ReadGameFile(HallOfFameFile(kTrophyFileName));
    got.tutorial = Harness::ReadGameFile(HallOfFameFile(kTutorialFileName));
    ASSERT_EQ(got.progress.size(), static_cast<size_t>(GameProgress::kRecordSize));
    ASSERT_GT(got.replay.size(), 3056u);
    ASSERT_FALSE(got.trophies.empty());
    ASSERT_FALSE(got.tutorial.empty());
    const GameProgress progress = h.ReadProgress("Current.Opt");

    if (bRecord) {
        std::FILE* f = std::fopen(digestFile.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "%016llx %d %d %d\n", static_cast<unsigned long long>(got.Digest()), got.end.nScore,
                     progress.GetMoney(), progress.GetTotalScore());
        std::fclose(f);
    }
    unsigned long long expected = 0;
    int nScore = -1, nMoney = -1, nTotal = -1;
    std::FILE* f = std::fopen(digestFile.c_str(), "r");
    ASSERT_NE(f, nullptr) << digestFile;
    ASSERT_EQ(std::fscanf(f, "%llx %d %d %d", &expected, &nScore, &nMoney, &nTotal), 4);
    std::fclose(f);
    EXPECT_EQ(got.end.nScore, nScore);
    EXPECT_EQ(progress.GetMoney(), nMoney);
    EXPECT_EQ(progress.GetTotalScore(), nTotal);
    EXPECT_EQ(progress.GetStage(), 4);
    EXPECT_EQ(got.Digest(), expected);

    // The whole stage replayed from its first frame ends on the same board.
    h.Start(PlayScene::kSceneReplay);
    h.RunStage(0);
    EXPECT_EQ(h.Current(), "SCENE_SHOW_RESULT");
    ASSERT_TRUE(LastEnd().bCaptured);
    EXPECT_TRUE(LastEnd().SameStage(got.end)) << LastEnd().nScore << " vs " << got.end.nScore;
    EXPECT_EQ(LastEnd().fGauge, got.end.fGauge);
}

}  // namespace

TEST(ResumedStageGolden, ResumedStageWithAngelsPlaysOutAndReplaysToItsDigest) {
    PlaysOutAndReplaysToItsDigest("resumed_stage", std::getenv("PLOMVER_RECORD_GOLDEN") != nullptr);
}

TEST(ResumedStageGolden, StageRecordedWithTheWindowsInARowReplaysAsPlayed) {
    PlaysOutAndReplaysToItsDigest("resumed_stage_row_windows", false);
}
