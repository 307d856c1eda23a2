// File ownership and folder removal for the replay and profile folders, whose
// files may have been made under another account. Nothing is ever opened to
// other accounts: "taking ownership" and "granting access" make sure the
// current user can read and write the entry (adding the owner's own read and
// write bits where the user owns it) and fail otherwise. Paths are game paths
// relative to the working folder. Every function answers 1 or 0.
#pragma once

#include <cstdint>

// The access mask the callers pass: all rights.
constexpr uint32_t kGenericAll = 0x10000000u;

// 1 when the current user may now read and write the file or folder (a file
// with more than one name is left as it is and counts as the user's own);
// else a message box "Error in SetFileSecurity Error No : <code>" and 0.
int TakeOwnership(const char* path);

// The account must be one the system knows ("everyone" or a local user or
// group), else a message box "Error in LookupAccountName No : <code>" and 0.
// Whatever account and mask are named, only the current user's own read and
// write access is ensured, as by TakeOwnership; no other account is given
// anything.
int GrantAccess(const char* path, const char* accountName, uint32_t accessMask);

// Deletes everything below the folder, depth first, then the folder: each
// folder is made the user's own as by TakeOwnership, each file is checked as
// by it but left unchanged before its name goes (one message box "Error in
// SetFileSecurity Error No : <code>" for each entry that fails);
// links, pipes, sockets and devices are unlinked, never followed or opened,
// and a folder that is itself a link is not touched. The walk holds each
// folder open, so nothing swapped in meanwhile leads it outside. 1 when the
// folder itself was removed; 0 (and nothing deleted) when it cannot be
// opened. After 0, platform::LastFileError (platform/FileErrors.h) tells why.
int DeleteTree(const char* folder);
