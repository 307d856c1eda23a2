// The data folder and the content folder behind the game's one folder: reads
// look in the data folder first and the content folder second, everything
// written, listed or removed stays in the data folder, and the content
// folder is left byte-, mode- and time-identical.
#include <gtest/gtest.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <grp.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "main/SavedPaths.h"
#include "platform/DataFolder.h"
#include "platform/FileRights.h"
#include "platform/FileTestSeams.h"
#include "platform/Files.h"
#include "platform/headless/HeadlessMessageBox.h"
#include "support/FolderSnapshot.h"
#include "support/TempFolder.h"

namespace {

using testsupport::SentinelFolder;
using testsupport::TempFolder;

std::string ReadGameFile(const char* path) {
    FILE* f = platform::OpenFile(path, "rb");
    if (!f) return "(none)";
    std::string bytes;
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    fclose(f);
    return bytes;
}

bool WriteWhole(const char* path, const std::string& bytes) {
    platform::ReplaceFile rf;
    if (!platform::BeginReplace(path, &rf)) return false;
    fwrite(bytes.data(), 1, bytes.size(), rf.file);
    return platform::CommitReplace(&rf);
}

std::string ReadHost(const std::string& host) {
    std::ifstream in(host, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Content the game came with, and a data folder with one save of its own in
// a folder spelt differently from the content's.
class TwoFolders : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        platform::UseOpenat2ForTests(GetParam());
        content.MakeDir("Data");
        content.Write("Data/BG1.kan", "content bg");
        content.MakeDir("Data/MainMenu");
        content.Write("Data/MainMenu/gate.tga", "gate");
        content.MakeDir("GWK");
        content.MakeDir("GWK/Data");
        content.Write("GWK/Data/GWK.kan", "kit");
        content.MakeDir("Log");
        content.Write("Double.kvn", "content marker");
        data.MakeDir("data");
        data.Write("data/hscore.dat", "scores");
        platform::SetContentFolder(content.Path());
    }
    void TearDown() override {
        platform::IgnoreFolderTimesForTests(false);
        platform::ClearContentFolder();
        platform::UseOpenat2ForTests(true);
    }

    SentinelFolder content;
    TempFolder data;
};

TEST_P(TwoFolders, ReadsTheDataFolderFirstAndTheContentFolderSecond) {
    const struct {
        const char* path;
        const char* bytes;
    } reads[] = {
        {"Data\\BG1.kan", "content bg"},          // content only
        {"DATA\\hscore.dat", "scores"},           // the data folder's "data" beside the content's "Data"
        {"data\\bg1.KAN", "content bg"},          // a folder in both, the file in the content folder
        {"Data\\MainMenu\\GATE.tga", "gate"},     // a folder the data folder lacks
        {"Double.kvn", "content marker"},
        {"Data\\none.kan", "(none)"},
    };
    for (const auto& r : reads) EXPECT_EQ(r.bytes, ReadGameFile(r.path)) << r.path;

    EXPECT_TRUE(platform::FileExists("gwk\\data\\gwk.kan"));
    EXPECT_TRUE(platform::FolderExists("Data\\MainMenu"));
    EXPECT_TRUE(platform::EntryExists("LOG"));
    EXPECT_FALSE(platform::FileExists("Data\\MainMenu"));
    EXPECT_FALSE(platform::EntryExists("Data\\none.kan"));

    std::string host;
    ASSERT_TRUE(platform::ResolveGamePath("Data\\BG1.kan", &host));
    EXPECT_EQ(content.Host("Data/BG1.kan"), host);
    ASSERT_TRUE(platform::ResolveGamePath("DATA\\HSCORE.DAT", &host));
    EXPECT_EQ(data.Host("data/hscore.dat"), host);
    ASSERT_TRUE(platform::ResolveGamePath("data\\new.dat", &host));
    EXPECT_EQ(data.Host("data/new.dat"), host);

    // A player's own marker goes before the content's, and the content's
    // shows again once the player's is gone.
    data.Write("double.KVN", "player marker");
    EXPECT_EQ("player marker", ReadGameFile("Double.kvn"));
    ASSERT_TRUE(platform::DeleteFile("Double.kvn"));
    EXPECT_EQ("content marker", ReadGameFile("Double.kvn"));
}

TEST_P(TwoFolders, WritesListingsAndRemovalsActInTheDataFolderOnly) {
    const testsupport::FolderSnapshot before = testsupport::SnapshotWithTimes(content.Path());

    // Whole writes make the folders the game sees in the content folder.
    EXPECT_TRUE(WriteWhole("Data\\MainMenu\\new.dat", "new"));
    EXPECT_EQ("new", data.Read("data/MainMenu/new.dat"));
    EXPECT_TRUE(WriteWhole("gwk\\data\\kit.dat", "kit save"));
    EXPECT_EQ("kit save", data.Read("GWK/Data/kit.dat"));
    EXPECT_FALSE(WriteWhole("Nowhere\\x.dat", "x"));  // in neither folder
    EXPECT_FALSE(data.Exists("Nowhere"));
    EXPECT_TRUE(WriteWhole("data\\BG1.kan", "player bg"));  // shadows the content's from now on
    EXPECT_EQ("player bg", ReadGameFile("Data\\BG1.kan"));
    EXPECT_TRUE(platform::MakeFolder("Replay"));
    EXPECT_TRUE(data.Exists("Replay"));
    EXPECT_TRUE(platform::MakeFolder("Data\\MainMenu\\Sub"));
    EXPECT_TRUE(data.Exists("data/MainMenu/Sub"));

    // Appending makes no folder: the log goes only where the data folder has
    // its folder.
    EXPECT_EQ(nullptr, platform::OpenFile("Log\\2026_01_01.txt", "ab"));
    EXPECT_FALSE(data.Exists("Log"));
    data.MakeDir("Log");
    FILE* log = platform::OpenFile("Log\\2026_01_01.txt", "ab");
    ASSERT_NE(nullptr, log);
    fclose(log);

    // Listings show the data folder alone.
    std::vector<platform::FolderEntry> list;
    ASSERT_TRUE(platform::ListFolder("Data", &list));
    std::vector<std::string> names;
    for (const auto& e : list) names.push_back(e.name);
    EXPECT_EQ((std::vector<std::string>{"BG1.kan", "hscore.dat", "MainMenu"}), names);
    data.MakeDir("empty");
    ASSERT_TRUE(platform::ListFolder("empty", &list));
    EXPECT_TRUE(list.empty());

    // Removals never reach the content folder.
    EXPECT_FALSE(platform::DeleteFile("Data\\MainMenu\\gate.tga"));
    EXPECT_FALSE(platform::DeleteFile("GWK\\Data\\GWK.kan"));
    EXPECT_TRUE(platform::RemoveFolderTree("GWK", nullptr));  // the data folder's own
    EXPECT_FALSE(data.Exists("GWK"));
    EXPECT_TRUE(platform::FileExists("GWK\\Data\\GWK.kan"));
    EXPECT_FALSE(platform::ListFolder("GWK\\Data", &list));
    EXPECT_FALSE(platform::RemoveFolderTree("GWK", nullptr));
    EXPECT_FALSE(platform::DeleteEmptyFolder("GWK\\Data"));
    EXPECT_FALSE(platform::RenameNoReplace("Data\\MainMenu\\gate.tga", "gate.tga"));
    EXPECT_FALSE(platform::ClearReadOnly("Data\\MainMenu\\gate.tga"));

    // A name the content folder holds is taken.
    EXPECT_FALSE(platform::RenameNoReplace("data\\hscore.dat", "Double.kvn"));
    EXPECT_FALSE(platform::CopyFile("data\\hscore.dat", "Double.kvn", true));
    EXPECT_TRUE(platform::CopyFile("Data\\MainMenu\\gate.tga", "Replay\\gate.RP", true));
    EXPECT_EQ("gate", data.Read("Replay/gate.RP"));

    EXPECT_EQ(before, testsupport::SnapshotWithTimes(content.Path()));
}

TEST_P(TwoFolders, WhatIsMadeAfterAReadFoundNothingIsSeenAtOnce) {
    // Each miss lists the data folders on the way; what the game makes next
    // must show at once, within the same tick of the file system's clock.
    for (int round = 0; round < 20; ++round) {
        const std::string folder = "Profile" + std::to_string(round);
        const std::string file = folder + "\\NPLAY.DAT";
        EXPECT_FALSE(platform::FileExists(file.c_str()));
        ASSERT_TRUE(platform::MakeFolder(("profile" + std::to_string(round)).c_str()));
        EXPECT_TRUE(platform::FolderExists(("PROFILE" + std::to_string(round)).c_str())) << round;
        EXPECT_FALSE(platform::FileExists(file.c_str()));
        ASSERT_TRUE(WriteWhole((folder + "\\nplay.dat").c_str(), "name"));
        EXPECT_TRUE(platform::FileExists(file.c_str())) << round;
    }
    // A change made outside the game shows too, once the folder's time moves.
    ASSERT_FALSE(platform::FileExists("DATA\\OUTSIDE.DAT"));
    usleep(20000);
    data.Write("data/outside.dat", "x");
    EXPECT_TRUE(platform::FileExists("DATA\\OUTSIDE.DAT"));
}

std::vector<std::string> Listed(const char* gamePath) {
    std::vector<platform::FolderEntry> list;
    std::vector<std::string> names;
    if (!platform::ListFolder(gamePath, &list)) return {"(no listing)"};
    for (const auto& e : list) names.push_back(e.name);
    return names;
}

// Every change made through the game is seen at once by a case-blind lookup
// and by a listing, even where the folder's times would not tell (they are
// ignored here): only forgetting the kept listings after each change keeps
// the lookups right. Where two names differ in letter case only, the one
// that goes is the one a lookup would choose, so a stale listing would
// still offer it and miss the other.
TEST_P(TwoFolders, EveryChangeIsSeenAtOnce) {
    platform::IgnoreFolderTimesForTests(true);
    data.MakeDir("saves");
    data.Write("saves/AB.dat", "upper");
    data.Write("saves/ab.dat", "lower");
    data.MakeDir("saves/DIR");
    data.MakeDir("saves/dir");
    data.MakeDir("saves/TREE");
    data.Write("saves/TREE/x.dat", "x");
    data.MakeDir("saves/tree");
    data.Write("saves/tree/y.dat", "y");
    data.Write("saves/RN.dat", "RN");
    data.Write("saves/rn.dat", "rn");
    data.Write("saves/source.dat", "source");
    const struct {
        const char* change;
        std::function<bool()> make;
        std::function<bool()> seen;  // the case-blind lookup after the change
        const char* listed;          // a name the listing must (+) or must not (-) show
    } rows[] = {
        {"make a folder", [] { return platform::MakeFolder("saves\\new"); },
         [] { return platform::FolderExists("SAVES\\NEW"); }, "+new"},
        {"make folders", [] { return platform::MakeFolders("saves\\Deep\\Er"); },
         [] { return platform::FolderExists("SAVES\\DEEP\\ER"); }, "+Deep"},
        {"write whole",
         [] {
             // Looked up again while the save is written: the listing then
             // kept has the temporary, not yet the file.
             platform::ReplaceFile rf;
             if (!platform::BeginReplace("saves\\whole.dat", &rf)) return false;
             fputs("w", rf.file);
             const bool early = platform::FileExists("SAVES\\WHOLE.DAT");
             return platform::CommitReplace(&rf) && !early;
         },
         [] { return platform::FileExists("SAVES\\WHOLE.DAT"); }, "+whole.dat"},
        {"open to write", [] { FILE* f = platform::OpenFile("saves\\opened.dat", "wb"); return f && !fclose(f); },
         [] { return platform::FileExists("Saves\\OPENED.dat"); }, "+opened.dat"},
        {"open to append", [] { FILE* f = platform::OpenFile("saves\\log.txt", "ab"); return f && !fclose(f); },
         [] { return platform::FileExists("saves\\LOG.TXT"); }, "+log.txt"},
        {"copy", [] { return platform::CopyFile("saves\\source.dat", "saves\\copied.dat", true); },
         [] { return ReadGameFile("SAVES\\COPIED.DAT") == "source"; }, "+copied.dat"},
        {"make a folder on the way", [] { return WriteWhole("Data\\MainMenu\\made.dat", "m"); },
         [] { return platform::FileExists("DATA\\MAINMENU\\MADE.DAT"); }, "+made.dat"},
        {"delete", [] { return platform::DeleteFile("saves\\AB.dat"); },
         [] { return ReadGameFile("saves\\Ab.dat") == "lower"; }, "-AB.dat"},
        {"delete a folder", [] { return platform::DeleteEmptyFolder("saves\\DIR"); },
         [] { return platform::FolderExists("saves\\Dir"); }, "-DIR"},
        {"remove a tree", [] { return platform::RemoveFolderTree("saves\\TREE", nullptr); },
         [] { return ReadGameFile("saves\\Tree\\Y.DAT") == "y"; }, "-TREE"},
        {"rename", [] { return platform::RenameNoReplace("saves\\RN.dat", "saves\\moved.dat"); },
         [] { return ReadGameFile("saves\\Rn.dat") == "rn" && ReadGameFile("SAVES\\MOVED.DAT") == "RN"; },
         "-RN.dat"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.change);
        // Each lookup first keeps the listings of the folders it passed.
        row.seen();
        EXPECT_FALSE(platform::FileExists("SAVES\\NOTHING.DAT"));
        EXPECT_FALSE(platform::FileExists("DATA\\MAINMENU\\NOTHING.DAT"));
        ASSERT_TRUE(row.make());
        EXPECT_TRUE(row.seen());
        const std::string name = row.listed + 1;
        const std::vector<std::string> names =
            Listed(std::strcmp(row.change, "make a folder on the way") == 0 ? "Data\\MainMenu" : "saves");
        EXPECT_EQ(row.listed[0] == '+', std::find(names.begin(), names.end(), name) != names.end()) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Resolution, TwoFolders, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Openat2") : std::string("Walk");
                         });

// ---- what the game saves is never read from the content folder ----

// A data folder with the content beside it, an older build's saves among the
// content, and the game's list of what it saves handed to the platform.
class SavesBesideTheContent : public ::testing::Test {
protected:
    void SetUp() override {
        content.MakeDir("Data");
        content.Write("Data/BG1.kan", "content bg");
        platform::SetContentFolder(content.Path());
        platform::SetSavedPaths(GameSavedPaths());
    }
    void TearDown() override {
        platform::SetSavedPaths({});
        platform::RefuseMovesForTests(false);
        platform::FailOldSaveCopiesForTests(-1, 0);
        platform::ClearContentFolder();
    }
    // Writes an old copy below the content folder, making its folders.
    void OldCopy(const std::string& relative, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(content.Host(relative)).parent_path());
        content.Write(relative, bytes);
    }

    SentinelFolder content;
    SentinelFolder outside;
    TempFolder data;
};

// Whether a folder listing of the game shows a name (case-blind).
bool Listed(const std::string& folder, const std::string& name) {
    std::vector<platform::FolderEntry> entries;
    if (!platform::ListFolder(folder.c_str(), &entries)) return false;
    for (const auto& e : entries)
        if (strcasecmp(e.name.c_str(), name.c_str()) == 0) return true;
    return false;
}

TEST_F(SavesBesideTheContent, ASaveTheGameDeletedNeverComesBackFromAnOldCopy) {
    const struct {
        const char* kind;
        const char* oldCopy;  // below the content folder, spelt as an old build left it
        const char* save;     // the game path the game writes and deletes
        bool folder;          // a profile folder, removed as a tree
    } rows[] = {
        {"stage", "profile/Tester/Classic_Mode/Current.Opt", "profile\\Tester\\Classic_Mode\\Current.Opt", false},
        {"progress", "PROFILE/tester/relax_mode/CURRENT.OPT", "profile\\Tester\\Relax_Mode\\Current.Opt", false},
        {"lost stage", "profile/Tester/Classic_Mode/LastGame.Opt", "profile\\Tester\\Classic_Mode\\LastGame.Opt",
         false},
        {"trophies", "profile/Tester/HOF/HOF.dat", "profile\\Tester\\HOF\\HOF.dat", false},
        {"tips", "profile/Tester/HOF/TTR.dat", "profile\\Tester\\HOF\\TTR.dat", false},
        {"high scores", "Data/HSCORE.dat", "data\\hscore.dat", false},
        {"settings", "sound.DAT", "Sound.dat", false},
        {"player name", "profile/nplay.dat", "profile\\nplay.dat", false},
        {"replay", "REPLAY/Best.rp", "Replay\\Best.RP", false},
        {"stage with no player", "Classic_Mode/Current.Opt", "Classic_Mode\\Current.Opt", false},
        {"profile folder", "profile/Bob/HOF/HOF.dat", "profile\\Bob", true},
    };
    for (const auto& row : rows) OldCopy(row.oldCopy, std::string("old ") + row.kind);
    const testsupport::FolderSnapshot contentBefore = testsupport::SnapshotWithTimes(content.Path());

    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        const std::string save = row.save;
        const size_t slash = save.rfind('\\');
        const std::string folder = slash == std::string::npos ? "" : save.substr(0, slash);
        const std::string name = save.substr(slash == std::string::npos ? 0 : slash + 1);
        const std::string file = row.folder ? save + "\\HOF\\HOF.dat" : save;
        // Saved by the game, then deleted by it (or the player's folder removed).
        const size_t fileSlash = file.rfind('\\');
        if (fileSlash != std::string::npos) {
            ASSERT_TRUE(platform::MakeFolders(file.substr(0, fileSlash).c_str()));
        }
        ASSERT_TRUE(WriteWhole(file.c_str(), "new save"));
        ASSERT_EQ("new save", ReadGameFile(file.c_str()));
        if (row.folder)
            ASSERT_TRUE(platform::RemoveFolderTree(save.c_str(), nullptr));
        else
            ASSERT_TRUE(platform::DeleteFile(save.c_str()));

        // The read, the checks and the listing all say it is gone.
        EXPECT_EQ("(none)", ReadGameFile(file.c_str()));
        EXPECT_FALSE(platform::FileExists(file.c_str()));
        EXPECT_FALSE(platform::EntryExists(save.c_str()));
        EXPECT_FALSE(platform::FolderExists(save.c_str()));
        if (!folder.empty()) {
            EXPECT_FALSE(Listed(folder, name));
        }
        std::string host;
        ASSERT_TRUE(platform::ResolveGamePath(file.c_str(), &host));
        EXPECT_EQ(0u, host.find(data.Path() + "/")) << host;
        // The name is free again for the game's own writes.
        if (!row.folder && !folder.empty()) {
            EXPECT_TRUE(platform::CopyFile("Data\\BG1.kan", save.c_str(), true));
            EXPECT_TRUE(platform::DeleteFile(save.c_str()));
            ASSERT_TRUE(WriteWhole((save + ".new").c_str(), "renamed"));
            EXPECT_TRUE(platform::RenameNoReplace((save + ".new").c_str(), save.c_str()));
            EXPECT_TRUE(platform::DeleteFile(save.c_str()));
        }
        if (row.folder) {
            // A new profile of the same name starts empty.
            ASSERT_TRUE(platform::MakeFolder(save.c_str()));
            EXPECT_FALSE(platform::FileExists(file.c_str()));
            EXPECT_FALSE(platform::FolderExists((save + "\\HOF").c_str()));
            EXPECT_TRUE(platform::RemoveFolderTree(save.c_str(), nullptr));
        }
    }

    // Content is still content.
    EXPECT_EQ("content bg", ReadGameFile("data\\bg1.kan"));
    EXPECT_EQ(contentBefore, testsupport::SnapshotWithTimes(content.Path()));

    // A write below a saved folder makes no folder from an old copy either.
    OldCopy("profile/Ghost/HOF/HOF.dat", "old ghost");
    EXPECT_FALSE(WriteWhole("profile\\Ghost\\HOF\\HOF.dat", "x"));
    EXPECT_FALSE(data.Exists("profile/Ghost"));
}

// ---- old saves left beside the content, carried over ----

class OldSaves : public SavesBesideTheContent {
protected:
    void SetUp() override {
        SavesBesideTheContent::SetUp();
        content.MakeDir("profile");
        content.Write("profile/nplay.dat", "Tester");
        content.MakeDir("profile/Tester");
        content.MakeDir("profile/Tester/Classic");
        content.Write("profile/Tester/Classic/Current.Opt", "progress", 0400);
        content.MakeDir("Replay");
        content.Write("Replay/a.RP", "replay a");
        content.Write("Data/hscore.dat", "scores");
        content.Write("Sound.dat", "snd");
        content.MakeDir("Log");
        content.Write("Log/2026_01_01.txt", "log");
        outside.Write("secret", "outside bytes", 0600);
    }
    // The old saves as the data folder must now hold them.
    void ExpectSavesInData() const {
        EXPECT_EQ("Tester", data.Read("profile/nplay.dat"));
        EXPECT_EQ("progress", data.Read("profile/Tester/Classic/Current.Opt"));
        EXPECT_EQ("replay a", data.Read("Replay/a.RP"));
        EXPECT_EQ("scores", data.Read("Data/hscore.dat"));
        EXPECT_EQ("snd", data.Read("Sound.dat"));
        EXPECT_EQ("log", data.Read("Log/2026_01_01.txt"));
        EXPECT_FALSE(data.Exists("Data/BG1.kan"));  // content stays content
    }
};

// Whether a line of the log says this of a game path.
bool Logged(const std::vector<std::string>& lines, const std::string& path, const std::string& says) {
    for (const std::string& line : lines)
        if (line.find("Old save " + path + " ") == 0 && line.find(says) != std::string::npos) return true;
    return false;
}

TEST_F(OldSaves, AreMovedIntoAnEmptyDataFolder) {
    content.Link(outside.Host("secret"), "Replay/planted.RP");
    const testsupport::FolderSnapshot outsideBefore = outside.Snap();
    const std::vector<std::string> lines = platform::MigrateOldSaves();
    for (const char* path : {"profile", "Replay", "data\\hscore.dat", "Sound.dat", "Log"})
        EXPECT_TRUE(Logged(lines, path, "moved into the data folder")) << path;
    EXPECT_TRUE(Logged(lines, "Replay\\planted.RP", "is a symbolic link, left where it is"));
    ExpectSavesInData();
    EXPECT_FALSE(data.Exists("Replay/planted.RP"));
    struct stat st;
    ASSERT_EQ(0, stat(data.Host("profile/Tester/Classic/Current.Opt").c_str(), &st));
    EXPECT_EQ(0400u, st.st_mode & 0777);
    for (const char* gone : {"profile", "Data/hscore.dat", "Sound.dat", "Log"})
        EXPECT_FALSE(std::filesystem::exists(content.Host(gone))) << gone;
    EXPECT_EQ((std::vector<std::string>{"planted.RP"}), [&] {  // only the link stays behind
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(content.Host("Replay")))
            names.push_back(e.path().filename().string());
        return names;
    }());
    EXPECT_EQ("content bg", ReadHost(content.Host("Data/BG1.kan")));
    EXPECT_EQ(outsideBefore, outside.Snap());
    // Once everything is across, a second start has nothing to do.
    EXPECT_TRUE(platform::MigrateOldSaves().empty());
}

TEST_F(OldSaves, AreCopiedWhereTheOldFolderCannotBeChanged) {
    content.Link(outside.Host("secret"), "Replay/planted.RP");
    content.Link(outside.Path(), "profile/Planted");
    platform::RefuseMovesForTests(true);
    const testsupport::FolderSnapshot contentBefore = testsupport::SnapshotWithTimes(content.Path());
    const testsupport::FolderSnapshot outsideBefore = outside.Snap();
    const std::vector<std::string> lines = platform::MigrateOldSaves();
    for (const char* path : {"profile", "Replay", "data\\hscore.dat", "Sound.dat", "Log"})
        EXPECT_TRUE(Logged(lines, path, "copied into the data folder")) << path;
    EXPECT_TRUE(Logged(lines, "Replay\\planted.RP", "left where it is"));
    EXPECT_TRUE(Logged(lines, "profile\\Planted", "left where it is"));
    ExpectSavesInData();
    // Files and folders only: the links stay behind, and nothing half-made.
    EXPECT_FALSE(data.Exists("Replay/planted.RP"));
    EXPECT_FALSE(data.Exists("profile/Planted"));
    EXPECT_EQ((std::vector<std::string>{".old-saves-carried-over", "Data", "Log", "Replay", "Sound.dat", "profile"}),
              data.Names());
    struct stat old, copied;
    ASSERT_EQ(0, stat(content.Host("Replay/a.RP").c_str(), &old));
    ASSERT_EQ(0, stat(data.Host("Replay/a.RP").c_str(), &copied));
    EXPECT_EQ(old.st_mtim.tv_sec, copied.st_mtim.tv_sec);
    EXPECT_EQ(contentBefore, testsupport::SnapshotWithTimes(content.Path()));
    EXPECT_EQ(outsideBefore, outside.Snap());
}

TEST_F(OldSaves, NeverReplaceTheDataFolder_sOwnAndAreNeverFollowedThroughLinks) {
    // The data folder's own saves win; everything else is carried beside them.
    data.Write("sound.DAT", "player's own");
    data.MakeDir("DATA");
    data.Write("DATA/HSCORE.DAT", "player's own scores");
    const testsupport::FolderSnapshot ownBefore = testsupport::SnapshotWithTimes(data.Path());
    std::vector<std::string> lines = platform::MigrateOldSaves();
    EXPECT_TRUE(Logged(lines, "Sound.dat", "the data folder, which keeps its own"));
    EXPECT_TRUE(Logged(lines, "data\\hscore.dat", "the data folder, which keeps its own"));
    EXPECT_EQ("player's own", data.Read("sound.DAT"));
    EXPECT_EQ("player's own scores", data.Read("DATA/HSCORE.DAT"));
    EXPECT_FALSE(data.Exists("Sound.dat") && data.Exists("sound.DAT") && data.Read("Sound.dat") == "snd");
    EXPECT_EQ("replay a", data.Read("Replay/a.RP"));
    EXPECT_EQ("Tester", data.Read("profile/nplay.dat"));
    EXPECT_EQ(ownBefore.at("/sound.DAT"), testsupport::SnapshotWithTimes(data.Path()).at("/sound.DAT"));
}

TEST_F(OldSaves, AreLeftAloneWhereTheContentFolderIsTheDataFolder) {
    data.MakeDir("profile");
    data.MakeDir("profile/Player1");  // empty, as a new player's folder is
    data.Write("Sound.dat", "snd");
    const testsupport::FolderSnapshot before = testsupport::SnapshotWithTimes(data.Path());
    for (const std::string& folder : {data.Path(), data.Path() + "/"}) {
        platform::SetContentFolder(folder);
        EXPECT_EQ(std::vector<std::string>(), platform::MigrateOldSaves());
        EXPECT_EQ(before, testsupport::SnapshotWithTimes(data.Path()));
    }
}

TEST_F(OldSaves, ThatTheUserMayNotReadAreLeftOnceAndForAll) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    content.Write("Replay/locked.RP", "not readable", 0000);
    platform::RefuseMovesForTests(true);
    const std::vector<std::string> lines = platform::MigrateOldSaves();
    EXPECT_TRUE(Logged(lines, "Replay\\locked.RP", "cannot be read by this user, left where it is"));
    ExpectSavesInData();
    EXPECT_FALSE(data.Exists("Replay/locked.RP"));
    EXPECT_EQ(std::vector<std::string>(), platform::MigrateOldSaves()) << "everything else is across";
}

TEST_F(OldSaves, ThatAreLinksLeadNowhere) {
    std::filesystem::remove_all(content.Host("profile"));
    std::filesystem::remove(content.Host("Sound.dat"));
    outside.MakeDir("profile");
    outside.Write("profile/nplay.dat", "not ours");
    content.Link(outside.Host("profile"), "profile");
    content.Link(outside.Host("secret"), "Sound.dat");
    const testsupport::FolderSnapshot outsideBefore = outside.Snap();
    const std::vector<std::string> lines = platform::MigrateOldSaves();
    EXPECT_TRUE(Logged(lines, "profile", "is a symbolic link, left where it is"));
    EXPECT_TRUE(Logged(lines, "Sound.dat", "is a symbolic link, left where it is"));
    EXPECT_FALSE(data.Exists("profile") || data.Exists("Sound.dat"));
    EXPECT_EQ("replay a", data.Read("Replay/a.RP"));
    EXPECT_TRUE(std::filesystem::is_symlink(content.Host("profile")));
    EXPECT_EQ(outsideBefore, outside.Snap());
}

// ---- every layout of old saves, however the carrying goes ----

// Regular files below a host folder, reached through real folders only
// (relative path with '/' -> bytes).
void RegularFilesInto(const std::string& host, const std::string& relative, std::map<std::string, std::string>* out) {
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) return;
    if (S_ISREG(st.st_mode)) (*out)[relative] = ReadHost(host);
    if (!S_ISDIR(st.st_mode)) return;
    for (const auto& e : std::filesystem::directory_iterator(host))
        RegularFilesInto(e.path().string(), (relative.empty() ? "" : relative + "/") + e.path().filename().string(),
                         out);
}
std::map<std::string, std::string> RegularFiles(const std::string& host) {
    std::map<std::string, std::string> out;
    RegularFilesInto(host, "", &out);
    return out;
}

// Every entry below a host folder that is neither a regular file nor a
// folder, or that carries a temporary's name.
std::vector<std::string> StrayEntries(const std::string& host) {
    std::vector<std::string> stray;
    for (auto it = std::filesystem::recursive_directory_iterator(host);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        const auto status = it->symlink_status();
        if ((!std::filesystem::is_regular_file(status) && !std::filesystem::is_directory(status)) ||
            platform::IsTemporaryName(it->path().filename().string()))
            stray.push_back(it->path().string());
    }
    return stray;
}

std::string GamePathOf(std::string relative) {
    std::replace(relative.begin(), relative.end(), '/', '\\');
    return relative;
}

enum class Outcome { MoveWorks, MoveRefused, CopyFailsPartWay };

struct OldLayout {
    const char* name;
    // Fills the content folder (the outside folder holds what links and
    // hard links lead to) and the data folder's own saves.
    std::function<void(const SentinelFolder& content, const SentinelFolder& outside, const TempFolder& data)> make;
    std::vector<std::string> leftBehind;  // game paths of the links and special files
    std::vector<std::string> ownInData;   // relative paths of the data folder's own saves
    // Game paths of old profiles the data folder has one of that name of:
    // left where they are, never merged.
    std::vector<std::string> keptByTheDataFolder = {};
};

std::vector<OldLayout> OldLayouts() {
    auto saves = [](const SentinelFolder& c) {
        for (const char* folder : {"profile", "profile/Ann", "profile/Ann/Classic_Mode", "profile/Ann/HOF",
                                   "profile/Ann/Relax_Mode", "profile/Ann/deep", "profile/Ann/deep/er", "Replay",
                                   "Log", "HOF", "Data"})
            c.MakeDir(folder);
        c.Write("profile/nplay.dat", std::string("\x03\0\0\0Ann", 7));
        c.Write("profile/Ann/Classic_Mode/Current.Opt", "stage in progress");
        c.Write("profile/Ann/Classic_Mode/Replay.Opt", std::string(200000, 'r'));  // more than one read
        c.Write("profile/Ann/HOF/HOF.dat", "trophies");
        c.Write("profile/Ann/HOF/TTR.dat", "tips", 0400);
        c.Write("profile/Ann/deep/er/file.dat", "deep");
        c.Write("Replay/a.RP", "replay a");
        c.Write("Replay/b.RP", "replay b");
        c.Write("Data/hscore.dat", "scores");
        c.Write("Sound.dat", std::string("\x01\0\0\0", 4));
        c.Write("Log/2026_01_01.txt", "log");
        c.Write("HOF/HOF.dat", "no player's trophies");
    };
    return {
        {"files and folders", [saves](const SentinelFolder& c, const SentinelFolder&, const TempFolder&) { saves(c); },
         {}, {}},
        {"links and special files among them",
         [saves](const SentinelFolder& c, const SentinelFolder& o, const TempFolder&) {
             saves(c);
             o.Write("secret", "outside bytes");
             o.MakeDir("folder");
             o.Write("folder/x.dat", "outside folder");
             c.Link(o.Host("secret"), "Replay/evil.RP");
             c.Link(o.Host("folder"), "profile/Bob");
             c.Link(o.Host("secret"), "profile/Ann/HOF/Link.dat");
             std::filesystem::remove(c.Host("profile/Ann/Relax_Mode"));
             c.Link(o.Host("folder"), "profile/Ann/Relax_Mode");
             ASSERT_EQ(0, mkfifo(c.Host("profile/Ann/Classic_Mode/LastGame.Opt").c_str(), 0600));
             const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
             struct sockaddr_un addr = {};
             addr.sun_family = AF_UNIX;
             const std::string path = c.Host("Replay/socket.RP");
             ASSERT_LT(path.size(), sizeof addr.sun_path);
             std::memcpy(addr.sun_path, path.c_str(), path.size());
             ASSERT_EQ(0, bind(sock, reinterpret_cast<struct sockaddr*>(&addr), sizeof addr));
             close(sock);
         },
         {"Replay\\evil.RP", "profile\\Bob", "profile\\Ann\\HOF\\Link.dat", "profile\\Ann\\Relax_Mode",
          "profile\\Ann\\Classic_Mode\\LastGame.Opt", "Replay\\socket.RP"},
         {}},
        {"hard links among them",
         [saves](const SentinelFolder& c, const SentinelFolder& o, const TempFolder&) {
             saves(c);
             o.Write("shared", "shared with the outside");
             ASSERT_EQ(0, link(o.Host("shared").c_str(), c.Host("Replay/shared.RP").c_str()));
             ASSERT_EQ(0, link(c.Host("Replay/a.RP").c_str(), c.Host("Replay/same.RP").c_str()));
         },
         {}, {}},
        {"the data folder has saves of its own",
         [saves](const SentinelFolder& c, const SentinelFolder&, const TempFolder& d) {
             saves(c);
             d.Write("Sound.dat", std::string("\0\0\0\0", 4));
             d.MakeDir("profile");
             d.MakeDir("profile/Ann");
             d.MakeDir("profile/Ann/HOF");
             d.Write("profile/Ann/HOF/HOF.dat", "the player's own trophies");
         },
         {}, {"Sound.dat", "profile/Ann/HOF/HOF.dat"}, {"profile\\Ann"}},
    };
}

TEST(OldSavesCarried, EveryRegularFileOnceAndNothingElseWhateverTheLayoutAndTheOutcome) {
    const struct {
        Outcome outcome;
        const char* name;
    } outcomes[] = {{Outcome::MoveWorks, "the move works"},
                    {Outcome::MoveRefused, "the move is refused (as across file systems)"},
                    {Outcome::CopyFailsPartWay, "the copy fails part way"}};
    for (const OldLayout& layout : OldLayouts()) {
        for (const auto& outcome : outcomes) {
            SCOPED_TRACE(std::string(layout.name) + ", " + outcome.name);
            SentinelFolder content, outside;
            TempFolder data;
            layout.make(content, outside, data);
            content.Write("Data/BG1.kan", "content bg");
            platform::SetContentFolder(content.Path());
            platform::SetSavedPaths(GameSavedPaths());

            // What must arrive: every regular file the old saves hold, byte
            // for byte, where the data folder has none of its own.
            std::map<std::string, std::string> expected = RegularFiles(content.Path());
            expected.erase("Data/BG1.kan");
            ASSERT_EQ(1u, expected.count("Data/hscore.dat"));
            const std::map<std::string, std::string> own = RegularFiles(data.Path());
            for (const std::string& kept : layout.keptByTheDataFolder) {
                std::string relative = kept;
                std::replace(relative.begin(), relative.end(), '\\', '/');
                for (auto it = expected.begin(); it != expected.end();)
                    it = it->first.compare(0, relative.size() + 1, relative + "/") == 0 ? expected.erase(it) : ++it;
            }
            for (const auto& [path, bytes] : own) expected[path] = bytes;
            const testsupport::FolderSnapshot ownBefore = testsupport::SnapshotWithTimes(data.Path());
            const testsupport::FolderSnapshot contentBefore = testsupport::SnapshotWithTimes(content.Path());
            const testsupport::FolderSnapshot outsideBefore = testsupport::SnapshotWithTimes(outside.Path());

            platform::RefuseMovesForTests(outcome.outcome != Outcome::MoveWorks);
            if (outcome.outcome == Outcome::CopyFailsPartWay) platform::FailOldSaveCopiesForTests(3, 5);
            std::vector<std::string> lines = platform::MigrateOldSaves();
            platform::FailOldSaveCopiesForTests(-1, 0);
            if (outcome.outcome == Outcome::CopyFailsPartWay) {
                EXPECT_LT(RegularFiles(data.Path()).size(), expected.size()) << "the seam did not cut the copy";
            }

            // A save carried at the first start and then deleted by the game.
            std::vector<std::string> deleted;
            auto deleteACarriedSave = [&] {
                for (const auto& [path, bytes] : expected) {
                    if (own.count(path) || !data.Exists(path) ||
                        std::find(deleted.begin(), deleted.end(), path) != deleted.end())
                        continue;
                    ASSERT_TRUE(platform::DeleteFile(GamePathOf(path).c_str())) << path;
                    deleted.push_back(path);
                    return;
                }
                FAIL() << "no carried save to delete";
            };
            deleteACarriedSave();

            const std::vector<std::string> second = platform::MigrateOldSaves();
            lines.insert(lines.end(), second.begin(), second.end());
            const std::map<std::string, std::string> across = RegularFiles(data.Path());
            for (const auto& [path, bytes] : expected) {
                if (std::find(deleted.begin(), deleted.end(), path) != deleted.end()) continue;
                auto it = across.find(path);
                if (it == across.end()) {
                    ADD_FAILURE() << path << " is not across";
                } else {
                    EXPECT_TRUE(it->second == bytes) << path << " is not byte-identical";
                }
            }
            for (const auto& [path, bytes] : own)
                EXPECT_EQ(ownBefore.at("/" + path), testsupport::SnapshotWithTimes(data.Path()).at("/" + path))
                    << path << " was overwritten";
            for (const std::string& path : layout.keptByTheDataFolder) {
                EXPECT_TRUE(Logged(lines, path, "also in the data folder, which keeps its own")) << path;
                std::string relative = path;
                std::replace(relative.begin(), relative.end(), '\\', '/');
                std::map<std::string, std::string> ownThere;
                for (const auto& [p, bytes] : own)
                    if (p.compare(0, relative.size() + 1, relative + "/") == 0)
                        ownThere[p.substr(relative.size() + 1)] = bytes;
                EXPECT_EQ(ownThere, RegularFiles(data.Host(relative))) << path << " was merged";
                EXPECT_TRUE(std::filesystem::is_directory(content.Host(relative))) << path << " did not stay behind";
            }
            for (const std::string& path : layout.leftBehind) {
                EXPECT_TRUE(Logged(lines, path, "left where it is")) << path;
                std::string relative = path;
                std::replace(relative.begin(), relative.end(), '\\', '/');
                struct stat st;
                EXPECT_EQ(0, lstat(content.Host(relative).c_str(), &st)) << path << " did not stay behind";
                EXPECT_FALSE(data.Exists(relative)) << path;
            }
            EXPECT_EQ(std::vector<std::string>(), StrayEntries(data.Path()));
            // Hard links are copied: the data folder's files share no inode.
            for (const auto& [path, bytes] : across) {
                struct stat st;
                ASSERT_EQ(0, lstat(data.Host(path).c_str(), &st));
                EXPECT_EQ(1u, st.st_nlink) << path;
            }
            EXPECT_EQ(outsideBefore, testsupport::SnapshotWithTimes(outside.Path()));
            if (outcome.outcome != Outcome::MoveWorks) {
                EXPECT_EQ(contentBefore, testsupport::SnapshotWithTimes(content.Path()));
            }

            // Another carried save deleted: a third start carries nothing.
            deleteACarriedSave();
            EXPECT_EQ(std::vector<std::string>(), platform::MigrateOldSaves());
            for (const std::string& path : deleted) {
                EXPECT_FALSE(data.Exists(path)) << path << " came back";
                EXPECT_FALSE(platform::FileExists(GamePathOf(path).c_str())) << path << " came back";
            }

            platform::RefuseMovesForTests(false);
            platform::SetSavedPaths({});
            platform::ClearContentFolder();
        }
    }
}

TEST_F(OldSaves, AStartKilledMidCopyLeavesNoTemporaryInSight) {
    content.Write("Replay/big.RP", std::string(100000, 'b'));
    platform::RefuseMovesForTests(true);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::FailOldSaveCopiesForTests(2, 1000, true);
        platform::MigrateOldSaves();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(77, WEXITSTATUS(status)) << "the start was not cut short by the seam";
    // What the killed start left: a temporary, which no listing shows.
    bool temporary = false;
    for (auto it = std::filesystem::recursive_directory_iterator(data.Path());
         it != std::filesystem::recursive_directory_iterator(); ++it)
        temporary = temporary || (it->path().filename().string()[0] == '.' &&
                                  it->path().filename().string() != ".old-saves-carried-over");
    EXPECT_TRUE(temporary) << "the seam left no temporary to look for";
    for (const char* folder : {"profile", "profile\\Tester", "profile\\Tester\\Classic", "Replay", "Data", "Log"}) {
        std::vector<platform::FolderEntry> entries;
        platform::ListFolder(folder, &entries);
        for (const auto& e : entries) EXPECT_NE('.', e.name[0]) << folder << "\\" << e.name;
    }
    // The next start finishes the work and removes what the killed one left.
    platform::MigrateOldSaves();
    ExpectSavesInData();
    EXPECT_EQ(std::string(100000, 'b'), data.Read("Replay/big.RP"));
    EXPECT_EQ(std::vector<std::string>(), StrayEntries(data.Path()));
}

// ---- whatever fails and whoever starts, a deleted save stays gone ----

// Old saves on another file system (so they are copied and the old ones
// stay). After every start, nothing the player deleted is back, the old
// saves and a folder outside both are as they were and the player's own
// files byte for byte.
class CarriedOver : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetSavedPaths(GameSavedPaths());
        platform::RefuseMovesForTests(true);
    }
    void TearDown() override {
        platform::RefuseMovesForTests(false);
        platform::FailOldSaveCopiesForTests(-1, 0);
        platform::FailOldSaveRecordForTests(-1);
        platform::SetOldSaveCarriedHookForTests(nullptr);
        platform::SetSavedPaths({});
        platform::ClearContentFolder();
    }
};

// A link among the old saves to a file outside both folders, which no start
// may follow or change.
void PlantLinkOut(const SentinelFolder& old, const SentinelFolder& outside) {
    outside.Write("secret", "outside bytes");
    if (!std::filesystem::is_directory(old.Host("Replay"))) old.MakeDir("Replay");
    old.Link(outside.Host("secret"), "Replay/evil.RP");
}

bool AnyLineSays(const std::vector<std::string>& lines, const std::string& says) {
    for (const std::string& line : lines)
        if (line.find(says) != std::string::npos) return true;
    return false;
}

// The disk fills as the record is written: whatever the record could not
// name is taken back, so the saves the player then deletes (a lost stage's
// Continue, a whole profile) never come back.
TEST_F(CarriedOver, AFullDiskAtTheRecordNeverBringsADeletedSaveBack) {
    bool deletedAny = false;
    for (const long long accepted : {0LL, 45LL, 120LL, 200LL, 300LL}) {
        SCOPED_TRACE("the record accepts " + std::to_string(accepted) + " bytes");
        SentinelFolder old, outside;
        TempFolder fresh;
        platform::SetContentFolder(old.Path());
        for (const char* folder : {"profile", "profile/Ann", "profile/Ann/Classic_Mode", "profile/Ann/HOF",
                                   "profile/Bob", "profile/Bob/Classic_Mode", "Replay"})
            old.MakeDir(folder);
        old.Write("profile/nplay.dat", std::string("\x03\0\0\0Ann", 7));
        old.Write("profile/Ann/Classic_Mode/Current.Opt", "Ann's stage in progress");
        old.Write("profile/Ann/HOF/HOF.dat", "Ann's trophies");
        old.Write("profile/Bob/Classic_Mode/Current.Opt", "Bob's stage in progress");
        old.Write("Replay/a.RP", "replay a");
        old.Write("Sound.dat", std::string("\x01\0\0\0", 4));
        PlantLinkOut(old, outside);
        fresh.MakeDir("profile");
        fresh.MakeDir("profile/Cy");
        fresh.Write("profile/Cy/HOF.dat", "Cy's own trophies");
        fresh.MakeDir("Replay");
        fresh.Write("Replay/own.RP", "the player's own replay");
        const testsupport::FolderSnapshot oldBefore = testsupport::SnapshotWithTimes(old.Path());
        const testsupport::FolderSnapshot outsideBefore = testsupport::SnapshotWithTimes(outside.Path());
        const std::map<std::string, std::string> own = RegularFiles(fresh.Path());

        platform::FailOldSaveRecordForTests(accepted);
        const std::vector<std::string> lines = platform::MigrateOldSaves();
        platform::FailOldSaveRecordForTests(-1);
        EXPECT_TRUE(AnyLineSays(lines, "could not be written (" + std::string(std::strerror(ENOSPC)) + ")"));

        // The player loses the stage in progress and deletes Bob, where they came.
        std::vector<std::string> gone;
        for (const char* save : {"profile/Ann/Classic_Mode/Current.Opt", "profile/Bob", "Replay/a.RP"}) {
            if (!fresh.Exists(save)) continue;
            const std::string game = GamePathOf(save);
            ASSERT_TRUE(std::string(save) == "profile/Bob" ? platform::RemoveFolderTree(game.c_str(), nullptr)
                                                           : platform::DeleteFile(game.c_str()));
            gone.push_back(save);
            deletedAny = true;
        }
        for (int start = 0; start < 3; ++start) {
            platform::MigrateOldSaves();
            for (const std::string& save : gone) EXPECT_FALSE(fresh.Exists(save)) << save << " came back";
            for (const auto& [path, bytes] : own) EXPECT_EQ(bytes, fresh.Read(path)) << path;
            EXPECT_EQ(oldBefore, testsupport::SnapshotWithTimes(old.Path()));
            EXPECT_EQ(outsideBefore, testsupport::SnapshotWithTimes(outside.Path()));
            EXPECT_EQ(std::vector<std::string>(), StrayEntries(fresh.Path()));
        }
        // What the player did not delete is across by now.
        for (const auto& [path, bytes] : RegularFiles(old.Path())) {
            const std::string& save = path;  // a lambda may not capture a structured binding before C++20
            const bool wasDeleted = std::any_of(gone.begin(), gone.end(), [&](const std::string& g) {
                return save == g || save.compare(0, g.size() + 1, g + "/") == 0;
            });
            if (!wasDeleted) {
                EXPECT_EQ(bytes, fresh.Read(path)) << path;
            }
        }
    }
    EXPECT_TRUE(deletedAny) << "no row carried a save before the record was full";
}

// A copy fails inside an old profile: the profile never shows in part, so a
// player who deletes it and makes one of that name again gets no old save
// in the new one (the profile's lost game would offer Continue).
TEST_F(CarriedOver, AProfileDeletedAndMadeAgainAfterAFailedCopyGetsNothingOld) {
    for (const bool ownProfiles : {false, true}) {
        SCOPED_TRACE(ownProfiles ? "the data folder has profiles of its own" : "the data folder has no profile");
        SentinelFolder old, outside;
        TempFolder fresh;
        platform::SetContentFolder(old.Path());
        for (const char* folder : {"profile", "profile/Bob", "profile/Bob/Classic_Mode", "profile/Bob/HOF"})
            old.MakeDir(folder);
        old.Write("profile/Bob/Classic_Mode/Current.Opt", "Bob's stage 5 in progress, money 2,268,178");
        old.Write("profile/Bob/Classic_Mode/LastGame.Opt", "Bob's last game");
        old.Write("profile/Bob/HOF/HOF.dat", "Bob's old trophies");
        if (ownProfiles) {
            fresh.MakeDir("profile");
            fresh.MakeDir("profile/Cy");
            fresh.Write("profile/Cy/HOF.dat", "Cy's own");
        }
        PlantLinkOut(old, outside);
        const testsupport::FolderSnapshot oldBefore = testsupport::SnapshotWithTimes(old.Path());
        const testsupport::FolderSnapshot outsideBefore = testsupport::SnapshotWithTimes(outside.Path());
        auto newBob = [&] {
            ASSERT_TRUE(platform::MakeFolders("profile\\Bob\\HOF"));
            ASSERT_TRUE(platform::MakeFolders("profile\\Bob\\Classic_Mode"));
            ASSERT_TRUE(WriteWhole("profile\\Bob\\HOF\\HOF.dat", "the new Bob's trophies"));
            ASSERT_TRUE(WriteWhole("profile\\Bob\\Classic_Mode\\Replay.Opt", "the new Bob's last stage"));
        };
        auto expectOnlyTheNewBob = [&](const char* when) {
            SCOPED_TRACE(when);
            std::map<std::string, std::string> bob = RegularFiles(fresh.Host("profile/Bob"));
            EXPECT_EQ((std::map<std::string, std::string>{{"Classic_Mode/Replay.Opt", "the new Bob's last stage"},
                                                          {"HOF/HOF.dat", "the new Bob's trophies"}}),
                      bob);
            EXPECT_EQ(oldBefore, testsupport::SnapshotWithTimes(old.Path()));
            EXPECT_EQ(outsideBefore, testsupport::SnapshotWithTimes(outside.Path()));
            EXPECT_EQ(std::vector<std::string>(), StrayEntries(fresh.Path()));
            if (ownProfiles) {
                EXPECT_EQ("Cy's own", fresh.Read("profile/Cy/HOF.dat"));
            }
        };

        // The copy of the stage in progress fails part way, as on a full disk.
        platform::FailOldSaveCopiesForTests(0, 5, false, 1);
        const std::vector<std::string> lines = platform::MigrateOldSaves();
        platform::FailOldSaveCopiesForTests(-1, 0);
        EXPECT_TRUE(AnyLineSays(lines, "could not be copied")) << "the seam did not fail a copy";
        bool remade = false;
        if (fresh.Exists("profile/Bob")) {  // what the player sees of Bob, deleted, and Bob made again
            ASSERT_TRUE(platform::RemoveFolderTree("profile\\Bob", nullptr));
            newBob();
            remade = true;
        }
        platform::MigrateOldSaves();
        if (remade) {
            expectOnlyTheNewBob("the start after the failed copy");
        } else {
            // Bob came across whole at this start: now the player deletes him.
            EXPECT_EQ("Bob's stage 5 in progress, money 2,268,178",
                      fresh.Read("profile/Bob/Classic_Mode/Current.Opt"));
            EXPECT_EQ("Bob's old trophies", fresh.Read("profile/Bob/HOF/HOF.dat"));
            ASSERT_TRUE(platform::RemoveFolderTree("profile\\Bob", nullptr));
            newBob();
        }
        for (const char* when : {"the next start", "the one after", "the third"}) {
            platform::MigrateOldSaves();
            expectOnlyTheNewBob(when);
        }
        // Deleted for good, Bob stays gone.
        ASSERT_TRUE(platform::RemoveFolderTree("profile\\Bob", nullptr));
        for (const char* when : {"the next start", "the one after", "the third"}) {
            SCOPED_TRACE(when);
            platform::MigrateOldSaves();
            EXPECT_FALSE(fresh.Exists("profile/Bob"));
        }
    }
}

// Two starts at once (a double-click): the second, started while the first
// is carrying 400 replays, carries nothing and leaves the record to the
// first, so once the player has deleted every replay none comes back.
TEST_F(CarriedOver, TwoStartsAtOnceCarryOnceAndRecordEverything) {
    constexpr int kReplays = 400;
    for (const bool ownReplays : {false, true}) {
        SCOPED_TRACE(ownReplays ? "the data folder has replays of its own" : "the data folder has no replay");
        SentinelFolder old, outside;
        TempFolder fresh;
        platform::SetContentFolder(old.Path());
        old.MakeDir("Replay");
        for (int i = 0; i < kReplays; ++i) old.Write("Replay/r" + std::to_string(i) + ".RP", "replay " + std::to_string(i));
        if (ownReplays) {
            fresh.MakeDir("Replay");
            fresh.Write("Replay/own.RP", "the player's own replay");
        }
        outside.Write("secret", "outside bytes");
        old.Link(outside.Host("secret"), "Replay/evil.RP");
        const testsupport::FolderSnapshot oldBefore = testsupport::SnapshotWithTimes(old.Path());
        const testsupport::FolderSnapshot outsideBefore = testsupport::SnapshotWithTimes(outside.Path());

        int carrying[2], goOn[2];
        ASSERT_EQ(0, pipe(carrying));
        ASSERT_EQ(0, pipe(goOn));
        const pid_t first = fork();
        ASSERT_GE(first, 0);
        if (first == 0) {
            int carried = 0;
            platform::SetOldSaveCarriedHookForTests([&](const std::string&) {
                if (++carried != 100) return;
                char c = 'c';
                if (write(carrying[1], &c, 1) != 1 || read(goOn[0], &c, 1) != 1) _exit(3);
            });
            platform::MigrateOldSaves();
            _exit(0);
        }
        char c;
        ASSERT_EQ(1, read(carrying[0], &c, 1)) << "the first start carried nothing";
        const pid_t second = fork();
        ASSERT_GE(second, 0);
        if (second == 0) {
            platform::MigrateOldSaves();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(second, waitpid(second, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_EQ(1, write(goOn[1], "g", 1));
        ASSERT_EQ(first, waitpid(first, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        for (int fd : {carrying[0], carrying[1], goOn[0], goOn[1]}) close(fd);

        for (int i = 0; i < kReplays; ++i) {
            const std::string name = "Replay/r" + std::to_string(i) + ".RP";
            ASSERT_EQ("replay " + std::to_string(i), fresh.Read(name)) << name;
        }
        // The player deletes every replay that came across.
        for (int i = 0; i < kReplays; ++i)
            ASSERT_TRUE(platform::DeleteFile(("Replay\\r" + std::to_string(i) + ".RP").c_str())) << i;
        for (const char* when : {"the next start", "the one after", "the third"}) {
            SCOPED_TRACE(when);
            platform::MigrateOldSaves();
            EXPECT_EQ(ownReplays ? std::vector<std::string>{"own.RP"} : std::vector<std::string>{},
                      fresh.Names("Replay"));
            if (ownReplays) {
                EXPECT_EQ("the player's own replay", fresh.Read("Replay/own.RP"));
            }
            EXPECT_EQ(oldBefore, testsupport::SnapshotWithTimes(old.Path()));
            EXPECT_EQ(outsideBefore, testsupport::SnapshotWithTimes(outside.Path()));
            EXPECT_EQ(std::vector<std::string>(), StrayEntries(fresh.Path()));
        }
    }
}

// What a start said: its log lines and the texts of its message boxes.
struct StartSaid {
    std::vector<std::string> lines;
    std::vector<std::string> boxes;
};

// One start's carry-over, as this user or, where this is root, as an
// unprivileged one (root ignores the rights the carry-over must cope with);
// the folders given are handed to that user first.
StartSaid CarryOverAs(bool unprivileged, const std::vector<std::string>& folders) {
    StartSaid said;
    platform::headless::ClearMessageBoxes();
    if (!unprivileged || geteuid() != 0) {
        said.lines = platform::MigrateOldSaves();
        for (const auto& box : platform::headless::GetMessageBoxes()) said.boxes.push_back(box.text);
        return said;
    }
    constexpr uid_t kNobody = 65534;
    for (const std::string& folder : folders) {
        EXPECT_EQ(0, chown(folder.c_str(), kNobody, kNobody));
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
            EXPECT_EQ(0, lchown(e.path().c_str(), kNobody, kNobody)) << e.path();
    }
    int out[2];
    EXPECT_EQ(0, pipe(out));
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
            setresuid(kNobody, kNobody, kNobody) != 0)
            _exit(3);
        std::string text;
        for (const std::string& line : platform::MigrateOldSaves()) text += "L" + line + '\0';
        for (const auto& box : platform::headless::GetMessageBoxes()) text += "B" + box.text + '\0';
        for (size_t done = 0; done < text.size();) {
            const ssize_t w = write(out[1], text.data() + done, text.size() - done);
            if (w <= 0) _exit(4);
            done += static_cast<size_t>(w);
        }
        _exit(0);
    }
    close(out[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    EXPECT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unprivileged start did not run";
    for (size_t at = 0, end; (end = text.find('\0', at)) != std::string::npos; at = end + 1)
        (text[at] == 'L' ? said.lines : said.boxes).push_back(text.substr(at + 1, end - at - 1));
    return said;
}

// Two old profiles and replays, carried over however the first start goes
// wrong. What came across stays and shows, what did not stays where it was
// and the player is told of it once; a profile of a name the data folder
// has by then is left, never merged into it. Over three more starts,
// nothing the player deleted comes back and no profile is hidden.
TEST_F(CarriedOver, WhatIsLeftStaysWhereItWasAndIsSaidWhateverTheFirstStartMet) {
    struct Row {
        const char* name;
        bool unprivileged;  // every start runs as a user the rights apply to
        std::function<void(const SentinelFolder& old)> before;  // seams and extra old files
        const char* firstBoxNames;  // what the first start's box names; null: no box
        std::function<void(const TempFolder& fresh)> playerAfterwards;  // beyond deleting saves
        std::map<std::string, std::string> bobAtTheEnd;
        const char* laterBoxNames;  // what the one box of the three later starts names; null: no box
    };
    const std::map<std::string, std::string> oldBob = {{"Classic_Mode/Current.Opt", "Bob's stage 5, money 2,268,178"},
                                                      {"Classic_Mode/LastGame.Opt", "Bob's last game"},
                                                      {"HOF/HOF.dat", "Bob's trophies"},
                                                      {"HOF/TTR.dat", "Bob's tips"}};
    const Row rows[] = {
        {"a full disk as Bob's stage in progress is copied, and Bob made again", false,
         [](const SentinelFolder&) { platform::FailOldSaveCopiesForTests(2, 5, false, 1); }, "\nprofile/Bob is left whole",
         [](const TempFolder&) {
             ASSERT_TRUE(platform::MakeFolders("profile\\Bob\\HOF"));
             ASSERT_TRUE(WriteWhole("profile\\Bob\\HOF\\HOF.dat", "the new Bob's trophies"));
         },
         {{"HOF/HOF.dat", "the new Bob's trophies"}}, "\nprofile/Bob is also in the data folder, which keeps its own"},
        {"a record made read-only after a replay failed to copy", true,
         [](const SentinelFolder&) { platform::FailOldSaveCopiesForTests(8, 5, false, 1); }, "\nReplay/b.RP could not be copied",
         [](const TempFolder& fresh) { ASSERT_EQ(0, chmod(fresh.Host(".old-saves-carried-over").c_str(), 0400)); },
         oldBob, nullptr},
        {"a dead temporary among replays that are moved", false,
         [](const SentinelFolder& old) {
             platform::RefuseMovesForTests(false);
             old.Write("Replay/.b.RP.123.4.tmp", "a save of b.RP cut short");
         },
         nullptr, [](const TempFolder&) {}, oldBob, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform::RefuseMovesForTests(true);
        SentinelFolder old, outside;
        TempFolder fresh;
        platform::SetContentFolder(old.Path());
        for (const char* folder : {"profile", "profile/Ann", "profile/Ann/Classic_Mode", "profile/Ann/HOF",
                                   "profile/Bob", "profile/Bob/Classic_Mode", "profile/Bob/HOF", "Replay"})
            old.MakeDir(folder);
        old.Write("profile/nplay.dat", std::string("\x03\0\0\0Bob", 7));
        old.Write("profile/Ann/Classic_Mode/Current.Opt", "Ann's stage in progress");
        old.Write("profile/Ann/HOF/HOF.dat", "Ann's trophies");
        for (const auto& [path, bytes] : oldBob) old.Write("profile/Bob/" + path, bytes);
        old.Write("Replay/a.RP", "replay a");
        old.Write("Replay/b.RP", "replay b");
        PlantLinkOut(old, outside);
        row.before(old);
        const std::vector<std::string> asNobody = {old.Path(), fresh.Path()};

        const StartSaid first = CarryOverAs(row.unprivileged, asNobody);
        platform::FailOldSaveCopiesForTests(-1, 0);
        if (row.firstBoxNames) {
            ASSERT_EQ(1u, first.boxes.size());
            EXPECT_EQ(0u, first.boxes[0].find("Some of your old saves were left where they were, in " + old.Path() + ":\n"))
                << first.boxes[0];
            EXPECT_EQ(std::string::npos, first.boxes[0].find('\\')) << first.boxes[0];
            EXPECT_NE(std::string::npos, first.boxes[0].find(row.firstBoxNames)) << first.boxes[0];
        } else {
            EXPECT_EQ(std::vector<std::string>(), first.boxes);
        }
        EXPECT_EQ("Ann's trophies", fresh.Read("profile/Ann/HOF/HOF.dat")) << "Ann was taken back with Bob";
        EXPECT_EQ("replay a", fresh.Read("Replay/a.RP"));
        EXPECT_FALSE(fresh.Exists("profile/Bob") && RegularFiles(fresh.Host("profile/Bob")) != oldBob)
            << "Bob shows in part";

        // The player loses Ann's stage and deletes a replay.
        const std::vector<std::string> gone = {"profile/Ann/Classic_Mode/Current.Opt", "Replay/a.RP"};
        for (const std::string& save : gone) ASSERT_TRUE(platform::DeleteFile(GamePathOf(save).c_str())) << save;
        if (!fresh.Exists("profile/Bob")) row.playerAfterwards(fresh);
        if (row.unprivileged) row.playerAfterwards(fresh);
        const std::map<std::string, std::string> bobBefore = RegularFiles(fresh.Host("profile/Bob"));

        std::vector<std::string> boxes;
        for (int start = 0; start < 3; ++start) {
            SCOPED_TRACE("start " + std::to_string(start + 2));
            const StartSaid said = CarryOverAs(row.unprivileged, asNobody);
            boxes.insert(boxes.end(), said.boxes.begin(), said.boxes.end());
            for (const std::string& save : gone) EXPECT_FALSE(fresh.Exists(save)) << save << " came back";
            EXPECT_EQ((std::map<std::string, std::string>{{"HOF/HOF.dat", "Ann's trophies"}}),
                      RegularFiles(fresh.Host("profile/Ann")));
            if (bobBefore != oldBob) {
                EXPECT_EQ(bobBefore, RegularFiles(fresh.Host("profile/Bob"))) << "Bob merged";
            }
            EXPECT_EQ(std::vector<std::string>(), StrayEntries(fresh.Path()));
        }
        EXPECT_EQ(row.bobAtTheEnd, RegularFiles(fresh.Host("profile/Bob")));
        EXPECT_EQ((std::vector<std::string>{"b.RP"}), fresh.Names("Replay"));
        EXPECT_EQ("replay b", fresh.Read("Replay/b.RP"));
        EXPECT_TRUE(std::filesystem::exists(old.Host("profile/Bob")) || row.bobAtTheEnd == oldBob)
            << "the old Bob is lost";
        for (const std::string& box : boxes) EXPECT_EQ(std::string::npos, box.find("cannot be read")) << box;
        // Told once: a profile left for the data folder's own is said at
        // the start that meets it, never again.
        if (row.laterBoxNames) {
            ASSERT_EQ(1u, boxes.size());
            EXPECT_NE(std::string::npos, boxes[0].find(row.laterBoxNames)) << boxes[0];
        } else {
            EXPECT_EQ(std::vector<std::string>(), boxes);
        }
    }
}

// A start killed while it carries a profile leaves that profile in part in
// the data folder; the next start finishes it whole (never taking it for one
// the player made) and says nothing, and once the player deletes it, it stays
// gone.
TEST_F(CarriedOver, AProfileAStartWasKilledInIsFinishedWholeByTheNext) {
    const std::map<std::string, std::string> bob = {{"Classic_Mode/Current.Opt", "Bob's stage in progress"},
                                                   {"Classic_Mode/LastGame.Opt", "Bob's last game"},
                                                   {"HOF/HOF.dat", "Bob's trophies"}};
    for (const bool moves : {false, true}) {
        SCOPED_TRACE(moves ? "the old saves are moved" : "the old saves are copied");
        platform::RefuseMovesForTests(!moves);
        SentinelFolder old;
        TempFolder fresh;
        platform::SetContentFolder(old.Path());
        for (const char* folder : {"profile", "profile/Bob", "profile/Bob/Classic_Mode", "profile/Bob/HOF"})
            old.MakeDir(folder);
        for (const auto& [path, bytes] : bob) old.Write("profile/Bob/" + path, bytes);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::SetOldSaveCarriedHookForTests([](const std::string& path) {
                if (path == "profile\\Bob\\Classic_Mode\\Current.Opt") _exit(77);
            });
            platform::MigrateOldSaves();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 77) << "the start was not cut short";
        ASSERT_EQ((std::map<std::string, std::string>{{"Classic_Mode/Current.Opt", "Bob's stage in progress"}}),
                  RegularFiles(fresh.Host("profile/Bob")));

        const StartSaid next = CarryOverAs(false, {});
        EXPECT_EQ(bob, RegularFiles(fresh.Host("profile/Bob")));
        EXPECT_EQ(std::vector<std::string>(), next.boxes);
        EXPECT_FALSE(AnyLineSays(next.lines, "left where it is"));
        ASSERT_TRUE(platform::RemoveFolderTree("profile\\Bob", nullptr));
        for (int start = 0; start < 3; ++start) {
            CarryOverAs(false, {});
            EXPECT_FALSE(fresh.Exists("profile/Bob")) << "Bob came back";
            EXPECT_EQ(std::vector<std::string>(), StrayEntries(fresh.Path()));
        }
    }
}

// Where the data folder cannot be locked, the carry-over leaves every old
// save where it is and says so; the next start that can lock it carries them.
TEST_F(CarriedOver, NothingIsCarriedWithoutTheDataFolder_sLock) {
    SentinelFolder old;
    TempFolder fresh;
    platform::SetContentFolder(old.Path());
    old.MakeDir("Replay");
    old.Write("Replay/a.RP", "replay a");
    old.Write("Sound.dat", "snd");
    const testsupport::FolderSnapshot oldBefore = testsupport::SnapshotWithTimes(old.Path());
    for (const int error : {ENOLCK, EBADF}) {
        SCOPED_TRACE(std::strerror(error));
        platform::FailOldSaveLockForTests(error);
        const StartSaid said = CarryOverAs(false, {});
        platform::FailOldSaveLockForTests(0);
        EXPECT_TRUE(AnyLineSays(said.lines, "cannot be locked (" + std::string(std::strerror(error)) + ")"));
        ASSERT_EQ(1u, said.boxes.size());
        EXPECT_NE(std::string::npos, said.boxes[0].find("None was carried over this time")) << said.boxes[0];
        EXPECT_EQ(std::vector<std::string>(), fresh.Names(""));
        EXPECT_EQ(oldBefore, testsupport::SnapshotWithTimes(old.Path()));
    }
    CarryOverAs(false, {});
    EXPECT_EQ("replay a", fresh.Read("Replay/a.RP"));
    EXPECT_EQ("snd", fresh.Read("Sound.dat"));
}

// Old saves at the top of the folder, in the order the game lists them: a
// folder of replays, then the high scores and the settings, files that no
// folder after them records along with its own.
const std::vector<std::string>& OldTopLevelSaves() {
    static const std::vector<std::string> files = {"Replay/a.RP", "Data/hscore.dat", "Sound.dat"};
    return files;
}
void WriteOldTopLevelSaves(const SentinelFolder& old) {
    for (const char* folder : {"Replay", "Data"}) old.MakeDir(folder);
    for (const std::string& file : OldTopLevelSaves()) old.Write(file, "old " + file);
}

// Each old save is recorded as soon as it is across, also where another
// entry is left for a later start: what came across and the player then
// deleted stays gone, while the entry left arrives at a later start.
TEST_F(CarriedOver, ASaveCarriedBesideOneLeftForLaterStaysGoneOnceDeleted) {
    const std::vector<std::string>& files = OldTopLevelSaves();  // also the order of the copies
    for (size_t failing = 0; failing < files.size(); ++failing) {
        SCOPED_TRACE(files[failing] + " cannot be copied at the first start");
        SentinelFolder old;
        TempFolder fresh;
        platform::SetContentFolder(old.Path());
        WriteOldTopLevelSaves(old);
        platform::FailOldSaveCopiesForTests(static_cast<int>(failing), 5, false, 1);
        platform::MigrateOldSaves();
        platform::FailOldSaveCopiesForTests(-1, 0);
        ASSERT_FALSE(fresh.Exists(files[failing])) << "the seam did not fail the copy";
        std::vector<std::string> gone;
        for (const std::string& file : files) {
            if (file == files[failing]) continue;
            ASSERT_EQ("old " + file, fresh.Read(file));
            ASSERT_TRUE(platform::DeleteFile(GamePathOf(file).c_str())) << file;
            gone.push_back(file);
        }
        for (const char* when : {"the next start", "the one after", "the third"}) {
            SCOPED_TRACE(when);
            platform::MigrateOldSaves();
            for (const std::string& file : gone) EXPECT_FALSE(fresh.Exists(file)) << file << " came back";
            EXPECT_EQ("old " + files[failing], fresh.Read(files[failing]));
        }
    }
}

// A start cut short as it added a line to the record leaves that line
// without its end. The next start writes its own lines over it, so what it
// records holds: the saves it carried (or found across) and the player then
// deleted stay gone, and the entry left for later still arrives.
TEST_F(CarriedOver, ARecordLineCutShortIsWrittenOverByTheNextStart) {
    const struct {
        const char* name;
        std::function<size_t(size_t)> keep;  // of the last line's length, without its end
    } cuts[] = {
        {"all but the line's end", [](size_t length) { return length; }},
        {"half the line", [](size_t length) { return length / 2; }},
        {"three letters of it", [](size_t) { return size_t(3); }},
    };
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.name);
        SentinelFolder old;
        TempFolder fresh;
        platform::SetContentFolder(old.Path());
        WriteOldTopLevelSaves(old);
        // The replays are left for later at both starts.
        platform::FailOldSaveCopiesForTests(0, 5, false, 1);
        platform::MigrateOldSaves();
        platform::FailOldSaveCopiesForTests(-1, 0);
        ASSERT_FALSE(fresh.Exists("Replay/a.RP")) << "the seam did not fail the copy";
        const std::string record = fresh.Host(".old-saves-carried-over");
        const std::string text = ReadHost(record);
        ASSERT_GE(text.size(), 2u);
        ASSERT_EQ('\n', text.back());
        const size_t lastLine = text.rfind('\n', text.size() - 2) + 1;
        ASSERT_GT(lastLine, 0u);
        std::filesystem::resize_file(record, lastLine + cut.keep(text.size() - 1 - lastLine));

        platform::FailOldSaveCopiesForTests(0, 5, false, 1);
        platform::MigrateOldSaves();
        platform::FailOldSaveCopiesForTests(-1, 0);
        ASSERT_FALSE(fresh.Exists("Replay/a.RP")) << "the seam did not fail the copy";
        // The player deletes everything that came across.
        for (const char* save : {"Data/hscore.dat", "Sound.dat"}) {
            ASSERT_EQ(std::string("old ") + save, fresh.Read(save));
            ASSERT_TRUE(platform::DeleteFile(GamePathOf(save).c_str())) << save;
        }
        for (const char* when : {"the next start", "the one after", "the third"}) {
            SCOPED_TRACE(when);
            platform::MigrateOldSaves();
            for (const char* save : {"Data/hscore.dat", "Sound.dat"})
                EXPECT_FALSE(fresh.Exists(save)) << save << " came back";
            EXPECT_EQ("old Replay/a.RP", fresh.Read("Replay/a.RP"));
        }
    }
}

// ---- where the data folder is ----

class Environment {
public:
    explicit Environment(std::vector<std::pair<const char*, const char*>> values) {
        for (const char* name : {"PLOMVER_DATA_DIR", "XDG_DATA_HOME", "HOME"}) {
            const char* v = std::getenv(name);
            saved_.push_back({name, v ? std::string(v) : std::string(), v != nullptr});
            unsetenv(name);
        }
        for (const auto& [name, value] : values) setenv(name, value, 1);
    }
    ~Environment() {
        for (const Saved& s : saved_) {
            if (s.set)
                setenv(s.name, s.value.c_str(), 1);
            else
                unsetenv(s.name);
        }
    }

private:
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    };
    std::vector<Saved> saved_;
};

TEST(DataFolder, TheEnvironmentNamesIt) {
    const struct {
        std::vector<std::pair<const char*, const char*>> env;
        const char* expected;
    } rows[] = {
        {{{"HOME", "/home/p"}}, "/home/p/.local/share/plomver-ruzo"},
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/xdg"}}, "/xdg/plomver-ruzo"},
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", "relative/xdg"}}, "/home/p/.local/share/plomver-ruzo"},
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", ""}}, "/home/p/.local/share/plomver-ruzo"},
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/xdg"}, {"PLOMVER_DATA_DIR", "/chosen"}}, "/chosen"},
    };
    for (const auto& row : rows) {
        Environment env(row.env);
        EXPECT_EQ(row.expected, platform::DefaultDataFolder());
    }
}

TEST(DataFolder, IsMadePrivateWithItsParentsAndRefusedWhenNotTheUsersOwn) {
    SentinelFolder holder;
    TempFolder restore;  // gives the base folder back afterwards
    std::string error;
    const std::string made = holder.Host("a/b/plomver-ruzo");
    ASSERT_TRUE(platform::UseDataFolder(made, &error)) << error;
    EXPECT_EQ(made, platform::GetBaseFolder());
    for (const char* folder : {"a", "a/b", "a/b/plomver-ruzo"}) {
        struct stat st;
        ASSERT_EQ(0, lstat(holder.Host(folder).c_str(), &st)) << folder;
        EXPECT_EQ(0700u, st.st_mode & 0777) << folder;
    }
    EXPECT_TRUE(platform::MakeFolder("profile"));
    EXPECT_TRUE(std::filesystem::is_directory(made + "/profile"));
    ASSERT_TRUE(platform::UseDataFolder(made, &error)) << "an existing folder is used as it is";

    holder.MakeDir("target");
    holder.MakeDir("target/real");
    ASSERT_EQ(0, symlink(holder.Host("target").c_str(), holder.Host("link").c_str()));
    ASSERT_EQ(0, symlink("link", holder.Host("link2").c_str()));
    holder.Write("file", "x");
    const testsupport::FolderSnapshot targetBefore = testsupport::SnapshotWithTimes(holder.Host("target"));
    // The folder named last is never a link, however the path spells it.
    const struct {
        std::string folder;
        const char* says;
    } refused[] = {
        {holder.Host("link"), "symbolic link"},
        {holder.Host("link/"), "symbolic link"},
        {holder.Host("link/."), "symbolic link"},
        {holder.Host("link//"), "symbolic link"},
        {holder.Host("link/./"), "symbolic link"},
        {holder.Host("link2/"), "symbolic link"},       // a link to a link
        {holder.Host("./link/."), "symbolic link"},
        // Up out of a folder the link leads to: the link's own folder again.
        {holder.Host("link/real/.."), "symbolic link"},
        {holder.Host("link/real/../"), "symbolic link"},
        {holder.Host("link2/real/.."), "symbolic link"},
        {holder.Host("link/real/../real"), "symbolic link"},
        {holder.Host("link/new/.."), "symbolic link"},  // nothing is made in the target first
        {holder.Host("link/new/deeper/../.."), "symbolic link"},
        {"/proc/self", "symbolic link"},
        {"/proc/self/", "symbolic link"},
        {"/proc/self/fd", "/proc"},                    // a real folder, but the kernel's
        {"/proc/self/fd/", "/proc"},
        {holder.Host("file"), "not a folder"},
        {holder.Host("file/"), "not a folder"},
        {holder.Host("file/new"), "not a folder"},
    };
    for (const auto& r : refused) {
        platform::SetBaseFolder(restore.Path());
        error.clear();
        EXPECT_FALSE(platform::UseDataFolder(r.folder, &error)) << r.folder;
        EXPECT_NE(error.find(r.says), std::string::npos) << r.folder << ": " << error;
        EXPECT_EQ(restore.Path(), platform::GetBaseFolder());
    }
    EXPECT_EQ(targetBefore, testsupport::SnapshotWithTimes(holder.Host("target")));

    // A link on the way that the user (or root) made is followed, as the
    // system follows a /home that is a link: only the user could have put
    // it there. The folders after it are made in its target.
    for (const char* accepted : {"link/sub", "link/sub/", "link2/sub/./deeper"}) {
        ASSERT_TRUE(platform::UseDataFolder(holder.Host(accepted), &error)) << accepted << ": " << error;
        EXPECT_TRUE(platform::MakeFolder("profile")) << accepted;
    }
    EXPECT_TRUE(std::filesystem::is_directory(holder.Host("target/sub/profile")));
    EXPECT_TRUE(std::filesystem::is_directory(holder.Host("target/sub/deeper/profile")));
    platform::SetBaseFolder(restore.Path());

    if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder or a link to another user";
    holder.MakeDir("theirs");
    ASSERT_EQ(0, chown(holder.Host("theirs").c_str(), 4242, 4242));
    EXPECT_FALSE(platform::UseDataFolder(holder.Host("theirs"), &error));
    EXPECT_NE(error.find("another user"), std::string::npos) << error;
    // Another user's link in the middle of the path decides nothing: refused
    // before anything is made behind it.
    ASSERT_EQ(0, symlink(holder.Host("target").c_str(), holder.Host("their-link").c_str()));
    ASSERT_EQ(0, lchown(holder.Host("their-link").c_str(), 4242, 4242));
    ASSERT_EQ(0, symlink("their-link/sub", holder.Host("my-link").c_str()));
    const testsupport::FolderSnapshot before = testsupport::SnapshotWithTimes(holder.Host("target"));
    for (const char* middle : {"their-link/sub", "their-link/new/deeper", "my-link/x"}) {
        error.clear();
        EXPECT_FALSE(platform::UseDataFolder(holder.Host(middle), &error)) << middle;
        EXPECT_NE(error.find("link that belongs to another user"), std::string::npos) << middle << ": " << error;
        EXPECT_EQ(restore.Path(), platform::GetBaseFolder());
    }
    EXPECT_EQ(before, testsupport::SnapshotWithTimes(holder.Host("target")));
}

// The data folder removed during a run and put back as a link: nothing is
// written into the link's target, in any spelling the folder was given;
// made again as a folder of its own, it is used again.
TEST(DataFolder, ALinkPutInItsPlaceMidRunIsNeverFollowed) {
    for (const char* spelling : {"data", "data/", "data/.", "data//"}) {
        SCOPED_TRACE(spelling);
        SentinelFolder holder;
        TempFolder restore;
        holder.MakeDir("target");
        std::string error;
        ASSERT_TRUE(platform::UseDataFolder(holder.Host(spelling), &error)) << error;
        ASSERT_TRUE(WriteWhole("Sound.dat", "1"));
        ASSERT_TRUE(platform::MakeFolder("profile"));

        std::filesystem::remove_all(holder.Host("data"));
        ASSERT_EQ(0, symlink(holder.Host("target").c_str(), holder.Host("data").c_str()));
        const testsupport::FolderSnapshot before = testsupport::SnapshotWithTimes(holder.Host("target"));
        EXPECT_FALSE(WriteWhole("Sound.dat", "0"));
        EXPECT_FALSE(platform::MakeFolder("profile"));
        EXPECT_EQ(nullptr, platform::OpenFile("Log.txt", "ab"));
        EXPECT_EQ(nullptr, platform::OpenFile("nplay.dat", "wb"));
        EXPECT_FALSE(platform::CopyFile("Sound.dat", "copy.dat", false));
        EXPECT_FALSE(platform::FileExists("Sound.dat"));
        EXPECT_EQ(before, testsupport::SnapshotWithTimes(holder.Host("target")));

        ASSERT_EQ(0, unlink(holder.Host("data").c_str()));
        holder.MakeDir("data");
        EXPECT_TRUE(WriteWhole("Sound.dat", "again"));
        EXPECT_EQ("again", ReadHost(holder.Host("data/Sound.dat")));
        EXPECT_EQ(before, testsupport::SnapshotWithTimes(holder.Host("target")));
    }
}

}  // namespace
