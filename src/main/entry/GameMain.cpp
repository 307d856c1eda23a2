// The game: the SDL backend around WinMain. Before it starts, the display is
// opened and the two folders are set: the content folder it reads its
// pictures, fonts and sounds from, and the player's data folder where
// everything it writes goes. A start refused on the way says why (in a
// message box too, where a display is there), exits 1 and leaves every file
// as it was.
//   --data-dir FOLDER   the data folder (default: $PLOMVER_DATA_DIR, else
//                       $XDG_DATA_HOME/plomver-ruzo, else
//                       ~/.local/share/plomver-ruzo)
//   --content FOLDER    the content folder (default: the one the build made,
//                       for the program in the build tree; for the installed
//                       program, ../share/plomver-ruzo from its own folder;
//                       nothing else)
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/WinMain.h"
#include "engine/core/Log.h"
#include "engine/core/SaveFailures.h"
#include "main/SavedPaths.h"
#include "platform/ContentFolder.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/GameWindow.h"
#include "platform/MessageBox.h"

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

int Usage(const std::string& why) {
    std::fprintf(stderr, "plomver: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// The game cannot start: why, on the terminal and in a box.
int Refuse(const std::string& why) {
    platform::ShowStartRefusal(why.c_str(), GetWindowTitle());
    return 1;
}

// Old saves of a build from before the data folder are carried into it from
// the build's own content folder, the one place that build kept them; an
// installed game's content and a folder given with --content are never
// searched.
void CarryOldSaves() {
    std::string why;
    if (!platform::ContentFolderListable(&why)) {
        const std::string line = "Old saves are not looked for this time: the content folder cannot be read (" + why +
                                 "); they are looked for at the next start";
        std::fprintf(stderr, "plomver: %s\n", line.c_str());
        WriteLog(String(line.c_str()));
        return;
    }
    for (const std::string& line : platform::MigrateOldSaves()) {
        std::fprintf(stderr, "plomver: %s\n", line.c_str());
        WriteLog(String(line.c_str()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir = platform::DefaultDataFolder();
    const char* content = nullptr;  // given with --content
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
        if (a != "--data-dir" && a != "--content")
            return Usage("unknown option " + a);
        if (i + 1 >= argc)
            return Usage(a + " needs a folder");
        const char* folder = argv[++i];
        if (!*folder)
            return Usage(a + " \"\" names no folder: the folder given is empty");
        if (a == "--data-dir")
            dataDir = folder;
        else
            content = folder;
    }
    // Before the one-copy claim: a copy that cannot be seen must not hold it.
    std::string error;
    if (!platform::OpenDisplay(&error)) {
        std::fprintf(stderr, "plomver: %s\n", error.c_str());
        return 1;
    }
    platform::ContentSource source;
    if (!platform::UseContentFolder(content, PLOMVER_GAME_DIR, PLOMVER_CONTENT_BESIDE_PROGRAM, &source, &error))
        return Refuse(error);
    if (!platform::DataFolderApartFromContent(dataDir, &error))
        return Refuse(error);
    if (!platform::UseDataFolder(dataDir, &error))
        return Refuse(error);
    // One copy per data folder, claimed once nothing else can refuse the
    // start and before anything in the folder is read or carried: a second
    // copy raises the first (or says the folder is in use) and touches nothing.
    switch (platform::ClaimSingleInstance(GetWindowClassName(), &error)) {
        case platform::InstanceClaim::Raised: std::fprintf(stderr, "plomver: %s\n", error.c_str()); return 0;
        case platform::InstanceClaim::Refused: return Refuse(error);
        case platform::InstanceClaim::Held:
            if (!error.empty())
                std::fprintf(stderr, "plomver: %s\n", error.c_str());
            break;
    }
    TellIfNothingCanBeSaved();  // and plays on
    platform::SetSavedPaths(GameSavedPaths());
    if (source == platform::ContentSource::Build)
        CarryOldSaves();
    return WinMain();
}
