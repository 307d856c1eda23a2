/*
 * Decides which entries of "profile" are player folders and which names a new player may take. It
 * tests each listed entry's attributes with IsPlayerName and builds paths as "profile\<name>".
 */
#include "scenes/PlayerFolders.h"

#include <vector>

#include "engine/app/ShareData.h"
#include "engine/core/Log.h"
#include "platform/Files.h"

namespace player_folders {

bool IsPlayerFolder(const platform::FolderEntry& entry) {
    // Exactly the folder bit: links and read-only folders carry other bits.
    return entry.attributes == platform::kAttrFolder && IsPlayerName(String(entry.name.c_str()));
}

bool ListPlayerFolders(StringArray* names) {
    // Emptied first, so a failed listing leaves no earlier names behind.
    names->Free();
    std::vector<platform::FolderEntry> entries;
    if (!platform::ListFolder(kProfileRoot, &entries)) {
        WriteLog("Can't Find Save Data Directory");
        return false;
    }
    for (const platform::FolderEntry& entry : entries)
        if (IsPlayerFolder(entry))
            names->Add(String(entry.name.c_str()));
    return true;
}

bool IsAllowedNewName(const String& name) {
    // Both sides are upper-cased, so for example "Nplay.Dat" is refused.
    return IsPlayerName(name) && !(name.Upper() == String(kPlayerNameFileName).Upper());
}

bool EntryExists(const String& name) {
    return platform::EntryExists(FolderPath(name).GetData());
}

String FolderPath(const String& name) {
    String path(kProfileRoot);
    path.AppendCString("\\");
    path.AppendCString(name.GetData());
    return path;
}

}  // namespace player_folders
