// Whole-game runs of the upgrade, hall-of-fame and extra-money scenes
// through the headless runner: scripted clicks, where the run ends and what
// it leaves in the working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "play/GameProgress.h"
#include "platform/Files.h"
#include "support/TempFolder.h"
#include "HeadlessRunner.h"

namespace {

std::string RunGame(const std::string& dir, const std::string& start, int frames, const std::string& script) {
    return e2etest::RunHeadless(dir, start, frames, script);
}

class SceneRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(PLOMVER_GAME_DIR, folder.Path(), std::filesystem::copy_options::recursive);
    }
    testsupport::TempFolder folder;
};

TEST_F(SceneRun, UpgradeThenPlayCarriesThePurchaseIntoTheStage) {
    GameProgress p;
    p.SetMode(kGameModeClassic);
    p.SetMoney(6000);
    ASSERT_TRUE(p.SaveToFile(GetModeFolder(kGameModeClassic, "") + "Current.Opt"));
    // The panel has slid in after a second; buy the board, then play.
    const std::string out = RunGame(folder.Path(), "SCENE_UPGRADEOPTION", 200,
                                    "70 click 467 103\n80 click 170 217\n");
    EXPECT_NE(out.find("SCENE_PLAY_VELMORA"), std::string::npos) << out;
    GameProgress after;
    ASSERT_TRUE(after.LoadFromFile("Classic_Mode\\Current.Opt"));
    EXPECT_EQ(after.GetBoardSize(), 1);
    EXPECT_EQ(after.GetMoney(), 1000);
}

TEST_F(SceneRun, HallOfFameBackLeadsToTheMainMenuAndWritesTheTrophies) {
    const std::string out = RunGame(folder.Path(), "SCENE_HALL_OF_FAME", 200, "70 click 482 426\n");
    EXPECT_NE(out.find("SCENE_MAIN_MENU"), std::string::npos) << out;
    EXPECT_TRUE(folder.Exists("HOF/HOF.dat"));
}

TEST_F(SceneRun, ExtraMoneyPagesLinksAndCloseToTheMainMenu) {
    const std::string out = RunGame(folder.Path(), "SCENE_EXTRAMONEY", 150,
                                    "50 click 512 414\n60 click 512 414\n70 click 320 342\n80 click 320 414\n");
    EXPECT_NE(out.find("SCENE_MAIN_MENU"), std::string::npos) << out;
}

}  // namespace
