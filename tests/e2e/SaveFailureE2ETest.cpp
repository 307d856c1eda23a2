// A stage left on a full disk: every file the play scene writes on leaving
// fails, each failure is logged with its file, the player sees one box, and
// the files from before stay as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/StageHarness.h"
#include "engine/core/SaveFailures.h"
#include "platform/FileTestSeams.h"
#include "platform/headless/HeadlessMessageBox.h"
#include "support/RunCommand.h"
#include "support/SmallDisk.h"

using stagetest::Harness;

TEST(SaveFailureE2E, AStageLeftOnAFullDiskKeepsTheOldFilesAndTellsThePlayerOnce) {
    Harness h(kGameModeClassic);
    std::filesystem::create_directory(h.Dir() + "/Log");
    h.WriteProgress(3);
    ASSERT_EQ(h.RawSize("Current.Opt"), 92);
    h.Start(PlayScene::kScenePlay);
    h.RunTo(20.0f, 12);
    ASSERT_NE(h.Play(), nullptr);

    ResetSaveFailureNoticeForTests();
    platform::headless::ClearMessageBoxes();
    platform::FailReplaceWritesForTests(10, 0);
    h.Play()->OnEvent(PlayScene::kIdYes, PlayScene::kEventButtonClick, 0, 0);
    h.Step();
    platform::FailReplaceWritesForTests(0, 0);
    ASSERT_EQ(h.Current(), "SCENE_MAIN_MENU");

    // The stage between stages is still the old progress record.
    EXPECT_EQ(h.RawSize("Current.Opt"), 92);
    EXPECT_EQ(h.ReadProgress("Current.Opt").GetStage(), 3);
    EXPECT_FALSE(h.Exists("Replay.Opt"));
    EXPECT_FALSE(platform::FileExists("profile\\Tester\\HOF\\HOF.dat"));

    std::string log;
    for (const auto& e : std::filesystem::directory_iterator(h.Dir() + "/Log")) {
        std::ifstream in(e.path(), std::ios::binary);
        log += std::string(std::istreambuf_iterator<char>(in), {});
    }
    for (const std::string file : {"HOF\\HOF.dat", "HOF\\TTR.dat", "Classic_Mode\\Current.Opt",
                                   "Classic_Mode\\Replay.Opt"})
        EXPECT_NE(log.find("Could not save profile\\Tester\\" + file + ": No space left on device"),
                  std::string::npos)
            << file << "\n" << log;
    const auto& boxes = platform::headless::GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].text, "Your trophies could not be saved: No space left on device.\n\nThe file: " + h.Dir() +
                                 "/profile/Tester/HOF/HOF.dat");

    // The next play resumes nothing and starts from the kept record.
    h.Start(PlayScene::kScenePlay);
    h.Step();
    ASSERT_NE(h.Play(), nullptr);
    EXPECT_LT(h.Play()->GetStageClock(), 1.0f);
    EXPECT_EQ(h.Play()->GetProgressAtStart().GetStage(), 3);
}

// The runner started on a data folder where nothing can be written: the
// game says so in its box at once, plays its frames and exits 0; the box is
// the only one, and the file from before stays whole.
TEST(SaveFailureE2E, AStartOnADataFolderWhereNothingCanBeWrittenSaysSoAndPlaysOn) {
    const struct {
        const char* name;
        const char* reason;
        bool readOnly;
    } rows[] = {{"a full disk", "No space left on device", false},
                {"a read-only file system", "Read-only file system", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::SmallDisk disk;
        if (!disk.Ready()) GTEST_SKIP() << "no tmpfs can be mounted here (not root?)";
        std::ofstream(disk.Path() + "/Sound.dat", std::ios::binary) << std::string("\x01\0\0\0", 4);
        ASSERT_TRUE(row.readOnly ? disk.MakeReadOnly() : disk.Fill());
        const std::string out = testsupport::RunCommand(std::string(PLOMVER_BINARY_DIR) +
                                                        "/plomver-headless --frames 120 --dir '" + disk.Path() + "'");
        const std::string box = std::string("plomver-headless: message box \"Error\": Nothing can be saved in your "
                                            "data folder: ") +
                                row.reason + ". You can play, but what you do is not kept.";
        EXPECT_NE(std::string::npos, out.find(box)) << out;
        EXPECT_EQ(out.find("message box"), out.rfind("message box")) << "more than one box\n" << out;
        std::ifstream in(disk.Path() + "/Sound.dat", std::ios::binary);
        EXPECT_EQ(std::string("\x01\0\0\0", 4), std::string(std::istreambuf_iterator<char>(in), {}));
    }
}
