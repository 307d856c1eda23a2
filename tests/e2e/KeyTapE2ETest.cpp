// Keys tapped as a quick player taps them, pressed and released between two
// frames (the runner's `key NAME`), through the headless runner: each tap
// does what the held key does, and the same run without it stays where it
// was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "play/GameProgress.h"
#include "play/TutorialFlags.h"
#include "support/TempFolder.h"
#include "HeadlessRunner.h"

namespace {

namespace fs = std::filesystem;

const std::string kStage = std::string(PLOMVER_SOURCE_DIR) + "/tests/e2e/data/classic_stage.opt";

// The screen centres of the replay browser's "View" and of the quit
// dialog's "Yes", from the scenes' layouts.
constexpr const char* kClickView = "70 click 394 253\n";
constexpr const char* kClickYes = "140 click 255 258\n";

// The game folder of a run: a copy of the build's game data.
class GameFolder : public testsupport::TempFolder {
public:
    GameFolder() { fs::copy(PLOMVER_GAME_DIR, Path(), fs::copy_options::recursive); }
    void CopyStage(const std::string& relative) const {
        fs::create_directories(fs::path(Host(relative)).parent_path());
        fs::copy_file(kStage, Host(relative), fs::copy_options::overwrite_existing);
    }
    // Every tip seen, so that none stops the stage.
    void SeeAllTips() const {
        TutorialFlags tips;
        for (int i = 0; i < TutorialFlags::kCount; ++i)
            tips.SetValue(1, i);
        ASSERT_TRUE(tips.Save(GetModeFolder(-1, "") + kTutorialFileName));
    }
};

TEST(KeyTapE2E, ATapWithinOneFrameActsAsTheHeldKey) {
    struct Case {
        const char* what;
        const char* start;
        void (*prepare)(const GameFolder&);
        std::string before, tap, after;  // script lines
        int frames;
        const char* withTap;
        const char* withoutTap;
    };
    const Case cases[] = {
        {"Enter leaves a replay opened from the browser", "SCENE_LOAD_REPLAY",
         [](const GameFolder& g) { g.CopyStage("Replay/golden.RP"); }, kClickView, "250 key ENTER\n", "", 300,
         "SCENE_LOAD_REPLAY", "SCENE_PLAY_VELMORA_REPLAYANYFILE"},
        {"End leaves the replay of the last stage", "SCENE_PLAY_VELMORA_REPLAY",
         [](const GameFolder& g) { g.CopyStage("Classic_Mode/Replay.Opt"); }, "", "150 key END\n", "", 200,
         "SCENE_UPGRADEOPTION", "SCENE_PLAY_VELMORA_REPLAY"},
        {"Escape in play opens the quit dialog", "SCENE_PLAY_VELMORA",
         [](const GameFolder& g) { g.SeeAllTips(); }, "", "100 key ESCAPE\n", kClickYes, 200, "SCENE_MAIN_MENU",
         "SCENE_PLAY_VELMORA"},
        {"Enter in play opens the quit dialog", "SCENE_PLAY_VELMORA",
         [](const GameFolder& g) { g.SeeAllTips(); }, "", "100 key ENTER\n", kClickYes, 200, "SCENE_MAIN_MENU",
         "SCENE_PLAY_VELMORA"},
        {"Enter skips the title", "SCENE_TITLE", [](const GameFolder&) {}, "", "80 key ENTER\n", "", 100,
         "SCENE_SELECT_PROFILE", "SCENE_TITLE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool tapped : {true, false}) {
            GameFolder game;
            c.prepare(game);
            const std::string out = e2etest::RunHeadless(game.Path(), c.start, c.frames,
                                                         c.before + (tapped ? c.tap : std::string()) + c.after);
            EXPECT_EQ(std::string(tapped ? c.withTap : c.withoutTap) + "\n", out) << (tapped ? "tapped" : "untouched");
        }
    }
}

}  // namespace
