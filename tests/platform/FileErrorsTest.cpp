// The reason a failed write, copy or removal leaves for the callers that
// tell the log and the player.
#include "platform/FileErrors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "platform/FileRights.h"
#include "platform/FileTestSeams.h"
#include "platform/Files.h"
#include "support/TempFolder.h"

namespace {

using testsupport::TempFolder;

// Writes bytes through a whole-file replace: false when the begin, a write
// or the commit failed.
bool Replace(const char* gamePath, const std::string& bytes) {
    platform::ReplaceFile rf;
    if (!platform::BeginReplace(gamePath, &rf)) return false;
    const bool written = platform::WriteToFile(rf.file, bytes.data(), bytes.size()) == bytes.size();
    const bool committed = platform::CommitReplace(&rf);
    return written && committed;
}

TEST(FileErrors, EachFailureLeavesItsReason) {
    TempFolder tmp;
    tmp.MakeDir("Replay");
    tmp.MakeDir("HOF.dat");
    tmp.Write("Replay/old.RP", "old");
    tmp.Write("stage.opt", "stage");
    tmp.Write("plain", "x");
    const struct {
        const char* what;
        int error;
        std::function<bool()> fails;
    } cases[] = {
        {"replace a folder", EISDIR, [] { return Replace("HOF.dat", "x"); }},
        {"replace in a missing folder", ENOENT, [] { return Replace("nowhere\\HOF.dat", "x"); }},
        {"a path that leaves the game folder", EINVAL, [] { return Replace("..\\HOF.dat", "x"); }},
        {"a full disk while writing", ENOSPC,
         [] {
             platform::FailReplaceWritesForTests(1, 2);
             platform::ReplaceFile rf;
             if (!platform::BeginReplace("TTR.dat", &rf)) return true;
             setvbuf(rf.file, nullptr, _IONBF, 0);
             const bool written = platform::WriteToFile(rf.file, "12345", 5) == 5;
             platform::AbortReplace(&rf);
             return written;
         }},
        {"a full disk at the commit", ENOSPC,
         [] {
             platform::FailReplaceWritesForTests(1, 2);
             return Replace("TTR.dat", "12345");  // buffered: the flush fails
         }},
        {"copy onto a kept file", EEXIST, [] { return platform::CopyFile("stage.opt", "Replay\\old.RP", true); }},
        {"copy of a missing file", ENOENT, [] { return platform::CopyFile("gone.opt", "Replay\\new.RP", true); }},
        {"copy onto a full disk", ENOSPC,
         [] {
             platform::FailReplaceWritesForTests(1, 1);
             return platform::CopyFile("stage.opt", "Replay\\new.RP", false);
         }},
        {"copy of a file replaced as it is opened", ENOENT,
         [&tmp] {
             tmp.Write("other.opt", "other");
             bool replaced = false;
             platform::SetFileOpenHookForTests([&tmp, &replaced](const std::string&) {
                 if (replaced) return;
                 replaced = true;
                 rename(tmp.Host("other.opt").c_str(), tmp.Host("stage.opt").c_str());
                 errno = EAGAIN;  // what an earlier call left
             });
             const bool copied = platform::CopyFile("stage.opt", "Replay\new.RP", false);
             platform::SetFileOpenHookForTests(nullptr);
             return copied;
         }},
        {"remove a missing folder", ENOENT, [] { return platform::RemoveFolderTree("gone", nullptr); }},
        {"remove a file as a folder", ENOTDIR, [] { return platform::RemoveFolderTree("plain", nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.fails());
        platform::FailReplaceWritesForTests(0, 0);
        EXPECT_EQ(platform::LastFileError(), c.error) << std::strerror(platform::LastFileError());
    }
    // Nothing failed left a torn file or a temporary behind.
    EXPECT_EQ(tmp.Read("Replay/old.RP"), "old");
    EXPECT_EQ((std::vector<std::string>{"old.RP"}), tmp.Names("Replay"));
    EXPECT_EQ(platform::FileErrorText(ENOSPC), std::strerror(ENOSPC));
}

// A folder that gains an entry while it is being removed stays, and says
// why; the walk does not follow what came after it listed the folder.
TEST(FileErrors, ATreeThatCannotGoSaysWhy) {
    TempFolder tmp;
    tmp.MakeDir("profile");
    tmp.MakeDir("profile/Bob");
    tmp.Write("profile/Bob/save.dat", "x");
    platform::SetTreeEntryHookForTests([&](const std::string&) { tmp.Write("profile/Bob/late.dat", "y"); });
    const bool removed = platform::RemoveFolderTree("profile\\Bob", nullptr);
    platform::SetTreeEntryHookForTests(nullptr);
    EXPECT_FALSE(removed);
    EXPECT_EQ(platform::LastFileError(), ENOTEMPTY);
    EXPECT_TRUE(tmp.Exists("profile/Bob/late.dat"));
}

}  // namespace
