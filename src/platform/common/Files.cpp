// POSIX files and folders behind the game's Windows-style paths. Every path is
// resolved from a descriptor of the base folder, component by component, and
// acted on with the *at calls: no link below the base folder is ever followed.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE 1  // fopencookie, renameat2 flags
#endif
#include "platform/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <signal.h>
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

// Names in an open folder (O_PATH or not); false when it cannot be read.
bool ReadNames(int dirFd, std::vector<std::string>* names) {
    int fd = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return false;
    }
    while (struct dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        names->push_back(e->d_name);
    }
    closedir(dir);
    return true;
}

}  // namespace detail

using detail::Fd;
using detail::GamePathAt;
using detail::ReadNames;

namespace {

// Files the game creates are private to the user.
constexpr mode_t kNewFileMode = 0600;
constexpr mode_t kNewFolderMode = 0700;

// ---- the base folder: opened once (it may itself be a link) ----

std::mutex g_baseMutex;
std::string g_baseFolder;
int g_baseFd = -1;
std::atomic<bool> g_openat2Disabled{false};

// A duplicate of the base folder's descriptor, -1 when it cannot be opened.
// A base folder that was removed (and perhaps made again) is opened anew.
int DupBaseFolder() {
    std::lock_guard<std::mutex> lock(g_baseMutex);
    struct stat st;
    if (g_baseFd >= 0 && (fstat(g_baseFd, &st) != 0 || st.st_nlink == 0)) {
        close(g_baseFd);
        g_baseFd = -1;
    }
    if (g_baseFd < 0) {
        const char* host = g_baseFolder.empty() ? "." : g_baseFolder.c_str();
        g_baseFd = open(host, O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (g_baseFd < 0) return -1;
    }
    return fcntl(g_baseFd, F_DUPFD_CLOEXEC, 0);
}

// ---- names ----

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

std::string UpperAscii(const std::string& s) {
    std::string u(s);
    for (char& c : u) c = UpperAscii(c);
    return u;
}

bool EqualsCaseBlind(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}

// Byte order of the upper-cased names, then of the names themselves
// (std::string compares as unsigned bytes).
bool CaseBlindLess(const std::string& a, const std::string& b) {
    int c = UpperAscii(a).compare(UpperAscii(b));
    if (c != 0) return c < 0;
    return a < b;
}

// Splits a game path into components; false for refused paths.
bool SplitGamePath(const char* gamePath, std::vector<std::string>* parts) {
    if (!gamePath || !*gamePath) return false;
    if (gamePath[0] == '\\' || gamePath[0] == '/') return false;  // rooted
    // A drive prefix ("C:" or "C:\") makes a Windows path absolute.
    if (((gamePath[0] >= 'A' && gamePath[0] <= 'Z') || (gamePath[0] >= 'a' && gamePath[0] <= 'z')) &&
        gamePath[1] == ':')
        return false;
    std::string current;
    for (const char* p = gamePath;; ++p) {
        if (*p == '\\' || *p == '/' || *p == '\0') {
            if (current.empty() || current == "." || current == "..") return false;
            parts->push_back(current);
            current.clear();
            if (*p == '\0') break;
        } else {
            current += *p;
        }
    }
    return true;
}

// ---- temporary files: ".<target>.<pid>.<n>.tmp" ----

// A temporary names at most this much of its target, so that it fits in a
// file name wherever the target does.
constexpr size_t kTempStemMax = 200;
constexpr char kTempSuffix[] = ".tmp";

std::atomic<unsigned> g_tempCounter{0};

// This process's temporaries of saves in progress. In a process-id namespace
// every run has the same id, so a temporary that carries ours but is not
// here was left by an earlier run that was killed.
std::mutex g_liveTempsMutex;
std::set<std::string> g_liveTemps;

bool IsLiveTemp(const std::string& name) {
    std::lock_guard<std::mutex> lock(g_liveTempsMutex);
    return g_liveTemps.count(name) != 0;
}

void SetLiveTemp(const std::string& name, bool live) {
    std::lock_guard<std::mutex> lock(g_liveTempsMutex);
    if (live)
        g_liveTemps.insert(name);
    else
        g_liveTemps.erase(name);
}

std::string TempStem(const std::string& target) { return target.substr(0, kTempStemMax); }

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

// ---- resolving ----

std::mutex g_walkTraceMutex;
std::vector<ResolverWalk>* g_walkTrace = nullptr;
thread_local const char* t_resolving = nullptr;  // the game path being resolved, for the trace

void NoteWalk(const std::string& part, bool found) {
    std::lock_guard<std::mutex> lock(g_walkTraceMutex);
    if (g_walkTrace) g_walkTrace->push_back({t_resolving ? t_resolving : "", part, found});
}

// The entry of a folder that a component names: exactly, else the first
// case-blind match in the resolver's order. False when none is there.
bool FindEntry(int dirFd, const std::string& part, std::string* name, struct stat* st) {
    if (fstatat(dirFd, part.c_str(), st, AT_SYMLINK_NOFOLLOW) == 0) {
        *name = part;
        return true;
    }
    if (errno != ENOENT) return false;
    std::vector<std::string> names;
    ReadNames(dirFd, &names);
    std::string best;
    for (const std::string& entry : names) {
        if (!EqualsCaseBlind(entry, part)) continue;
        if (best.empty() || CaseBlindLess(entry, best)) best = entry;
    }
    NoteWalk(part, !best.empty());
    if (best.empty() || fstatat(dirFd, best.c_str(), st, AT_SYMLINK_NOFOLLOW) != 0) {
        errno = ENOENT;
        return false;
    }
    *name = best;
    return true;
}

// The folders on the way spelt exactly, in one call that refuses every link
// and every step outside the base folder. -1 when the kernel lacks it or a
// folder on the way is not spelt exactly (the walk then decides).
int OpenExactFolders(int baseFd, const std::vector<std::string>& parts) {
    if (g_openat2Disabled.load()) return -1;
    std::string path;
    for (size_t i = 0; i + 1 < parts.size(); ++i) path += (i ? "/" : "") + parts[i];
    struct open_how how;
    std::memset(&how, 0, sizeof how);
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = syscall(SYS_openat2, baseFd, path.c_str(), &how, sizeof how);
    if (fd < 0 && (errno == ENOSYS || errno == EPERM || errno == E2BIG)) g_openat2Disabled = true;
    return static_cast<int>(fd);
}

// Walks the folders on the way, one at a time from the base folder, to the
// folder that holds the last component.
bool WalkFolders(const std::vector<std::string>& parts, Fd* folder) {
    Fd dir(DupBaseFolder());
    if (!dir.IsOpen()) return false;
    if (parts.size() > 1) {
        int exact = OpenExactFolders(dir.Get(), parts);
        if (exact >= 0) {
            *folder = Fd(exact);
            return true;
        }
    }
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        std::string name;
        struct stat st;
        if (!FindEntry(dir.Get(), parts[i], &name, &st)) return false;
        if (S_ISLNK(st.st_mode)) {
            errno = ELOOP;
            return false;
        }
        Fd next(detail::OpenFolderPathAt(dir.Get(), name.c_str()));
        if (!next.IsOpen()) return false;
        dir = std::move(next);
    }
    *folder = std::move(dir);
    return true;
}

// ---- renames and syncs on descriptors ----

void SyncFolder(int folderFd) {
    int fd = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The rename has happened; a folder that cannot be synced (some file
    // systems refuse) does not undo it.
    fsync(fd);
    close(fd);
}

// Renames without ever replacing an existing entry. File systems without
// renameat2 flags fall back to link + unlink, also atomic, for files.
bool RenameNoReplaceAt(int fromDir, const std::string& from, int toDir, const std::string& to) {
    if (syscall(SYS_renameat2, fromDir, from.c_str(), toDir, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    struct stat st;
    if (fstatat(fromDir, from.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode)) return false;
    if (linkat(fromDir, from.c_str(), toDir, to.c_str(), 0) != 0) return false;
    unlinkat(fromDir, from.c_str(), 0);
    return true;
}

bool SameFolder(int a, int b) {
    struct stat sa, sb;
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// ---- test seam: a simulated full disk for replace files ----

int g_fullDiskFiles = 0;
uint64_t g_fullDiskBytes = 0;

struct LimitedFile {
    int fd;
    uint64_t written;
    uint64_t limit;
};

ssize_t LimitedWrite(void* cookie, const char* buf, size_t size) {
    LimitedFile* lf = static_cast<LimitedFile*>(cookie);
    if (lf->written >= lf->limit) {
        // glibc reports a cookie write of 0 the way it reports a full disk
        // (fwrite's count stops short); -1 would be counted as written.
        errno = ENOSPC;
        return 0;
    }
    size_t room = static_cast<size_t>(std::min<uint64_t>(size, lf->limit - lf->written));
    ssize_t n = write(lf->fd, buf, room);
    if (n > 0) lf->written += static_cast<uint64_t>(n);
    return n;
}

int LimitedSeek(void* cookie, off64_t* offset, int whence) {
    off64_t r = lseek64(static_cast<LimitedFile*>(cookie)->fd, *offset, whence);
    if (r < 0) return -1;
    *offset = r;
    return 0;
}

int LimitedClose(void* cookie) {
    LimitedFile* lf = static_cast<LimitedFile*>(cookie);
    int rc = close(lf->fd);
    delete lf;
    return rc;
}

FILE* WrapWithLimit(int fd, uint64_t limit) {
    cookie_io_functions_t io;
    std::memset(&io, 0, sizeof io);
    io.write = LimitedWrite;
    io.seek = LimitedSeek;
    io.close = LimitedClose;
    LimitedFile* lf = new LimitedFile{fd, 0, limit};
    FILE* f = fopencookie(lf, "wb", io);
    if (!f) delete lf;
    return f;
}

// ---- whole-file replace ----

// Removes the temporaries of a target whose writer no longer runs: what a
// save killed part way left behind.
void RemoveStaleTemporaries(int folderFd, const std::string& target) {
    std::vector<std::string> names;
    if (!ReadNames(folderFd, &names)) return;
    const std::string stem = TempStem(target);
    const unsigned long self = static_cast<unsigned long>(getpid());
    for (const std::string& name : names) {
        std::string entryStem;
        unsigned long pid = 0;
        if (!ParseTemporaryName(name, &entryStem, &pid) || entryStem != stem) continue;
        if (pid == self) {
            if (IsLiveTemp(name)) continue;
        } else {
            if (pid == 0 || pid > 0x7FFFFFFFul) continue;
            if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        }
        struct stat st;
        if (fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            unlinkat(folderFd, name.c_str(), 0);
    }
}

// The target of a whole-file write must be a file the owner may write, or
// absent (a read-only file is not replaced, as on Windows). A link is refused.
bool CanReplace(const GamePathAt& at) {
    if (!at.exists) return true;
    if (S_ISDIR(at.st.st_mode) || S_ISLNK(at.st.st_mode)) return false;
    if (S_ISREG(at.st.st_mode) &&
        faccessat(at.folder.Get(), at.name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    return true;
}

void ClearReplace(ReplaceFile* rf) {
    if (!rf->tempName.empty()) SetLiveTemp(rf->tempName, false);
    if (rf->folder >= 0) close(rf->folder);
    rf->file = nullptr;
    rf->folder = -1;
    rf->tempName.clear();
    rf->targetName.clear();
}

// A new temporary file in the target's folder, private to the user (with the
// old file's permission bits when it replaces one); it takes over the folder
// descriptor. False when it cannot be made.
bool CreateTemp(GamePathAt* at, ReplaceFile* out) {
    RemoveStaleTemporaries(at->folder.Get(), at->name);
    const std::string prefix = "." + TempStem(at->name) + "." + std::to_string(getpid()) + ".";
    int fd = -1;
    std::string temp;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = prefix + std::to_string(g_tempCounter++) + kTempSuffix;
        SetLiveTemp(temp, true);  // before it exists, so no other save takes it for stale
        fd = openat(at->folder.Get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    kNewFileMode);
        if (fd >= 0) break;
        const int error = errno;
        SetLiveTemp(temp, false);
        if (error != EEXIST) return false;
    }
    if (fd < 0) return false;
    if (at->exists && S_ISREG(at->st.st_mode)) fchmod(fd, at->st.st_mode & 07777);
    FILE* f = nullptr;
    if (g_fullDiskFiles > 0) {
        --g_fullDiskFiles;
        f = WrapWithLimit(fd, g_fullDiskBytes);
    } else {
        f = fdopen(fd, "wb");
    }
    if (!f) {
        close(fd);
        unlinkat(at->folder.Get(), temp.c_str(), 0);
        SetLiveTemp(temp, false);
        return false;
    }
    out->file = f;
    out->folder = at->folder.Release();
    out->tempName = temp;
    out->targetName = at->name;
    return true;
}

// Writes the temporary file to disk before it takes the target's place.
bool FlushAndSync(const ReplaceFile& rf) {
    if (fflush(rf.file) != 0 || ferror(rf.file)) return false;
    int fd = fileno(rf.file);
    if (fd >= 0) return fsync(fd) == 0;
    // A wrapped stream has no descriptor of its own: open the file again.
    int rfd = openat(rf.folder, rf.tempName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (rfd < 0) return false;
    bool ok = fsync(rfd) == 0;
    close(rfd);
    return ok;
}

// Finishes a temporary file: flush, sync, close, then rename it to the
// target in the same folder (never replacing when noReplace). The temporary
// file is removed on any failure.
bool FinishTemp(ReplaceFile* rf, bool noReplace) {
    if (!rf->file) return false;
    bool ok = FlushAndSync(*rf);
    if (fclose(rf->file) != 0) ok = false;
    rf->file = nullptr;
    if (ok) {
        ok = noReplace ? RenameNoReplaceAt(rf->folder, rf->tempName, rf->folder, rf->targetName)
                       : renameat(rf->folder, rf->tempName.c_str(), rf->folder, rf->targetName.c_str()) == 0;
    }
    if (ok)
        SyncFolder(rf->folder);
    else
        unlinkat(rf->folder, rf->tempName.c_str(), 0);
    ClearReplace(rf);
    return ok;
}

// Opens an existing regular file of the game folder for reading.
int OpenRegularForRead(const GamePathAt& at) {
    if (!at.exists || !S_ISREG(at.st.st_mode)) return -1;
    int fd = openat(at.folder.Get(), at.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

namespace detail {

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

bool ResolveAt(const char* gamePath, GamePathAt* out) {
    t_resolving = gamePath;
    std::vector<std::string> parts;
    if (!SplitGamePath(gamePath, &parts)) {
        errno = EINVAL;
        return false;
    }
    Fd folder;
    if (!WalkFolders(parts, &folder)) return false;
    out->given = parts.back();
    out->exists = FindEntry(folder.Get(), parts.back(), &out->name, &out->st);
    if (!out->exists) out->name = parts.back();
    out->folder = std::move(folder);
    return true;
}

}  // namespace detail

void SetBaseFolder(const std::string& hostFolder) {
    std::lock_guard<std::mutex> lock(g_baseMutex);
    g_baseFolder = hostFolder;
    if (g_baseFd >= 0) close(g_baseFd);
    const char* host = hostFolder.empty() ? "." : hostFolder.c_str();
    // Opened once here (a base folder that is missing now is opened when
    // first used); a link as the base folder is followed this once.
    g_baseFd = open(host, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

const std::string& GetBaseFolder() { return g_baseFolder; }

void UseOpenat2ForTests(bool use) { g_openat2Disabled = !use; }

void TraceWalksForTests(std::vector<ResolverWalk>* walks) {
    std::lock_guard<std::mutex> lock(g_walkTraceMutex);
    g_walkTrace = walks;
}

bool ResolveGamePath(const char* gamePath, std::string* hostPath) {
    t_resolving = gamePath;
    std::vector<std::string> parts;
    if (!SplitGamePath(gamePath, &parts)) return false;
    std::string host = g_baseFolder;
    auto append = [&host](const std::string& name) {
        if (!host.empty() && host.back() != '/') host += '/';
        host += name;
    };
    Fd dir(DupBaseFolder());
    size_t i = 0;
    for (; i < parts.size(); ++i) {
        std::string name;
        struct stat st;
        if (!dir.IsOpen() || !FindEntry(dir.Get(), parts[i], &name, &st)) break;
        append(name);
        if (i + 1 == parts.size()) continue;
        if (S_ISLNK(st.st_mode)) return false;  // never through a link
        // Not a folder: the rest keeps the spelling given.
        dir = Fd(detail::OpenFolderPathAt(dir.Get(), name.c_str()));
    }
    for (; i < parts.size(); ++i) append(parts[i]);
    *hostPath = host;
    return true;
}

FILE* OpenFile(const char* gamePath, const char* mode) {
    if (!mode) return nullptr;
    int flags;
    if (std::strcmp(mode, "rb") == 0)
        flags = O_RDONLY;
    else if (std::strcmp(mode, "wb") == 0)
        flags = O_WRONLY | O_CREAT | O_TRUNC;
    else if (std::strcmp(mode, "ab") == 0)
        flags = O_WRONLY | O_CREAT | O_APPEND;
    else
        return nullptr;
    GamePathAt at;
    if (!detail::ResolveAt(gamePath, &at)) return nullptr;
    // Never through a link, and non-blocking so that a named pipe can never
    // hang the game; pipes and folders are refused below.
    int fd = openat(at.folder.Get(), at.name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                    kNewFileMode);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
        close(fd);
        return nullptr;
    }
    int fl = fcntl(fd, F_GETFL);
    if (fl < 0 || fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* f = fdopen(fd, mode);
    if (!f) close(fd);
    return f;
}

bool BeginReplace(const char* gamePath, ReplaceFile* out) {
    ClearReplace(out);
    GamePathAt at;
    if (!detail::ResolveAt(gamePath, &at) || !CanReplace(at)) return false;
    return CreateTemp(&at, out);
}

bool CommitReplace(ReplaceFile* rf) { return FinishTemp(rf, false); }

void AbortReplace(ReplaceFile* rf) {
    if (rf->file) {
        fclose(rf->file);
        unlinkat(rf->folder, rf->tempName.c_str(), 0);
    }
    ClearReplace(rf);
}

void FailReplaceWritesForTests(int fileCount, uint64_t bytesAccepted) {
    g_fullDiskFiles = fileCount > 0 ? fileCount : 0;
    g_fullDiskBytes = bytesAccepted;
}

bool IsTemporaryName(const std::string& name) {
    std::string stem;
    unsigned long pid = 0;
    return ParseTemporaryName(name, &stem, &pid);
}

bool ListFolder(const char* gamePath, std::vector<FolderEntry>* out) {
    out->clear();
    GamePathAt at;
    if (!detail::ResolveAt(gamePath, &at) || !at.exists || !S_ISDIR(at.st.st_mode)) return false;
    Fd dir(openat(at.folder.Get(), at.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dir.IsOpen()) return false;
    std::vector<std::string> names;
    if (!ReadNames(dir.Get(), &names)) return false;
    for (const std::string& name : names) {
        if (name.find('\\') != std::string::npos) continue;  // cannot round-trip a game path
        if (IsTemporaryName(name)) continue;                   // a save in progress, or a dead one's
        struct stat st;
        if (fstatat(dir.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        uint32_t attr;
        if (S_ISDIR(st.st_mode))
            attr = kAttrFolder;
        else if (S_ISREG(st.st_mode))
            attr = kAttrFile;
        else
            continue;  // links, pipes, sockets, devices: nothing the game may use
        if (!(st.st_mode & S_IWUSR)) attr |= kAttrReadOnly;
        FolderEntry entry;
        entry.name = name;
        entry.attributes = attr;
        out->push_back(entry);
    }
    std::sort(out->begin(), out->end(),
              [](const FolderEntry& a, const FolderEntry& b) { return CaseBlindLess(a.name, b.name); });
    return true;
}

bool FileExists(const char* gamePath) {
    GamePathAt at;
    return detail::ResolveAt(gamePath, &at) && at.exists && S_ISREG(at.st.st_mode);
}

bool FolderExists(const char* gamePath) {
    GamePathAt at;
    return detail::ResolveAt(gamePath, &at) && at.exists && S_ISDIR(at.st.st_mode);
}

bool EntryExists(const char* gamePath) {
    GamePathAt at;
    return detail::ResolveAt(gamePath, &at) && at.exists;
}

bool MakeFolder(const char* gamePath) {
    GamePathAt at;
    if (!detail::ResolveAt(gamePath, &at)) return false;
    if (mkdirat(at.folder.Get(), at.name.c_str(), kNewFolderMode) == 0) return true;
    if (errno != EEXIST) return false;
    struct stat st;
    return fstatat(at.folder.Get(), at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const char* gamePath) {
    GamePathAt at;
    if (!detail::ResolveAt(gamePath, &at) || !at.exists || S_ISDIR(at.st.st_mode)) return false;
    return unlinkat(at.folder.Get(), at.name.c_str(), 0) == 0;
}

bool DeleteEmptyFolder(const char* gamePath) {
    GamePathAt at;
    if (!detail::ResolveAt(gamePath, &at) || !at.exists || !S_ISDIR(at.st.st_mode)) return false;
    return unlinkat(at.folder.Get(), at.name.c_str(), AT_REMOVEDIR) == 0;
}

bool RenameNoReplace(const char* fromPath, const char* toPath) {
    GamePathAt from, to;
    if (!detail::ResolveAt(fromPath, &from) || !detail::ResolveAt(toPath, &to)) return false;
    if (!from.exists || S_ISLNK(from.st.st_mode)) return false;
    if (to.exists && to.name == from.name && SameFolder(from.folder.Get(), to.folder.Get())) {
        // The new name differs from the old one only in letter case (or not
        // at all): rename to the spelling given, as Windows does.
        if (to.given == from.name) return true;
        return RenameNoReplaceAt(from.folder.Get(), from.name, to.folder.Get(), to.given);
    }
    return RenameNoReplaceAt(from.folder.Get(), from.name, to.folder.Get(), to.name);
}

bool CopyFile(const char* fromPath, const char* toPath, bool failIfExists) {
    GamePathAt from, to;
    if (!detail::ResolveAt(fromPath, &from) || !detail::ResolveAt(toPath, &to)) return false;
    Fd in(OpenRegularForRead(from));
    if (!in.IsOpen() || !CanReplace(to) || (to.exists && failIfExists)) return false;
    ReplaceFile rf;
    if (!CreateTemp(&to, &rf)) return false;
    bool ok = true;
    char buf[65536];
    for (;;) {
        ssize_t n = read(in.Get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (fwrite(buf, 1, static_cast<size_t>(n), rf.file) != static_cast<size_t>(n)) {
            ok = false;
            break;
        }
    }
    if (!ok) {
        AbortReplace(&rf);
        return false;
    }
    return FinishTemp(&rf, failIfExists);
}

}  // namespace platform
