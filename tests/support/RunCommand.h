// Runs a shell command of the test's own making and returns what it printed
// (standard output and error); a command that does not exit with 0 fails the
// test.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace testsupport {

inline std::string RunCommand(const std::string& cmd) {
    std::string out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (p == nullptr) {
        ADD_FAILURE() << "cannot start: " << cmd;
        return out;
    }
    std::array<char, 256> buf;
    while (fgets(buf.data(), static_cast<int>(buf.size()), p)) out += buf.data();
    EXPECT_EQ(pclose(p), 0) << cmd << "\n" << out;
    return out;
}

}  // namespace testsupport
