// The player's data folder: where the game's saves live, apart from the
// content folder the game is installed with (see Files.h for how the two
// are read and written). Called by the game's entry and by tests.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The data folder the environment names: $PLOMVER_DATA_DIR when set, else
// $XDG_DATA_HOME/plomver-ruzo where XDG_DATA_HOME is an absolute path (any
// other value is ignored), else ~/.local/share/plomver-ruzo. "" when there
// is no home folder to put it in.
std::string DefaultDataFolder();

// The content folder to read from: builtIn (the folder a build made, for the
// program in the build tree) where given and a folder; else, where
// besideProgram is given, that path taken from the running program's own
// folder ("../share/plomver-ruzo" for an installed game) where it is a
// folder; else the working folder (""). Called by the game's entry.
std::string DefaultContentFolder(const char* builtIn, const char* besideProgram);

// Makes the data folder where it is missing (its missing parents too, all
// 0700) and makes it the base folder. Refused, with a message for the
// player, when it is a link in any spelling ("folder", "folder/",
// "folder/."), no folder, not owned by the user or a folder of /proc, and
// when a link on the way belongs to another user (one of the user's own or
// root's, such as a /home that is a link, is followed). Whenever the game
// opens it anew (it was removed during the run) the same rules hold.
bool UseDataFolder(const std::string& hostFolder, std::string* error);

// Saves from before the data folder existed, left in the content folder:
// when the data folder holds none of the given game paths (the game's own
// files and folders), each that the content folder holds is moved into the
// data folder, or copied where the content folder cannot be changed or lies
// on another file system. Never through a link: a link in the content folder
// is left where it is, and a copy takes only files and folders. Returns one
// line per path moved, copied or left, for the log. Does nothing without a
// content folder.
std::vector<std::string> MigrateOldSaves(const std::vector<std::string>& gamePaths);
// Test seam: true makes every move fail as on a read-only file system, so
// the copy is taken. Called by tests only.
void RefuseMovesForTests(bool refuse);

}  // namespace platform
