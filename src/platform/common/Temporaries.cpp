// Temporary files: the one pattern of their names, the lock a writer holds
// on one, the removal of those whose writers died, and the two things made
// through one: a whole-file replace, and a copy.
#include "platform/Files.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/common/GameFolder.h"
#include "platform/common/KeptFileError.h"

namespace platform {

namespace {

using detail::Fd;
using detail::ForEachName;
using detail::GamePathAt;
using detail::kNewFileMode;

// ---- temporary files: ".<target>.<pid>.<n>.tmp" ----

// A temporary names at most this much of its target, so that it fits in a
// file name wherever the target does.
constexpr size_t kTempStemMax = 200;
constexpr char kTempSuffix[] = ".tmp";

unsigned g_tempCounter = 0;

std::string TempStem(const std::string& target) { return target.substr(0, kTempStemMax); }

// A fresh temporary name for a target in the pattern above, one no listing
// shows.
std::string NewTemporaryName(const std::string& target) {
    return "." + TempStem(target) + "." + std::to_string(getpid()) + "." + std::to_string(g_tempCounter++) +
           kTempSuffix;
}

// Reads the decimal number ending at `end` (exclusive) back to a '.'.
bool TakeNumberBack(const std::string& s, size_t* end, unsigned long* value) {
    size_t i = *end;
    while (i > 0 && s[i - 1] >= '0' && s[i - 1] <= '9') --i;
    const size_t digits = *end - i;
    if (digits == 0 || digits > 10 || i == 0 || s[i - 1] != '.') return false;
    *value = std::stoul(s.substr(i, digits));
    *end = i - 1;
    return true;
}

bool ParseTemporaryName(const std::string& name, std::string* stem, unsigned long* pid) {
    const size_t suffix = sizeof kTempSuffix - 1;
    if (name.size() < 1 + suffix || name[0] != '.' || name.compare(name.size() - suffix, suffix, kTempSuffix) != 0)
        return false;
    size_t end = name.size() - suffix;
    unsigned long sequence = 0;
    if (!TakeNumberBack(name, &end, &sequence) || !TakeNumberBack(name, &end, pid)) return false;
    if (end < 2) return false;  // no target name
    stem->assign(name, 1, end - 1);
    return true;
}

// ---- whole-file replace ----

// A writer holds a lock on its temporary from the moment it is made until it
// is renamed into place or removed: an open-file-description lock, which
// belongs to the writer's open file (not to a process id, which another pid
// namespace or a reused id would make meaningless) and goes with the last
// descriptor of it, so a writer that is killed lets go of it at once.
// Locks by one open file of the process conflict with those of another.
bool LockTemp(int fd, short type) {
    struct flock lock;
    std::memset(&lock, 0, sizeof lock);
    lock.l_type = type;
    lock.l_whence = SEEK_SET;  // the whole file
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool SameEntry(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the target's temporaries that no writer holds: what saves killed
// part way left behind, whoever ran them.
void RemoveStaleTemporaries(int folderFd, const std::string& target) {
    const std::string stem = TempStem(target);
    // Only the names of this target's temporaries are kept (usually none);
    // they are looked at once the listing is read.
    std::vector<std::string> temporaries;
    std::string entryStem;
    auto visit = [&](const char* entry) {
        if (entry[0] != '.') return;
        const std::string name(entry);
        unsigned long pid = 0;
        if (ParseTemporaryName(name, &entryStem, &pid) && entryStem == stem) temporaries.push_back(name);
    };
    if (!ForEachName(folderFd, visit)) return;
    bool removed = false;
    for (const std::string& name : temporaries) {
        struct stat st;
        if (fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        Fd held(openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat now;
        if (!held.IsOpen() || fstat(held.Get(), &now) != 0 || !SameEntry(st, now)) continue;
        // Held by a writer (or a file system without locks): kept. Taken:
        // stale, and removed while this lock keeps any writer from it, once
        // the name is seen to be that very file still.
        if (!LockTemp(held.Get(), F_RDLCK)) continue;
        if (fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && SameEntry(st, now) &&
            unlinkat(folderFd, name.c_str(), 0) == 0)
            removed = true;
    }
    if (removed) detail::ForgetListings();
}

// The target of a whole-file write must be a file the owner may write, or
// absent (a read-only file is not replaced, as on Windows). A link is refused.
// False with errno set.
bool CanReplace(const GamePathAt& at) {
    if (!at.exists) return true;
    if (S_ISDIR(at.st.st_mode) || S_ISLNK(at.st.st_mode)) {
        errno = S_ISDIR(at.st.st_mode) ? EISDIR : ELOOP;
        return false;
    }
    if (S_ISREG(at.st.st_mode) &&
        faccessat(at.folder.Get(), at.name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    return true;
}

void ClearReplace(ReplaceFile* rf) {
    if (rf->folder >= 0) close(rf->folder);
    if (rf->lock >= 0) close(rf->lock);  // lets go of the temporary last
    rf->file = nullptr;
    rf->folder = -1;
    rf->lock = -1;
    rf->mode = -1;
    rf->tempName.clear();
    rf->targetName.clear();
}

}  // namespace

namespace detail {

int MakeLockedTemp(int folderFd, const std::string& temp, int* lock) {
    Fd fd(openat(folderFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode));
    if (!fd.IsOpen()) return -1;
    ForgetListings();  // a new entry
    if (Seams().temporaryMadeHook) Seams().temporaryMadeHook(temp);
    if (!LockTemp(fd.Get(), F_WRLCK) && (errno == EAGAIN || errno == EACCES)) {
        errno = EEXIST;  // in another save's hands: it removes it
        return -1;
    }
    // (Without locks on this file system the temporary is written unlocked;
    // no cleaning can take a lock there either, so none is removed.)
    struct stat mine, named;
    if (fstat(fd.Get(), &mine) != 0) return -1;
    if (fstatat(folderFd, temp.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !SameEntry(mine, named)) {
        errno = EEXIST;  // removed as stale before it was locked
        return -1;
    }
    *lock = fcntl(fd.Get(), F_DUPFD_CLOEXEC, 0);
    if (*lock < 0) {
        unlinkat(folderFd, temp.c_str(), 0);
        return -1;
    }
    return fd.Release();
}

std::string TemporaryNameFor(const std::string& target) { return NewTemporaryName(target); }

void RemoveStaleTemporariesOf(int folderFd, const std::string& target) { RemoveStaleTemporaries(folderFd, target); }

}  // namespace detail

namespace {

// A new temporary file in the target's folder, private to the user while it
// is written (it takes the old file's permission bits as it takes its
// place); it takes over the folder descriptor. False when it cannot be made.
bool CreateTemp(GamePathAt* at, ReplaceFile* out) {
    RemoveStaleTemporaries(at->folder.Get(), at->name);
    int fd = -1;
    int lock = -1;
    std::string temp;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = NewTemporaryName(at->name);
        fd = detail::MakeLockedTemp(at->folder.Get(), temp, &lock);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    FILE* f = detail::OpenTemporaryStream(fd);
    if (!f) {
        close(fd);
        unlinkat(at->folder.Get(), temp.c_str(), 0);
        detail::ForgetListings();
        close(lock);
        return false;
    }
    out->file = f;
    out->lock = lock;
    out->mode = at->exists && S_ISREG(at->st.st_mode) ? static_cast<int>(at->st.st_mode & 07777) : -1;
    out->folder = at->folder.Release();
    out->tempName = temp;
    out->targetName = at->name;
    return true;
}

// Writes the temporary file to disk, with the old file's permission bits,
// before it takes the target's place.
bool FlushAndSync(const ReplaceFile& rf) {
    if (fflush(rf.file) != 0 || ferror(rf.file)) return false;
    if (rf.mode >= 0 && fchmod(rf.lock, static_cast<mode_t>(rf.mode)) != 0) return false;
    int fd = fileno(rf.file);
    // A wrapped stream has no descriptor of its own and syncs at its close;
    // the temporary file is never opened again by name.
    return fd < 0 || fsync(fd) == 0;
}

// Finishes a temporary file: flush, sync, close, then rename it to the
// target in the same folder (never replacing when noReplace). The temporary
// file is removed on any failure.
bool FinishTemp(ReplaceFile* rf, bool noReplace) {
    if (!rf->file) return detail::KeepFileError(EBADF);
    bool ok = FlushAndSync(*rf);
    int error = ok ? 0 : errno;
    if (fclose(rf->file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    rf->file = nullptr;
    if (ok) {
        ok = noReplace ? detail::RenameNoReplaceAt(rf->folder, rf->tempName, rf->folder, rf->targetName)
                       : renameat(rf->folder, rf->tempName.c_str(), rf->folder, rf->targetName.c_str()) == 0;
        if (!ok) error = errno;
    }
    if (!ok) unlinkat(rf->folder, rf->tempName.c_str(), 0);
    detail::ForgetListings();
    if (ok) detail::SyncFolder(rf->folder);
    ClearReplace(rf);
    return ok || detail::KeepFileError(error);
}

}  // namespace

bool BeginReplace(const char* gamePath, ReplaceFile* out) {
    ClearReplace(out);
    GamePathAt at;
    if (!detail::ResolveForWrite(gamePath, &at) || !CanReplace(at) || !CreateTemp(&at, out))
        return detail::KeepFileError();
    return true;
}

bool CommitReplace(ReplaceFile* rf) { return FinishTemp(rf, false); }

void AbortReplace(ReplaceFile* rf) {
    if (rf->file) {
        fclose(rf->file);
        unlinkat(rf->folder, rf->tempName.c_str(), 0);
        detail::ForgetListings();
    }
    ClearReplace(rf);
}

bool IsTemporaryName(const std::string& name) {
    std::string stem;
    unsigned long pid = 0;
    return ParseTemporaryName(name, &stem, &pid);
}

bool CopyFile(const char* fromPath, const char* toPath, bool failIfExists) {
    GamePathAt from, to;
    if (!detail::ResolveForRead(fromPath, &from) || !detail::ResolveForWrite(toPath, &to))
        return detail::KeepFileError();
    Fd in(detail::OpenRegularAt(from, O_RDONLY));
    // A source that is missing, a link, no file or replaced since it was
    // looked at is not found (OpenRegularAt says which).
    if (!in.IsOpen()) return detail::KeepFileError();
    if (to.exists && failIfExists) return detail::KeepFileError(EEXIST);
    if (failIfExists && !to.exists && detail::ShadowedByContent(toPath)) return detail::KeepFileError(EEXIST);
    ReplaceFile rf;
    if (!CanReplace(to) || !CreateTemp(&to, &rf)) return detail::KeepFileError();
    const int error = detail::CopyBytes(in.Get(), [&rf](const char* data, size_t size) {
        return fwrite(data, 1, size, rf.file) == size ? 0 : (errno != 0 ? errno : EIO);
    });
    if (error != 0) {
        AbortReplace(&rf);
        return detail::KeepFileError(error);
    }
    return FinishTemp(&rf, failIfExists);
}

}  // namespace platform
