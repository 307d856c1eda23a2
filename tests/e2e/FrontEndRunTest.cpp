// The whole game from its start: loading, title, main menu, options and
// back, the play panel, and quitting through the exit dialog, through the
// headless runner with a script of clicks, asking the content only for what
// it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "support/ContentMisses.h"

namespace {

std::string RunCommand(const std::string& cmd, int* status) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    std::array<char, 256> buf;
    while (fgets(buf.data(), static_cast<int>(buf.size()), p))
        out += buf.data();
    *status = pclose(p);
    return out;
}

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The first frame at whose end the game has left `scene` (how long the
// loading takes depends on how many pictures the archive holds): runs of the
// runner twice as long each time until one has left it, then bisection
// between the last two, so no run is much longer than the answer. 0 when it
// is still there after `limit` frames.
int FirstFrameAfter(const std::string& runner, const std::string& scene, int limit) {
    int status = 0;
    auto stillThere = [&](int frames) {
        return RunCommand(runner + " --frames " + std::to_string(frames) + " 2>&1", &status).find(scene) !=
               std::string::npos;
    };
    int lo = 1, hi = 64;
    while (stillThere(hi)) {
        if (hi >= limit)
            return 0;
        lo = hi + 1;
        hi = std::min(2 * hi, limit);
    }
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (stillThere(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// A temporary folder for the run, removed whatever the test's outcome.
class FrontEndRun : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/plomver_e2e_XXXXXX";
        const char* made = mkdtemp(tmpl);
        ASSERT_NE(made, nullptr);
        dir = made;
    }
    void TearDown() override {
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }
    std::string dir;
};

TEST_F(FrontEndRun, FromTheLoadingScreenToTheMenuAndOut) {
    // The player's data folder; the content is the build's game folder.
    const std::string game = dir + "/game";
    std::filesystem::create_directories(game + "/profile/Tester");
    // A player who played before, so the title goes straight to the menu.
    const std::string kName("\x06\0\0\0Tester", 10);
    std::ofstream(game + "/profile/nplay.dat", std::ios::binary) << kName;
    const std::string script = dir + "/script.txt";
    const int t0 = FirstFrameAfter(std::string(PLOMVER_BINARY_DIR) + "/plomver-headless --dir '" + game + "'",
                                   "SCENE_LOAD", 3000);
    ASSERT_GT(t0, 0) << "the title never came";
    std::ofstream(script)
        << t0 + 80 << " key ENTER\n"  // a second into the first title card
        << t0 + 240 << " click 435 279\n"  // Options
        << t0 + 340 << " click 400 238\n"  // Sound Off
        << t0 + 380 << " click 320 340\n"  // Accept
        << t0 + 480 << " click 320 196\n"  // Play
        << t0 + 540 << " click 320 400\n"  // the panel's Back
        << t0 + 580 << " click 560 440\n"  // Exit
        << t0 + 620 << " click 260 277\n";  // Yes
    const std::string misses = dir + "/content-misses.txt";
    const std::string base = std::string(PLOMVER_BINARY_DIR) + "/plomver-headless --dir '" + game +
                             "' --script " + script + " --content-misses '" + misses + "'";
    int status = -1;
    // Still in the menu before the quit, with the sound turned off.
    std::string out = RunCommand(base + " --frames " + std::to_string(t0 + 600) + " 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("SCENE_MAIN_MENU"), std::string::npos) << out;
    EXPECT_EQ(ReadFile(game + "/Sound.dat"), std::string("\0\0\0\0", 4));
    testsupport::ExpectOnlyOptionalMisses(testsupport::ReadMissFile(misses), "the run to the menu");
    // The whole script: the quit saves the player's name and ends the run
    // long before the last frame.
    std::ofstream(game + "/profile/nplay.dat", std::ios::binary | std::ios::trunc) << kName;
    out = RunCommand(base + " --frames 100000 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    testsupport::ExpectOnlyOptionalMisses(testsupport::ReadMissFile(misses), "the run to the quit");
    EXPECT_EQ(ReadFile(game + "/profile/nplay.dat"), kName);
}

}  // namespace
