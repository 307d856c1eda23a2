// Runs the headless runner on a data folder (the content is the build's game
// folder) with a script of events and returns what it printed; a run that
// does not exit with 0 fails the test.
#pragma once

#include <fstream>
#include <string>

#include "support/RunCommand.h"

namespace e2etest {

inline std::string RunHeadless(const std::string& dir, const std::string& start, int frames,
                               const std::string& script, const std::string& moreOptions = "") {
    const std::string scriptPath = dir + "/script.txt";
    std::ofstream(scriptPath) << script;
    const std::string cmd = std::string(PLOMVER_BINARY_DIR) + "/plomver-headless --dir '" + dir + "' --start " +
                            start + " --frames " + std::to_string(frames) + " --script '" + scriptPath + "' " +
                            moreOptions;
    return testsupport::RunCommand(cmd);
}

}  // namespace e2etest
