// POSIX files and folders behind the game's Windows-style paths.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE 1  // fopencookie, renameat2 flags
#endif
#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace platform {

namespace {

std::string g_baseFolder;

// Files the game creates are private to the user.
constexpr mode_t kNewFileMode = 0600;
constexpr mode_t kNewFolderMode = 0700;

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

// Host folder for a host-path prefix; "" means the working folder.
const char* FolderForOpen(const std::string& hostPrefix) {
    return hostPrefix.empty() ? "." : hostPrefix.c_str();
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool Exists(const std::string& hostPath) {
    struct stat st;
    return lstat(hostPath.c_str(), &st) == 0;
}

// The entry of hostFolder whose name equals `name` case-blind, the first in
// the resolver's order when several do. Empty when none does.
std::string FindCaseBlind(const std::string& hostFolder, const std::string& name) {
    DIR* dir = opendir(FolderForOpen(hostFolder));
    if (!dir) return std::string();
    std::string best;
    while (struct dirent* e = readdir(dir)) {
        std::string entry(e->d_name);
        if (!EqualsCaseBlind(entry, name)) continue;
        if (best.empty() || CaseBlindLess(entry, best)) best = entry;
    }
    closedir(dir);
    return best;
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

// Resolves and also reports the spelling given for the last component.
bool Resolve(const char* gamePath, std::string* hostPath, std::string* givenLeaf = nullptr) {
    std::vector<std::string> parts;
    if (!SplitGamePath(gamePath, &parts)) return false;
    std::string host = g_baseFolder;
    bool matching = true;  // false once a component matched nothing
    for (const std::string& part : parts) {
        std::string next = Join(host, part);
        if (matching && !Exists(next)) {
            std::string found = FindCaseBlind(host, part);
            if (found.empty())
                matching = false;
            else
                next = Join(host, found);
        }
        host = next;
    }
    *hostPath = host;
    if (givenLeaf) *givenLeaf = parts.back();
    return true;
}

std::string FolderOf(const std::string& hostPath) {
    size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos) return std::string();
    return hostPath.substr(0, slash + 1);
}

std::string LeafOf(const std::string& hostPath) {
    size_t slash = hostPath.rfind('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

void SyncFolder(const std::string& hostFolder) {
    int fd = open(FolderForOpen(hostFolder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The rename has happened; a folder that cannot be synced (some file
    // systems refuse) does not undo it.
    fsync(fd);
    close(fd);
}

int RenameAt2NoReplace(const char* from, const char* to) {
    return static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
}

// Renames without ever replacing an existing entry. File systems without
// renameat2 flags fall back to link + unlink, also atomic, for files.
bool RenameHostNoReplace(const std::string& from, const std::string& to) {
    if (RenameAt2NoReplace(from.c_str(), to.c_str()) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    struct stat st;
    if (lstat(from.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    if (link(from.c_str(), to.c_str()) != 0) return false;
    unlink(from.c_str());
    return true;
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

// Unique temporary file beside hostTarget, private to the user.
FILE* CreateTempBeside(const std::string& hostTarget, std::string* tempPath) {
    std::string pattern = Join(FolderOf(hostTarget), LeafOf(hostTarget) + ".tmpXXXXXX");
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    int fd = mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0) return nullptr;
    tempPath->assign(buf.data());
    FILE* f = nullptr;
    if (g_fullDiskFiles > 0) {
        --g_fullDiskFiles;
        f = WrapWithLimit(fd, g_fullDiskBytes);
    } else {
        f = fdopen(fd, "wb");
    }
    if (!f) {
        close(fd);
        unlink(tempPath->c_str());
        tempPath->clear();
    }
    return f;
}

// Writes the temporary file to disk before it takes the target's place.
bool FlushAndSync(FILE* f, const std::string& tempPath) {
    if (fflush(f) != 0 || ferror(f)) return false;
    int fd = fileno(f);
    if (fd >= 0) return fsync(fd) == 0;
    // A wrapped stream has no descriptor of its own: sync the file by name.
    int rfd = open(tempPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (rfd < 0) return false;
    bool ok = fsync(rfd) == 0;
    close(rfd);
    return ok;
}

// The target of a whole-file write must be a file the owner may write, or
// absent (a read-only file is not replaced, as on Windows).
bool CanReplace(const std::string& hostTarget, struct stat* existing, bool* exists) {
    *exists = lstat(hostTarget.c_str(), existing) == 0;
    if (!*exists) return errno == ENOENT;
    if (S_ISDIR(existing->st_mode)) return false;
    if (S_ISREG(existing->st_mode) && access(hostTarget.c_str(), W_OK) != 0) return false;
    return true;
}

void ClearReplace(ReplaceFile* rf) {
    rf->file = nullptr;
    rf->tempPath.clear();
    rf->targetPath.clear();
}

// Finishes a temporary file: flush, sync, close, then rename it to the
// target (never replacing when noReplace). The temporary file is removed on
// any failure.
bool FinishTemp(ReplaceFile* rf, bool noReplace) {
    if (!rf->file) return false;
    bool ok = FlushAndSync(rf->file, rf->tempPath);
    if (fclose(rf->file) != 0) ok = false;
    rf->file = nullptr;
    if (ok) {
        ok = noReplace ? RenameHostNoReplace(rf->tempPath, rf->targetPath)
                       : rename(rf->tempPath.c_str(), rf->targetPath.c_str()) == 0;
    }
    if (ok)
        SyncFolder(FolderOf(rf->targetPath));
    else
        unlink(rf->tempPath.c_str());
    ClearReplace(rf);
    return ok;
}

bool LstatResolved(const char* gamePath, struct stat* st) {
    std::string host;
    if (!Resolve(gamePath, &host)) return false;
    return lstat(host.c_str(), st) == 0;
}

}  // namespace

void SetBaseFolder(const std::string& hostFolder) { g_baseFolder = hostFolder; }

const std::string& GetBaseFolder() { return g_baseFolder; }

bool ResolveGamePath(const char* gamePath, std::string* hostPath) {
    std::string host;
    if (!Resolve(gamePath, &host)) return false;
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
    std::string host;
    if (!Resolve(gamePath, &host)) return nullptr;
    // Non-blocking open so that a named pipe can never hang the game; it is
    // refused below, as are folders.
    int fd = open(host.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, kNewFileMode);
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
    std::string host;
    if (!Resolve(gamePath, &host)) return false;
    struct stat existing;
    bool exists = false;
    if (!CanReplace(host, &existing, &exists)) return false;
    std::string temp;
    FILE* f = CreateTempBeside(host, &temp);
    if (!f) return false;
    // The new file keeps the old one's permission bits.
    if (exists && S_ISREG(existing.st_mode)) chmod(temp.c_str(), existing.st_mode & 07777);
    out->file = f;
    out->tempPath = temp;
    out->targetPath = host;
    return true;
}

bool CommitReplace(ReplaceFile* rf) { return FinishTemp(rf, false); }

void AbortReplace(ReplaceFile* rf) {
    if (rf->file) {
        fclose(rf->file);
        unlink(rf->tempPath.c_str());
    }
    ClearReplace(rf);
}

void FailReplaceWritesForTests(int fileCount, uint64_t bytesAccepted) {
    g_fullDiskFiles = fileCount > 0 ? fileCount : 0;
    g_fullDiskBytes = bytesAccepted;
}

namespace {

bool ListFolderWith(const char* gamePath, int openFlags, std::vector<FolderEntry>* out) {
    out->clear();
    std::string host;
    if (!Resolve(gamePath, &host)) return false;
    int dfd = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | openFlags);
    if (dfd < 0) return false;
    DIR* dir = fdopendir(dfd);
    if (!dir) {
        close(dfd);
        return false;
    }
    while (struct dirent* e = readdir(dir)) {
        const char* name = e->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        if (std::strchr(name, '\\')) continue;  // cannot round-trip a game path
        struct stat st;
        if (fstatat(dfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        uint32_t attr;
        if (S_ISLNK(st.st_mode))
            attr = kAttrLink;
        else if (S_ISDIR(st.st_mode))
            attr = kAttrFolder;
        else if (S_ISREG(st.st_mode))
            attr = kAttrFile;
        else
            continue;  // pipes, sockets, devices: nothing the game can use
        if (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR)) attr |= kAttrReadOnly;
        FolderEntry entry;
        entry.name = name;
        entry.attributes = attr;
        out->push_back(entry);
    }
    closedir(dir);
    std::sort(out->begin(), out->end(),
              [](const FolderEntry& a, const FolderEntry& b) { return CaseBlindLess(a.name, b.name); });
    return true;
}

}  // namespace

bool ListFolder(const char* gamePath, std::vector<FolderEntry>* out) { return ListFolderWith(gamePath, 0, out); }

bool ListFolderNoFollow(const char* gamePath, std::vector<FolderEntry>* out) {
    return ListFolderWith(gamePath, O_NOFOLLOW, out);
}

bool FileExists(const char* gamePath) {
    struct stat st;
    return LstatResolved(gamePath, &st) && S_ISREG(st.st_mode);
}

bool FolderExists(const char* gamePath) {
    struct stat st;
    return LstatResolved(gamePath, &st) && S_ISDIR(st.st_mode);
}

bool MakeFolder(const char* gamePath) {
    std::string host;
    if (!Resolve(gamePath, &host)) return false;
    if (mkdir(host.c_str(), kNewFolderMode) == 0) return true;
    if (errno != EEXIST) return false;
    struct stat st;
    return lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const char* gamePath) {
    std::string host;
    if (!Resolve(gamePath, &host)) return false;
    return unlink(host.c_str()) == 0;
}

bool DeleteEmptyFolder(const char* gamePath) {
    std::string host;
    if (!Resolve(gamePath, &host)) return false;
    return rmdir(host.c_str()) == 0;
}

bool RenameNoReplace(const char* fromPath, const char* toPath) {
    std::string from, to, givenLeaf;
    if (!Resolve(fromPath, &from) || !Resolve(toPath, &to, &givenLeaf)) return false;
    if (to == from) {
        // The new name differs from the old one only in letter case (or not
        // at all): rename to the spelling given, as Windows does.
        to = Join(FolderOf(from), givenLeaf);
        if (to == from) return Exists(from);
    }
    return RenameHostNoReplace(from, to);
}

bool CopyFile(const char* fromPath, const char* toPath, bool failIfExists) {
    std::string from, to;
    if (!Resolve(fromPath, &from) || !Resolve(toPath, &to)) return false;
    int in = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (in < 0) return false;
    struct stat src;
    if (fstat(in, &src) != 0 || !S_ISREG(src.st_mode)) {
        close(in);
        return false;
    }
    struct stat existing;
    bool exists = false;
    if (!CanReplace(to, &existing, &exists) || (exists && failIfExists)) {
        close(in);
        return false;
    }
    ReplaceFile rf;
    rf.file = CreateTempBeside(to, &rf.tempPath);
    if (!rf.file) {
        close(in);
        return false;
    }
    rf.targetPath = to;
    if (exists && S_ISREG(existing.st_mode)) chmod(rf.tempPath.c_str(), existing.st_mode & 07777);
    bool ok = true;
    char buf[65536];
    for (;;) {
        ssize_t n = read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (fwrite(buf, 1, static_cast<size_t>(n), rf.file) != static_cast<size_t>(n)) {
            ok = false;
            break;
        }
    }
    close(in);
    if (!ok) {
        AbortReplace(&rf);
        return false;
    }
    return FinishTemp(&rf, failIfExists);
}

}  // namespace platform
