// A save killed at any moment leaves the old file or the new one, never a
// torn one, and the temporaries of killed saves do not pile up: a child
// process saves a plain and a compressed file over and over and is killed
// with SIGKILL at random moments; after each kill both files read back whole
// through the game's readers. The writers run as this process's children and
// in a pid namespace of their own (as in a container or a sandboxed
// launcher), where each is pid 1 and the ids in their temporaries' names
// mean nothing here.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/CompressedFile.h"
#include "engine/core/FileStream.h"
#include "engine/core/Stream.h"
#include "platform/Files.h"

namespace {

constexpr int kPayload = 10000;
const char* const kTargets[] = {"HOF.dat", "Current.Opt"};

// One generation of a file: its number, then a text of one repeated letter.
bool Open(FileWriter* writer, const char* path) { return writer->Open(path, 1 << 16, 0); }
bool Open(CompressedFileWriter* writer, const char* path) { return writer->Open(path); }

template <class Writer>
bool Save(const char* path, int generation) {
    Writer writer;
    if (!Open(&writer, path)) return false;
    const uint32_t g = static_cast<uint32_t>(generation);
    const uint8_t bytes[4] = {uint8_t(g), uint8_t(g >> 8), uint8_t(g >> 16), uint8_t(g >> 24)};
    writer.Write(bytes, 4);
    WriteString(&writer, String(std::string(kPayload, char('A' + generation % 26)).c_str()));
    return writer.Close() == 1;
}

bool SaveBoth(int generation) {
    return Save<FileWriter>(kTargets[0], generation) && Save<CompressedFileWriter>(kTargets[1], generation);
}

// The generation a file holds, -1 when it is not one whole generation.
template <class Reader>
int Load(const char* path) {
    Reader reader;
    if (!reader.Open(path, 1 << 16)) return -1;
    uint8_t bytes[4];
    String text;
    const bool whole = reader.Read(bytes, 4) == 4 && ReadString(&reader, &text) && reader.GetBytesLeft() == 0;
    reader.Close();
    if (!whole) return -1;
    const int generation = int(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24);
    if (text.GetLength() != kPayload) return -1;
    for (int i = 0; i < kPayload; ++i)
        if (text.GetAt(i) != char('A' + generation % 26)) return -1;
    return generation;
}

int CountTemporaries(const std::string& host) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(host, ec))
        if (platform::IsTemporaryName(e.path().filename().string())) ++n;
    return n;
}

bool WriteProcFile(const char* path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    out.flush();
    return bool(out);
}

// Puts the calling process's children in a new pid namespace: directly where
// it may (root), else inside a user namespace of its own that maps only its
// own ids, so that what it makes is owned as before.
bool EnterPidNamespace() {
    if (unshare(CLONE_NEWPID) == 0) return true;
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0) return false;
    return WriteProcFile("/proc/self/setgroups", "deny") &&
           WriteProcFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
           WriteProcFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

struct Writer {
    pid_t kill = -1;  // the process that saves, as this process sees it
    pid_t wait = -1;  // this process's child, to wait for
};

// Starts a child that saves both files over and over from generation
// `start`; returns once it runs. With `ownNamespace` the child makes a pid
// namespace and the saver is its child there (pid 1); kill.pid is -1 when
// no namespace can be made here.
Writer StartWriter(int start, bool ownNamespace) {
    int ready[2], told[2];
    Writer w;
    if (pipe(ready) != 0 || pipe(told) != 0) return w;
    const pid_t child = fork();
    if (child < 0) return w;
    if (child == 0) {
        close(ready[0]);
        close(told[0]);
        pid_t saver = 0;
        if (ownNamespace) {
            if (!EnterPidNamespace()) {
                const pid_t none = -1;
                if (write(told[1], &none, sizeof none) != sizeof none) _exit(1);
                _exit(0);
            }
            saver = fork();
            if (saver < 0) _exit(1);
        }
        if (saver == 0) {
            // The clock starts once the saver runs (a fork can take long).
            const char go = 1;
            if (write(ready[1], &go, 1) != 1) _exit(1);
            for (int g = start;; ++g) SaveBoth(g);
        }
        if (write(told[1], &saver, sizeof saver) != sizeof saver) _exit(1);
        int status = 0;
        waitpid(saver, &status, 0);
        _exit(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? 0 : 1);
    }
    close(ready[1]);
    close(told[1]);
    w.wait = child;
    w.kill = child;
    if (ownNamespace) {
        pid_t saver = -1;
        if (read(told[0], &saver, sizeof saver) != sizeof saver) saver = -1;
        w.kill = saver;
    }
    char go = 0;
    if (w.kill > 0 && read(ready[0], &go, 1) != 1) w.kill = -1;
    close(ready[0]);
    close(told[0]);
    return w;
}

class ReplaceKill : public ::testing::TestWithParam<bool> {};

TEST_P(ReplaceKill, EveryKilledSaveLeavesTheOldOrTheNewFile) {
    // A memory file system where there is one: every save is synced.
    std::error_code ec;
    const std::string root = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
    std::string pattern = root + "/plomver-kill-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(&pattern[0]));
    const std::string folder = pattern;
    const std::string saved = platform::GetBaseFolder();
    platform::SetBaseFolder(folder);

    // Kills land from the child's start to about three saves later, however
    // long a save takes in this build.
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(SaveBoth(0));
    const auto saveTime = std::chrono::steady_clock::now() - t0;
    const unsigned window = static_cast<unsigned>(
        3 * std::chrono::duration_cast<std::chrono::microseconds>(saveTime).count() + 100);
    std::mt19937 random(12345);
    int last[2] = {0, 0};
    int maxTemporaries = 0;
    int killedMidSave = 0;
    for (int kill = 0; kill < 250; ++kill) {
        const int start = std::max(last[0], last[1]) + 1;
        const Writer writer = StartWriter(start, GetParam());
        ASSERT_GT(writer.wait, 0);
        if (writer.kill < 0) {
            int status = 0;
            waitpid(writer.wait, &status, 0);
            platform::SetBaseFolder(saved);
            std::filesystem::remove_all(folder, ec);
            GTEST_SKIP() << "no pid namespace can be made here (unshare refused)";
        }
        usleep(std::uniform_int_distribution<unsigned>(0, window)(random));
        ::kill(writer.kill, SIGKILL);
        int status = 0;
        ASSERT_EQ(writer.wait, waitpid(writer.wait, &status, 0));
        if (GetParam())
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the saver was killed";
        else
            ASSERT_TRUE(WIFSIGNALED(status));

        const int now[2] = {Load<FileReader>(kTargets[0]), Load<CompressedFileReader>(kTargets[1])};
        for (int i = 0; i < 2; ++i) {
            ASSERT_GE(now[i], last[i]) << kTargets[i] << " after kill " << kill;  // whole, and never older
            last[i] = now[i];
        }
        const int temporaries = CountTemporaries(folder);
        if (temporaries > 0) ++killedMidSave;
        maxTemporaries = std::max(maxTemporaries, temporaries);
    }
    // A killed save leaves at most its own temporary of each file; the next
    // save of that file removes it.
    EXPECT_LE(maxTemporaries, 4);
    EXPECT_GT(killedMidSave, 0);  // some kills did land inside a save
    EXPECT_GT(last[0], 0);        // and saves did complete
    ASSERT_TRUE(SaveBoth(last[0] + 1));
    EXPECT_EQ(0, CountTemporaries(folder));

    platform::SetBaseFolder(saved);
    std::filesystem::remove_all(folder, ec);
}

INSTANTIATE_TEST_SUITE_P(Writers, ReplaceKill, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("InTheirOwnPidNamespace") : std::string("AsChildren");
                         });

}  // namespace
