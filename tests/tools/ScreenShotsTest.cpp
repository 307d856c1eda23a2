// Pictures of every screen, taken by the headless runner from the generated
// game folder with a data folder of its own and written into build/shots/,
// so anyone can look at the whole game in one folder: loading, title,
// profiles and their two refusals, menu (also greeting the widest name),
// options, upgrades, a stage with its first tip and a trophy, the stage
// result and its save dialog, the replay browser with a replay chosen, high
// scores, the hall of fame and every extra-money page. Each run must end
// where it was sent and each picture must show more than one colour, and no
// run may ask the content for anything it does not hold.
#include <gtest/gtest.h>

#include "engine/core/String.h"
#include "platform/Files.h"
#include "play/GameProgress.h"
#include "play/TrophyCounters.h"
#include "support/CaseBlindPath.h"
#include "support/ContentMisses.h"
#include "support/FolderSnapshot.h"
#include "support/PngFile.h"
#include "support/RunCommand.h"
#include "support/WholeSession.h"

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

using testsupport::ScreenRun;

std::string RunRunner(const fs::path& game, const ScreenRun& r) {
    const fs::path script = game.parent_path() / "shots-script.txt";
    const fs::path misses = game.parent_path() / "shots-content-misses.txt";
    std::ofstream(script) << r.script;
    std::string cmd = std::string(PLOMVER_BINARY_DIR) + "/plomver-headless --dir '" + game.string() + "' --start " +
                      r.start + " --frames " + std::to_string(r.frames) + " --script '" + script.string() +
                      "' --content-misses '" + misses.string() + "'";
    for (const auto& [frame, name] : r.shots)
        cmd += " --shot " + std::to_string(frame) + ":'" + (kShots / (name + ".png")).string() + "'";
    const std::string out = testsupport::RunCommand(cmd);
    testsupport::ExpectOnlyOptionalMisses(testsupport::ReadMissFile(misses.string()), r.start);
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

    const std::vector<ScreenRun> runs = testsupport::WholeSessionRuns();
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
    EXPECT_TRUE(fs::exists(testsupport::FindCaseBlind(game, "Replay/Replay.RP"))) << "the result's save dialog did not save";
    EXPECT_TRUE(fs::exists(testsupport::FindCaseBlind(game, "data/hscore.dat"))) << "the high scores were not saved";
    EXPECT_EQ(content, testsupport::SnapshotWithTimes(PLOMVER_GAME_DIR)) << "a run changed the content folder";
    fs::remove_all(dir);
}
