// The current user's own rights: bits are only ever added for the owner,
// links are never followed, and another account's entry is never changed.
#include "platform/FileRights.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>

#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include "platform/FileTestSeams.h"
#include "platform/Files.h"
#include "support/FolderSnapshot.h"
#include "support/TempFolder.h"

namespace {

using testsupport::TempFolder;

mode_t ModeOf(const std::string& host) {
    struct stat st;
    return lstat(host.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFF;
}

TEST(FileRights, OwnEntriesGainOnlyTheOwnersBits) {
    TempFolder tmp;
    struct Case {
        const char* name;
        bool folder;
        mode_t before;
        mode_t after;
    };
    const Case cases[] = {
        {"none", false, 0000, 0600}, {"group", false, 0040, 0640}, {"full", false, 0644, 0644},
        {"dir", true, 0000, 0700},   {"dirRx", true, 0550, 0750},
    };
    for (const Case& c : cases) {
        if (c.folder)
            tmp.MakeDir(c.name);
        else
            tmp.Write(c.name, "x");
        chmod(tmp.Host(c.name).c_str(), c.before);
        EXPECT_EQ(platform::EnsureOwnAccess(c.name), 0) << c.name;
        EXPECT_EQ(ModeOf(tmp.Host(c.name)), c.after) << c.name;
    }
    EXPECT_EQ(platform::EnsureOwnAccess("missing"), ENOENT);
    EXPECT_EQ(platform::EnsureOwnAccess("..\\none"), EINVAL);
}

TEST(FileRights, ReadOnlyIsClearedForTheOwner) {
    TempFolder tmp;
    tmp.Write("f", "x");
    chmod(tmp.Host("f").c_str(), 0444);
    tmp.MakeDir("d");
    chmod(tmp.Host("d").c_str(), 0555);
    EXPECT_TRUE(platform::ClearReadOnly("F"));
    EXPECT_EQ(ModeOf(tmp.Host("f")), 0644u);
    EXPECT_TRUE(platform::ClearReadOnly("d"));
    EXPECT_EQ(ModeOf(tmp.Host("d")), 0755u);
    EXPECT_FALSE(platform::ClearReadOnly("missing"));
}

TEST(FileRights, LinksAreNeverFollowed) {
    TempFolder tmp;
    tmp.Write("target", "x");
    chmod(tmp.Host("target").c_str(), 0400);
    tmp.Link("target", "lnk");
    tmp.MakeDir("dir");
    tmp.Link("dir", "dirlnk");
    EXPECT_EQ(platform::EnsureOwnAccess("lnk"), 0);  // the user's own link
    EXPECT_FALSE(platform::ClearReadOnly("lnk"));
    EXPECT_EQ(ModeOf(tmp.Host("target")), 0400u);

    EXPECT_FALSE(platform::ClearReadOnly("dirlnk"));
    EXPECT_EQ(platform::EnsureOwnAccess("dirlnk\\x"), ELOOP);
}

// A file with a second name may have that name outside the game folder: no
// call changes its mode, and each counts it as the user's own. The tree
// removal unlinks files without changing any file's mode first, which shows
// on a descriptor kept open across the removal.
TEST(FileRights, NoFileModeChangesForAFileWithTwoNamesOrOneAboutToGo) {
    for (const mode_t mode : {0400, 0440, 0200, 0000}) {
        TempFolder tmp;
        tmp.MakeDir("elsewhere");
        tmp.Write("elsewhere/f", "elsewhere");
        chmod(tmp.Host("elsewhere/f").c_str(), mode);
        tmp.MakeDir("tree");
        ASSERT_EQ(0, link(tmp.Host("elsewhere/f").c_str(), tmp.Host("tree/linked").c_str()));
        tmp.Write("tree/single", "single");
        chmod(tmp.Host("tree/single").c_str(), mode);
        const int held = open(tmp.Host("tree/single").c_str(), O_PATH | O_CLOEXEC);
        ASSERT_GE(held, 0);
        const testsupport::FolderSnapshot before = testsupport::Snapshot(tmp.Host("elsewhere"));

        EXPECT_EQ(platform::EnsureOwnAccess("tree\\linked"), 0) << std::oct << mode;
        EXPECT_TRUE(platform::ClearReadOnly("Tree\\Linked")) << std::oct << mode;
        EXPECT_EQ(ModeOf(tmp.Host("elsewhere/f")), mode) << std::oct << mode;

        int refused = 0;
        EXPECT_TRUE(platform::RemoveFolderTree("tree", [&](int) { ++refused; })) << std::oct << mode;
        EXPECT_EQ(refused, 0) << std::oct << mode;
        EXPECT_FALSE(tmp.Exists("tree")) << std::oct << mode;
        EXPECT_EQ(ModeOf(tmp.Host("elsewhere/f")), mode) << std::oct << mode;
        EXPECT_EQ(before, testsupport::Snapshot(tmp.Host("elsewhere"))) << std::oct << mode;
        struct stat st;
        ASSERT_EQ(0, fstat(held, &st));
        EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
        close(held);
    }
}

// A tree removal holds each folder open: a subfolder swapped for a link to
// an outside folder between the walk's look and its act is unlinked, and the
// outside folder with same-named entries keeps every byte and mode.
TEST(FileRights, TreeRemovalIsNotRedirectedByALinkSwappedInMidWalk) {
    TempFolder tmp;
    testsupport::SentinelFolder outside;
    outside.Write("a.dat", "outside a", 0400);
    outside.MakeDir("deep");
    outside.Write("deep/b.dat", "outside b", 0400);
    chmod(outside.Host("deep").c_str(), 0500);
    chmod(outside.Path().c_str(), 0500);
    const testsupport::FolderSnapshot before = outside.Snap();

    for (const char* swapped : {"sub", "deep"}) {
        tmp.MakeDir("profile");
        tmp.MakeDir("profile/Eve");
        tmp.MakeDir("profile/Eve/sub");
        tmp.Write("profile/Eve/sub/a.dat", "a");
        tmp.MakeDir("profile/Eve/sub/deep");
        tmp.Write("profile/Eve/sub/deep/b.dat", "b");
        chmod(tmp.Host("profile/Eve/sub").c_str(), 0500);
        tmp.MakeDir("parked");
        int swaps = 0;
        const std::string folder = std::string(swapped) == "sub" ? "profile/Eve/sub" : "profile/Eve/sub/deep";
        platform::SetTreeEntryHookForTests([&](const std::string& name) {
            if (name != swapped || swaps++ > 0) return;
            chmod(tmp.Host("profile/Eve/sub").c_str(), 0700);
            ASSERT_EQ(0, rename(tmp.Host(folder).c_str(), tmp.Host("parked/x").c_str()));
            ASSERT_EQ(0, symlink(outside.Path().c_str(), tmp.Host(folder).c_str()));
        });
        EXPECT_TRUE(platform::RemoveFolderTree("Profile\\eve", nullptr)) << swapped;
        platform::SetTreeEntryHookForTests(nullptr);
        EXPECT_EQ(1, swaps) << swapped;
        EXPECT_FALSE(tmp.Exists("profile/Eve")) << swapped;
        EXPECT_EQ(before, outside.Snap()) << swapped;
        std::filesystem::remove_all(tmp.Host("parked"));
    }
}

TEST(FileRights, TreeRemovalTakesPipesSocketsAndAFolderWithoutItsSearchBit) {
    TempFolder tmp;
    tmp.MakeDir("gone");
    tmp.MakeDir("gone/inner");
    tmp.Write("gone/inner/f", "f");
    ASSERT_EQ(0, mkfifo(tmp.Host("gone/fifo").c_str(), 0600));
    ASSERT_EQ(0, mkfifo(tmp.Host("gone/inner/fifo").c_str(), 0000));
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = tmp.Host("gone/sock");
    ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, sockPath.c_str(), sockPath.size() + 1);
    ASSERT_EQ(0, bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr));
    close(sock);
    if (geteuid() == 0) {
        ASSERT_EQ(0, mknod(tmp.Host("gone/null").c_str(), S_IFCHR | 0600, makedev(1, 3)));
    }
    chmod(tmp.Host("gone/inner").c_str(), 0600);  // no search bit
    chmod(tmp.Host("gone").c_str(), 0600);
    // As root the bits bind nobody: hand the tree to "nobody" and remove it
    // as that account.
    const bool asNobody = geteuid() == 0;
    const uid_t nobody = 65534;
    if (asNobody) {
        for (const char* entry : {"", "gone", "gone/inner", "gone/inner/f", "gone/fifo", "gone/inner/fifo", "gone/sock"})
            ASSERT_EQ(0, lchown(tmp.Host(entry).c_str(), nobody, nobody)) << entry;
        ASSERT_EQ(0, seteuid(nobody));
    }
    int refused = 0;
    const bool removed = platform::RemoveFolderTree("GONE", [&](int) { ++refused; });
    if (asNobody) {
        ASSERT_EQ(0, seteuid(0));
    }
    EXPECT_TRUE(removed);
    EXPECT_FALSE(tmp.Exists("gone"));
    EXPECT_EQ(0, refused);
    EXPECT_FALSE(platform::RemoveFolderTree("gone", nullptr));
}

TEST(FileRights, AccountsTheSystemKnows) {
    int error = -1;
    EXPECT_TRUE(platform::LookUpAccount("everyone", &error));
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(platform::LookUpAccount("EveryOne", &error));
    const passwd* me = getpwuid(geteuid());
    if (me != nullptr) {
        EXPECT_TRUE(platform::LookUpAccount(me->pw_name, &error));
    }
    EXPECT_FALSE(platform::LookUpAccount("no-such-account-plomver", &error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(platform::LookUpAccount("", &error));
}

// Needs root to make entries of two accounts; runs its checks as "nobody".
TEST(FileRights, AnotherAccountsEntryIsNeverChanged) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to own files as two accounts";
    const uid_t nobody = 65534;
    TempFolder tmp;
    chmod(tmp.Path().c_str(), 0711);
    tmp.Write("theirs", "x");  // root's, not readable by nobody
    chmod(tmp.Host("theirs").c_str(), 0600);
    tmp.Write("shared", "x");  // root's, writable by everyone
    chmod(tmp.Host("shared").c_str(), 0666);
    tmp.Write("mine", "x");    // nobody's, with no bits at all
    ASSERT_EQ(chown(tmp.Host("mine").c_str(), nobody, nobody), 0);
    chmod(tmp.Host("mine").c_str(), 0000);
    tmp.Write("theirs2", "x");  // root's, not readable by nobody, with a second name
    chmod(tmp.Host("theirs2").c_str(), 0600);
    ASSERT_EQ(link(tmp.Host("theirs2").c_str(), tmp.Host("linked").c_str()), 0);

    ASSERT_EQ(seteuid(nobody), 0);
    const int theirs = platform::EnsureOwnAccess("theirs");
    const bool theirsReadOnly = platform::ClearReadOnly("theirs");
    const int shared = platform::EnsureOwnAccess("shared");
    const int mine = platform::EnsureOwnAccess("mine");
    const int linked = platform::EnsureOwnAccess("linked");
    ASSERT_EQ(seteuid(0), 0);

    EXPECT_EQ(theirs, EACCES);
    EXPECT_TRUE(theirsReadOnly);  // already writable by its owner: nothing to do
    EXPECT_EQ(ModeOf(tmp.Host("theirs")), 0600u);
    EXPECT_EQ(shared, 0);
    EXPECT_EQ(ModeOf(tmp.Host("shared")), 0666u);
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(ModeOf(tmp.Host("mine")), 0600u);
    EXPECT_EQ(linked, 0);  // counts as the user's own: no box for it
    EXPECT_EQ(ModeOf(tmp.Host("theirs2")), 0600u);
}

}  // namespace
