// The whole game from its start: loading, title, main menu, options and
// back, the play panel, and quitting through the exit dialog, through the
// headless runner with a script of clicks.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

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

TEST(FrontEndRun, FromTheLoadingScreenToTheMenuAndOut) {
    char tmpl[] = "/tmp/plomver_e2e_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string game = dir + "/game";
    std::system(("cp -r '" PLOMVER_GAME_DIR "' '" + game + "' && mkdir -p '" + game + "/profile'").c_str());
    const std::string script = dir + "/script.txt";
    std::ofstream(script) << "500 key ENTER\n"      // a second into the first title card
                             "660 click 435 279\n"  // Options
                             "760 click 400 238\n"  // Sound Off
                             "800 click 320 340\n"  // Accept
                             "900 click 320 196\n"  // Play
                             "960 click 320 400\n"  // the panel's Back
                             "1000 click 560 440\n"  // Exit
                             "1040 click 260 277\n";  // Yes
    const std::string base = std::string(PLOMVER_BINARY_DIR) + "/plomver-headless --dir '" + game +
                             "' --script " + script;
    int status = -1;
    // Still in the menu before the quit, with the sound turned off.
    std::string out = RunCommand(base + " --frames 1020 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("SCENE_MAIN_MENU"), std::string::npos) << out;
    EXPECT_EQ(ReadFile(game + "/Sound.dat"), std::string("\0\0\0\0", 4));
    // The whole script: the quit saves the name (none) and ends the run
    // long before the last frame.
    std::remove((game + "/profile/nplay.dat").c_str());
    out = RunCommand(base + " --frames 100000 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(ReadFile(game + "/profile/nplay.dat"), std::string(4, '\0'));
    std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
