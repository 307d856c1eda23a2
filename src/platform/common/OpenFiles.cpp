// Opening the game's files and asking whether an entry is there. Only a
// regular file opens, never through a link, and only the very entry looked
// at: its type is checked before any open, so nothing can block the game and
// no device acts on being opened.
#include "platform/Files.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/common/GameFolder.h"

namespace platform {

using detail::GamePathAt;

namespace detail {

// Its type is checked before the open, since opening a device or a pipe can
// itself act, and the file opened must be that very entry: anything swapped
// in meanwhile is closed unused, and the file looked at counts as gone.
int OpenRegularAt(const GamePathAt& at, int flags, struct stat* opened) {
    if (!at.exists || !S_ISREG(at.st.st_mode)) {
        errno = ENOENT;
        return -1;
    }
    if (Seams().fileOpenHook) Seams().fileOpenHook(at.name);
    int fd = openat(at.folder.Get(), at.name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    if (!S_ISREG(st.st_mode) || st.st_dev != at.st.st_dev || st.st_ino != at.st.st_ino) {
        close(fd);
        errno = ENOENT;
        return -1;
    }
    if (opened) *opened = st;
    return fd;
}

}  // namespace detail

namespace {

// Reading looks in both folders; a whole write makes the folders the game
// sees in the content folder; appending (the log) writes only where its
// folder is in the data folder and makes none.
bool ResolveToOpen(const char* gamePath, int flags, GamePathAt* at) {
    if (flags == O_RDONLY) return detail::ResolveForRead(gamePath, at);
    return (flags & O_APPEND) ? detail::ResolveAt(gamePath, at) : detail::ResolveForWrite(gamePath, at);
}

}  // namespace

FILE* OpenFile(const char* gamePath, const char* mode, long long* size) {
    if (size) *size = -1;
    if (!mode) return nullptr;
    int flags;
    if (std::strcmp(mode, "rb") == 0)
        flags = O_RDONLY;
    else if (std::strcmp(mode, "wb") == 0)
        flags = O_WRONLY;
    else if (std::strcmp(mode, "ab") == 0)
        flags = O_WRONLY | O_APPEND;
    else
        return nullptr;
    const bool reading = flags == O_RDONLY;
    // Only regular files open, never through a link. An existing entry is
    // opened only when it is a regular file and is cut only once it is known
    // to be that file; a new one is made with O_EXCL, so it is the file just
    // made. Made by someone else between the look and the open: look again.
    int fd = -1;
    bool openedExisting = false;
    struct stat opened;
    opened.st_size = -1;
    for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
        GamePathAt at;
        if (!ResolveToOpen(gamePath, flags, &at)) return nullptr;
        openedExisting = at.exists;
        if (at.exists) {
            fd = detail::OpenRegularAt(at, flags, &opened);
            if (fd < 0) return nullptr;
            if (std::strcmp(mode, "wb") == 0 && ftruncate(fd, 0) != 0) {
                close(fd);
                return nullptr;
            }
        } else if (reading) {
            return nullptr;
        } else {
            fd = openat(at.folder.Get(), at.name.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                        detail::kNewFileMode);
            if (fd >= 0) detail::ForgetListings();  // a new entry
            if (fd < 0 && errno != EEXIST) return nullptr;
        }
    }
    if (fd < 0) return nullptr;
    // An existing file was opened O_NONBLOCK (nothing may block the open);
    // its status flags become the ones asked for, without it.
    if (openedExisting && fcntl(fd, F_SETFL, flags & O_APPEND) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* f = fdopen(fd, mode);
    if (!f) {
        close(fd);
        return nullptr;
    }
    // The open's own check of the file told its size; only a read keeps it.
    if (size && reading) *size = static_cast<long long>(opened.st_size);
    return f;
}

long long OpenFileSize(FILE* file) {
    struct stat st;
    if (!file || fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

bool FileExists(const char* gamePath) {
    GamePathAt at;
    return detail::ResolveForRead(gamePath, &at) && at.exists && S_ISREG(at.st.st_mode);
}

bool FolderExists(const char* gamePath) {
    GamePathAt at;
    return detail::ResolveForRead(gamePath, &at) && at.exists && S_ISDIR(at.st.st_mode);
}

bool EntryExists(const char* gamePath) {
    GamePathAt at;
    return detail::ResolveForRead(gamePath, &at) && at.exists;
}

}  // namespace platform
