// Inside the platform layer only: game paths resolved to descriptors below the
// base folders, never through a symbolic link. Files.cpp, FileRights.cpp and
// DataFolder.cpp act on what this gives with the *at calls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace platform {
namespace detail {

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

// The two folders a game path may lie in.
enum class Base { Data, Content };
// ResolveAt below the given folder; with makeContentFolders, a folder on the
// way that the data folder lacks and the content folder has is made in the
// data folder (0700, spelt as in the content folder).
bool ResolveIn(Base base, const char* gamePath, GamePathAt* out, bool makeContentFolders);
bool HasContentFolder();
// SetBaseFolder with the folder already opened (O_PATH, checked by the
// caller); the descriptor is taken over.
void SetBaseFolderHeld(const std::string& hostFolder, int heldFd);
// Drops the kept listings of data folders; called right after every change
// made in them.
void ForgetListings();
// A fresh temporary name for a target (".<target>.<pid>.<n>.tmp"), the one
// pattern IsTemporaryName knows, so no listing ever shows it.
std::string TemporaryNameFor(const std::string& target);
// Removes the target's temporaries that no writer holds, as a save
// of it does before it begins.
void RemoveStaleTemporariesOf(int folderFd, const std::string& target);

// Opens the data folder by its host path (O_PATH), making the missing
// folders on the way when `make`: the folder named last, after trailing "/"
// and "." names, is no link, a folder, the user's own and no folder of /proc;
// a link on the way is followed only where the user or root owns it. -1 with
// errno set and `why` saying what refused it ("is a symbolic link"). Used at
// start and whenever the data folder is opened anew.
int OpenOwnFolder(const std::string& hostFolder, bool make, std::string* why);

// Makes a temporary file `temp` (O_CREAT | O_EXCL, 0600, for writing) in a
// folder and takes the lock that marks it as being written, which a
// stale-temporary cleaning never removes: -1 when it cannot be made, with
// errno EEXIST also when another save's cleaning took it between the making
// and the locking (the caller tries another name). `lock` gets a second
// descriptor of the same open file: the lock holds until the last of the two
// is closed, which must come after the temporary is renamed or removed.
int MakeLockedTemp(int folderFd, const std::string& temp, int* lock);

// Opens a folder entry below dirFd as an O_PATH descriptor, never through a
// link; -1 when it is no folder.
int OpenFolderPathAt(int dirFd, const char* name);

// Names in an open folder (O_PATH or not), "." and ".." left out; false
// when it cannot be read.
bool ReadNames(int dirFd, std::vector<std::string>* names);
// The same names, each given to `visit` as it is read.
bool ForEachName(int dirFd, const std::function<void(const char*)>& visit);

// Sets the permission bits of the entry held by an O_PATH descriptor (or a
// real one). 0 or errno.
int ChangeModeOfHeld(int fd, mode_t mode);

}  // namespace detail
}  // namespace platform
