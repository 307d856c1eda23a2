// Inside the platform layer only: what its file code shares. Game paths are
// resolved to descriptors below the base folders, never through a symbolic
// link, and acted on with the *at calls. Each rule has one home:
//   BaseFolders.cpp    the two folders (data and content) and what the game saves
//   GamePaths.cpp      resolving a game path, and the kept folder listings
//   Descriptors.cpp    the *at calls every operation shares (names, renames, copies)
//   OpenFiles.cpp      opening files and the existence checks
//   FolderEntries.cpp  listing, making, renaming and removing entries
//   Temporaries.cpp    temporary files: whole-file replace and copies
//   OwnFolder.cpp      opening the player's data folder by its host path
//   ContentFolder.cpp  which content folder, its marker, and the two folders kept apart
//   DataFolder.cpp     where the data folder is, and old saves carried into it
//   FileRights.cpp     the user's own rights, and removing a folder tree
//   FileTestSeams.cpp  the test seams (FileTestSeams.h)
//   InstanceLock.cpp   the one-copy lock file in the data folder, and the raise socket
// The game makes every file call on its one thread, so this state is plain.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/FileTestSeams.h"

namespace platform {
namespace detail {

// Files and folders the game creates are private to the user.
constexpr mode_t kNewFileMode = 0600;
constexpr mode_t kNewFolderMode = 0700;

// ---- Descriptors.cpp ----

// An owned file descriptor; -1 for none.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { Reset(); }
    Fd(Fd&& other) noexcept : m_fd(other.Release()) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            Reset();
            m_fd = other.Release();
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    int Release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void Reset(int fd = -1);

private:
    int m_fd = -1;
};

// Names in an open folder (O_PATH or not), "." and ".." left out; false
// when it cannot be read.
bool ReadNames(int dirFd, std::vector<std::string>* names);
// The same names, each given to `visit` as it is read.
bool ForEachName(int dirFd, const std::function<void(const char*)>& visit);

// Opens a folder entry below dirFd as an O_PATH descriptor, never through a
// link; -1 when it is no folder.
int OpenFolderPathAt(int dirFd, const char* name);

// Sets the permission bits of the entry held by an O_PATH descriptor (or a
// real one). 0 or errno.
int ChangeModeOfHeld(int fd, mode_t mode);

// Syncs an open folder after a rename into it; a folder that cannot be
// synced (some file systems refuse) does not undo the rename.
void SyncFolder(int folderFd);

// One renameat2 with RENAME_NOREPLACE: never replaces an existing entry.
// False with errno set (EINVAL or ENOSYS where the file system or kernel
// lacks the flag).
bool RenameNoReplaceOnce(int fromDir, const std::string& from, int toDir, const std::string& to);
// The same, where the flag is missing falling back to link + unlink (also
// atomic, and never replacing either) for anything but a folder.
bool RenameNoReplaceAt(int fromDir, const std::string& from, int toDir, const std::string& to);

// Reads a file descriptor to its end, handing each block read to `put`,
// which answers 0 or the error code that stops the copy. 0 when all was
// read and taken, else the error code of the read or of `put`.
int CopyBytes(int in, const std::function<int(const char* data, size_t size)>& put);

// ---- BaseFolders.cpp ----

// The two folders a game path may lie in.
enum class Base { Data, Content };

bool HasContentFolder();
// A duplicate of a base folder's descriptor (the data folder opened anew
// where it was removed, under the rules it was first opened by); -1 when it
// cannot be opened.
int DupBaseFolder(Base which);
// The base folder's own held descriptor, -1 when it has none yet; valid
// until the folder is set again. For the one-call resolution below it.
int HeldBaseFolder(Base which);
// SetBaseFolder with the folder already opened (O_PATH, checked by the
// caller); the descriptor is taken over.
void SetBaseFolderHeld(const std::string& hostFolder, int heldFd);
// SetContentFolder with the folder already opened and checked (O_PATH); the
// descriptor is taken over.
void SetContentFolderHeld(const std::string& hostFolder, int heldFd);
// Whether the content folder answers for a game path: there is one, and the
// path is not at or below anything the game saves (SetSavedPaths).
bool ContentAnswers(const char* gamePath);
bool IsSavedPath(const char* gamePath);

// ---- GamePaths.cpp ----

char UpperAscii(char c);
std::string UpperAscii(const std::string& s);
bool EqualsCaseBlind(const std::string& a, const std::string& b);
// Byte order of the upper-cased names, then of the names themselves: the
// order of the resolver's choice and of every listing.
bool CaseBlindLess(const std::string& a, const std::string& b);
// Splits a game path into components; false for refused paths (empty,
// rooted, a drive prefix, empty, "." or ".." components).
bool SplitGamePath(const char* gamePath, std::vector<std::string>* parts);

// The last component of a game path, held as (open folder, name in it).
struct GamePathAt {
    Fd folder;              // the folder that holds the entry (O_PATH)
    std::string name;       // the entry's name as the folder spells it, or as given when none matches
    std::string given;      // the last component as the game path spells it
    bool exists = false;    // an entry of that name is there (of any kind, links included)
    struct stat st = {};    // that entry, the link itself for a link
};

// Resolves a game path: every folder on the way is matched (exactly, else
// case-blind) and opened from the one before with O_NOFOLLOW, starting at the
// base (data) folder. False (errno set) for a refused path, a missing folder
// on the way or one that is a link or no folder. What is written, listed or
// removed is resolved this way; reads also look in the content folder.
bool ResolveAt(const char* gamePath, GamePathAt* out);
// ResolveAt below the given folder; with makeContentFolders, a folder on the
// way that the data folder lacks and the content folder has is made in the
// data folder (0700, spelt as in the content folder).
bool ResolveIn(Base base, const char* gamePath, GamePathAt* out, bool makeContentFolders);
// What the game reads: the data folder's entry, else the content folder's
// where it answers for the path. Where neither has it, the data folder's
// answer (not there, or refused).
bool ResolveForRead(const char* gamePath, GamePathAt* out);
// Where the game writes: in the data folder, which makes the folders on the
// way that the game sees in the content folder.
bool ResolveForWrite(const char* gamePath, GamePathAt* out);
// Whether the content folder has an entry at a game path the data folder
// lacks (so the game already sees one there).
bool ShadowedByContent(const char* gamePath);
// The folder that the first `count` components name, spelt exactly, opened
// (O_PATH) in one call that refuses every link and every step outside the
// base folder; -1 where a walk must decide.
int OpenExactFolders(Base base, const std::vector<std::string>& parts, size_t count);
// Drops the kept listings of data folders; called right after every change
// made in them.
void ForgetListings();

// ---- OpenFiles.cpp ----

// Opens an existing regular file of a resolved path with the given access
// flags (no O_CREAT, no O_TRUNC); its type is checked before the open and
// the file opened must be that very entry. -1 otherwise. `opened`, where
// given, gets that check's fstat of the descriptor opened.
int OpenRegularAt(const GamePathAt& at, int flags, struct stat* opened = nullptr);

// ---- Temporaries.cpp ----

// A fresh temporary name for a target (".<target>.<pid>.<n>.tmp"), the one
// pattern IsTemporaryName knows, so no listing ever shows it.
std::string TemporaryNameFor(const std::string& target);
// Removes the target's temporaries that no writer holds, as a save
// of it does before it begins.
void RemoveStaleTemporariesOf(int folderFd, const std::string& target);
// Makes a temporary file `temp` (O_CREAT | O_EXCL, 0600, for writing) in a
// folder and takes the lock that marks it as being written, which a
// stale-temporary cleaning never removes: -1 when it cannot be made, with
// errno EEXIST also when another save's cleaning took it between the making
// and the locking (the caller tries another name). `lock` gets a second
// descriptor of the same open file: the lock holds until the last of the two
// is closed, which must come after the temporary is renamed or removed.
int MakeLockedTemp(int folderFd, const std::string& temp, int* lock);

// ---- OwnFolder.cpp ----

// Opens the data folder by its host path (O_PATH), making the missing
// folders on the way when `make`: the folder named last, after trailing "/"
// and "." names, is no link, a folder, the user's own and no folder of /proc;
// a link on the way is followed only where the user or root owns it. -1 with
// errno set and `why` saying what refused it ("is a symbolic link"). Used at
// start and whenever the data folder is opened anew.
int OpenOwnFolder(const std::string& hostFolder, bool make, std::string* why);
// The same walk, making nothing: the data folder where it is there (*whole
// true), else the deepest folder of its path that is (*whole false), in which
// the rest would be made. -1 where the walk is refused or fails.
int OpenOwnFolderOrAbove(const std::string& hostFolder, bool* whole);

// ---- FileTestSeams.cpp: what the seams of FileTestSeams.h have set ----

struct TestSeams {
    bool noOpenat2 = false;          // every resolution walks folder by folder
    bool ignoreFolderTimes = false;  // kept listings serve whatever the folder's times
    std::vector<ResolverWalk>* walkTrace = nullptr;
    int fullDiskFiles = 0;           // temporaries still to be made on a full disk
    uint64_t fullDiskBytes = 0;      // the bytes each of them accepts
    bool refuseMoves = false;        // old saves are copied, never moved
    int copiesBeforeFailure = -1;    // old-save copies that succeed first; -1: none fails
    long long failingCopyBytes = 0;  // the bytes a failing copy writes
    bool killAtFailingCopy = false;  // the process ends there, as if killed
    int failingCopies = -1;          // copies that fail once they begin to; -1: all
    long long recordBytesLeft = -1;  // what the old saves' record still accepts; -1: all
    int carryLockError = 0;          // the carry-over's lock fails with this error; 0: it is taken
    std::function<void(const std::string&)> carriedHook;
    std::function<void(const std::string&)> treeEntryHook;
    std::function<void(const std::string&)> temporaryMadeHook;
    std::function<void(const std::string&)> fileOpenHook;
};
// Every seam off unless a test turned it on.
TestSeams& Seams();
// The stream a new temporary file is written through: its descriptor's own,
// or while a test fills the disk one that takes only so many bytes, then
// fails with ENOSPC (and syncs at its close). Null when none can be made
// (the descriptor is then still the caller's).
FILE* OpenTemporaryStream(int fd);

}  // namespace detail
}  // namespace platform
