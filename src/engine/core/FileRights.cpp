#include "engine/core/FileRights.h"

#include <cstdio>

#include "platform/FileRights.h"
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
    // One box for each entry that cannot be made the user's own.
    const bool removed = platform::RemoveFolderTree(
        folder, [](int error) { ShowError("Error in SetFileSecurity Error No : %d", error); });
    return removed ? 1 : 0;
}
