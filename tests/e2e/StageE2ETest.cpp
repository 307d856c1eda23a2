// Whole stages through the play scene: play, the files each ending leaves,
// replays that reach the same board, a stage left and resumed, automatic play.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "e2e/StageHarness.h"
#include "platform/headless/HeadlessWindow.h"
#include "play/AngelEgg.h"
#include "play/TrophyCounters.h"

using stagetest::Harness;
using stagetest::LastEnd;
using stagetest::StageEnd;

namespace {

// Replays the current mode's "Replay.Opt" to its end.
StageEnd ReplayLastStage(Harness& h) {
    h.Start(PlayScene::kSceneReplay);
    h.RunStage(0);
    return LastEnd();
}

}  // namespace

TEST(StageE2E, ClassicStagePlayedToItsEndReplaysToTheSameBoard) {
    Harness h(kGameModeClassic);
    h.WriteProgress(0, 2, 0, 1);
    h.Start(PlayScene::kScenePlay);
    h.RunStage(12);
    ASSERT_EQ(h.Current(), "SCENE_SHOW_RESULT");
    const StageEnd played = LastEnd();
    ASSERT_TRUE(played.bCaptured);
    EXPECT_GT(played.fClock, 310.0f);
    EXPECT_GT(played.nScore, 0);

    // Ran out in Classic: the accounted progress alone, the stage in Replay.Opt.
    EXPECT_EQ(h.RawSize("Current.Opt"), GameProgress::kRecordSize);
    const GameProgress p = h.ReadProgress("Current.Opt");
    EXPECT_EQ(p.GetStage(), 1);
    EXPECT_EQ(p.GetMoney(), played.nScore);
    EXPECT_EQ(p.GetTotalScore(), played.nScore);  // stage 0: (0 + 5) * S / 5
    EXPECT_EQ(h.Share().m_nLastTotalScore, played.nScore);
    EXPECT_GT(h.RawSize("Replay.Opt"), 3056);
    EXPECT_FALSE(h.Exists("LastGame.Opt"));
    EXPECT_TRUE(platform::FileExists((std::string("profile\\Tester\\HOF\\") + kTrophyFileName).c_str()));

    const std::vector<uint8_t> replayFile = h.ReadBytes("Replay.Opt");
    const StageEnd replayed = ReplayLastStage(h);
    EXPECT_EQ(h.Current(), "SCENE_SHOW_RESULT");
    ASSERT_TRUE(replayed.bCaptured);
    EXPECT_TRUE(replayed.SameStage(played)) << replayed.nScore << " vs " << played.nScore;
    // A replay writes nothing.
    EXPECT_EQ(h.ReadBytes("Replay.Opt"), replayFile);
}

TEST(StageE2E, StageLeftThroughTheQuitDialogResumesAndReplaysIdentically) {
    Harness h(kGameModeClassic);
    h.WriteProgress(2, 4, 0, 1);
    h.Start(PlayScene::kScenePlay);
    h.RunTo(150.0f, 12);
    PlayScene* p = h.Play();
    ASSERT_NE(p, nullptr);
    const float fLeftAt = p->GetStageClock();
    const int nFrames = p->GetRecording().GetCount();

    // Escape opens the dialog: the stage stands still while it is up.
    h.Share().m_input.keyDown[kKeyEscape] = 1;
    h.Step();
    h.Share().m_input.keyDown[kKeyEscape] = 0;
    EXPECT_TRUE(p->IsQuitDialogUp());
    h.Step();
    EXPECT_EQ(p->GetStageClock(), fLeftAt);
    EXPECT_EQ(p->GetRecording().GetCount(), nFrames);
    p->OnEvent(PlayScene::kIdYes, PlayScene::kEventButtonClick, 0, 0);
    h.Step();
    ASSERT_EQ(h.Current(), "SCENE_MAIN_MENU");
    EXPECT_GT(h.RawSize("Current.Opt"), 3056);
    EXPECT_EQ(h.ReadBytes("Current.Opt"), h.ReadBytes("Replay.Opt"));

    // Play again: the stage resumes at the same clock with its recording.
    h.Start(PlayScene::kScenePlay);
    h.Step();
    p = h.Play();
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->GetStageClock(), fLeftAt, 0.1f);
    EXPECT_GE(p->GetRecording().GetCount(), nFrames);
    h.RunStage(12);
    ASSERT_EQ(h.Current(), "SCENE_SHOW_RESULT");
    const StageEnd played = LastEnd();
    EXPECT_EQ(h.ReadProgress("Current.Opt").GetStage(), 3);

    const StageEnd replayed = ReplayLastStage(h);
    EXPECT_TRUE(replayed.SameStage(played));
}

TEST(StageE2E, ClassicGameWithoutClicksIsLostWhenTheGaugeEmpties) {
    Harness h(kGameModeClassic);
    h.WriteProgress(30);
    h.Start(PlayScene::kScenePlay);
    h.RunStage(0);
    ASSERT_EQ(h.Current(), "SCENE_SHOW_RESULT");
    // At stage 30 the gauge empties 20 s after the play time begins.
    EXPECT_NEAR(LastEnd().fClock, 25.0f, 0.1f);
    EXPECT_GT(h.RawSize("LastGame.Opt"), 3056);
    EXPECT_FALSE(h.Exists("Current.Opt"));
    EXPECT_FALSE(h.Exists("Replay.Opt"));
}

TEST(StageE2E, RelaxAndShortGameStagesFollowTheirRows) {
    {
        Harness h(kGameModeRelax);
        h.WriteProgress(3, 8);
        h.Start(PlayScene::kScenePlay);
        h.RunStage(30);
        ASSERT_EQ(h.Current(), "SCENE_SHOW_RESULT");
        EXPECT_EQ(h.RawSize("Current.Opt"), GameProgress::kRecordSize);
        EXPECT_EQ(h.ReadProgress("Current.Opt").GetStage(), 4);
        EXPECT_GT(h.RawSize("Replay.Opt"), 3056);
        EXPECT_FALSE(h.Exists("LastGame.Opt"));

        // Replaying a Relax file while the mode is Classic switches the mode.
        h.Share().m_nGameMode = kGameModeClassic;
        h.Share().m_sReplayPath = h.ModeFile("Replay.Opt", kGameModeRelax).c_str();
        const StageEnd played = LastEnd();
        h.Start(PlayScene::kSceneReplayAnyFile);
        h.RunStage(0);
        EXPECT_EQ(h.Share().m_nGameMode, kGameModeRelax);
        EXPECT_EQ(h.Current(), "SCENE_LOAD_REPLAY");
        EXPECT_TRUE(LastEnd().SameStage(played));
    }
    {
        Harness h(kGameModeShortGame);
        h.WriteProgress(0, 8);
        h.Start(PlayScene::kScenePlay);
        h.RunStage(30);
        ASSERT_EQ(h.Current(), "SCENE_SHOW_RESULT");
        EXPECT_GT(h.RawSize("LastGame.Opt"), 3056);
        EXPECT_FALSE(h.Exists("Current.Opt"));
        EXPECT_FALSE(h.Exists("Replay.Opt"));
    }
}

TEST(StageE2E, AutomaticPlayWithThreeAngelsPlaysAlone) {
    Harness h(kGameModeClassic);
    GameProgress p;
    p.SetMode(kGameModeClassic);
    p.SetAngelRuzo(3);
    p.SetEggLevel(0, 2);
    p.SetMoney(100);
    p.SaveToFile(h.ModeFile("Current.Opt").c_str());
    h.Start(PlayScene::kSceneAutoPlay);
    h.Step();
    PlayScene* scene = h.Play();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->GetAngelCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const AngelEgg& a = scene->GetAngels()[i];
        EXPECT_FLOAT_EQ(a.GetMoveDuration(), 12.5f - static_cast<float>(i));
        EXPECT_EQ(a.GetMode(), i == 2 ? AngelEgg::kModeAutoPlay : AngelEgg::kModeLoneEgg);
        EXPECT_FALSE(a.IsHidden());
    }
    EXPECT_EQ(scene->GetBoard()->m_anEggLevel[0], 0);

    // Two minutes without input: the angels play and the clock runs on.
    for (int i = 0; i < 7200; ++i)
        h.Step();
    ASSERT_EQ(h.Current(), PlayScene::kSceneAutoPlay);
    const int nScore = scene->GetBoard()->GetScore();
    EXPECT_GT(nScore, 0);
    EXPECT_LE(scene->GetRecording().GetCount(), 1);

    // A click ends it and banks the score as money.
    h.PressAt(10, 10);
    h.Step();
    h.Step();
    EXPECT_EQ(h.Current(), "SCENE_UPGRADEOPTION");
    EXPECT_EQ(h.ReadProgress("Current.Opt").GetMoney(), 100 + nScore);
}

TEST(StageE2E, EnterWithContentSetsUpTheAngelWindows) {
    Harness h(kGameModeClassic, true);
    h.WriteProgress(0, 0, 1);
    h.Start(PlayScene::kScenePlay);
    h.Step();
    PlayScene* p = h.Play();
    ASSERT_NE(p, nullptr);
    // One angel owned and asleep: its sleeping window shows, the others are
    // shown disabled without caption; Exit is visible.
    EXPECT_FALSE(p->GetAngelButton(0).bVisible);
    EXPECT_TRUE(p->GetAngelButton(3).bVisible);
    EXPECT_EQ(p->GetAngelButton(3).sCaption, "Sleep");
    EXPECT_TRUE(p->GetAngelButton(4).bVisible);
    EXPECT_FALSE(p->GetAngelButton(4).bEnabled);
    EXPECT_TRUE(p->GetAngelButton(6).bVisible);
    EXPECT_GT(p->GetAngelButton(0).vPosition.x, 0.0f);

    // Clicking the window wakes the angel at its window.
    h.RunTo(10.0f, 0);
    p->OnEvent(PlayScene::kIdSleepingWindow, PlayScene::kEventButtonClick, 0, 0);
    EXPECT_FALSE(p->GetAngels()[0].IsHidden());
    EXPECT_TRUE(p->GetAngelButton(0).bVisible);
    EXPECT_EQ(p->GetAngelButton(0).sCaption, "Busy");

    // Drawn with content, a frame shows the background, the board and the
    // panel: many colours, where a frame left undrawn holds one.
    platform::Window* window = platform::headless::CreateHeadlessWindow(640, 480);
    ASSERT_TRUE(h.Share().m_gf2d.Create(window, 0));
    h.Share().m_gf2d.Clear(Color(0, 0, 0));
    PlayScene::SetDrawingSkipped(false);
    h.Step();
    PlayScene::SetDrawingSkipped(true);
    const Surface* back = h.Share().m_gf2d.GetBackBuffer();
    ASSERT_TRUE(back->HasPixels());
    const std::set<uint16_t> colours(back->GetPixels(), back->GetPixels() + back->GetPitch() * back->GetHeight());
    EXPECT_GT(colours.size(), 50u);
    h.Share().m_gf2d.Destroy();
    platform::headless::DestroyHeadlessWindow(window);
}

TEST(StageE2E, StageFileRoundTripsAndRefusesDamage) {
    Harness h(kGameModeClassic);
    h.WriteProgress(1, 3, 2, 1);
    h.Start(PlayScene::kScenePlay);
    h.RunTo(40.0f, 12);
    PlayScene* p = h.Play();
    ASSERT_NE(p, nullptr);
    MemoryWriter first;
    ASSERT_EQ(p->SaveGame(&first), 1);
    const std::vector<uint8_t> bytes = first.GetBytes();
    {
        MemoryReader in(bytes.data(), static_cast<unsigned>(bytes.size()));
        ASSERT_EQ(p->LoadGame(&in), 1);
        EXPECT_EQ(in.GetBytesLeft(), 0u);
    }
    MemoryWriter second;
    p->SaveGame(&second);
    EXPECT_EQ(second.GetBytes(), bytes);

    // A file cut anywhere, or with an impossible angel count or gauge, is
    // refused and the running stage stays as it was.
    const Board* pBoard = p->GetBoard();
    for (size_t cut : {size_t(0), size_t(91), size_t(200), bytes.size() / 2, bytes.size() - 97, bytes.size() - 1}) {
        MemoryReader in(bytes.data(), static_cast<unsigned>(cut));
        EXPECT_EQ(p->LoadGame(&in), 0) << cut;
        EXPECT_EQ(p->GetBoard(), pBoard);
    }
    std::vector<uint8_t> bad = bytes;
    const size_t countAt = bytes.size() - 2 * 48 - 4;  // two angels saved
    bad[countAt] = 7;
    {
        MemoryReader in(bad.data(), static_cast<unsigned>(bad.size()));
        EXPECT_EQ(p->LoadGame(&in), 0);
    }
    bad = bytes;
    const size_t gaugeAt = countAt - 12;
    for (int i = 0; i < 4; ++i)
        bad[gaugeAt + i] = 0xFF;  // NaN
    {
        MemoryReader in(bad.data(), static_cast<unsigned>(bad.size()));
        EXPECT_EQ(p->LoadGame(&in), 0);
    }
    EXPECT_EQ(p->GetAngelCount(), 2);
    // The refused loads left the recording whole: the stage plays on.
    MemoryWriter third;
    p->SaveGame(&third);
    EXPECT_EQ(third.GetBytes(), bytes);
}

// The play scene has windows for three angels: a stage file that names more,
// each with a whole angel record, is refused as damaged, and the stage that
// runs keeps its own angels. Up to three load.
TEST(StageE2E, StageFileWithMoreAngelsThanWindowsIsRefused) {
    Harness h(kGameModeClassic);
    h.WriteProgress(1, 3, 2, 1);
    h.Start(PlayScene::kScenePlay);
    h.RunTo(20.0f, 6);
    PlayScene* p = h.Play();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->GetAngelCount(), 2);
    MemoryWriter saved;
    ASSERT_EQ(p->SaveGame(&saved), 1);
    const std::vector<uint8_t> bytes = saved.GetBytes();
    const size_t angelBytes = AngelEgg::kRecordSize;
    const size_t countAt = bytes.size() - 2 * angelBytes - 4;
    const std::vector<uint8_t> angel(bytes.end() - static_cast<long>(angelBytes), bytes.end());
    // The file as saved up to its angels, then `count` angels: the saved
    // ones, and copies of the last for the rest.
    auto withAngels = [&](int count) {
        std::vector<uint8_t> file(bytes.begin(), bytes.begin() + static_cast<long>(countAt));
        for (int i = 0; i < 4; ++i)
            file.push_back(static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i)));
        for (int i = 0; i < count; ++i) {
            const auto from = i < 2 ? bytes.begin() + static_cast<long>(countAt + 4 + i * angelBytes) : angel.begin();
            file.insert(file.end(), from, from + static_cast<long>(angelBytes));
        }
        return file;
    };
    const struct {
        int count;
        int loads;
    } cases[] = {{0, 1}, {2, 1}, {PlayScene::kMaxAngels, 1}, {PlayScene::kMaxAngels + 1, 0}, {6, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // The running stage has its own two angels before each load.
        {
            MemoryReader in(bytes.data(), static_cast<unsigned>(bytes.size()));
            ASSERT_EQ(p->LoadGame(&in), 1);
        }
        const std::vector<uint8_t> file = withAngels(c.count);
        MemoryReader in(file.data(), static_cast<unsigned>(file.size()));
        EXPECT_EQ(p->LoadGame(&in), c.loads);
        EXPECT_EQ(p->GetAngelCount(), c.loads ? c.count : 2);
    }
}

// A stage recorded once by the optimised build: every build must replay it
// to the same board and score. scripts/record-goldens records it anew.
TEST(StageE2E, CheckedInStageReplaysToItsDigest) {
    const std::string dataDir = std::string(PLOMVER_SOURCE_DIR) + "/tests/e2e/data/";
    const std::string stageFile = dataDir + "classic_stage.opt";
    const std::string digestFile = dataDir + "classic_stage.digest";
    if (std::getenv("PLOMVER_RECORD_GOLDEN")) {
        Harness h(kGameModeClassic);
        h.WriteProgress(4, 5, 0, 1);
        h.Start(PlayScene::kScenePlay);
        h.RunStage(9);
        ASSERT_TRUE(LastEnd().bCaptured);
        std::filesystem::create_directories(dataDir);
        std::string host;
        ASSERT_TRUE(platform::ResolveGamePath(h.ModeFile("Replay.Opt").c_str(), &host));
        std::filesystem::copy_file(host, stageFile, std::filesystem::copy_options::overwrite_existing);
        std::FILE* f = std::fopen(digestFile.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "%016llx %d\n", static_cast<unsigned long long>(LastEnd().Digest()), LastEnd().nScore);
        std::fclose(f);
    }
    if (std::getenv("PLOMVER_RECORD_GOLDEN")) {
        // The fuzz target's seed: a short stage left early (Current.Opt).
        Harness s(kGameModeClassic);
        s.WriteProgress(1, 0, 2, 1);
        s.Start(PlayScene::kScenePlay);
        s.RunTo(8.0f, 9);
        s.Play()->OnEvent(PlayScene::kIdYes, PlayScene::kEventButtonClick, 0, 0);
        s.Step();
        const std::string seeds = std::string(PLOMVER_SOURCE_DIR) + "/fuzz/corpus/fuzz_stage/";
        std::filesystem::create_directories(seeds);
        std::string host;
        ASSERT_TRUE(platform::ResolveGamePath(s.ModeFile("Current.Opt").c_str(), &host));
        std::filesystem::copy_file(host, seeds + "resume_8s.opt", std::filesystem::copy_options::overwrite_existing);
    }
    unsigned long long expected = 0;
    int nExpectedScore = -1;
    std::FILE* f = std::fopen(digestFile.c_str(), "r");
    ASSERT_NE(f, nullptr) << digestFile;
    ASSERT_EQ(std::fscanf(f, "%llx %d", &expected, &nExpectedScore), 2);
    std::fclose(f);

    Harness h(kGameModeClassic);
    std::filesystem::create_directories(h.Dir() + "/Replay");
    std::filesystem::copy_file(stageFile, h.Dir() + "/Replay/golden.RP");
    h.Share().m_sReplayPath = "Replay\\golden.RP";
    h.Start(PlayScene::kSceneReplayAnyFile);
    h.RunStage(0);
    EXPECT_EQ(h.Current(), "SCENE_LOAD_REPLAY");
    ASSERT_TRUE(LastEnd().bCaptured);
    EXPECT_GT(LastEnd().fClock, 310.0f);
    EXPECT_EQ(LastEnd().nScore, nExpectedScore);
    EXPECT_EQ(LastEnd().Digest(), expected);
}

// The fuzz target's seeds are real stage files: each one loads.
TEST(StageE2E, FuzzSeedsAreStagesThatLoad) {
    Harness h(kGameModeClassic);
    const std::string seed = std::string(PLOMVER_SOURCE_DIR) + "/fuzz/corpus/fuzz_stage/resume_8s.opt";
    std::filesystem::copy_file(seed, h.Dir() + "/seed.opt");
    CompressedFileReader reader;
    ASSERT_TRUE(reader.Open("seed.opt", 1 << 20));
    PlayScene scene;
    EXPECT_EQ(scene.LoadGame(&reader), 1);
    EXPECT_EQ(scene.GetAngelCount(), 2);
    EXPECT_GT(scene.GetStageClock(), 8.0f);
}

TEST(StageE2E, EndHeldPastTheEndThenLeftStillCountsTheStage) {
    Harness h(kGameModeRelax);
    h.WriteProgress(2, 0);
    h.Start(PlayScene::kScenePlay);
    h.RunTo(200.0f, 12);
    h.Share().m_input.keyDown[kKeyEnd] = 1;
    h.RunTo(311.0f, 0);
    PlayScene* p = h.Play();
    ASSERT_NE(p, nullptr);  // End holds the stage end off
    const int nScore = p->GetBoard()->GetScore();
    h.Share().m_input.keyDown[kKeyEnd] = 0;
    p->OnEvent(PlayScene::kIdYes, PlayScene::kEventButtonClick, 0, 0);
    h.Step();
    ASSERT_EQ(h.Current(), "SCENE_MAIN_MENU");
    EXPECT_EQ(h.RawSize("Current.Opt"), GameProgress::kRecordSize);
    const GameProgress progress = h.ReadProgress("Current.Opt");
    EXPECT_EQ(progress.GetStage(), 3);
    EXPECT_EQ(progress.GetMoney(), nScore);
    EXPECT_EQ(progress.GetTotalScore(), StageEndTotal(0, 2, nScore));
}

TEST(StageE2E, DamagedResumeFileStartsANewStageAndMissingProgressIsFresh) {
    Harness h(kGameModeClassic);
    // No Current.Opt: a fresh record of this mode.
    h.Start(PlayScene::kScenePlay);
    h.Step();
    ASSERT_NE(h.Play(), nullptr);
    EXPECT_EQ(h.Play()->GetProgress().GetStage(), 0);
    EXPECT_EQ(h.Play()->GetBoard()->GetColumns(), 6);
    h.RunTo(20.0f, 12);
    h.Play()->OnEvent(PlayScene::kIdYes, PlayScene::kEventButtonClick, 0, 0);
    h.Step();
    // Cut the saved stage short: its progress records still read, the rest not.
    std::vector<uint8_t> bytes = h.ReadBytes("Current.Opt");
    ASSERT_GT(bytes.size(), 3056u);
    bytes.resize(bytes.size() - 30);
    {
        CompressedFileWriter w;
        ASSERT_TRUE(w.Open(h.ModeFile("Current.Opt").c_str()));
        w.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
        ASSERT_TRUE(w.Close());
    }
    h.Start(PlayScene::kScenePlay);
    h.Step();
    ASSERT_NE(h.Play(), nullptr);
    EXPECT_LT(h.Play()->GetStageClock(), 1.0f);  // a new stage
}

TEST(StageE2E, ExitButtonOpensTheDialogWithoutAdvancingTheStage) {
    Harness h(kGameModeRelax, true);
    h.WriteProgress(0);
    h.Start(PlayScene::kScenePlay);
    h.RunTo(100.0f, 12);
    PlayScene* p = h.Play();
    ASSERT_NE(p, nullptr);
    const float fClock = p->GetStageClock();
    const float fSummed = p->GetSummedFrameTime();
    const int nFrames = p->GetRecording().GetCount();
    h.PressAt(590, 460);  // the Exit button
    h.Step();
    EXPECT_TRUE(p->IsQuitDialogUp());
    EXPECT_EQ(p->GetRecording().GetCount(), nFrames);
    EXPECT_EQ(p->GetStageClock(), fClock);
    EXPECT_EQ(p->GetSummedFrameTime(), fSummed);
    // While it is up nothing moves; No closes it and the stage goes on.
    h.Step();
    EXPECT_EQ(p->GetRecording().GetCount(), nFrames);
    p->OnEvent(PlayScene::kIdNo, PlayScene::kEventButtonClick, 0, 0);
    h.Step();
    h.Step();
    EXPECT_FALSE(p->IsQuitDialogUp());
    EXPECT_GT(p->GetRecording().GetCount(), nFrames);
    // Played on, the stage still replays to the same board.
    h.RunStage(12);
    ASSERT_EQ(h.Current(), "SCENE_SHOW_RESULT");
    const StageEnd played = LastEnd();
    EXPECT_GT(played.fClock, 310.0f);
    EXPECT_TRUE(ReplayLastStage(h).SameStage(played));
}
