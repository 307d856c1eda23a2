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
// No operation reaches outside the base folder and none follows a link: each
// path is resolved from a descriptor of the base folder (opened once; one
// that SetBaseFolder names may itself be a link, the player's data folder
// never is, see DataFolder.h; opened anew after it was removed, never through
// a link), folder by folder with O_NOFOLLOW, and acted on with the
// *at calls. A link anywhere below the base folder is "not found" for reads,
// a refusal for writes, and never listed.
// Nothing here is opened to other accounts: new files are made 0600, new
// folders 0700; a replaced file keeps the old one's permission bits.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// Folder that game paths are relative to: the player's data folder, where
// everything is written, listed and removed. Default: the working folder
// (""). Tests point it at a temporary folder. Called by tests and the runners.
void SetBaseFolder(const std::string& hostFolder);
const std::string& GetBaseFolder();
// The content folder (the game's pictures, fonts and sounds; it may be
// read-only): where one is set, a path the base folder lacks is read from it
// (never one the game saves, see SetSavedPaths)
// (OpenFile "rb", the existence checks, CopyFile's source), and a whole write
// (BeginReplace, OpenFile "wb", CopyFile's target, MakeFolder, a rename's
// new name) whose folders on the way are in the content folder only makes
// them in the base folder, spelt as there. Appending ("ab", the log) makes
// no folder. The game sees one folder: a name the content folder holds is
// taken for RenameNoReplace and CopyFile with failIfExists. Without one
// (the default) the base folder is both. Called by the runners and tests.
void SetContentFolder(const std::string& hostFolder);
void ClearContentFolder();
bool GetContentFolder(std::string* hostFolder);  // false when none is set
// The game paths of the folders and files the game saves ("profile",
// "Replay", "data\\hscore.dat", ...). The content folder never answers at or
// below them: reads, the existence checks, ResolveGamePath and the folders a
// whole write makes look in the base folder alone, so an old copy left beside
// the content never stands in for a save the game deleted, and a read, an
// existence check and a listing always agree. Matched case-blind, like every
// game path. Empty (the default): the content folder answers for every path.
// Called once at start by the game, the headless runner and tests, before
// anything is read.
void SetSavedPaths(const std::vector<std::string>& gamePaths);
std::vector<std::string> GetSavedPaths();

// Game path -> host path (existing entries matched case-blind). False when
// the path is refused or leads through a link. Called by tests and tools that
// read or plant files beside the game.
bool ResolveGamePath(const char* gamePath, std::string* hostPath);
// Game path -> host path in the data folder alone, where the game writes it:
// existing entries as they are spelt there, the rest as given. False when
// the path is refused or leads through a link. Called where the player is
// told where a file of theirs lies.
bool DataFolderPath(const char* gamePath, std::string* hostPath);
// (The test seams of this code are in FileTestSeams.h.)

// fopen with mode "rb", "wb" or "ab" (no other mode) on a resolved path.
// Only a regular file opens: a folder, a named pipe, a socket or a device is
// refused before any open (so nothing can block the game, and no device acts
// on being opened), and the file opened must be the entry looked at. "wb"
// and "ab" make a missing file anew (0600). Null on failure. Called by the
// file streams and the log. `size`, where given, gets the size of a file
// opened "rb" as the open found it on the descriptor itself (as
// OpenFileSize would tell it at once), else -1.
FILE* OpenFile(const char* gamePath, const char* mode, long long* size = nullptr);
// The size of a file OpenFile opened, told by the open file itself (no seek);
// -1 when it cannot be told. Called by the file reader before it reads.
long long OpenFileSize(FILE* file);

// Whole-file replace: the data goes to a new temporary file
// ".<target>.<pid>.<n>.tmp" made in the target's folder (through the folder's
// descriptor, O_CREAT | O_EXCL); CommitReplace flushes, syncs and renames it
// over the target in that same folder (and syncs the folder); AbortReplace
// drops it and leaves the old file as it was. The writer holds a lock on its
// temporary (an open-file-description lock) from its making until it is
// renamed or dropped; BeginReplace first removes the target's temporaries
// whose lock it can take (left by saves that were killed, whatever their
// process ids; two games saving one file never remove each other's live
// temporary). The temporary is 0600 while written and takes the old file's
// permission bits as it takes its place. BeginReplace fails for a folder, a
// link, a missing parent folder, or an existing file the user may not write
// (as opening it "wb" would). Commit and Abort always close the file and the
// folder and clear the struct; both may be called again. A failed Begin or
// Commit leaves its reason for LastFileError (FileErrors.h). Called by the
// file writers for every file the game writes whole.
struct ReplaceFile {
    FILE* file = nullptr;
    int folder = -1;         // descriptor of the target's folder
    int lock = -1;           // a descriptor of the temporary, holding its lock
    int mode = -1;           // the old file's permission bits; -1 for a new file
    std::string tempName;    // the temporary file's name in that folder
    std::string targetName;  // the name of the file it replaces
};
bool BeginReplace(const char* gamePath, ReplaceFile* out);
bool CommitReplace(ReplaceFile* rf);   // false (old file kept) on any failure
void AbortReplace(ReplaceFile* rf);

// Attribute word of a listing entry, as the game's Windows code expects.
enum : uint32_t {
    kAttrReadOnly = 0x01,   // the owner may not write
    kAttrFolder = 0x10,
    kAttrFile = 0x20,
};
struct FolderEntry {
    std::string name;
    uint32_t attributes = 0;
};
// Files and folders of a folder, sorted case-blind: no "." / "..", no links,
// pipes, sockets or devices, no names holding '\', and no temporary files of
// a replace (exactly the pattern above; other names beginning with '.' are
// listed). Lists the base folder's folder only (the player's profiles and
// replays, never the content's). False when the folder cannot be read or is
// a link. Called by the profile and replay scenes.
bool ListFolder(const char* gamePath, std::vector<FolderEntry>* out);
// Whether a name has the pattern of a replace's temporary file.
bool IsTemporaryName(const std::string& name);

// The existence checks look in the base folder, then in the content folder
// where it answers (not for what the game saves: SetSavedPaths).
bool FileExists(const char* gamePath);    // a regular file (links not followed)
bool FolderExists(const char* gamePath);  // a folder (links not followed)
// Any entry of that name (case-blind), links and other kinds included; no
// link is followed. Called where a name must be free on disk, not only free
// of listed entries.
bool EntryExists(const char* gamePath);
// One level, in the base folder; true if it now exists there.
bool MakeFolder(const char* gamePath);
// Every level of a folder path, from the first: each made as MakeFolder makes
// it where it is missing; stops at the first that fails. True if the whole
// path now exists in the base folder. A path whose folders are all there,
// spelt as given, costs one look and makes nothing.
bool MakeFolders(const char* gamePath);
// Removes the entry itself (a link goes, never its target), never a folder.
// Removals and renames act in the base folder only.
bool DeleteFile(const char* gamePath);
bool DeleteEmptyFolder(const char* gamePath);
// Never replaces an existing entry (renameat2 RENAME_NOREPLACE) and never
// moves a link. A new name that differs from the old one only in letter case
// renames to that spelling.
bool RenameNoReplace(const char* fromPath, const char* toPath);
// Copies a regular file (not a link) through a temporary file beside the
// target, as BeginReplace makes it: with failIfExists an existing target is
// never touched, without it the target is replaced atomically. A failure
// leaves its reason for LastFileError (FileErrors.h).
bool CopyFile(const char* fromPath, const char* toPath, bool failIfExists);

}  // namespace platform
