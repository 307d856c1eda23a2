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

// Makes the data folder where it is missing (its missing parents too, all
// 0700) and makes it the base folder. Refused, with a message for the
// player, when it is a link in any spelling ("folder", "folder/",
// "folder/.", "link/real/..": no ".." may follow a link), no folder, not
// owned by the user or a folder of /proc, and when a link on the way belongs
// to another user (one of the user's own or root's, such as a /home that is
// a link, is followed). Whenever the game
// opens it anew (it was removed during the run) the same rules hold.
bool UseDataFolder(const std::string& hostFolder, std::string* error);

// Whether a file can be written in the data folder now: a small temporary
// is made there, written and removed. 0, or the error that stopped it (a
// full disk, a read-only file system, a folder without the right to write).
// Called by the game's start (TellIfNothingCanBeSaved, SaveFailures.h).
int DataFolderWriteError();

// Saves from before the data folder existed, left in the content folder by
// an older build: everything the content folder holds at or below the saved
// paths (SetSavedPaths, Files.h) is carried into the data folder, level by
// level: a folder is made there and what it holds carried one by one, a file
// moved where it is the user's own with one name, else (or where the move is
// refused: another file system, a read-only folder) its bytes copied through
// a temporary and renamed into place. Only regular files and folders are
// carried: links, pipes, sockets and devices stay, each with a log line.
// Nothing the data folder has is replaced, and the game's temporaries are
// never carried. A record in the data folder names every old save carried
// over as soon as it is in place, so one the player deleted after it came
// across is never carried again; what the record cannot take (a full disk)
// is taken back, and nothing more is carried at this start. A record that is
// readable but not writable is read, and written anew at the first change.
// A folder inside a saved folder (a player's profile) is carried whole: made
// in the data folder, recorded once everything in it is across, and taken
// back whole where anything in it failed, to be tried again at the next
// start; where the data folder already has one of that name, it is left
// where it is, never merged. Everything else is carried entry by entry, so
// what came across stays. Once a start leaves nothing a later one could
// carry, old saves are not looked for again. The data folder is locked for
// the whole carry-over: a second start meanwhile carries nothing, and where
// the lock cannot be taken nothing is carried at this start. What is left
// behind that holds the player's saves (not links or special files) is
// named in one message box that does not end the game, with the folder it
// lies in. Returns the lines for the log (one per save folder or file
// carried, one per entry left and why). Does nothing without a content
// folder. Called by the game's entry, after SetContentFolder and
// SetSavedPaths, while it holds the one-copy lock.
std::vector<std::string> MigrateOldSaves();

}  // namespace platform
