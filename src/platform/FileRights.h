// The current user's own rights over the game's files and folders. Nothing
// here ever opens a file to another account, changes an owner or follows a
// symbolic link. Paths are game paths (see Files.h). Called by the game's
// file-ownership helpers before replays are listed and profiles deleted.
#pragma once

namespace platform {

// Makes sure the current user may read and write the entry: where the user
// owns it, the owner's read and write bits (and a folder's search bit) are
// added; an entry of another account is left as it is and passes only when
// the user may already read and write it. A symbolic link passes when the
// user owns the link itself (a link has no rights of its own). 0 on success,
// else the system's error code (errno).
int EnsureOwnAccess(const char* gamePath);

// Clears the read-only attribute of a file or folder of the current user
// (adds the owner's write bit). True when the entry is now writable by its
// owner; false for a link, a missing entry or another account's entry.
bool ClearReadOnly(const char* gamePath);

// Whether the system knows the account: "everyone" (the well-known group of
// all accounts, any letter case) or a local user or group name. False with
// the system's error code in *error otherwise.
bool LookUpAccount(const char* accountName, int* error);

}  // namespace platform
