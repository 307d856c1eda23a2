// Files and folders. The game names files with Windows-style paths relative to
// the base folder ("data\\BG1.kan", "profile\\nplay.dat"); every operation here
// resolves them the same way:
//   - '\' and '/' separate components;
//   - each component matches an existing entry exactly, else ASCII case-blind
//     (the first in byte order of the upper-cased names, then of the names);
//   - from the first component that matches nothing, the given spelling is kept
//     (so created files keep their names);
//   - absolute paths, empty, "." and ".." components are refused: the
//     operation fails.
// Nothing here is opened to other accounts: new files are made 0600, new
// folders 0700; a replaced file keeps the old one's permission bits.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// Folder that game paths are relative to. Default: the working folder ("").
// Tests point it at a temporary folder. Called by tests and the runners.
void SetBaseFolder(const std::string& hostFolder);
const std::string& GetBaseFolder();

// Game path -> host path (existing entries matched case-blind). False when
// the path is refused. Called by every operation below.
bool ResolveGamePath(const char* gamePath, std::string* hostPath);

// fopen with mode "rb", "wb" or "ab" (no other mode) on a resolved path; a
// folder, a named pipe or a socket never opens as a file (so nothing can
// block the game). Null on failure. Called by the file streams.
FILE* OpenFile(const char* gamePath, const char* mode);

// Whole-file replace: the data goes to a unique temporary file in the target's
// folder; CommitReplace flushes, syncs and renames it over the target (and
// syncs the folder); AbortReplace drops it and leaves the old file as it was.
// BeginReplace fails for a folder, a missing parent folder, or an existing
// file the user may not write (as opening it "wb" would). Commit and Abort
// always close the file and clear the struct; both may be called again.
// Called by the file writers for every file the game writes whole.
struct ReplaceFile {
    FILE* file = nullptr;
    std::string tempPath;    // host path of the temporary file
    std::string targetPath;  // host path of the file it replaces
};
bool BeginReplace(const char* gamePath, ReplaceFile* out);
bool CommitReplace(ReplaceFile* rf);   // false (old file kept) on any failure
void AbortReplace(ReplaceFile* rf);
// Test seam: the next fileCount temporary files made by BeginReplace (and by
// CopyFile) accept bytesAccepted bytes; later writes and flushes fail with
// ENOSPC, as on a full disk. fileCount 0 turns it off. Called by tests only.
void FailReplaceWritesForTests(int fileCount, uint64_t bytesAccepted);

// Attribute word of a listing entry, as the game's Windows code expects.
enum : uint32_t {
    kAttrReadOnly = 0x01,   // the owner may not write
    kAttrFolder = 0x10,
    kAttrFile = 0x20,
    kAttrLink = 0x400,      // a symbolic link (never followed)
};
struct FolderEntry {
    std::string name;
    uint32_t attributes = 0;
};
// Entries of a folder (no "." / ".."; names holding '\' and entries that
// are neither file, folder nor link are skipped), sorted case-blind; a link
// is reported as kAttrLink alone. False when the folder cannot be read.
// Called by the profile and replay scenes.
bool ListFolder(const char* gamePath, std::vector<FolderEntry>* out);
// As ListFolder, but fails when the folder itself is a symbolic link. Called
// when a folder tree is deleted.
bool ListFolderNoFollow(const char* gamePath, std::vector<FolderEntry>* out);

bool FileExists(const char* gamePath);    // a regular file (links not followed)
bool FolderExists(const char* gamePath);  // a folder (links not followed)
bool MakeFolder(const char* gamePath);    // one level; true if it now exists
bool DeleteFile(const char* gamePath);    // a file or a link, never a folder
bool DeleteEmptyFolder(const char* gamePath);
// Never replaces an existing entry (renameat2 RENAME_NOREPLACE). A new name
// that differs from the old one only in letter case renames to that spelling.
bool RenameNoReplace(const char* fromPath, const char* toPath);
// Copies a regular file through a temporary file beside the target: with
// failIfExists an existing target is never touched, without it the target is
// replaced atomically.
bool CopyFile(const char* fromPath, const char* toPath, bool failIfExists);

}  // namespace platform
