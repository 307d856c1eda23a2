// The current user's own rights over the game's files and folders. Nothing
// here ever opens a file to another account, changes an owner or follows a
// symbolic link. Paths are game paths (see Files.h). Called by the game's
// file-ownership helpers before replays are listed and profiles deleted.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Makes sure the current user may read and write the entry: where the user
// owns it, the owner's read and write bits (and a folder's search bit) are
// added; an entry of another account is left as it is and passes only when
// the user may already read and write it. A symbolic link passes when the
// user owns the link itself (a link has no rights of its own). Acts on a
// descriptor of the entry opened without following. A file with more than
// one name (a hard link, whose other name may lie outside the game folder)
// is never changed and passes as the user's own. 0 on success, else the
// system's error code (errno).
int EnsureOwnAccess(const char* gamePath);

// Clears the read-only attribute of a file or folder of the current user
// (adds the owner's write bit). True when the entry is now writable by its
// owner, and for a file with more than one name, left as it is; false for a
// link, a missing entry or another account's entry.
bool ClearReadOnly(const char* gamePath);

// Deletes a folder and everything below it, depth first, then the folder.
// Nothing is followed or resolved by path once the folder is open: each
// folder is listed through its descriptor and its entries are removed with
// the *at calls, so a subfolder swapped for a link mid-walk cannot lead it
// outside. Links, pipes, sockets and devices are unlinked, never opened;
// files and folders are first checked as by EnsureOwnAccess, and
// onEntryRefused is called once with the error code for each that it cannot
// give the user; only folders are changed (a file's name goes with the
// folder's rights alone, its mode stays): the user's own folders get the
// owner's read, write and search bits before they are listed. Folders on another file system are not entered. True when the
// folder itself was removed; false, with nothing deleted, when it is missing,
// no folder or a link; false also when something inside could not go. Either
// way LastFileError (FileErrors.h) then tells why. Called when a profile is
// deleted.
bool RemoveFolderTree(const char* gamePath, const std::function<void(int error)>& onEntryRefused);

// Whether the system knows the account: "everyone" (the well-known group of
// all accounts, any letter case) or a local user or group name. False with
// the system's error code in *error otherwise.
bool LookUpAccount(const char* accountName, int* error);

}  // namespace platform
