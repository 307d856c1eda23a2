// The player folders inside "profile", one rule for every scene that asks
// which players exist or may be added.
#pragma once

#include "engine/core/String.h"
#include "engine/core/StringArray.h"

namespace platform {
struct FolderEntry;
}

namespace player_folders {

constexpr const char* kProfileRoot = "profile";
// The file inside "profile" that keeps the current player's name.
constexpr const char* kPlayerNameFileName = "nplay.dat";
constexpr const char* kPlayerNameFile = "profile\\nplay.dat";

// A player folder is a real folder (not a link) the owner may write, whose
// name is a player's name (IsPlayerName: e.g. none beginning with '.', this
// platform's hidden entries).
bool IsPlayerFolder(const platform::FolderEntry& entry);

// names := the player folders of "profile" in listing order. When the folder
// cannot be listed the log says so, names is empty and the result is false.
bool ListPlayerFolders(StringArray* names);

// A name a new or renamed player may take: a player's name (IsPlayerName)
// that is not the name of a file "profile" itself holds (letter case
// ignored).
bool IsAllowedNewName(const String& name);

// 1 when "profile" holds any entry (folder, file or link, listed as a player
// or not) whose name equals `name` with letter case ignored.
bool EntryExists(const String& name);

// The game path "profile\<name>".
String FolderPath(const String& name);

}  // namespace player_folders
