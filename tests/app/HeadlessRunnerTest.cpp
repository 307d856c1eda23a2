/*
 * Runs the built headless game as a child process, with a frame count and optional input script
 * and screenshot arguments, and checks what it leaves behind. The first run must exit with status
 * 0, print a scene name, and write a 640 x 480 PNG with more than 16 distinct colours. A second
 * run whose script presses Escape must also exit with 0, and a non-numeric frame count must exit
 * with code 2.
 */
#include <gtest/gtest.h>

#include "support/PngFile.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Reads the child's combined output in 256-byte pieces. The status is written only once popen has
// succeeded, so callers preset it.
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

TEST(HeadlessRunner, RunsTheGameAndShootsTheBackBuffer) {
    char tmpl[] = "/tmp/plomver_runner_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string shot = dir + "/out.png";
    const std::string script = dir + "/script.txt";
    std::ofstream(script) << "# a click and a few keys\n10 click 320 240\n20 key A\n30 text hello\n";
    int status = -1;
    // The shot is asked for at frame 299, inside the 300 frames run.
    const std::string out = RunCommand(std::string(PLOMVER_BINARY_DIR) + "/plomver-headless --frames 300 --script " +
                                           script + " --shot 299:" + shot + " 2>&1",
                                       &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("SCENE_"), std::string::npos) << out;  // the scene it ended in
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    ASSERT_TRUE(testsupport::ReadPng(shot, &w, &h, &px));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_GT(std::set<uint32_t>(px.begin(), px.end()).size(), 16u);  // not one flat colour

    // Escape ends the run in the normal way.
    std::ofstream(script) << "5 key ESCAPE\n";
    const std::string out2 =
        RunCommand(std::string(PLOMVER_BINARY_DIR) + "/plomver-headless --frames 100 --script " + script + " 2>&1",
                   &status);
    EXPECT_EQ(status, 0) << out2;
    std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(HeadlessRunner, RefusesBadArguments) {
    int status = 0;
    RunCommand(std::string(PLOMVER_BINARY_DIR) + "/plomver-headless --frames x 2>&1", &status);
    // pclose returns a wait status, so WEXITSTATUS takes the exit code out of it.
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
