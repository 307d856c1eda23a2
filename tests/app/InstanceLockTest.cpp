#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/InstanceLock.h"

namespace {

using platform::InstanceLock;
using Result = InstanceLock::Result;

const char kName[] = "TestGameClass";

std::string MakeTempFolder(const char* what) {
    std::string pattern = std::string("/tmp/plomver_") + what + "_XXXXXX";
    const char* made = mkdtemp(&pattern[0]);
    return made ? made : "";
}

// Names in a folder, "." and ".." left out.
int CountEntries(const std::string& folder) {
    DIR* d = opendir(folder.c_str());
    if (!d)
        return -1;
    int n = 0;
    while (dirent* e = readdir(d))
        n += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
    closedir(d);
    return n;
}

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Two private runtime folders and two data folders of the test's own; the
// runtime folder in use is one of them or the per-user fallback, the data
// folder is the base folder.
class Folders {
public:
    Folders() {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_hadOld = old != nullptr;
        m_old = old ? old : "";
        m_previousBase = platform::GetBaseFolder();
        for (std::string* f : {&runtimeA, &runtimeB})
            *f = MakeTempFolder("rt");
        dataA = MakeTempFolder("dataA");
        dataB = MakeTempFolder("dataB");
    }
    ~Folders() {
        if (m_hadOld)
            setenv("XDG_RUNTIME_DIR", m_old.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        platform::SetBaseFolder(m_previousBase);
        for (const std::string& f : {runtimeA, runtimeB, dataA, dataB})
            std::system(("chmod -R u+rwx '" + f + "' 2>/dev/null; rm -rf '" + f + "'").c_str());
    }
    // Where the next Acquire runs: a data folder, and a runtime folder (""
    // for XDG_RUNTIME_DIR unset: the per-user fallback folder).
    void Use(const std::string& data, const std::string& runtime) {
        platform::SetBaseFolder(data);
        if (runtime.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    std::string LockFile(const std::string& data) const { return data + "/" + InstanceLock::LockFileName(kName); }

    std::string runtimeA, runtimeB, dataA, dataB;

private:
    std::string m_old, m_previousBase;
    bool m_hadOld = false;
};

TEST(InstanceLock, SecondCopyOnTheDataFolderRaisesTheFirstAndHoldsNothing) {
    Folders f;
    f.Use(f.dataA, f.runtimeA);
    InstanceLock first;
    std::string message;
    ASSERT_EQ(first.Acquire(kName, &message), Result::First) << message;
    EXPECT_EQ(message, "");
    EXPECT_EQ(ReadAll(f.LockFile(f.dataA)), std::to_string(getpid()) + "\n");
    EXPECT_FALSE(first.TakeRaiseRequest(0));
    {
        InstanceLock second;
        EXPECT_EQ(second.Acquire(kName, &message), Result::Raised);
        EXPECT_NE(message.find("already runs on the data folder " + f.dataA + " (process " +
                               std::to_string(getpid()) + "); it was asked to come forward"),
                  std::string::npos)
            << message;
    }
    EXPECT_TRUE(first.TakeRaiseRequest(1000));
    EXPECT_FALSE(first.TakeRaiseRequest(2000));

    // Another process is refused as well.
    const pid_t pid = fork();
    if (pid == 0) {
        InstanceLock child;
        std::string why;
        _exit(child.Acquire(kName, &why) == Result::Raised ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(first.TakeRaiseRequest(3000));

    // Only the holder's socket is in the runtime folder; let go, nothing is.
    EXPECT_EQ(CountEntries(f.runtimeA), 1);
    first.Release();
    EXPECT_EQ(CountEntries(f.runtimeA), 0);
    EXPECT_EQ(ReadAll(f.LockFile(f.dataA)), "");
    InstanceLock again;
    EXPECT_EQ(again.Acquire(kName, &message), Result::First) << message;
}

// The data folder is held whatever runtime folder each copy has; the first
// copy is reached only from its own runtime folder and data folder.
TEST(InstanceLock, OneCopyPerDataFolderWhateverTheRuntimeFolder) {
    struct Case {
        const char* what;
        bool sameData;
        int firstRuntime, secondRuntime;  // 0 the fallback, 1 A, 2 B
        Result second;
    };
    const Case cases[] = {
        {"same runtime folder", true, 1, 1, Result::Raised},
        {"other runtime folder", true, 1, 2, Result::InUse},
        {"second with XDG_RUNTIME_DIR unset", true, 1, 0, Result::InUse},
        {"first with XDG_RUNTIME_DIR unset", true, 0, 1, Result::InUse},
        {"both with XDG_RUNTIME_DIR unset", true, 0, 0, Result::Raised},
        {"other data folder, same runtime folder", false, 1, 1, Result::First},
        {"other data folder, both unset", false, 0, 0, Result::First},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folders f;
        auto runtime = [&f](int which) { return which == 0 ? std::string() : which == 1 ? f.runtimeA : f.runtimeB; };
        f.Use(f.dataA, runtime(c.firstRuntime));
        InstanceLock first, second;
        std::string message;
        ASSERT_EQ(first.Acquire(kName, &message), Result::First) << message;
        f.Use(c.sameData ? f.dataA : f.dataB, runtime(c.secondRuntime));
        EXPECT_EQ(second.Acquire(kName, &message), c.second) << message;
        if (c.second == Result::InUse) {
            EXPECT_EQ(message, "the data folder " + f.dataA + " is in use by another copy of the game (process " +
                                   std::to_string(getpid()) + ")");
        }
        EXPECT_EQ(first.TakeRaiseRequest(0), c.second == Result::Raised);
        // Side by side, a later copy on the first's data folder reaches the
        // first, never the copy of the other folder.
        if (c.second == Result::First) {
            f.Use(f.dataA, runtime(c.firstRuntime));
            InstanceLock third;
            EXPECT_EQ(third.Acquire(kName, &message), Result::Raised) << message;
            EXPECT_TRUE(first.TakeRaiseRequest(1000));
            EXPECT_FALSE(second.TakeRaiseRequest(1000));
        }
        // A refused copy left nothing in its runtime folder.
        if (c.second != Result::First && c.secondRuntime == 2) {
            EXPECT_EQ(CountEntries(f.runtimeB), 0);
        }
    }
}

// A lock file that is a link or no file is never followed or used: the
// start is refused, holds nothing and makes nothing; a data folder that
// cannot take a lock file is refused and left as it was.
TEST(InstanceLock, DataFolderThatCannotBeLockedIsRefused) {
    Folders f;
    f.Use(f.dataA, f.runtimeA);
    const std::string lockFile = f.LockFile(f.dataA);
    const std::string target = f.dataB + "/elsewhere";
    std::ofstream(target) << "kept";
    struct Case {
        const char* what;
        std::string make;
    };
    const Case cases[] = {
        {"a link", "ln -s '" + target + "' '" + lockFile + "'"},
        {"a folder", "mkdir '" + lockFile + "'"},
        {"a pipe", "mkfifo '" + lockFile + "'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(std::system(c.make.c_str()), 0);
        InstanceLock lock;
        std::string message;
        EXPECT_EQ(lock.Acquire(kName, &message), Result::Unlockable);
        EXPECT_EQ(message.rfind("the data folder " + f.dataA + " cannot be locked", 0), 0u) << message;
        EXPECT_EQ(CountEntries(f.runtimeA), 0);
        EXPECT_EQ(ReadAll(target), "kept") << "the link was followed";
        std::system(("rm -rf '" + lockFile + "'").c_str());
    }

    // No lock file can be made (read-only to an unprivileged user): refused,
    // and no file is left. Run as nobody in a child, as root ignores modes.
    chmod(f.dataA.c_str(), 0555);
    if (chown(f.dataA.c_str(), 65534, 65534) == 0 && chown(f.runtimeA.c_str(), 65534, 65534) == 0) {
        const pid_t pid = fork();
        if (pid == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(2);
            InstanceLock lock;
            std::string message;
            const bool refused = lock.Acquire(kName, &message) == Result::Unlockable &&
                                 message.find("cannot be opened in it") != std::string::npos;
            _exit(refused ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(CountEntries(f.dataA), 0);
        EXPECT_EQ(CountEntries(f.runtimeA), 0);
    }
}

// Asked every frame, the socket is looked at once per kRaiseCheckMs of the
// caller's clock; a request sent in between waits for the next look.
TEST(InstanceLock, RaiseRequestWaitsForTheNextLook) {
    Folders f;
    f.Use(f.dataA, f.runtimeA);
    InstanceLock first;
    std::string message;
    ASSERT_EQ(first.Acquire(kName, &message), Result::First);
    const uint32_t t0 = 0xFFFFFFF0u;  // the clock wraps around in between
    EXPECT_FALSE(first.TakeRaiseRequest(t0));
    InstanceLock second;
    ASSERT_EQ(second.Acquire(kName, &message), Result::Raised);
    EXPECT_FALSE(first.TakeRaiseRequest(t0 + 1));
    EXPECT_FALSE(first.TakeRaiseRequest(t0 + InstanceLock::kRaiseCheckMs - 1));
    EXPECT_TRUE(first.TakeRaiseRequest(t0 + InstanceLock::kRaiseCheckMs));
    EXPECT_FALSE(first.TakeRaiseRequest(t0 + 3 * InstanceLock::kRaiseCheckMs));
}

// A runtime folder whose socket name is too long for a socket address: the
// copy plays holding its data folder, and says a later start cannot raise it.
TEST(InstanceLock, CopyThatCannotListenSaysSo) {
    Folders f;
    std::string deep = f.runtimeA;
    while (deep.size() < 120) {
        deep += "/a-folder-that-makes-the-path-long";
        mkdir(deep.c_str(), 0700);
    }
    f.Use(f.dataA, deep);
    InstanceLock first;
    std::string message;
    ASSERT_EQ(first.Acquire(kName, &message), Result::First);
    EXPECT_EQ(message, "no private runtime folder takes this copy's socket; a later start on the data folder " +
                           f.dataA + " cannot bring it forward");
    EXPECT_EQ(CountEntries(deep), 0);
    InstanceLock second;
    EXPECT_EQ(second.Acquire(kName, &message), Result::InUse) << message;
}

TEST(InstanceLock, RuntimeFolderOpenToOthersIsNotUsed) {
    Folders f;
    chmod(f.runtimeA.c_str(), 0777);
    setenv("XDG_RUNTIME_DIR", f.runtimeA.c_str(), 1);
    const std::string folder = InstanceLock::PrivateFolder(true);
    EXPECT_NE(folder, f.runtimeA);
    if (!folder.empty()) {
        struct stat st;
        ASSERT_EQ(lstat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u);
        EXPECT_EQ(st.st_uid, getuid());
    }
}

}  // namespace
