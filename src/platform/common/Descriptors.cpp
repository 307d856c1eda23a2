// The *at calls that every file operation shares: reading a folder's names,
// opening a folder without following a link, changing a held entry's mode,
// renaming without replacing, syncing a folder and copying a file's bytes.
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/common/GameFolder.h"

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace platform {
namespace detail {

void Fd::Reset(int fd) {
    if (m_fd >= 0) close(m_fd);
    m_fd = fd;
}

// Names in an open folder (O_PATH or not), read straight from the kernel
// into a buffer on the stack, so no listing allocates a directory stream.
// False when the folder cannot be read.
bool ForEachName(int dirFd, const std::function<void(const char*)>& visit) {
    Fd fd(openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.IsOpen()) return false;
    alignas(8) char buffer[8192];
    for (;;) {
        const long got = syscall(SYS_getdents64, fd.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        for (long at = 0; at < got;) {
            // The kernel's records are laid out as glibc's struct dirent64.
            unsigned short length;
            std::memcpy(&length, buffer + at + offsetof(struct dirent64, d_reclen), sizeof length);
            if (length == 0) return false;
            const char* name = buffer + at + offsetof(struct dirent64, d_name);
            at += length;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
            visit(name);
        }
    }
}

bool ReadNames(int dirFd, std::vector<std::string>* names) {
    return ForEachName(dirFd, [names](const char* name) { names->push_back(name); });
}

int OpenFolderPathAt(int dirFd, const char* name) {
    int fd = openat(dirFd, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) {
        close(fd);
        errno = ENOTDIR;
        return -1;
    }
    return fd;
}

int ChangeModeOfHeld(int fd, mode_t mode) {
    if (fchmod(fd, mode) == 0) return 0;
    if (errno != EBADF) return errno;
    // An O_PATH descriptor: change the entry it holds through its /proc name,
    // which names that very entry whatever happens to its path meanwhile.
    const std::string held = "/proc/self/fd/" + std::to_string(fd);
    if (chmod(held.c_str(), mode) == 0) return 0;
    int error = errno;
#ifdef SYS_fchmodat2
    if (error == ENOENT && syscall(SYS_fchmodat2, fd, "", mode, AT_EMPTY_PATH) == 0) return 0;
    if (error == ENOENT) error = errno;
#endif
    return error;
}

void SyncFolder(int folderFd) {
    Fd fd(openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.IsOpen()) fsync(fd.Get());
}

bool RenameNoReplaceOnce(int fromDir, const std::string& from, int toDir, const std::string& to) {
    return syscall(SYS_renameat2, fromDir, from.c_str(), toDir, to.c_str(), RENAME_NOREPLACE) == 0;
}

bool RenameNoReplaceAt(int fromDir, const std::string& from, int toDir, const std::string& to) {
    if (RenameNoReplaceOnce(fromDir, from, toDir, to)) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    struct stat st;
    if (fstatat(fromDir, from.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode)) return false;
    if (linkat(fromDir, from.c_str(), toDir, to.c_str(), 0) != 0) return false;
    unlinkat(fromDir, from.c_str(), 0);
    return true;
}

int CopyBytes(int in, const std::function<int(const char* data, size_t size)>& put) {
    char buf[65536];
    for (;;) {
        const ssize_t n = read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        if (const int error = put(buf, static_cast<size_t>(n))) return error;
    }
}

}  // namespace detail
}  // namespace platform
