#include "platform/Files.h"
#include "platform/FileTestSeams.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

namespace {

using testsupport::TempFolder;

std::string ReadAll(FILE* f) {
    std::string s;
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    return s;
}

// A base folder with names in mixed case, a link and a case-blind tie.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        tmp.MakeDir("Data");
        tmp.Write("Data/BG1.kan", "bg");
        tmp.MakeDir("Data/Sound");
        tmp.Write("Data/Sound/M_01.wav", "wave");
        tmp.MakeDir("mix");
        tmp.Write("mix/abc", "lower");
        tmp.Write("mix/Abc", "title");
        tmp.Write("mix/ABC", "upper");
        tmp.Write("mix/\xC9T\xC9", "high bytes");
        tmp.Link("Data", "lnk");
    }
    std::string Resolved(const char* gamePath) {
        std::string host;
        if (!platform::ResolveGamePath(gamePath, &host)) return "<refused>";
        EXPECT_EQ(0u, host.find(tmp.Path() + "/")) << host;
        return host.substr(tmp.Path().size() + 1);
    }
    TempFolder tmp;
};

TEST_F(Files, ResolverMatchesExactlyThenCaseBlindAndKeepsMissingSpelling) {
    struct Case {
        const char* gamePath;
        const char* host;
    } cases[] = {
        {"Data\\BG1.kan", "Data/BG1.kan"},
        {"DATA\\bg1.KAN", "Data/BG1.kan"},
        {"data/Sound\\m_01.WAV", "Data/Sound/M_01.wav"},
        {"data\\New\\File.Txt", "Data/New/File.Txt"},
        {"Missing\\data\\BG1.KAN", "Missing/data/BG1.KAN"},
        {"mix\\abc", "mix/abc"},      // exact wins over the tie
        {"mix\\Abc", "mix/Abc"},
        {"mix\\aBC", "mix/ABC"},      // tie: first in byte order
        {"mix\\\xC9t\xC9", "mix/\xC9T\xC9"},  // only ASCII letters fold
        {"mix\\\xE9T\xE9", "mix/\xE9T\xE9"},
        {"LNK\\bg1.kan", "<refused>"},  // never through a link
        {"lnk", "lnk"},                 // the link itself is named, not followed
        {"data\\bg1.kan\\x", "Data/BG1.kan/x"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.host, Resolved(c.gamePath)) << c.gamePath;
}

TEST_F(Files, RefusedPathsFailEveryOperation) {
    const char* refused[] = {
        "", "\\Data", "/Data", "C:\\Data", "c:Data", "Data\\", "Data\\\\BG1.kan", ".", "..",
        "Data\\.\\BG1.kan", "Data\\..\\Data\\BG1.kan", "..\\x", "Data/../Data", "Data\\Sound\\..",
    };
    for (const char* p : refused) {
        std::string host;
        EXPECT_FALSE(platform::ResolveGamePath(p, &host)) << p;
        EXPECT_EQ(nullptr, platform::OpenFile(p, "wb")) << p;
        EXPECT_FALSE(platform::FileExists(p)) << p;
        EXPECT_FALSE(platform::FolderExists(p)) << p;
        EXPECT_FALSE(platform::MakeFolder(p)) << p;
        EXPECT_FALSE(platform::DeleteFile(p)) << p;
        EXPECT_FALSE(platform::DeleteEmptyFolder(p)) << p;
        std::vector<platform::FolderEntry> list;
        EXPECT_FALSE(platform::ListFolder(p, &list)) << p;
        platform::ReplaceFile rf;
        EXPECT_FALSE(platform::BeginReplace(p, &rf)) << p;
        EXPECT_FALSE(platform::CopyFile("Data\\BG1.kan", p, false)) << p;
        EXPECT_FALSE(platform::RenameNoReplace("Data\\BG1.kan", p)) << p;
    }
    std::string host;
    EXPECT_FALSE(platform::ResolveGamePath(nullptr, &host));
    EXPECT_EQ(nullptr, platform::OpenFile(nullptr, "rb"));
    EXPECT_EQ((std::vector<std::string>{"Data", "lnk", "mix"}), tmp.Names());
    EXPECT_EQ("bg", tmp.Read("Data/BG1.kan"));
}

TEST_F(Files, OpenFileFindsCaseBlindAndRefusesFoldersAndPipes) {
    FILE* f = platform::OpenFile("DATA\\SOUND\\m_01.wav", "rb");
    ASSERT_NE(nullptr, f);
    EXPECT_EQ("wave", ReadAll(f));
    fclose(f);

    // Writing an existing file under another spelling overwrites that file.
    f = platform::OpenFile("data\\bg1.KAN", "wb");
    ASSERT_NE(nullptr, f);
    fputs("new", f);
    fclose(f);
    EXPECT_EQ("new", tmp.Read("Data/BG1.kan"));
    EXPECT_EQ((std::vector<std::string>{"BG1.kan", "Sound"}), tmp.Names("Data"));
    // What was longer is cut to what is written.
    tmp.Write("Data/Sound/old.txt", "old and longer");
    f = platform::OpenFile("Data\\sound\\OLD.TXT", "wb");
    ASSERT_NE(nullptr, f);
    fputs("new", f);
    fclose(f);
    EXPECT_EQ("new", tmp.Read("Data/Sound/old.txt"));

    // Appending creates the file with the spelling given, then appends.
    for (int i = 0; i < 2; ++i) {
        f = platform::OpenFile("data\\Log.TXT", "ab");
        ASSERT_NE(nullptr, f);
        fputs("x", f);
        fclose(f);
    }
    EXPECT_EQ("xx", tmp.Read("Data/Log.TXT"));
    struct stat st;
    ASSERT_EQ(0, stat(tmp.Host("Data/Log.TXT").c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777u);

    for (const char* mode : {"rb", "wb", "ab"}) {
        EXPECT_EQ(nullptr, platform::OpenFile("data", mode)) << mode;
        EXPECT_EQ(nullptr, platform::OpenFile("LNK", mode)) << mode;
    }
    EXPECT_EQ(nullptr, platform::OpenFile("Data\\BG1.kan", "r+"));
    EXPECT_EQ(nullptr, platform::OpenFile("nothing.here", "rb"));
    EXPECT_EQ(nullptr, platform::OpenFile("Data\\BG1.kan\\x", "wb"));

    ASSERT_EQ(0, mkfifo(tmp.Host("pipe").c_str(), 0600));
    EXPECT_EQ(nullptr, platform::OpenFile("PIPE", "rb"));  // must not block
    EXPECT_EQ(nullptr, platform::OpenFile("PIPE", "wb"));
}

// The size a read's open tells is that of the file it opened, as the file
// itself tells it, even where the entry grew between the look and the open;
// writes tell none.
TEST_F(Files, OpenForReadingTellsTheSizeOfTheFileOpened) {
    tmp.Write("Data/empty", "");
    tmp.Write("Data/grows", "12");
    platform::SetFileOpenHookForTests([this](const std::string& name) {
        if (name == "grows") tmp.Write("Data/grows", "123456789");
    });
    struct Case {
        const char* gamePath;
        const char* mode;
        long long told;
    } cases[] = {
        {"data\\bg1.kan", "rb", 2},  {"Data\\empty", "rb", 0},     {"Data\\grows", "rb", 9},
        {"Data\\BG1.kan", "ab", -1}, {"Data\\Sound\\M_01.wav", "wb", -1}, {"Data\\new", "wb", -1},
    };
    for (const Case& c : cases) {
        long long told = -7;
        FILE* f = platform::OpenFile(c.gamePath, c.mode, &told);
        ASSERT_NE(nullptr, f) << c.gamePath;
        EXPECT_EQ(c.told, told) << c.gamePath << " " << c.mode;
        if (c.told >= 0) {
            EXPECT_EQ(platform::OpenFileSize(f), told) << c.gamePath;
        }
        fclose(f);
    }
    platform::SetFileOpenHookForTests(nullptr);
    long long told = -7;
    EXPECT_EQ(nullptr, platform::OpenFile("nothing.here", "rb", &told));
    EXPECT_EQ(-1, told);
}

TEST_F(Files, ListingIsSortedCaseBlindWithAttributesAndNeverFollowsLinks) {
    tmp.MakeDir("list");
    tmp.Write("list/b.RP", "");
    tmp.Write("list/A.rp", "");
    tmp.Write("list/a.rp", "");
    tmp.MakeDir("list/.hidden");
    tmp.MakeDir("list/Zeta");
    tmp.Write("list/ro.txt", "");
    chmod(tmp.Host("list/ro.txt").c_str(), 0444);
    tmp.MakeDir("list/RoDir");
    chmod(tmp.Host("list/RoDir").c_str(), 0500);
    tmp.Write("list/back\\slash", "");
    tmp.Link("../Data", "list/dirlink");
    tmp.Link("b.RP", "list/filelink");
    tmp.Link("nowhere", "list/dangling");
    ASSERT_EQ(0, mkfifo(tmp.Host("list/fifo").c_str(), 0600));
    // Temporaries of a replace are left out by their exact pattern; other
    // names that begin with '.' are listed (".RP" is a replay saved unnamed).
    tmp.Write("list/.b.RP.4242.0.tmp", "");
    tmp.Write("list/.Current.Opt.1.17.tmp", "");
    tmp.Write("list/.RP", "");
    tmp.Write("list/.x.tmp", "");
    tmp.Write("list/.x.12.tmp", "");
    tmp.Write("list/b.RP.tmp27a", "");

    std::vector<platform::FolderEntry> list;
    ASSERT_TRUE(platform::ListFolder("LIST", &list));
    std::vector<std::pair<std::string, uint32_t>> got;
    for (const auto& e : list) got.emplace_back(e.name, e.attributes);
    std::vector<std::pair<std::string, uint32_t>> want = {
        {".hidden", 0x10}, {".RP", 0x20},  {".x.12.tmp", 0x20}, {".x.tmp", 0x20},
        {"A.rp", 0x20},    {"a.rp", 0x20}, {"b.RP", 0x20},      {"b.RP.tmp27a", 0x20},
        {"ro.txt", 0x21},  {"RoDir", 0x11}, {"Zeta", 0x10},
    };
    EXPECT_EQ(want, got);

    EXPECT_TRUE(platform::ListFolder("mix", &list));
    ASSERT_EQ(4u, list.size());
    EXPECT_EQ("ABC", list[0].name);
    EXPECT_EQ("Abc", list[1].name);
    EXPECT_EQ("abc", list[2].name);

    EXPECT_FALSE(platform::ListFolder("Data\\BG1.kan", &list));
    EXPECT_FALSE(platform::ListFolder("absent", &list));
    EXPECT_FALSE(platform::ListFolder("list\\dirlink", &list));
    EXPECT_FALSE(platform::ListFolder("lnk", &list));
    EXPECT_TRUE(list.empty());
}

TEST_F(Files, ExistsMakeFolderAndDelete) {
    EXPECT_TRUE(platform::FileExists("data\\bg1.kan"));
    EXPECT_FALSE(platform::FileExists("data"));
    EXPECT_FALSE(platform::FileExists("lnk"));
    EXPECT_TRUE(platform::FolderExists("DATA\\sound"));
    EXPECT_FALSE(platform::FolderExists("lnk"));  // a link is not followed
    EXPECT_FALSE(platform::FolderExists("Data\\BG1.kan"));

    EXPECT_TRUE(platform::MakeFolder("Profile"));
    EXPECT_TRUE(platform::MakeFolder("PROFILE"));  // already there
    EXPECT_TRUE(platform::FolderExists("profile"));
    EXPECT_FALSE(platform::MakeFolder("a\\b"));  // one level only
    EXPECT_FALSE(platform::MakeFolder("Data\\BG1.kan"));
    EXPECT_FALSE(platform::MakeFolder("lnk"));
    EXPECT_EQ((std::vector<std::string>{"Data", "Profile", "lnk", "mix"}), tmp.Names());
    struct stat st;
    ASSERT_EQ(0, stat(tmp.Host("Profile").c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777u);

    EXPECT_FALSE(platform::DeleteFile("data"));
    EXPECT_FALSE(platform::DeleteEmptyFolder("data"));  // not empty
    EXPECT_FALSE(platform::DeleteEmptyFolder("lnk"));
    EXPECT_TRUE(platform::DeleteFile("data\\BG1.KAN"));
    EXPECT_FALSE(platform::DeleteFile("data\\BG1.KAN"));
    EXPECT_TRUE(platform::DeleteEmptyFolder("profile"));
    EXPECT_TRUE(platform::DeleteFile("LNK"));  // the link goes, its target stays
    EXPECT_EQ((std::vector<std::string>{"Data", "mix"}), tmp.Names());
    EXPECT_EQ((std::vector<std::string>{"Sound"}), tmp.Names("Data"));
}

// With the kernel's one-call resolver and without it: folders that are all
// there are found, not made; one removed behind the game's back is made
// again; nothing is made through a link or below a file.
TEST_F(Files, MakeFoldersMakesEveryMissingLevelAndNoneThroughALink) {
    for (bool openat2 : {true, false}) {
        SCOPED_TRACE(openat2 ? "openat2" : "walk");
        platform::UseOpenat2ForTests(openat2);
        EXPECT_TRUE(platform::MakeFolders("profile\\Fuzz\\HOF"));
        EXPECT_TRUE(platform::MakeFolders("profile\\Fuzz\\HOF"));
        EXPECT_EQ((std::vector<std::string>{"HOF"}), tmp.Names("profile/Fuzz"));
        ASSERT_EQ(0, rmdir(tmp.Host("profile/Fuzz/HOF").c_str()));
        ASSERT_EQ(0, rmdir(tmp.Host("profile/Fuzz").c_str()));
        EXPECT_TRUE(platform::MakeFolders("profile\\Fuzz\\HOF"));
        EXPECT_EQ((std::vector<std::string>{"HOF"}), tmp.Names("profile/Fuzz"));
        struct stat st;
        ASSERT_EQ(0, stat(tmp.Host("profile/Fuzz/HOF").c_str(), &st));
        EXPECT_EQ(0700u, st.st_mode & 0777u);

        EXPECT_TRUE(platform::MakeFolders("DATA\\sound\\New"));  // existing levels found case-blind
        EXPECT_EQ((std::vector<std::string>{"M_01.wav", "New"}), tmp.Names("Data/Sound"));
        EXPECT_FALSE(platform::MakeFolders("lnk\\Sound"));  // there, but through a link
        EXPECT_FALSE(platform::MakeFolders("lnk\\Made"));
        EXPECT_FALSE(platform::MakeFolders("Data\\BG1.kan\\x"));
        EXPECT_FALSE(platform::MakeFolders("profile\\..\\Data"));
        EXPECT_EQ((std::vector<std::string>{"BG1.kan", "Sound"}), tmp.Names("Data"));
        EXPECT_EQ((std::vector<std::string>{"Data", "lnk", "mix", "profile"}), tmp.Names());
        std::filesystem::remove_all(tmp.Host("profile"));
        ASSERT_EQ(0, rmdir(tmp.Host("Data/Sound/New").c_str()));
    }
    platform::UseOpenat2ForTests(true);
}

TEST_F(Files, RenameNeverReplaces) {
    tmp.Write("Data/other", "other");
    EXPECT_FALSE(platform::RenameNoReplace("data\\other", "DATA\\bg1.kan"));
    EXPECT_FALSE(platform::RenameNoReplace("data\\other", "Data\\Sound"));
    EXPECT_FALSE(platform::RenameNoReplace("data\\missing", "Data\\new"));
    EXPECT_EQ("other", tmp.Read("Data/other"));
    EXPECT_EQ("bg", tmp.Read("Data/BG1.kan"));

    EXPECT_TRUE(platform::RenameNoReplace("data\\other", "Data\\Sound\\Moved.Dat"));
    EXPECT_EQ("other", tmp.Read("Data/Sound/Moved.Dat"));
    EXPECT_FALSE(tmp.Exists("Data/other"));

    // A change of letter case only renames to the spelling given.
    EXPECT_TRUE(platform::RenameNoReplace("data\\sound", "Data\\SOUND"));
    EXPECT_EQ((std::vector<std::string>{"BG1.kan", "SOUND"}), tmp.Names("Data"));
    EXPECT_TRUE(platform::RenameNoReplace("Data\\SOUND", "Data\\SOUND"));
    EXPECT_EQ("wave", tmp.Read("Data/SOUND/M_01.wav"));

    // Folders move as a whole.
    EXPECT_TRUE(platform::RenameNoReplace("mix", "Mixed"));
    EXPECT_EQ("upper", tmp.Read("Mixed/ABC"));
}

TEST_F(Files, CopyFailsIfExistsOrReplaces) {
    tmp.MakeDir("Replay");
    EXPECT_TRUE(platform::CopyFile("data\\bg1.kan", "replay\\Game.RP", true));
    EXPECT_EQ("bg", tmp.Read("Replay/Game.RP"));

    tmp.Write("Data/BG1.kan", "changed");
    EXPECT_FALSE(platform::CopyFile("data\\bg1.kan", "REPLAY\\game.rp", true));
    EXPECT_EQ("bg", tmp.Read("Replay/Game.RP"));
    EXPECT_TRUE(platform::CopyFile("data\\bg1.kan", "REPLAY\\game.rp", false));
    EXPECT_EQ("changed", tmp.Read("Replay/Game.RP"));
    EXPECT_EQ((std::vector<std::string>{"Game.RP"}), tmp.Names("Replay"));  // no temporary left

    EXPECT_FALSE(platform::CopyFile("data\\missing", "Replay\\x", false));
    EXPECT_FALSE(platform::CopyFile("data", "Replay\\x", false));
    EXPECT_FALSE(platform::CopyFile("data\\bg1.kan", "Data\\Sound", false));
    EXPECT_FALSE(platform::CopyFile("data\\bg1.kan", "NoFolder\\x", false));
    EXPECT_EQ((std::vector<std::string>{"Game.RP"}), tmp.Names("Replay"));

    // A big file arrives whole.
    std::string big(300000, 'q');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 251);
    tmp.Write("big.bin", big);
    EXPECT_TRUE(platform::CopyFile("BIG.bin", "Replay\\big.bin", true));
    EXPECT_EQ(big, tmp.Read("Replay/big.bin"));

    // The copy stops at a full disk and the old file stays.
    platform::FailReplaceWritesForTests(1, 1000);
    EXPECT_FALSE(platform::CopyFile("big.bin", "Replay\\Game.RP", false));
    EXPECT_EQ("changed", tmp.Read("Replay/Game.RP"));
    EXPECT_EQ((std::vector<std::string>{"Game.RP", "big.bin"}), tmp.Names("Replay"));
}

bool WriteReplace(const char* gamePath, const std::string& bytes) {
    platform::ReplaceFile rf;
    if (!platform::BeginReplace(gamePath, &rf)) return false;
    fwrite(bytes.data(), 1, bytes.size(), rf.file);
    return platform::CommitReplace(&rf);
}

TEST_F(Files, AtomicReplaceKeepsTheOldFileUntilCommit) {
    tmp.MakeDir("profile");
    tmp.Write("profile/NPLAY.DAT", "old name");
    chmod(tmp.Host("profile/NPLAY.DAT").c_str(), 0640);

    platform::ReplaceFile rf;
    ASSERT_TRUE(platform::BeginReplace("profile\\nplay.dat", &rf));
    ASSERT_NE(nullptr, rf.file);
    EXPECT_EQ("NPLAY.DAT", rf.targetName);
    EXPECT_EQ(0u, rf.tempName.find(".NPLAY.DAT." + std::to_string(getpid()) + ".")) << rf.tempName;
    EXPECT_TRUE(platform::IsTemporaryName(rf.tempName)) << rf.tempName;
    EXPECT_TRUE(tmp.Exists("profile/" + rf.tempName));
    fputs("new name", rf.file);
    fflush(rf.file);
    EXPECT_EQ("old name", tmp.Read("profile/NPLAY.DAT"));
    EXPECT_EQ(2u, tmp.Names("profile").size());
    EXPECT_TRUE(platform::CommitReplace(&rf));
    EXPECT_EQ(nullptr, rf.file);
    EXPECT_EQ("new name", tmp.Read("profile/NPLAY.DAT"));
    EXPECT_EQ((std::vector<std::string>{"NPLAY.DAT"}), tmp.Names("profile"));
    struct stat st;
    ASSERT_EQ(0, stat(tmp.Host("profile/NPLAY.DAT").c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 0777u);  // permissions carried over
    EXPECT_FALSE(platform::CommitReplace(&rf));  // nothing left to commit

    // Abort drops the temporary file and keeps the old one.
    ASSERT_TRUE(platform::BeginReplace("profile\\nplay.dat", &rf));
    fputs("discarded", rf.file);
    platform::AbortReplace(&rf);
    platform::AbortReplace(&rf);
    EXPECT_EQ("new name", tmp.Read("profile/NPLAY.DAT"));
    EXPECT_EQ((std::vector<std::string>{"NPLAY.DAT"}), tmp.Names("profile"));

    // A new file keeps the spelling given and is private.
    EXPECT_TRUE(WriteReplace("Profile\\Sound.Dat", "1"));
    ASSERT_EQ(0, stat(tmp.Host("profile/Sound.Dat").c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777u);

    ASSERT_TRUE(platform::BeginReplace("profile\\two.dat", &rf));
    platform::ReplaceFile rf2;
    ASSERT_TRUE(platform::BeginReplace("profile\\two.dat", &rf2));
    EXPECT_NE(rf.tempName, rf2.tempName);
    platform::AbortReplace(&rf);
    platform::AbortReplace(&rf2);

    EXPECT_FALSE(platform::BeginReplace("profile", &rf));  // a folder
    EXPECT_FALSE(platform::BeginReplace("nowhere\\x.dat", &rf));
    EXPECT_EQ(nullptr, rf.file);
}

// In a process-id namespace (a container, a sandbox) every run of the game
// has the same process id: the temporaries a killed earlier run left carry
// ours. Those that are not this process's own saves in progress are stale.
TEST_F(Files, TemporariesOfAKilledRunWithOurProcessIdAreStale) {
    tmp.Write("HOF.dat", "old");
    const std::string ours = ".HOF.dat." + std::to_string(getpid()) + ".";
    for (int n = 0; n < 1000; ++n) tmp.Write(ours + std::to_string(n) + ".tmp", "killed");
    tmp.Write(".Other.dat." + std::to_string(getpid()) + ".0.tmp", "another target's");

    platform::ReplaceFile live;
    ASSERT_TRUE(platform::BeginReplace("HOF.dat", &live));
    fputs("first", live.file);
    // Data, lnk, mix, HOF.dat, the live temporary and the other target's.
    EXPECT_EQ(6u, tmp.Names().size());
    platform::ReplaceFile second;
    ASSERT_TRUE(platform::BeginReplace("HOF.dat", &second));  // the live one stays
    EXPECT_TRUE(tmp.Exists(live.tempName));
    fputs("second", second.file);
    EXPECT_TRUE(platform::CommitReplace(&live));
    EXPECT_TRUE(platform::CommitReplace(&second));
    EXPECT_EQ("second", tmp.Read("HOF.dat"));
    std::vector<std::string> left;
    for (const std::string& name : tmp.Names())
        if (platform::IsTemporaryName(name)) left.push_back(name);
    EXPECT_EQ((std::vector<std::string>{".Other.dat." + std::to_string(getpid()) + ".0.tmp"}), left);
}

std::vector<std::string> Temporaries(const TempFolder& folder) {
    std::vector<std::string> left;
    for (const std::string& name : folder.Names())
        if (platform::IsTemporaryName(name)) left.push_back(name);
    return left;
}

// Whether a temporary is still written never depends on the process id in
// its name: those of live processes that are not writing them (init, this
// test's parent, this test, a child that only waits) are stale all the same.
TEST_F(Files, ATemporaryNoWriterHoldsIsRemovedWhateverProcessIdItCarries) {
    int hold[2];
    ASSERT_EQ(0, pipe(hold));
    const pid_t idle = fork();
    ASSERT_GE(idle, 0);
    if (idle == 0) {
        close(hold[1]);
        char c;
        while (read(hold[0], &c, 1) < 0) {
        }
        _exit(0);
    }
    close(hold[0]);
    tmp.Write("HOF.dat", "old");
    for (const pid_t pid : {pid_t(1), getppid(), getpid(), idle})
        for (int n : {0, 26})
            tmp.Write(".HOF.dat." + std::to_string(pid) + "." + std::to_string(n) + ".tmp", "left by a killed save");
    ASSERT_EQ(8u, Temporaries(tmp).size());
    EXPECT_TRUE(WriteReplace("hof.DAT", "new"));
    EXPECT_EQ("new", tmp.Read("HOF.dat"));
    EXPECT_EQ(std::vector<std::string>{}, Temporaries(tmp));
    close(hold[1]);
    int status = 0;
    waitpid(idle, &status, 0);
}

// Another save of the same file cleans up the moment this save has made its
// temporary and not yet locked it: whether the cleaning removed it as stale
// or still holds it, this save writes a temporary of its own instead of one
// nobody will rename, and both saves complete, this one last.
TEST_F(Files, ATemporaryTakenForStaleBeforeItIsLockedIsNeverWritten) {
    for (const bool removed : {true, false}) {
        SCOPED_TRACE(removed ? "the cleaning removed it" : "the cleaning holds it");
        tmp.Write("HOF.dat", "old");
        bool raced = false;
        int cleaning = -1;  // the other save's hold on this save's temporary
        platform::SetTemporaryMadeHookForTests([&](const std::string& name) {
            if (raced) return;
            raced = true;
            if (removed) {
                EXPECT_TRUE(WriteReplace("HOF.dat", "the other save's"));
                EXPECT_FALSE(tmp.Exists(name)) << "the other save's cleaning kept it";
                return;
            }
            cleaning = open(tmp.Host(name).c_str(), O_RDONLY | O_CLOEXEC);
            struct flock lock = {};
            lock.l_type = F_RDLCK;
            lock.l_whence = SEEK_SET;
            EXPECT_EQ(0, fcntl(cleaning, F_OFD_SETLK, &lock));
        });
        const bool saved = WriteReplace("HOF.dat", "this save's");
        platform::SetTemporaryMadeHookForTests(nullptr);
        EXPECT_TRUE(raced);
        EXPECT_TRUE(saved);
        EXPECT_EQ("this save's", tmp.Read("HOF.dat"));
        if (cleaning >= 0) close(cleaning);  // the other save lets go: it is stale now
        EXPECT_TRUE(WriteReplace("HOF.dat", "again"));
        EXPECT_EQ(std::vector<std::string>{}, Temporaries(tmp));
    }
}

// Two games saving one file at once: the temporary another process is
// writing is kept through this one's save, and its save then completes.
TEST_F(Files, ATemporaryALiveWriterHoldsIsKept) {
    tmp.Write("HOF.dat", "old");
    int named[2], go[2];
    ASSERT_EQ(0, pipe(named));
    ASSERT_EQ(0, pipe(go));
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        platform::ReplaceFile rf;
        if (!platform::BeginReplace("HOF.dat", &rf)) _exit(2);
        fputs("the other game's", rf.file);
        fflush(rf.file);
        const std::string name = rf.tempName + "\n";
        char c;
        if (write(named[1], name.data(), name.size()) != ssize_t(name.size()) || read(go[0], &c, 1) != 1) _exit(3);
        _exit(platform::CommitReplace(&rf) ? 0 : 1);
    }
    close(named[1]);
    close(go[0]);
    std::string name;
    char c;
    while (read(named[0], &c, 1) == 1 && c != '\n') name += c;
    close(named[0]);
    ASSERT_TRUE(platform::IsTemporaryName(name)) << name;

    EXPECT_TRUE(WriteReplace("HOF.dat", "this game's"));
    EXPECT_TRUE(tmp.Exists(name));
    platform::ReplaceFile second;
    ASSERT_TRUE(platform::BeginReplace("HOF.dat", &second));
    EXPECT_TRUE(tmp.Exists(name));
    platform::AbortReplace(&second);

    ASSERT_EQ(1, write(go[1], "g", 1));
    close(go[1]);
    int status = 0;
    ASSERT_EQ(writer, waitpid(writer, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ("the other game's", tmp.Read("HOF.dat"));
    EXPECT_EQ(std::vector<std::string>{}, Temporaries(tmp));
}

TEST_F(Files, FullDiskDuringReplaceKeepsTheOldFileByteForByte) {
    tmp.Write("HOF.dat", "precious");
    struct Case {
        uint64_t accepted;
        size_t size;
        bool unbuffered;
    } cases[] = {{0, 10, false}, {0, 10, true}, {5, 10, true}, {4096, 100000, false}, {99999, 100000, true}};
    for (const Case& c : cases) {
        platform::FailReplaceWritesForTests(1, c.accepted);
        platform::ReplaceFile rf;
        ASSERT_TRUE(platform::BeginReplace("hof.DAT", &rf));
        if (c.unbuffered) setvbuf(rf.file, nullptr, _IONBF, 0);
        std::string bytes(c.size, 'z');
        size_t written = fwrite(bytes.data(), 1, bytes.size(), rf.file);
        if (c.unbuffered) {
            EXPECT_LT(written, c.size) << c.accepted;
        }
        EXPECT_FALSE(platform::CommitReplace(&rf)) << c.accepted;
        EXPECT_EQ("precious", tmp.Read("HOF.dat"));
        EXPECT_EQ((std::vector<std::string>{"Data", "HOF.dat", "lnk", "mix"}), tmp.Names());
    }
    // The seam counts files: the next replace writes normally.
    platform::FailReplaceWritesForTests(1, 3);
    EXPECT_FALSE(WriteReplace("HOF.dat", "1234"));
    EXPECT_TRUE(WriteReplace("HOF.dat", "1234"));
    EXPECT_EQ("1234", tmp.Read("HOF.dat"));
    platform::FailReplaceWritesForTests(1, 4);
    EXPECT_TRUE(WriteReplace("HOF.dat", "abcd"));  // exactly what fits
    EXPECT_EQ("abcd", tmp.Read("HOF.dat"));
    platform::FailReplaceWritesForTests(0, 0);
}

TEST_F(Files, ReplaceRefusesAFileTheOwnerMayNotWrite) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
    tmp.Write("locked.dat", "keep");
    chmod(tmp.Host("locked.dat").c_str(), 0444);
    platform::ReplaceFile rf;
    EXPECT_FALSE(platform::BeginReplace("LOCKED.dat", &rf));
    EXPECT_FALSE(platform::CopyFile("Data\\BG1.kan", "locked.dat", false));
    EXPECT_EQ("keep", tmp.Read("locked.dat"));
}

TEST(FilesBase, FullFileSystemFailsAtFlush) {
    // Plain writes (the log) report a full disk at the flush.
    TempFolder tmp;
    FILE* f = platform::OpenFile("Log.txt", "ab");
    ASSERT_NE(nullptr, f);
    fputs("x", f);
    {
        testsupport::FileSizeLimit full(0);
        ASSERT_TRUE(full.Active());
        EXPECT_NE(0, fflush(f));
    }
    fclose(f);
}

TEST(FilesBase, DevicesNeverOpenAsFiles) {
    // The system's memory devices, looked at but never opened: a device is
    // refused before the open, in every mode.
    std::string saved = platform::GetBaseFolder();
    platform::SetBaseFolder("/dev");
    for (const char* name : {"FULL", "null", "zero"})
        for (const char* mode : {"rb", "wb", "ab"}) EXPECT_EQ(nullptr, platform::OpenFile(name, mode)) << name << " " << mode;
    platform::SetBaseFolder(saved);
}

TEST(FilesBase, BaseFolderIsThePrefixOfEveryPath) {
    std::string saved = platform::GetBaseFolder();
    platform::SetBaseFolder("");
    std::string host;
    ASSERT_TRUE(platform::ResolveGamePath("no_such_dir_x\\File", &host));
    EXPECT_EQ("no_such_dir_x/File", host);
    platform::SetBaseFolder("/some/where/");
    ASSERT_TRUE(platform::ResolveGamePath("a\\b", &host));
    EXPECT_EQ("/some/where/a/b", host);
    EXPECT_EQ("/some/where/", platform::GetBaseFolder());
    platform::SetBaseFolder(saved);
}

}  // namespace
