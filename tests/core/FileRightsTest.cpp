// Ownership, access and tree deletion over the game's paths: the messages the
// failures show, and a tree removal that never leaves it through a link.
#include "engine/core/FileRights.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/headless/HeadlessMessageBox.h"
#include "support/TempFolder.h"

namespace {

using platform::headless::ClearMessageBoxes;
using platform::headless::GetMessageBoxes;

// The fixture clears the headless message boxes before each test. Boxes checks that every recorded
// box is an ownerless "Error" box and returns their texts in the order they were shown.
class FileRightsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearMessageBoxes(); }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& box : GetMessageBoxes()) {
            EXPECT_EQ(box.caption, "Error");
            EXPECT_FALSE(box.hasOwner);
            texts.push_back(box.text);
        }
        return texts;
    }
    mode_t ModeOf(const std::string& relative) const {
        struct stat st;
        // lstat reports a link itself rather than its target. 0xFFFF marks a missing entry, a
        // value that no mode masked with 07777 can equal.
        return lstat(tmp.Host(relative).c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFF;
    }
    // Runs f as an ordinary account: as root, permission bits bind nobody, so
    // the folder is handed to "nobody" and f runs with that effective user.
    template <class F>
    void AsOrdinaryUser(F f) {
        if (geteuid() != 0) {
            f();
            return;
        }
        const uid_t nobody = 65534;
        // lchown gives each link to nobody without following it to its target.
        ASSERT_EQ(lchown(tmp.Path().c_str(), nobody, nobody), 0);
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(tmp.Path(), ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            ASSERT_EQ(lchown(it->path().c_str(), nobody, nobody), 0);
        // Only the effective user changes, so seteuid(0) can bring root back once f returns.
        ASSERT_EQ(seteuid(nobody), 0);
        f();
        ASSERT_EQ(seteuid(0), 0);
    }
    testsupport::TempFolder tmp;
};

TEST_F(FileRightsTest, OwnershipAndAccessStayWithTheCurrentUser) {
    tmp.MakeDir("Replay");
    tmp.Write("Replay/a.RP", "x");
    chmod(tmp.Host("Replay/a.RP").c_str(), 0000);
    // The path uses backslashes and a different letter case, yet it reaches Replay/a.RP. Taking
    // ownership resets mode 0000 to 0600.
    EXPECT_EQ(TakeOwnership("replay\\A.rp"), 1);
    EXPECT_EQ(ModeOf("Replay/a.RP"), 0600u);
    chmod(tmp.Host("Replay/a.RP").c_str(), 0000);
    // "everyone" with all rights opens nothing to other accounts.
    EXPECT_EQ(GrantAccess("Replay\\a.RP", "everyone", kGenericAll), 1);
    EXPECT_EQ(ModeOf("Replay/a.RP"), 0600u);
    EXPECT_TRUE(Boxes().empty());

    // Each failure returns 0 and shows exactly one box, whose text carries errno 2 (no such file).
    // An unknown account fails in the name lookup, also with 2.
    EXPECT_EQ(TakeOwnership("Replay\\gone.RP"), 0);
    EXPECT_EQ(GrantAccess("Replay\\a.RP", "no-such-account-plomver", kGenericAll), 0);
    EXPECT_EQ(GrantAccess("Replay\\gone.RP", "everyone", kGenericAll), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error in SetFileSecurity Error No : 2",
                                                 "Error in LookupAccountName No : 2",
                                                 "Error in SetFileSecurity Error No : 2"}));
}

TEST_F(FileRightsTest, DeleteTreeRemovesReadOnlyEntriesAndOnlyUnlinksLinks) {
    tmp.MakeDir("outside");
    tmp.Write("outside/keep.txt", "keep");
    chmod(tmp.Host("outside/keep.txt").c_str(), 0400);
    chmod(tmp.Host("outside").c_str(), 0500);
    tmp.MakeDir("profile");
    tmp.MakeDir("profile/Ann");
    tmp.Write("profile/Ann/a.dat", "a");
    chmod(tmp.Host("profile/Ann/a.dat").c_str(), 0444);
    tmp.MakeDir("profile/Ann/Classic_Mode");
    tmp.Write("profile/Ann/Classic_Mode/Current.Opt", "c");
    chmod(tmp.Host("profile/Ann/Classic_Mode/Current.Opt").c_str(), 0000);
    tmp.MakeDir("profile/Ann/Classic_Mode/deep");
    tmp.Write("profile/Ann/Classic_Mode/deep/x", "x");
    chmod(tmp.Host("profile/Ann/Classic_Mode/deep").c_str(), 0500);
    chmod(tmp.Host("profile/Ann/Classic_Mode").c_str(), 0500);
    // One link points at a folder and one at a file outside the tree being deleted, and both
    // targets are read-only.
    tmp.Link(tmp.Host("outside"), "profile/Ann/toFolder");
    tmp.Link(tmp.Host("outside/keep.txt"), "profile/Ann/toFile");
    chmod(tmp.Host("profile/Ann").c_str(), 0500);  // the folder itself read-only

    int deleted = 0;
    // Running as an ordinary account makes the read-only bits actually block, so DeleteTree has to
    // lift them itself.
    AsOrdinaryUser([&] { deleted = DeleteTree("profile\\ann"); });
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(tmp.Exists("profile/Ann"));
    EXPECT_EQ(tmp.Read("outside/keep.txt"), "keep");
    // Unchanged modes outside show that no permission change went through the links.
    EXPECT_EQ(ModeOf("outside"), 0500u);
    EXPECT_EQ(ModeOf("outside/keep.txt"), 0400u);
    EXPECT_TRUE(Boxes().empty());
}

// An entry of another account that the user may not read and write shows
// one box, not one per step, and goes when its folder allows it.
TEST_F(FileRightsTest, DeleteTreeShowsOneBoxPerEntryOfAnotherAccount) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to own files as two accounts";
    const uid_t nobody = 65534;
    tmp.MakeDir("profile");
    tmp.MakeDir("profile/Zed");
    tmp.Write("profile/Zed/theirs.dat", "x");
    tmp.Write("profile/Zed/also.dat", "y");
    tmp.Write("profile/Zed/mine.dat", "z");
    chmod(tmp.Host("profile/Zed/theirs.dat").c_str(), 0600);
    chmod(tmp.Host("profile/Zed/also.dat").c_str(), 0644);
    ASSERT_EQ(chown(tmp.Host("profile/Zed/mine.dat").c_str(), nobody, nobody), 0);
    ASSERT_EQ(chown(tmp.Host("profile/Zed").c_str(), nobody, nobody), 0);
    ASSERT_EQ(chown(tmp.Host("profile").c_str(), nobody, nobody), 0);
    // 0711 lets nobody pass through the temporary root without listing it.
    chmod(tmp.Path().c_str(), 0711);

    ASSERT_EQ(seteuid(nobody), 0);
    const int deleted = DeleteTree("profile\\zed");
    ASSERT_EQ(seteuid(0), 0);
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(tmp.Exists("profile/Zed"));
    // theirs.dat (0600) and also.dat (0644) belong to root and cannot be written by nobody, so
    // each shows one box with errno 13. mine.dat shows none, and every file goes because nobody
    // owns the folder Zed.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error in SetFileSecurity Error No : 13",
                                                 "Error in SetFileSecurity Error No : 13"}));
}

TEST_F(FileRightsTest, DeleteTreeOfAnEmptyMissingOrLinkedFolder) {
    tmp.MakeDir("empty");
    // An empty folder is removed and the call returns 1. A missing folder, a path with "..", and a
    // link to a folder all return 0 without showing a box.
    EXPECT_EQ(DeleteTree("empty"), 1);
    EXPECT_FALSE(tmp.Exists("empty"));
    EXPECT_EQ(DeleteTree("missing"), 0);
    EXPECT_EQ(DeleteTree("..\\escape"), 0);

    tmp.MakeDir("real");
    tmp.Write("real/f", "f");
    tmp.Link("real", "alias");
    EXPECT_EQ(DeleteTree("alias"), 0);
    // The link to the folder is refused as a whole: the link remains and the file in its target is
    // unchanged.
    EXPECT_TRUE(tmp.Exists("alias"));
    EXPECT_EQ(tmp.Read("real/f"), "f");
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
