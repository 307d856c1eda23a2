// Links planted in the game folder, as a hostile account or an archive from
// someone else would plant them: for every row the game runs its real code
// (a played stage, the profile and replay folders, the high scores, the log,
// and whole runs of the headless runner) and a sentinel folder outside keeps
// every name, byte and mode, while the real profiles and replays beside the
// link go on working. Hard links to outside files and device nodes where the
// game's files go are planted the same way.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "StageHarness.h"
#include "engine/core/FileStream.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"
#include "platform/headless/HeadlessMessageBox.h"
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

// Whole runs of the game on its real content, each with a link planted in
// the player's data folder, where the game writes.
TEST(PlantedLinksE2E, HeadlessRunsWithLinksPlanted) {
    struct Row {
        const char* link;
        const char* start;
    } rows[] = {
        {"profile", "SCENE_SELECT_PROFILE"},
        {"Replay", "SCENE_LOAD_REPLAY"},
        {"Log", "SCENE_TITLE"},
        {"data", "SCENE_HIGH_SCORE"},  // the scores' folder; its pictures come from the content
    };
    for (const Row& row : rows) {
        Sentinel outside;
        testsupport::TempFolder game;
        Plant(outside.Path(), game.Host(row.link));
        const std::string out = e2etest::RunHeadless(game.Path(), row.start, 150, "");
        EXPECT_NE(out.find("SCENE"), std::string::npos) << row.link << ": " << out;
        EXPECT_EQ(outside.before, outside.Snap()) << row.link;
    }
}

// Second names, inside the game folder, of outside files on the same file
// system: the replay browser's scan, a replay's deletion and a profile's
// deletion give the user no rights over them, change no byte and show no
// box; the names inside go as the game means them to.
TEST(PlantedLinksE2E, HardLinksToOutsideFilesKeepTheirModesAndBytes) {
    const char* const linked[] = {"Replay/Linked.RP", "profile/Eve/Classic_Mode/Current.Opt", "profile/Eve/HOF/HOF.dat"};
    for (const mode_t mode : {0400, 0440, 0200, 0000}) {
        SentinelFolder holder;  // one file system for both, as hard links need
        holder.MakeDir("outside");
        for (const char* name : {"Old.RP", "Current.Opt", "HOF.dat"})
            holder.Write(std::string("outside/") + name, std::string("outside ") + name, mode);
        chmod(holder.Host("outside").c_str(), 0500);
        const testsupport::FolderSnapshot before = testsupport::Snapshot(holder.Host("outside"));

        testsupport::TempFolder game(holder.Path());
        for (const char* folder : {"Replay", "profile", "profile/Eve", "profile/Eve/Classic_Mode", "profile/Eve/HOF"})
            game.MakeDir(folder);
        game.Write("Replay/Mine.RP", "mine");
        const char* const sources[] = {"Old.RP", "Current.Opt", "HOF.dat"};
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(0, link(holder.Host(std::string("outside/") + sources[i]).c_str(), game.Host(linked[i]).c_str()))
                << linked[i];
        platform::headless::ClearMessageBoxes();

        ReplayList list;
        EXPECT_EQ(list.Scan(), 1);
        EXPECT_TRUE(list.IsListed("Replay\\Mine.RP"));
        EXPECT_EQ(before, testsupport::Snapshot(holder.Host("outside"))) << std::oct << mode << " scan";

        // The browser's "Delete": the name goes, then the folder is scanned again.
        EXPECT_TRUE(platform::DeleteFile("Replay\\Linked.RP"));
        EXPECT_EQ(list.Scan(), 1);
        EXPECT_FALSE(game.Exists("Replay/Linked.RP"));
        EXPECT_EQ(before, testsupport::Snapshot(holder.Host("outside"))) << std::oct << mode << " replay delete";

        EXPECT_EQ(SelectProfileScene::DeleteProfileFolder("Eve"), 1) << std::oct << mode;
        EXPECT_FALSE(game.Exists("profile/Eve"));
        EXPECT_EQ(before, testsupport::Snapshot(holder.Host("outside"))) << std::oct << mode << " profile delete";
        EXPECT_TRUE(platform::headless::GetMessageBoxes().empty()) << std::oct << mode;
    }
}

// Device nodes where a save file, a read file and the log go, with the
// numbers of /dev/null and /dev/zero: none opens as a file in any mode, the
// game's reader refuses the read file, the log leaves its node alone, no
// node is opened at all (its watch sees nothing), and each stays as it was.
TEST(PlantedLinksE2E, DeviceNodesWhereGameFilesGoAreNeverOpened) {
    if (geteuid() != 0) GTEST_SKIP() << "making device nodes needs root";
    struct Device {
        const char* what;
        dev_t numbers;
    } const devices[] = {{"/dev/null", makedev(1, 3)}, {"/dev/zero", makedev(1, 5)}};

    const LocalDate today = GetLocalDate();
    const String log = LogFilePath(today.year, today.month, today.day);
    const std::string logHost = std::string(log.GetData()).replace(3, 1, "/");
    for (const Device& device : devices) {
        testsupport::TempFolder game;
        for (const char* folder : {"Log", "profile", "profile/Eve", "profile/Eve/Classic_Mode"}) game.MakeDir(folder);
        struct Place {
            const char* gamePath;
            std::string host;
        } const places[] = {
            {"profile\\Eve\\Classic_Mode\\Current.Opt", "profile/Eve/Classic_Mode/Current.Opt"},
            {"Sound.dat", "Sound.dat"},
            {log.GetData(), logHost},
        };
        // Every open, read or write of a node, by anyone, shows as an event.
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        for (const Place& place : places) {
            ASSERT_EQ(0, mknod(game.Host(place.host).c_str(), S_IFCHR | 0666, device.numbers)) << place.host;
            ASSERT_GE(inotify_add_watch(watch, game.Host(place.host).c_str(), IN_OPEN | IN_ACCESS | IN_MODIFY), 0);
        }

        for (const Place& place : places)
            for (const char* mode : {"rb", "wb", "ab"}) {
                FILE* f = platform::OpenFile(place.gamePath, mode);
                EXPECT_EQ(nullptr, f) << device.what << " as " << place.gamePath << " " << mode;
                if (f) fclose(f);
            }
        FileReader reader;
        EXPECT_EQ(reader.Open("Sound.dat", 16), 0) << device.what;
        WriteLog("a message for the log");
        alignas(struct inotify_event) char events[4096];
        EXPECT_LT(read(watch, events, sizeof events), 0) << device.what << ": a node was opened";
        close(watch);
        for (const Place& place : places) {
            struct stat st;
            ASSERT_EQ(0, lstat(game.Host(place.host).c_str(), &st)) << place.host;
            EXPECT_TRUE(S_ISCHR(st.st_mode) && st.st_rdev == device.numbers) << device.what << " " << place.host;
        }
    }
}

}  // namespace
