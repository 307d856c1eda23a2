// Links planted in the game folder, as a hostile account or an archive from
// someone else would plant them: for every row the game runs its real code
// (a played stage, the profile and replay folders, the high scores, the log,
// and whole runs of the headless runner) and a sentinel folder outside keeps
// every name, byte and mode, while the real profiles and replays beside the
// link go on working.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "StageHarness.h"
#include "engine/core/FileStream.h"
#include "engine/core/Log.h"
#include "scenes/HighScoreTable.h"
#include "scenes/ReplayFolder.h"
#include "scenes/SelectProfileScene.h"
#include "support/FolderSnapshot.h"
#include "support/TempFolder.h"
#include "HeadlessRunner.h"

namespace {

using stagetest::Harness;
using testsupport::SentinelFolder;

// The outside folder, holding names the game would write or delete there,
// and what it held before the game ran.
struct Sentinel : SentinelFolder {
    Sentinel() {
        for (const char* name : {"Current.Opt", "Replay.Opt", "HOF.dat", "TTR.dat", "nplay.dat", "hscore.dat", "Old.RP"})
            Write(name, std::string("outside ") + name, 0400);
        MakeDir("Classic_Mode");
        Write("Classic_Mode/Current.Opt", "outside save", 0400);
        MakeDir("Mallory");
        Write("Mallory/keep.txt", "keep", 0400);
        chmod(Host("Classic_Mode").c_str(), 0500);
        chmod(Path().c_str(), 0500);
        before = Snap();
    }
    testsupport::FolderSnapshot before;
};

void Plant(const std::string& target, const std::string& link) {
    ASSERT_EQ(0, symlink(target.c_str(), link.c_str())) << link;
}

// Plays one Classic stage that ends by itself (stage 30 without clicks).
void PlayStage(Harness& h, const char* player) {
    h.Share().m_sPlayerName = player;
    h.WriteProgress(30);
    h.Start(PlayScene::kScenePlay);
    h.RunStage(0);
    EXPECT_EQ(h.Current(), "SCENE_SHOW_RESULT") << player;
}

struct StageRow {
    const char* what;
    const char* player;
    const char* link;    // game-folder path of the planted link
    const char* target;  // inside the sentinel ("" for the sentinel itself)
};

TEST(PlantedLinksE2E, PlayingAsAPlayerWhoseFoldersAreLinksWritesNothingOutside) {
    const StageRow rows[] = {
        {"profile\\Evil -> outside", "Evil", "profile/Evil", ""},
        {"profile\\Bob\\Classic_Mode -> outside", "Bob", "profile/Bob/Classic_Mode", ""},
        {"HOF.dat -> an outside file", "Hof", "profile/Hof/HOF/HOF.dat", "HOF.dat"},
        {"Classic_Mode\\Current.Opt -> an outside file", "Cur", "profile/Cur/Classic_Mode/Current.Opt",
         "Current.Opt"},
    };
    for (const StageRow& row : rows) {
        Sentinel outside;
        Harness h(kGameModeClassic);
        const std::string dir = h.Dir();
        std::filesystem::create_directories(dir + "/" + row.link);
        std::filesystem::remove(dir + "/" + row.link);
        Plant(*row.target ? outside.Host(row.target) : outside.Path(), dir + "/" + row.link);
        PlayStage(h, row.player);
        EXPECT_EQ(outside.before, outside.Snap()) << row.what;

        // A real player beside the link plays and saves as always.
        PlayStage(h, "Tester");
        EXPECT_TRUE(h.Exists("LastGame.Opt")) << row.what;
        EXPECT_TRUE(platform::FileExists("profile\\Tester\\HOF\\HOF.dat")) << row.what;
        EXPECT_EQ(outside.before, outside.Snap()) << row.what;
    }
}

// The profile folder itself a link: nothing outside is listed, made, renamed,
// deleted or written.
TEST(PlantedLinksE2E, ProfileFolderThatIsALink) {
    Sentinel outside;
    testsupport::TempFolder game;
    Plant(outside.Path(), game.Host("profile"));

    SelectProfileScene scene;
    EXPECT_EQ(scene.EnumerateProfiles(), 0);  // "Mallory" outside is no profile
    SelectProfileScene::CreateProfileFolder("Newbie", 1);
    EXPECT_EQ(SelectProfileScene::DeleteProfileFolder("Mallory"), 0);
    EXPECT_EQ(SelectProfileScene::RenameProfileFolder("Mallory", "Moved"), 0);
    {
        GameShareData share;
        share.m_sPlayerName = "Newbie";
        EXPECT_EQ(share.SavePlayerName(), 0);
    }
    EXPECT_EQ(outside.before, outside.Snap());
}

// The replay folder a link, and a replay file that is a link beside real ones.
TEST(PlantedLinksE2E, ReplayFolderAndReplayFilesThatAreLinks) {
    Sentinel outside;
    testsupport::TempFolder game;
    game.Write("Stage.Opt", "a stage");
    auto opens = [](const String& path) {
        FileReader reader;
        return reader.Open(path, kReplayReadBuffer) == 1;
    };

    Plant(outside.Path(), game.Host("Replay"));
    ReplayList list;
    EXPECT_EQ(list.Scan(), 0);
    EXPECT_FALSE(opens(MakeReplayPath("Old")));  // so neither View nor Delete acts
    EXPECT_FALSE(platform::DeleteFile(MakeReplayPath("Old").GetData()));
    EXPECT_FALSE(platform::CopyFile("Stage.Opt", MakeReplayPath("Saved").GetData(), true));
    EXPECT_FALSE(platform::MakeFolder(kReplayFolder));
    EXPECT_EQ(outside.before, outside.Snap());

    std::filesystem::remove(game.Host("Replay"));
    game.MakeDir("Replay");
    game.Write("Replay/Mine.RP", "mine");
    chmod(game.Host("Replay/Mine.RP").c_str(), 0400);
    Plant(outside.Host("Old.RP"), game.Host("Replay/Linked.RP"));
    EXPECT_EQ(list.Scan(), 1);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_STREQ(list.PathAt(0).GetData(), "Replay\\Mine.RP");
    EXPECT_FALSE(opens(MakeReplayPath("Linked")));
    EXPECT_TRUE(platform::CopyFile("Stage.Opt", MakeReplayPath("Saved").GetData(), true));
    EXPECT_FALSE(platform::CopyFile("Stage.Opt", MakeReplayPath("Linked").GetData(), false));
    EXPECT_EQ(outside.before, outside.Snap());
}

// "data" and "Log" links: the high scores and the log are not written outside.
TEST(PlantedLinksE2E, DataAndLogFoldersThatAreLinks) {
    Sentinel outside;
    testsupport::TempFolder game;
    Plant(outside.Path(), game.Host("data"));
    Plant(outside.Path(), game.Host("Log"));
    HighScoreTables tables;
    EXPECT_EQ(tables.Load(), 0);
    tables.Reset();
    EXPECT_EQ(tables.Save(), 0);
    WriteLog("a message for the log");
    EXPECT_EQ(outside.before, outside.Snap());
}

// Whole runs of the game on its real content, each with a link planted.
TEST(PlantedLinksE2E, HeadlessRunsWithLinksPlanted) {
    struct Row {
        const char* link;
        const char* start;
    } rows[] = {
        {"profile", "SCENE_SELECT_PROFILE"},
        {"Replay", "SCENE_LOAD_REPLAY"},
        {"Log", "SCENE_TITLE"},
        {"data", "SCENE_HIGH_SCORE"},  // no content: the scene runs on without its pictures
    };
    for (const Row& row : rows) {
        Sentinel outside;
        testsupport::TempFolder game;
        std::filesystem::copy(PLOMVER_GAME_DIR, game.Path(), std::filesystem::copy_options::recursive);
        const std::string onDisk = game.Host(game.AsFound(row.link));
        std::filesystem::remove_all(onDisk);
        Plant(outside.Path(), onDisk);
        const std::string out = e2etest::RunHeadless(game.Path(), row.start, 150, "");
        EXPECT_NE(out.find("SCENE"), std::string::npos) << row.link << ": " << out;
        EXPECT_EQ(outside.before, outside.Snap()) << row.link;
    }
}

}  // namespace
