// The game: the SDL backend around WinMain. Before it starts, the two folders
// are set: the content folder it reads its pictures, fonts and sounds from,
// and the player's data folder where everything it writes goes.
//   --data-dir FOLDER   the data folder (default: $PLOMVER_DATA_DIR, else
//                       $XDG_DATA_HOME/plomver-ruzo, else
//                       ~/.local/share/plomver-ruzo)
//   --content FOLDER    the content folder (default: the one the build made,
//                       for the program in the build tree; for the installed
//                       program, ../share/plomver-ruzo from its own folder;
//                       else the working folder)
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/WinMain.h"
#include "engine/core/Log.h"
#include "main/SavedPaths.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/GameWindow.h"

#ifndef PLOMVER_GAME_DIR
#define PLOMVER_GAME_DIR ""
#endif
#ifndef PLOMVER_VERSION
#define PLOMVER_VERSION "unknown"
#endif
#ifndef PLOMVER_CONTENT_BESIDE_PROGRAM
#define PLOMVER_CONTENT_BESIDE_PROGRAM ""
#endif

namespace {

const char kUsage[] =
    "usage: plomver [--data-dir FOLDER] [--content FOLDER]\n"
    "  --data-dir FOLDER  the player's files (default: $PLOMVER_DATA_DIR, else\n"
    "                     $XDG_DATA_HOME/plomver-ruzo, else ~/.local/share/plomver-ruzo)\n"
    "  --content FOLDER   the game's pictures, fonts and sounds (default: the\n"
    "                     installed or built content)\n"
    "  --version          the game's version\n"
    "  --help             this text\n";

int Usage(const char* why) {
    std::fprintf(stderr, "plomver: %s\n%s", why, kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir = platform::DefaultDataFolder();
    std::string content = platform::DefaultContentFolder(PLOMVER_GAME_DIR, PLOMVER_CONTENT_BESIDE_PROGRAM);
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("Plomver Ruzo %s\n", PLOMVER_VERSION);
            return 0;
        }
        if ((a == "--data-dir" || a == "--content") && i + 1 < argc)
            (a == "--data-dir" ? dataDir : content) = argv[++i];
        else
            return Usage(("unknown option " + a).c_str());
    }
    // One copy at a time, from before the data folder is touched: a second
    // copy raises the first and carries no old saves over.
    if (!platform::ClaimSingleInstance(GetWindowClassName())) return 0;
    std::string error;
    if (!platform::UseDataFolder(dataDir, &error)) {
        std::fprintf(stderr, "plomver: %s\n", error.c_str());
        return 1;
    }
    platform::SetContentFolder(content);
    platform::SetSavedPaths(GameSavedPaths());
    for (const std::string& line : platform::MigrateOldSaves()) {
        std::fprintf(stderr, "plomver: %s\n", line.c_str());
        WriteLog(String(line.c_str()));
    }
    return WinMain();
}
