// A save killed at any moment leaves the old file or the new one, never a
// torn one, and the temporaries of killed saves do not pile up: a child
// process saves a plain and a compressed file over and over and is killed
// with SIGKILL at random moments; after each kill both files read back whole
// through the game's readers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

TEST(ReplaceKill, EveryKilledSaveLeavesTheOldOrTheNewFile) {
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
        int ready[2];
        ASSERT_EQ(0, pipe(ready));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The clock starts once the child runs (a fork can take long).
            close(ready[0]);
            const char go = 1;
            if (write(ready[1], &go, 1) != 1) _exit(1);
            for (int g = start;; ++g) SaveBoth(g);
        }
        close(ready[1]);
        char go = 0;
        ASSERT_EQ(1, read(ready[0], &go, 1));
        close(ready[0]);
        usleep(std::uniform_int_distribution<unsigned>(0, window)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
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

}  // namespace
