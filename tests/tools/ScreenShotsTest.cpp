// Pictures of every screen, taken by the headless runner from the generated
// game folder with a data folder of its own and written into build/shots/,
// so anyone can look at the whole game in one folder: loading, title,
// profiles and their two refusals, menu (also greeting the widest name),
// options, upgrades, a stage with its first tip and a trophy, the stage
// result and its save dialog, the replay browser with a replay chosen, high
// scores, the hall of fame and every extra-money page. Each run must end
// where it was sent and each picture must show more than one colour.
#include <gtest/gtest.h>

#include "engine/core/String.h"
#include "platform/Files.h"
#include "play/GameProgress.h"
#include "play/TrophyCounters.h"
#include "support/FolderSnapshot.h"
#include "support/PngFile.h"

#include <array>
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

struct ScreenRun {
    const char* start;
    int frames;
    std::string script;                              // "FRAME EVENT" lines
    std::vector<std::pair<int, std::string>> shots;  // frame, picture name
    const char* endsIn;
};

std::string RunRunner(const fs::path& game, const ScreenRun& r) {
    const fs::path script = game.parent_path() / "shots-script.txt";
    std::ofstream(script) << r.script;
    std::string cmd = std::string(PLOMVER_BINARY_DIR) + "/plomver-headless --dir '" + game.string() + "' --start " +
                      r.start + " --frames " + std::to_string(r.frames) + " --script '" + script.string() + "'";
    for (const auto& [frame, name] : r.shots)
        cmd += " --shot " + std::to_string(frame) + ":'" + (kShots / (name + ".png")).string() + "'";
    std::string out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (p == nullptr) return out;
    std::array<char, 256> buf;
    while (fgets(buf.data(), int(buf.size()), p)) out += buf.data();
    EXPECT_EQ(pclose(p), 0) << cmd << "\n" << out;
    return out;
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

    std::string pages, pageClicks;
    std::vector<std::pair<int, std::string>> pageShots;
    for (int k = 0; k < 8; ++k) {
        pageShots.push_back({60 + 40 * k, "13-extra-money-page-" + std::to_string(k + 1)});
        if (k < 7) pageClicks += std::to_string(62 + 40 * k) + " click 512 414\n";
    }
    const ScreenRun runs[] = {
        {"SCENE_LOAD", 40, "", {{30, "01-loading"}}, "SCENE_LOAD"},
        {"SCENE_TITLE", 310, "", {{100, "02-title-maker"}, {300, "02-title"}}, "SCENE_TITLE"},
        {"SCENE_SELECT_PROFILE", 100, "", {{90, "03-profiles"}}, "SCENE_SELECT_PROFILE"},
        {"SCENE_MAIN_MENU", 170, "100 click 320 196\n", {{90, "04-menu"}, {160, "04-menu-play"}}, "SCENE_MAIN_MENU"},
        {"SCENE_OPTION", 100, "", {{90, "05-options"}}, "SCENE_OPTION"},
        {"SCENE_UPGRADEOPTION", 130, "", {{120, "06-upgrades"}}, "SCENE_UPGRADEOPTION"},
        // The first stage opens its first tip after five seconds.
        {"SCENE_PLAY_VELMORA", 430, "", {{270, "07-stage"}, {420, "08-tip"}}, "SCENE_PLAY_VELMORA"},
        // Both tips closed, a click on a group of two blue eggs earns the
        // trophy that was one egg away.
        {"SCENE_PLAY_VELMORA", 820, "500 click 320 240\n620 click 320 240\n680 click 127 161\n",
         {{810, "08-trophy"}}, "SCENE_PLAY_VELMORA"},
        // The stage left a replay: the result, then its save dialog, saved.
        {"SCENE_SHOW_RESULT", 300, "150 click 395 322\n260 click 412 253\n",
         {{120, "09-result"}, {240, "09-result-save"}}, nullptr},
        {"SCENE_LOAD_REPLAY", 190, "100 click 80 120\n", {{180, "10-replays"}}, "SCENE_LOAD_REPLAY"},
        {"SCENE_HIGH_SCORE", 100, "", {{90, "11-high-scores"}}, "SCENE_HIGH_SCORE"},
        // The pointer over the first trophy shows its description.
        {"SCENE_HALL_OF_FAME", 130, "100 move 56 114\n", {{120, "12-hall-of-fame"}}, "SCENE_HALL_OF_FAME"},
        {"SCENE_EXTRAMONEY", 360, pageClicks, pageShots, "SCENE_EXTRAMONEY"},
        // The profile screen's two refusals (a leading dot, a name in use in
        // other capitals), then a player with a name as wide as the name
        // field takes, greeted by the menu. Last: it changes the player.
        {"SCENE_SELECT_PROFILE", 330,
         "20 click 447 162\n25 click 316 235\n30 text .Bob\n40 click 255 278\n70 click 320 278\n80 click 385 278\n"
         "90 click 447 162\n95 click 316 235\n100 text tester\n110 click 255 278\n140 click 320 278\n"
         "150 click 385 278\n160 click 447 162\n165 click 316 235\n170 text WWWWWWWWWWWWWWWWWWWWWWWW\n"
         "180 click 255 278\n190 click 447 324\n",
         {{60, "03-profiles-bad-name"}, {130, "03-profiles-name-taken"}, {320, "04-menu-wide-name"}},
         "SCENE_MAIN_MENU"},
    };
    for (const ScreenRun& r : runs) {
        SCOPED_TRACE(r.start);
        for (const auto& shot : r.shots) fs::remove(kShots / (shot.second + ".png"));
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
    }
    EXPECT_TRUE(fs::exists(game / "Replay" / "Replay.RP")) << "the result's save dialog did not save";
    EXPECT_TRUE(fs::exists(game / "data" / "hscore.dat")) << "the high scores were not saved";
    EXPECT_EQ(content, testsupport::SnapshotWithTimes(PLOMVER_GAME_DIR)) << "a run changed the content folder";
    fs::remove_all(dir);
}
