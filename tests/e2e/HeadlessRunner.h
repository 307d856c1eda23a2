// Runs the headless runner on a data folder (the content is the build's game
// folder) with a script of events and returns what it printed; a run that
// does not exit with 0 fails the test, and so does a run in which the game
// asked its content for anything it does not hold.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

#include "support/ContentMisses.h"
#include "support/RunCommand.h"

namespace e2etest {

inline std::string RunHeadless(const std::string& dir, const std::string& start, int frames,
                               const std::string& script, const std::string& moreOptions = "") {
    const std::string scriptPath = dir + "/script.txt";
    const std::string missesPath = dir + "/content-misses.txt";
    std::ofstream(scriptPath) << script;
    const std::string cmd = std::string(PLOMVER_BINARY_DIR) + "/plomver-headless --dir '" + dir + "' --start " +
                            start + " --frames " + std::to_string(frames) + " --script '" + scriptPath +
                            "' --content-misses '" + missesPath + "' " + moreOptions;
    const std::string out = testsupport::RunCommand(cmd);
    testsupport::ExpectOnlyOptionalMisses(testsupport::ReadMissFile(missesPath), "the run from " + start);
    std::remove(missesPath.c_str());
    return out;
}

}  // namespace e2etest
