// Runs the headless runner on a data folder (the content is the build's game
// folder) with a script of events and returns what it printed; a run that
// does not exit with 0 fails the test.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

namespace e2etest {

inline std::string RunHeadless(const std::string& dir, const std::string& start, int frames,
                               const std::string& script, const std::string& moreOptions = "") {
    const std::string scriptPath = dir + "/script.txt";
    std::ofstream(scriptPath) << script;
    const std::string cmd = std::string(PLOMVER_BINARY_DIR) + "/plomver-headless --dir '" + dir + "' --start " +
                            start + " --frames " + std::to_string(frames) + " --script '" + scriptPath + "' " +
                            moreOptions + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    std::array<char, 256> buf;
    while (fgets(buf.data(), static_cast<int>(buf.size()), p)) out += buf.data();
    EXPECT_EQ(pclose(p), 0) << out;
    return out;
}

}  // namespace e2etest
