// A new player's whole session (a profile made through its dialog, a stage,
// the replay saved from the result, the high scores) on freshly generated
// content: every file the game writes lands in the data folder, the content
// folder keeps every entry's bytes, mode and time, and generating the content
// again leaves the player's data folder as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/CaseBlindPath.h"
#include "support/FolderSnapshot.h"
#include "support/RunCommand.h"

namespace fs = std::filesystem;
using testsupport::RunCommand;

namespace {

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(PlayerData, ASessionWritesOnlyToTheDataFolderAndARebuildLeavesItAlone) {
    char tmpl[] = "/tmp/plomver_player_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl, content = dir / "content", data = dir / "data", script = dir / "script.txt";
    const std::string generate = std::string("\"") + PLOMVER_CONTENT_TOOL + "\" '" + content.string() + "' > /dev/null";
    RunCommand(generate);
    fs::create_directories(data);
    const testsupport::FolderSnapshot contentBefore = testsupport::SnapshotWithTimes(content.string());

    const struct {
        const char* start;
        int frames;
        const char* script;
        const char* endsIn;
    } session[] = {
        // No player yet: the name dialog opens at once; its Ok makes the profile.
        {"SCENE_SELECT_PROFILE", 160, "60 text Ann\n80 click 255 276\n", "SCENE_MAIN_MENU"},
        {"SCENE_PLAY_VELMORA", 430, "", "SCENE_PLAY_VELMORA"},
        // The stage left a replay: Save Replay, then the save dialog's Save.
        {"SCENE_SHOW_RESULT", 300, "150 click 395 322\n260 click 412 253\n", nullptr},
        {"SCENE_HIGH_SCORE", 100, "", "SCENE_HIGH_SCORE"},
    };
    for (const auto& run : session) {
        SCOPED_TRACE(run.start);
        std::ofstream(script) << run.script;
        const std::string out = RunCommand(std::string(PLOMVER_BINARY_DIR) + "/plomver-headless --content '" +
                                    content.string() + "' --dir '" + data.string() + "' --start " + run.start +
                                    " --frames " + std::to_string(run.frames) + " --script '" + script.string() +
                                    "'");
        if (run.endsIn != nullptr) {
            EXPECT_NE(out.find(run.endsIn), std::string::npos) << out;
        }
    }

    EXPECT_EQ(contentBefore, testsupport::SnapshotWithTimes(content.string())) << "the session changed the content";
    EXPECT_EQ((std::vector<std::string>{"content", "data", "script.txt"}), Names(dir));
    for (const char* save : {"profile/nplay.dat", "profile/Ann/Classic_Mode/Replay.Opt", "Replay/Replay.RP",
                             "data/hscore.dat"})
        EXPECT_TRUE(fs::is_regular_file(testsupport::FindCaseBlind(data, save))) << save;
    std::vector<std::string> top = Names(data);
    for (std::string& name : top)
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    std::sort(top.begin(), top.end());
    EXPECT_EQ((std::vector<std::string>{"data", "profile", "replay"}), top);

    // A rebuild writes the content again and nothing of the player's.
    const testsupport::FolderSnapshot dataBefore = testsupport::SnapshotWithTimes(data.string());
    RunCommand(generate);
    EXPECT_EQ(dataBefore, testsupport::SnapshotWithTimes(data.string()));
    fs::remove_all(dir);
}
