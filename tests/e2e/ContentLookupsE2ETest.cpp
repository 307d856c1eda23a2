// Every scene and every state of a stage, run on the build's content, asks
// the content only for what it holds: the content-miss hook fails a run on
// any sprite, animation, picture, sprite file, font or sound the code looked
// for and did not find (the stage harness checks its own runs; the headless
// runner's runs are checked by RunHeadless).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "HeadlessRunner.h"
#include "StageHarness.h"
#include "engine/app/InputState.h"
#include "main/SceneTable.h"
#include "platform/headless/HeadlessWindow.h"
#include "play/AngelEgg.h"
#include "play/GameProgress.h"
#include "play/TrophyCounters.h"
#include "support/CaseBlindPath.h"
#include "support/TempFolder.h"

namespace {

using stagetest::Harness;

// The stage drawn on a headless screen, as the game draws it.
class DrawnStage {
public:
    explicit DrawnStage(Harness& h) : m_h(h), m_window(platform::headless::CreateHeadlessWindow(640, 480)) {
        EXPECT_EQ(m_h.Share().m_gf2d.Create(m_window, 0), 1);
        PlayScene::SetDrawingSkipped(false);
    }
    ~DrawnStage() {
        PlayScene::SetDrawingSkipped(true);
        m_h.Share().m_gf2d.Destroy();
        platform::headless::DestroyHeadlessWindow(m_window);
    }
    DrawnStage(const DrawnStage&) = delete;
    DrawnStage& operator=(const DrawnStage&) = delete;

private:
    Harness& m_h;
    platform::Window* m_window;
};

void SaveProgress(Harness& h, int nStage, int nBoardSize, int nAngels, int nComboShot) {
    GameProgress p;
    p.SetMode(h.Share().m_nGameMode);
    p.SetStage(nStage);
    p.SetBoardSize(nBoardSize);
    p.SetAngelRuzo(nAngels);
    p.SetComboShot(nComboShot);
    for (int colour = 0; colour < 4; ++colour) p.SetEggLevel(colour, nStage > 0 ? 3 : 0);
    p.SetMoney(5000);
    ASSERT_EQ(p.SaveToFile(h.ModeFile("Current.Opt").c_str()), 1);
}

// Plays the stage to its end, clicking every nClickEvery frames (0: never),
// a twentieth of a second a frame.
void PlayToTheEnd(Harness& h, int nClickEvery) {
    h.RunStage(nClickEvery, 40000, 0.05f);
    EXPECT_EQ(h.Play(), nullptr) << "the stage did not end";
}

// Every counter one short of its first trophy: the stage's first groups
// earn trophies, whose pop-ups queue behind each other.
void OneShortOfEveryTrophy(Harness& h) {
    TrophyCounters trophies;
    for (int i = 0; i < kTrophyCount; ++i) trophies.Set(GetTrophyThreshold(i) - 1, i);
    ASSERT_EQ(trophies.SaveToFile(GetModeFolder(kModeFolderHallOfFame, h.Share().GetProfileFolder()) + kTrophyFileName),
              1);
}

void WakeEveryAngel(Harness& h) {
    h.RunTo(10.0f, 0);
    PlayScene* p = h.Play();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->GetAngelCount(), 3);
    for (int i = 0; i < p->GetAngelCount(); ++i) {
        p->OnEvent(PlayScene::kIdSleepingWindow + i, PlayScene::kEventButtonClick, 0, 0);
        EXPECT_FALSE(p->GetAngels()[i].IsHidden()) << "angel " << i << " still asleep";
    }
}

void PressEscape(Harness& h) {
    h.Share().m_input.keyDown[kKeyEscape] = 1;
    h.Step();
    h.Share().m_input.keyDown[kKeyEscape] = 0;
    h.Step();
}

// One state of a stage: its name in the test's name, what it plays, and how.
struct StageCase {
    const char* name;
    const char* what;
    int nMode;
    void (*play)(Harness&);
};

const StageCase kStageCases[] = {
    {"NewPlayersFirstClassicStage", "a new player's first Classic stage: tips, trophies, the doors", kGameModeClassic,
     [](Harness& h) {
         h.WriteProgress(0);
         OneShortOfEveryTrophy(h);
         h.Start(PlayScene::kScenePlay);
         PlayToTheEnd(h, 12);
     }},
    {"ClassicStageLostWhenTheGaugeRunsDry", "a Classic stage lost when the gauge runs dry", kGameModeClassic,
     [](Harness& h) {
         SaveProgress(h, 3, 2, 0, 0);
         h.Start(PlayScene::kScenePlay);
         PlayToTheEnd(h, 0);
     }},
    {"LargestClassicBoardAngelsAsleepComboShot", "the largest Classic board, three angels asleep, the combo shot",
     kGameModeClassic,
     [](Harness& h) {
         SaveProgress(h, 26, 7, 3, 1);
         h.Start(PlayScene::kScenePlay);
         PlayToTheEnd(h, 12);
     }},
    {"RelaxWithThreeAngelsAwake", "Relax with three angels awake on an upgraded board", kGameModeRelax,
     [](Harness& h) {
         SaveProgress(h, 5, 4, 3, 1);
         h.Start(PlayScene::kScenePlay);
         WakeEveryAngel(h);
         PlayToTheEnd(h, 12);
     }},
    {"ShortGame", "a Short Game", kGameModeShortGame,
     [](Harness& h) {
         h.WriteProgress(0);
         h.Start(PlayScene::kScenePlay);
         PlayToTheEnd(h, 12);
     }},
    {"AngelsPlayingAlone", "the angels playing alone", kGameModeClassic,
     [](Harness& h) {
         SaveProgress(h, 4, 3, 3, 0);
         h.Start(PlayScene::kSceneAutoPlay);
         for (int i = 0; i < 3600; ++i) h.Step();
         EXPECT_EQ(h.Current(), PlayScene::kSceneAutoPlay);
     }},
    {"QuitDialogResumedStageAndBothReplays",
     "the quit dialog refused and accepted, the stage resumed, then both replays", kGameModeClassic,
     [](Harness& h) {
         SaveProgress(h, 2, 1, 1, 0);
         h.Start(PlayScene::kScenePlay);
         h.RunTo(60.0f, 12);
         PressEscape(h);
         ASSERT_NE(h.Play(), nullptr);
         EXPECT_TRUE(h.Play()->IsQuitDialogUp());
         h.Play()->OnEvent(PlayScene::kIdNo, PlayScene::kEventButtonClick, 0, 0);
         h.Step();
         PressEscape(h);
         h.Play()->OnEvent(PlayScene::kIdYes, PlayScene::kEventButtonClick, 0, 0);
         h.Step();
         ASSERT_EQ(h.Current(), "SCENE_MAIN_MENU");
         h.Start(PlayScene::kScenePlay);
         PlayToTheEnd(h, 12);
         h.Start(PlayScene::kSceneReplay);
         PlayToTheEnd(h, 0);
         h.Share().m_sReplayPath = h.ModeFile("Replay.Opt").c_str();
         h.Start(PlayScene::kSceneReplayAnyFile);
         PlayToTheEnd(h, 0);
     }},
};

// A case prints as its name (in the lists of tests too).
void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }

// One state a test, so that the states run side by side.
class StageState : public ::testing::TestWithParam<StageCase> {};

}  // namespace

// Each case plays its stage on the drawn screen; the harness fails it on any
// miss when it ends.
TEST_P(StageState, FindsItsContent) {
    const StageCase& c = GetParam();
    SCOPED_TRACE(c.what);
    Harness h(c.nMode, true);
    DrawnStage drawn(h);
    c.play(h);
}

INSTANTIATE_TEST_SUITE_P(ContentLookupsE2E, StageState, ::testing::ValuesIn(kStageCases),
                         [](const ::testing::TestParamInfo<StageCase>& info) { return info.param.name; });

// A stage with three angels on a copy of the content whose angel file holds
// only two sprites: the third angel still clears eggs, unseen, and the
// lookup of its sprite by index is what reports the damage.
TEST(ContentLookupsE2E, AnAngelWithoutItsSpriteIsReported) {
    Harness h(kGameModeClassic, true);
    const std::filesystem::path kan = testsupport::FindCaseBlind(h.Dir(), "data/Bot01.kan");
    std::vector<char> bytes;
    {
        std::ifstream in(kan, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The header: the magic's length and bytes, the version, then the count
    // of sprites, which drops to two (the third's bytes are never read).
    const std::string magic = "KORVANE_SPRITECOLLECTION";
    const size_t countAt = 4 + magic.size() + 4;
    ASSERT_GE(bytes.size(), countAt + 4);
    ASSERT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 4 + long(magic.size())), magic);
    ASSERT_EQ(bytes[countAt], 3) << "the content holds three angels";
    bytes[countAt] = 2;
    std::ofstream(kan, std::ios::binary | std::ios::trunc).write(bytes.data(), long(bytes.size()));

    DrawnStage drawn(h);
    SaveProgress(h, 4, 3, 3, 0);
    h.Start(PlayScene::kScenePlay);
    WakeEveryAngel(h);
    h.RunTo(20.0f, 12);
    const std::vector<std::string> misses = h.TakeContentMisses();
    EXPECT_NE(std::find(misses.begin(), misses.end(), "sprite by index\tdata\\Bot01.kan#2"), misses.end())
        << misses.size() << " misses, none of the third angel";
    // The first two angels' sprites are there: only the third is missing.
    for (const std::string& m : misses) EXPECT_EQ(m, "sprite by index\tdata\\Bot01.kan#2");
}

namespace {

// Every scene of the game's table, entered by the headless runner on a data
// folder that a player has used: a finished stage's replays, a saved replay
// and a game in progress with three angels. The folder is made once per
// process; each scene runs on a copy of its own.
class SceneLookups : public ::testing::TestWithParam<std::string> {
public:
    static void SetUpTestSuite() {
        s_pPlayed = new testsupport::TempFolder;
        const std::string& played = s_pPlayed->Path();
        {
            Harness h(kGameModeClassic, true);
            SaveProgress(h, 2, 1, 3, 1);
            h.Start(PlayScene::kScenePlay);
            PlayToTheEnd(h, 12);
            ASSERT_TRUE(h.Share().SavePlayerName());
            std::filesystem::copy(h.Dir() + "/profile", played + "/profile", std::filesystem::copy_options::recursive);
        }
        std::filesystem::create_directories(played + "/Replay");
        std::filesystem::copy_file(testsupport::FindCaseBlind(played, "profile/Tester/Classic_Mode/Replay.Opt"),
                                   played + "/Replay/Saved.RP");
        s_bReady = true;
    }
    static void TearDownTestSuite() {
        delete s_pPlayed;
        s_pPlayed = nullptr;
        s_bReady = false;
    }

protected:
    static testsupport::TempFolder* s_pPlayed;
    static bool s_bReady;
};

testsupport::TempFolder* SceneLookups::s_pPlayed = nullptr;
bool SceneLookups::s_bReady = false;

std::vector<std::string> SceneNames() {
    int count = 0;
    const SceneTableEntry* table = GetSceneTable(&count);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(table[i].name);
    return names;
}

}  // namespace

TEST_P(SceneLookups, FindsItsContent) {
    ASSERT_TRUE(s_bReady) << "the played folder was not made";
    testsupport::TempFolder folder;
    std::filesystem::copy(s_pPlayed->Path(), folder.Path(), std::filesystem::copy_options::recursive);
    // Long enough for every scene to come in; a click at the middle of the
    // screen and one low on it take the scene one step on.
    e2etest::RunHeadless(folder.Path(), GetParam(), 400, "200 click 320 240\n300 click 320 400\n");
}

INSTANTIATE_TEST_SUITE_P(ContentLookupsE2E, SceneLookups, ::testing::ValuesIn(SceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
