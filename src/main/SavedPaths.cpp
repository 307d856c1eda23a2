#include "main/SavedPaths.h"

#include "scenes/HighScoreTable.h"
#include "scenes/PlayerFolders.h"
#include "scenes/ReplayFolder.h"

const std::vector<std::string>& GameSavedPaths() {
    static const std::vector<std::string> kPaths = {
        player_folders::kProfileRoot, kReplayFolder, kHighScoreFile, "Sound.dat", "Log",
        // GetModeFolder with no player: the folders sit at the top.
        "HOF", "Classic_Mode", "Relax_Mode", "ShortGame_Mode",
    };
    return kPaths;
}
