// The checks on what the game asked its content for and did not find: a
// run of the real content fails on any miss but the optional lookups of
// ContentMissLog.h. The misses come from the hook in the test's own process
// or from the headless runner's --content-misses file, one "kind TAB name" a
// line.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/ContentMissLog.h"

namespace testsupport {

// Fails the test with every unexpected miss of a run.
inline void ExpectOnlyOptionalMisses(const std::vector<std::string>& misses, const std::string& run) {
    const std::vector<std::string> unexpected = UnexpectedMisses(misses);
    std::string listed;
    for (const std::string& m : unexpected) listed += "\n  " + m;
    EXPECT_TRUE(unexpected.empty()) << run << " asked the content for what it does not hold:" << listed;
}

// The lines of a runner's miss file; a file that was not written is a
// failure of its own.
inline std::vector<std::string> ReadMissFile(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream f(path);
    EXPECT_TRUE(static_cast<bool>(f)) << "no miss file " << path;
    for (std::string line; std::getline(f, line);) lines.push_back(line);
    return lines;
}

}  // namespace testsupport
