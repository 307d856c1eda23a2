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
// Nothing here is opened to other accounts.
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

// fopen with mode "rb", "wb" or "ab" on a resolved path; a folder never opens
// as a file. Null on failure. Called by the file streams.
FILE* OpenFile(const char* gamePath, const char* mode);

// Whole-file replace: the data goes to a unique temporary file in the target's
// folder; CommitReplace flushes, syncs and renames it over the target (and
// syncs the folder); AbortReplace drops it and leaves the old file as it was.
// Called by the file writers for every file the game writes whole.
struct ReplaceFile {
    FILE* file = nullptr;
    std::string tempPath;    // host path of the temporary file
    std::string targetPath;  // host path of the file it replaces
};
bool BeginReplace(const char* gamePath, ReplaceFile* out);
bool CommitReplace(ReplaceFile* rf);   // false (old file kept) on any failure
void AbortReplace(ReplaceFile* rf);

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
// Entries of a folder (no "." / ".."; names holding '\' are skipped), sorted
// case-blind. False when the folder cannot be read. Called by the profile and
// replay scenes.
bool ListFolder(const char* gamePath, std::vector<FolderEntry>* out);

bool FileExists(const char* gamePath);    // a regular file (links not followed)
bool FolderExists(const char* gamePath);
bool MakeFolder(const char* gamePath);    // one level; true if it now exists
bool DeleteFile(const char* gamePath);
bool DeleteEmptyFolder(const char* gamePath);
bool RenameNoReplace(const char* fromPath, const char* toPath);
bool CopyFile(const char* fromPath, const char* toPath, bool failIfExists);

}  // namespace platform
