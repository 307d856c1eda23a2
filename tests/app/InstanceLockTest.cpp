#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/InstanceLock.h"

namespace {

using platform::InstanceLock;

// A private runtime folder of the test's own, so runs never meet.
class PrivateRuntime {
public:
    PrivateRuntime() {
        char tmpl[] = "/tmp/plomver_rt_XXXXXX";
        m_dir = mkdtemp(tmpl);
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_old = old ? old : "";
        m_hadOld = old != nullptr;
        setenv("XDG_RUNTIME_DIR", m_dir.c_str(), 1);
    }
    ~PrivateRuntime() {
        if (m_hadOld)
            setenv("XDG_RUNTIME_DIR", m_old.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::system(("rm -rf '" + m_dir + "'").c_str());
    }
    const std::string& Dir() const { return m_dir; }

private:
    std::string m_dir, m_old;
    bool m_hadOld = false;
};

TEST(InstanceLock, SecondCopyIsToldAndRaisesTheFirst) {
    PrivateRuntime rt;
    InstanceLock first;
    ASSERT_EQ(first.Acquire("TestGameClass"), InstanceLock::Result::First);
    EXPECT_FALSE(first.TakeRaiseRequest());
    {
        InstanceLock second;
        EXPECT_EQ(second.Acquire("TestGameClass"), InstanceLock::Result::AlreadyRunning);
    }
    EXPECT_TRUE(first.TakeRaiseRequest());
    EXPECT_FALSE(first.TakeRaiseRequest());

    // A child process is refused as well.
    const pid_t pid = fork();
    if (pid == 0) {
        InstanceLock child;
        _exit(child.Acquire("TestGameClass") == InstanceLock::Result::AlreadyRunning ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(first.TakeRaiseRequest());

    first.Release();
    InstanceLock again;
    EXPECT_EQ(again.Acquire("TestGameClass"), InstanceLock::Result::First);
}

TEST(InstanceLock, RuntimeFolderOpenToOthersIsNotUsed) {
    PrivateRuntime rt;
    chmod(rt.Dir().c_str(), 0777);
    const std::string folder = InstanceLock::PrivateFolder();
    EXPECT_NE(folder, rt.Dir());
    if (!folder.empty()) {
        struct stat st;
        ASSERT_EQ(lstat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u);
        EXPECT_EQ(st.st_uid, getuid());
    }
}

}  // namespace
