// Everything the game saves, as the game paths of its folders and files: the
// platform reads them from the player's data folder only (never from an old
// copy beside the content) and carries an older build's copies over once.
// Handed to the platform once at start by the game and the headless runner.
#pragma once

#include <string>
#include <vector>

// "profile" (the players, their progress, trophies and tips, the player's
// name), "Replay", "data\hscore.dat", "Sound.dat", "Log", and the mode and
// trophy folders made at the top while no player is chosen.
const std::vector<std::string>& GameSavedPaths();
