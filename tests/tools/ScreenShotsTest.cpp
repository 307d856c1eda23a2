// Pictures of every screen, taken by the headless runner from the generated
// game folder with a data folder of its own and written into build/shots/,
// so anyone can look at the whole game in one folder: loading, title,
// profiles and their two refusals, menu (also greeting the widest name),
// options, upgrades, a stage with its first tip and a trophy, the stage
// result and its save dialog, the replay browser with a replay chosen, high
// scores, the hall of fame and every extra-money page; then a seasoned
// player with the widest name the name box takes, three angels (asleep and
// awake), the largest boards of Classic and Short Game, two trophies won at
// once, every upgrade bought, high scores of ordinary long names beside
// ten-digit scores and replays playing, the play panel at the largest and
// the widest score; and a player whose Thai
// name stacks vowels and tone marks on the tall consonants, and one whose
// name is a row of every consonant class, in the players list and greeted
// by the menu. Each run must end where it was sent, each
// picture must show more than one colour, no text may be drawn outside its
// box (or cut by a clip) in any frame of any run, and no run may ask the
// content for anything it does not hold.
#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "engine/core/CompressedFile.h"
#include "engine/core/Stream.h"
#include "engine/core/String.h"
#include "engine/gfx/ImageCache.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteAnim.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteLayer.h"
#include "platform/Files.h"
#include "play/Board.h"
#include "play/GameProgress.h"
#include "play/PlayScene.h"
#include "play/TutorialFlags.h"
#include "scenes/HighScoreTable.h"
#include "play/TrophyCounters.h"
#include "support/CaseBlindPath.h"
#include "support/ContentMisses.h"
#include "support/FolderSnapshot.h"
#include "support/PngFile.h"
#include "support/RunCommand.h"
#include "support/WholeSession.h"

#include <array>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path kShots = fs::path(PLOMVER_BINARY_DIR) / "shots";
// The trophy for clearing a thousand eggs.
const int kFirstEggsTrophy = 4;

using testsupport::ScreenRun;

// The main menu's Short Game entry and the replay browser's View button.
const char* const kShortGameEntry = "320 265";
const char* const kReplayViewButton = "394 253";

// The file the runner lists the spilt texts in, beside the data folder.
fs::path SpillFile(const fs::path& game) { return game.parent_path() / "caption-spills.txt"; }

std::string RunRunner(const fs::path& game, const ScreenRun& r) {
    const fs::path script = game.parent_path() / "shots-script.txt";
    const fs::path misses = game.parent_path() / "shots-content-misses.txt";
    std::ofstream(script) << r.script;
    std::string cmd = std::string(PLOMVER_BINARY_DIR) + "/plomver-headless --dir '" + game.string() + "' --start " +
                      r.start + " --frames " + std::to_string(r.frames) + " --script '" + script.string() +
                      "' --caption-spills '" + SpillFile(game).string() + "' --content-misses '" + misses.string() +
                      "'";
    for (const auto& [frame, name] : r.shots)
        cmd += " --shot " + std::to_string(frame) + ":'" + (kShots / (name + ".png")).string() + "'";
    const std::string out = testsupport::RunCommand(cmd);
    testsupport::ExpectOnlyOptionalMisses(testsupport::ReadMissFile(misses.string()), r.start);
    return out;
}

// One run: its shots are taken and checked, it ends where it should, and no
// text of any frame was drawn outside its box or cut by a clip.
void RunAndCheck(const fs::path& game, const ScreenRun& r) {
    SCOPED_TRACE(r.start);
    for (const auto& shot : r.shots) fs::remove(kShots / (shot.second + ".png"));
    fs::remove(SpillFile(game));
    const std::string out = RunRunner(game, r);
    if (r.endsIn != nullptr) {
        EXPECT_NE(out.find(r.endsIn), std::string::npos) << out;
    }
    for (const auto& [frame, name] : r.shots) {
        const fs::path png = kShots / (name + ".png");
        int w = 0, h = 0;
        std::vector<uint32_t> px;
        ASSERT_TRUE(testsupport::ReadPng(png.string(), &w, &h, &px)) << name;
        EXPECT_EQ(w, 640);
        EXPECT_GT(std::set<uint32_t>(px.begin(), px.end()).size(), 64u) << name << " is (nearly) one flat colour";
    }
    std::ifstream spills(SpillFile(game));
    ASSERT_TRUE(spills) << "the runner wrote no text check";
    for (std::string line; std::getline(spills, line);)
        ADD_FAILURE() << "text outside its box: " << line;
}

// The middles of the play scene's sleeping angel windows, as the content
// places them (the awake ones stand in the same places).
std::vector<Point> AngelWindowMiddles() {
    const std::string previous = platform::GetBaseFolder();
    platform::SetBaseFolder(PLOMVER_GAME_DIR);
    ImageCache cache;
    SpriteCollection c;
    c.SetImageCache(&cache);
    std::vector<Point> middles;
    if (c.LoadFromFile("data\\BG1.kan")) {
        const Sprite* layout = c.Find("BG_CBOT1");
        for (int i = 0; i < 3; ++i) {
            const Sprite* picture = c.Find(("BG_CBOT" + std::to_string(i + 1) + "_BTN").c_str());
            // The window's pane is the first layer of its picture.
            Rect at, size;
            if (layout && layout->GetAnim(0) && layout->GetAnim(0)->GetLayer(i) && picture && picture->GetAnim(0) &&
                picture->GetAnim(0)->GetLayer(0) && layout->GetAnim(0)->GetLayer(i)->GetBounds(&at, 0.0f) &&
                picture->GetAnim(0)->GetLayer(0)->GetBounds(&size, 0.0f))
                middles.push_back(Point(at.left + size.Width() / 2, at.top + size.Height() / 2));
        }
    }
    platform::SetBaseFolder(previous);
    return middles;
}

// The pixels of a shot inside r (inclusive edges).
std::vector<uint32_t> ShotPart(const std::string& name, const Rect& r) {
    int w = 0, h = 0;
    std::vector<uint32_t> px, part;
    if (!testsupport::ReadPng((kShots / (name + ".png")).string(), &w, &h, &px)) return part;
    for (int y = r.top; y <= r.bottom && y < h; ++y)
        for (int x = r.left; x <= r.right && x < w; ++x) part.push_back(px[size_t(y) * size_t(w) + size_t(x)]);
    return part;
}

// The seasoned player: the widest name the name box takes (15 W, 210 of its
// 220 pixels).
const std::string kSeasonedName(15, 'W');

void SetSeasonedName(const fs::path& game) {
    fs::create_directories(game / "profile" / kSeasonedName);
    const uint32_t n = static_cast<uint32_t>(kSeasonedName.size());
    const char length[4] = {char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
    std::ofstream(game / "profile" / "nplay.dat", std::ios::binary) << std::string(length, 4) << kSeasonedName;
}

// The seasoned player's saves, written by the game's own writers: Classic
// between stages 26 and 27 with everything bought (the largest board, three
// angels, every colour, the combo shot) and a total score past 100 million;
// every tip seen; every trophy won, or all but the two total-score trophies
// (30 and 100 million), which the first moment of a stage then wins together.
void WriteSeasonedSaves(const fs::path& game, bool bTotalScoreTrophiesToWin) {
    const std::string previous = platform::GetBaseFolder();
    platform::SetBaseFolder(game.string());
    const String profile = String("profile\\") + kSeasonedName.c_str();
    const String classic = GetModeFolder(kGameModeClassic, profile);
    // A stage left half-played would be resumed: every run starts between stages.
    platform::DeleteFile((classic + "Current.Opt").GetData());
    GameProgress progress;
    progress.Reset();
    progress.SetMode(kGameModeClassic);
    for (int c = 0; c < 4; ++c) progress.SetEggLevel(c, 1);
    progress.SetBoardSize(7);
    progress.SetAngelRuzo(3);
    progress.SetStage(26);
    progress.SetMoney(1987654321);
    progress.SetTotalScore(123456789);
    progress.SetComboShot(1);
    EXPECT_EQ(progress.SaveToFile(classic + "Current.Opt"), 1);

    const String hallOfFame = GetModeFolder(kModeFolderHallOfFame, profile);
    TrophyCounters trophies;
    for (int i = 0; i < kTrophyCount; ++i) trophies.Set(GetTrophyThreshold(i), i);
    if (bTotalScoreTrophiesToWin) {
        trophies.Set(0, 22);
        trophies.Set(0, 23);
    }
    EXPECT_EQ(trophies.SaveToFile(hallOfFame + kTrophyFileName), 1);
    TutorialFlags tips;
    for (int i = 0; i < TutorialFlags::kCount; ++i) tips.SetValue(1, i);
    EXPECT_EQ(tips.Save(hallOfFame + kTutorialFileName), 1);

    // Both tables full of the widest names, the best with the widest score.
    fs::create_directories(game / "data");
    HighScoreTables scores;
    scores.Reset();
    for (int row = 0; row < kHighScoreRows; ++row) {
        scores.classic.names[row] = (std::string(13, 'W') + char('A' + row)).c_str();
        scores.classic.scores[row] = 1999999999 - row;
        scores.shortGame.names[row] = (std::string(13, 'M') + char('A' + row)).c_str();
        scores.shortGame.scores[row] = 999999999 - row;
    }
    EXPECT_EQ(scores.Save(), 1);
    platform::SetBaseFolder(previous);
}

// Both tables full of ordinary long names beside ten-digit scores.
void WriteLongNameScores(const fs::path& game) {
    const std::string previous = platform::GetBaseFolder();
    platform::SetBaseFolder(game.string());
    fs::create_directories(game / "data");
    const char* const names[kHighScoreRows] = {"Christophe Lemaire-Dubois", "Wojciech Mazurkiewicz",
                                               "Anne-Sophie Vanderberghe", "Maximilian Oberhofer",
                                               "Bartholomew Fitzgerald"};
    const int32_t classic[kHighScoreRows] = {2147483647, 1987654321, 1234567890, 1000000000, 999999999};
    HighScoreTables scores;
    scores.Reset();
    for (int row = 0; row < kHighScoreRows; ++row) {
        scores.classic.names[row] = names[row];
        scores.classic.scores[row] = classic[row];
        scores.shortGame.names[row] = names[kHighScoreRows - 1 - row];
        scores.shortGame.scores[row] = classic[row] / 2;
    }
    EXPECT_EQ(scores.Save(), 1);
    platform::SetBaseFolder(previous);
}

// The checked-in half-played Classic stage (three angels awake) as the
// seasoned player's stage to resume, its board's score set to nScore: the
// panel counts up to it.
void WriteResumedStageWithScore(const fs::path& game, int nScore) {
    const std::string previous = platform::GetBaseFolder();
    platform::SetBaseFolder(game.string());
    const String stage = GetModeFolder(kGameModeClassic, String("profile\\") + kSeasonedName.c_str()) + "Current.Opt";
    std::string host;
    ASSERT_TRUE(platform::ResolveGamePath(stage.GetData(), &host));
    fs::copy_file(std::string(PLOMVER_SOURCE_DIR) + "/tests/e2e/data/resumed_stage.opt", host,
                  fs::copy_options::overwrite_existing);
    PlayScene scene;
    {
        CompressedFileReader reader;
        ASSERT_TRUE(reader.Open(stage, 1 << 20));
        ASSERT_EQ(scene.LoadGame(&reader), 1);
    }
    ASSERT_NE(scene.GetBoard(), nullptr);
    // The board's guarded score pair is words 30 and 31 of its record.
    MemoryWriter board;
    ASSERT_EQ(scene.GetBoard()->Save(&board), 1);
    std::vector<uint8_t> bytes = board.GetBytes();
    const uint32_t first = static_cast<uint32_t>(nScore) ^ build_settings::kBoardScoreMask1;
    const uint32_t pair[2] = {first, first ^ build_settings::kBoardScoreMask2};
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < 4; ++i) bytes.at(size_t(120 + 4 * w + i)) = static_cast<uint8_t>(pair[w] >> (8 * i));
    MemoryReader patched(bytes.data(), static_cast<unsigned>(bytes.size()));
    ASSERT_EQ(scene.GetBoard()->Load(&patched), 1);
    ASSERT_EQ(scene.GetBoard()->GetScore(), nScore);
    CompressedFileWriter writer;
    ASSERT_TRUE(writer.Open(stage));
    scene.SaveGame(&writer);
    ASSERT_TRUE(writer.Close());
    platform::SetBaseFolder(previous);
}

}  // namespace

TEST(ScreenShots, EveryScreenIsPhotographedIntoTheShotsFolder) {
    char tmpl[] = "/tmp/plomver_shots_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    // A fresh player's data folder, whatever was played before; the content
    // is the build's game folder, which the runs leave as it was.
    const fs::path dir = tmpl, game = dir / "data";
    fs::create_directories(game);
    const testsupport::FolderSnapshot content = testsupport::SnapshotWithTimes(PLOMVER_GAME_DIR);
    // A player who has played before: the menus greet them by name.
    fs::create_directories(game / "profile" / "Tester");
    std::ofstream(game / "profile" / "nplay.dat", std::ios::binary) << std::string("\x06\0\0\0Tester", 10);
    // One egg short of a trophy: the stage's first group earns it.
    {
        const std::string previous = platform::GetBaseFolder();
        platform::SetBaseFolder(game.string());
        TrophyCounters trophies;
        trophies.Set(GetTrophyThreshold(kFirstEggsTrophy) - 1, kFirstEggsTrophy);
        EXPECT_EQ(trophies.SaveToFile(GetModeFolder(kModeFolderHallOfFame, String("profile\\Tester")) + kTrophyFileName), 1);
        platform::SetBaseFolder(previous);
    }
    fs::create_directories(kShots);

    for (const ScreenRun& r : testsupport::WholeSessionRuns()) RunAndCheck(game, r);
    EXPECT_TRUE(fs::exists(testsupport::FindCaseBlind(game, "Replay/Replay.RP"))) << "the result's save dialog did not save";
    EXPECT_TRUE(fs::exists(testsupport::FindCaseBlind(game, "data/hscore.dat"))) << "the high scores were not saved";
    EXPECT_EQ(content, testsupport::SnapshotWithTimes(PLOMVER_GAME_DIR)) << "a run changed the content folder";
    fs::remove_all(dir);
}

TEST(ScreenShots, ASeasonedPlayersScreensArePhotographedWithEveryCaptionInside) {
    char tmpl[] = "/tmp/plomver_seasoned_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl, game = dir / "data";
    fs::create_directories(game);
    fs::create_directories(kShots);
    SetSeasonedName(game);
    const testsupport::FolderSnapshot content = testsupport::SnapshotWithTimes(PLOMVER_GAME_DIR);

    // The angel windows, asleep and woken one by one, one pointed at, then
    // the quit dialog. Leaving writes the stage's replay.
    const std::vector<Point> windows = AngelWindowMiddles();
    ASSERT_EQ(windows.size(), 3u);
    std::string wake;
    for (int i = 0; i < 3; ++i)
        wake += std::to_string(420 + 20 * i) + " click " + std::to_string(windows[i].x) + " " +
                std::to_string(windows[i].y) + "\n";
    const std::string pointAtSecond =
        "500 move " + std::to_string(windows[1].x) + " " + std::to_string(windows[1].y) + "\n";
    const std::vector<std::pair<bool, ScreenRun>> runs = {
        {false, {"SCENE_UPGRADEOPTION", 130, "", {{120, "20-seasoned-upgrades"}}, "SCENE_UPGRADEOPTION"}},
        {false, {"SCENE_PLAY_VELMORA", 720, wake + pointAtSecond + "560 move 300 470\n600 click 595 465\n",
                 {{90, "21-seasoned-classic-ready"}, {400, "21-seasoned-classic-asleep"}, {520, "21-seasoned-classic-awake"},
                  {580, "21-seasoned-classic-awake-unhovered"}, {700, "21-seasoned-classic-quit"}},
                 "SCENE_PLAY_VELMORA"}},
        // The stage just left, played back.
        {false, {"SCENE_PLAY_VELMORA_REPLAY", 560, "", {{300, "22-seasoned-replay"}, {540, "22-seasoned-replay-awake"}},
                 "SCENE_PLAY_VELMORA_REPLAY"}},
        // Both total-score trophies at the first moment of a stage: the
        // second waits behind the first, and opens once the first is closed.
        {true, {"SCENE_PLAY_VELMORA", 300, "160 click 320 260\n",
                {{1, "23-seasoned-two-trophies-first-frame"}, {12, "23-seasoned-two-trophies-opening"},
                 {150, "23-seasoned-two-trophies"}, {290, "23-seasoned-second-trophy"}},
                "SCENE_PLAY_VELMORA"}},
        {false, {"SCENE_HIGH_SCORE", 100, "", {{90, "24-seasoned-high-scores"}}, "SCENE_HIGH_SCORE"}},
        {false, {"SCENE_SELECT_PROFILE", 100, "", {{90, "25-seasoned-profiles"}}, "SCENE_SELECT_PROFILE"}},
        // The menu greets the player; Short Game from the play panel: a new
        // game on its 10 x 9 board.
        {false, {"SCENE_MAIN_MENU", 700, "100 click 320 196\n160 click " + std::string(kShortGameEntry) + "\n",
                 {{90, "26-seasoned-menu"}, {150, "26-seasoned-menu-play"}, {640, "26-seasoned-short-game"}},
                 "SCENE_PLAY_VELMORA"}},
    };
    for (const auto& [bTrophiesToWin, r] : runs) {
        WriteSeasonedSaves(game, bTrophiesToWin);
        RunAndCheck(game, r);
    }
    WriteLongNameScores(game);
    RunAndCheck(game, {"SCENE_HIGH_SCORE", 100, "", {{90, "24-seasoned-high-scores-long-names"}}, "SCENE_HIGH_SCORE"});
    // The panel at the largest score a stage holds, and at the widest (a
    // stage file may hold a negative one), each counted up to in full.
    for (const auto& [score, name] : {std::pair<int, const char*>{INT_MAX, "29-panel-largest-score"},
                                      std::pair<int, const char*>{INT_MIN, "29-panel-widest-score"}}) {
        WriteSeasonedSaves(game, false);
        WriteResumedStageWithScore(game, score);
        RunAndCheck(game, {"SCENE_PLAY_VELMORA", 800, "", {{790, name}}, "SCENE_PLAY_VELMORA"});
    }
    // The clicks woke the angels: each window shows its other face.
    for (const Point& m : windows) {
        const Rect around(m.x - 10, m.y - 8, m.x + 10, m.y + 8);
        EXPECT_NE(ShotPart("21-seasoned-classic-asleep", around), ShotPart("21-seasoned-classic-awake-unhovered", around))
            << "the window at " << m.x << ", " << m.y << " did not wake its angel";
    }

    // A replay saved under the widest name, chosen in the browser and played.
    WriteSeasonedSaves(game, false);
    RunAndCheck(game, {"SCENE_PLAY_VELMORA", 400, "", {}, "SCENE_PLAY_VELMORA"});
    const fs::path replay = testsupport::FindCaseBlind(game, "profile/" + kSeasonedName + "/Classic_Mode/Replay.Opt");
    ASSERT_TRUE(fs::exists(replay));
    fs::create_directories(game / "Replay");
    fs::copy_file(replay, game / "Replay" / (kSeasonedName + ".RP"), fs::copy_options::overwrite_existing);
    fs::copy_file(replay, game / "Replay" / (std::string(13, 'W') + "M.RP"), fs::copy_options::overwrite_existing);
    RunAndCheck(game, {"SCENE_LOAD_REPLAY", 600, "100 click 80 120\n200 click " + std::string(kReplayViewButton) + "\n",
                       {{180, "27-seasoned-replays"}, {560, "27-seasoned-replay-file"}},
                       "SCENE_PLAY_VELMORA_REPLAYANYFILE"});
    EXPECT_EQ(content, testsupport::SnapshotWithTimes(PLOMVER_GAME_DIR)) << "a run changed the content folder";
    fs::remove_all(dir);
}

TEST(ScreenShots, AThaiNameOnTallConsonantsIsPhotographedInTheListAndTheGreeting) {
    char tmpl[] = "/tmp/plomver_thai_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl, game = dir / "data";
    fs::create_directories(game);
    fs::create_directories(kShots);
    // "ปู่ฟ้าฝั่งฬี" in TIS-620: PO PLA with a lower vowel and a tone mark,
    // FO FAN with a tone mark, FO FA with an upper vowel and a tone mark,
    // LO CHULA with an upper vowel.
    const std::string name = {char(187), char(217), char(232), char(191), char(233), char(210),
                              char(189), char(209), char(232), char(167), char(204), char(212)};
    fs::create_directories(game / "profile" / name);
    fs::create_directories(game / "profile" / "Tester");
    const uint32_t n = static_cast<uint32_t>(name.size());
    std::ofstream(game / "profile" / "nplay.dat", std::ios::binary)
        << std::string{char(n), char(n >> 8), char(n >> 16), char(n >> 24)} << name;
    RunAndCheck(game, {"SCENE_SELECT_PROFILE", 100, "", {{90, "28-thai-name-profiles"}}, "SCENE_SELECT_PROFILE"});
    RunAndCheck(game, {"SCENE_MAIN_MENU", 100, "", {{90, "28-thai-name-menu"}}, "SCENE_MAIN_MENU"});
    // A row of every consonant class under the marks above: KO KAI with an
    // upper vowel and a tone mark, the tall PO PLA, FO FA, FO FAN and LO
    // CHULA with tone marks, upper vowels, both stacked and MAI TAI KHU, and
    // DO CHADA and THO THAN, whose tails hang below, with a vowel and a tone.
    const std::string everyClass = {char(161), char(212), char(232), char(187), char(233), char(189), char(213),
                                    char(232), char(191), char(209), char(233), char(204), char(231), char(174),
                                    char(215), char(232), char(176), char(235)};
    fs::create_directories(game / "profile" / everyClass);
    const uint32_t m = static_cast<uint32_t>(everyClass.size());
    std::ofstream(game / "profile" / "nplay.dat", std::ios::binary)
        << std::string{char(m), char(m >> 8), char(m >> 16), char(m >> 24)} << everyClass;
    RunAndCheck(game, {"SCENE_SELECT_PROFILE", 100, "", {{90, "28-thai-every-class-profiles"}}, "SCENE_SELECT_PROFILE"});
    RunAndCheck(game, {"SCENE_MAIN_MENU", 100, "", {{90, "28-thai-every-class-menu"}}, "SCENE_MAIN_MENU"});
    fs::remove_all(dir);
}
