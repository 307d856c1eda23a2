#include "engine/core/FileRights.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/FileRights.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"

namespace {

void ShowError(const char* format, int code) {
    char text[128];
    std::snprintf(text, sizeof text, format, code);
    platform::ShowMessageBox(nullptr, text, nullptr, platform::MessageBoxIcon::None);
}

}  // namespace

int TakeOwnership(const char* path) {
    const int error = platform::EnsureOwnAccess(path);
    if (error != 0) {
        ShowError("Error in SetFileSecurity Error No : %d", error);
        return 0;
    }
    return 1;
}

int GrantAccess(const char* path, const char* accountName, uint32_t accessMask) {
    // The mask widens nothing: the current user gets read and write, nobody
    // else anything.
    (void)accessMask;
    int error = 0;
    if (!platform::LookUpAccount(accountName, &error)) {
        ShowError("Error in LookupAccountName No : %d", error);
        return 0;
    }
    error = platform::EnsureOwnAccess(path);
    if (error != 0) {
        ShowError("Error in SetFileSecurity Error No : %d", error);
        return 0;
    }
    return 1;
}

int DeleteTree(const char* folder) {
    std::vector<platform::FolderEntry> entries;
    if (!platform::ListFolderNoFollow(folder, &entries)) return 0;
    // Removing entries needs write access to their folder.
    platform::ClearReadOnly(folder);
    for (const platform::FolderEntry& entry : entries) {
        const std::string path = std::string(folder) + "\\" + entry.name;
        if (entry.attributes & platform::kAttrReadOnly) platform::ClearReadOnly(path.c_str());
        TakeOwnership(path.c_str());
        GrantAccess(path.c_str(), "everyone", kGenericAll);
        // A link is reported as a link alone, so it is unlinked, not entered.
        if (entry.attributes & platform::kAttrFolder)
            DeleteTree(path.c_str());
        else
            platform::DeleteFile(path.c_str());
    }
    return platform::DeleteEmptyFolder(folder) ? 1 : 0;
}
