// POSIX files and folders behind the game's Windows-style paths. Every path is
// resolved from a descriptor of a base folder (the data folder, or for reads
// the content folder), component by component, and acted on with the *at
// calls: no link below either base folder is ever followed.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE 1  // fopencookie, renameat2 flags
#endif
#include "platform/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/common/GameFolder.h"
#include "platform/common/KeptFileError.h"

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

}  // namespace detail

using detail::Fd;
using detail::GamePathAt;
using detail::ForEachName;
using detail::ReadNames;

namespace {

// Files the game creates are private to the user.
constexpr mode_t kNewFileMode = 0600;
constexpr mode_t kNewFolderMode = 0700;

// ---- the two bases, each opened once ----
//
// The content folder may itself be a link (an installed package), and so may
// a base folder that SetBaseFolder sets (tests, runners) when first opened;
// the player's data folder (UseDataFolder) never is, and no data folder is
// ever opened anew through a link.
//
// The data folder (the "base folder") is where everything is written, listed
// and removed; the content folder, where one is set, is read where the data
// folder has no such file and the path is none the game saves. Without a
// content folder the base folder is both.

struct BaseFolder {
    std::string host;
    int fd = -1;
    bool set = false;  // the content folder is optional; the base folder always is
    bool refusalTold = false;  // a data folder refused when opened anew was reported
};

std::mutex g_baseMutex;
BaseFolder g_bases[2] = {{"", -1, true}, {}};
std::atomic<bool> g_openat2Disabled{false};

BaseFolder& BaseOf(detail::Base which) { return g_bases[which == detail::Base::Content ? 1 : 0]; }

bool HasContent() {
    std::lock_guard<std::mutex> lock(g_baseMutex);
    return g_bases[1].set;
}

// A duplicate of a base folder's descriptor, -1 when it cannot be opened.
// A base folder that was removed (and perhaps made again) is opened anew:
// the data folder under the rules it was first opened by (no link in any
// spelling, a folder, the user's own), so a link put in its place is never
// followed; while it is refused nothing is written, and that is said once.
int DupBaseFolder(detail::Base which) {
    std::lock_guard<std::mutex> lock(g_baseMutex);
    BaseFolder& base = BaseOf(which);
    if (!base.set) return -1;
    struct stat st;
    if (base.fd >= 0 && (fstat(base.fd, &st) != 0 || st.st_nlink == 0)) {
        close(base.fd);
        base.fd = -1;
    }
    if (base.fd < 0) {
        const char* host = base.host.empty() ? "." : base.host.c_str();
        if (which == detail::Base::Content) {
            base.fd = open(host, O_PATH | O_DIRECTORY | O_CLOEXEC);
        } else {
            std::string why;
            base.fd = detail::OpenOwnFolder(host, false, &why);
            if (base.fd < 0 && errno != ENOENT && !base.refusalTold) {
                const int error = errno;
                std::fprintf(stderr, "plomver: the data folder %s %s (nothing is saved until it is one again)\n",
                             host, why.c_str());
                base.refusalTold = true;
                errno = error;
            }
            if (base.fd >= 0) base.refusalTold = false;  // a folder again
        }
        if (base.fd < 0) return -1;
    }
    return fcntl(base.fd, F_DUPFD_CLOEXEC, 0);
}

// Takes over `heldFd` (an O_PATH descriptor of the folder, or -1 to open it
// here).
void SetBase(detail::Base which, const std::string& hostFolder, bool set, int heldFd = -1) {
    std::lock_guard<std::mutex> lock(g_baseMutex);
    BaseFolder& base = BaseOf(which);
    base.host = hostFolder;
    base.set = set;
    base.refusalTold = false;
    if (base.fd >= 0) close(base.fd);
    base.fd = heldFd;
    if (!set || heldFd >= 0) return;
    const char* host = hostFolder.empty() ? "." : hostFolder.c_str();
    // Opened once here (a base folder that is missing now is opened when
    // first used); a link as the base folder is followed this once.
    base.fd = open(host, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// ---- listings of data folders, kept while the folder is unchanged ----
//
// Every read of content first looks in the data folder, where a name that is
// not spelt exactly would cost a listing at each open. A folder's names are
// kept with its change times and used again while a fstat of the folder
// shows the same ones; every change made through this layer forgets them all
// right after it is made, so a change within one tick of the file system's
// clock is never missed. TwoFolders.EveryChangeIsSeenAtOnce compares lookups
// through the kept listings, their times ignored, with the folders' names.

struct KeptListing {
    struct timespec mtime;
    struct timespec ctime;
    std::vector<std::string> names;
};
constexpr size_t kMaxKeptListings = 64;
std::mutex g_listingsMutex;
std::map<std::pair<dev_t, ino_t>, KeptListing> g_listings;
std::atomic<bool> g_ignoreFolderTimes{false};

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool KeptNames(int dirFd, std::vector<std::string>* names) {
    struct stat st;
    if (fstat(dirFd, &st) != 0) return ReadNames(dirFd, names);
    const auto key = std::make_pair(st.st_dev, st.st_ino);
    {
        std::lock_guard<std::mutex> lock(g_listingsMutex);
        auto it = g_listings.find(key);
        if (it != g_listings.end() &&
            (g_ignoreFolderTimes.load() ||
             (SameTime(it->second.mtime, st.st_mtim) && SameTime(it->second.ctime, st.st_ctim)))) {
            *names = it->second.names;
            return true;
        }
    }
    if (!ReadNames(dirFd, names)) return false;
    std::lock_guard<std::mutex> lock(g_listingsMutex);
    if (g_listings.size() >= kMaxKeptListings) g_listings.clear();
    g_listings[key] = KeptListing{st.st_mtim, st.st_ctim, *names};
    return true;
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
    // One block for the list and one string per part, each made at its size.
    size_t count = 1;
    for (const char* p = gamePath; *p; ++p)
        if (*p == '\\' || *p == '/') ++count;
    parts->reserve(parts->size() + count);
    const char* start = gamePath;
    for (const char* p = gamePath;; ++p) {
        if (*p == '\\' || *p == '/' || *p == '\0') {
            const size_t length = static_cast<size_t>(p - start);
            const bool dots = (length == 1 && start[0] == '.') || (length == 2 && start[0] == '.' && start[1] == '.');
            if (length == 0 || dots) return false;
            parts->emplace_back(start, length);
            if (*p == '\0') break;
            start = p + 1;
        }
    }
    return true;
}

// ---- what the game saves: the content folder never answers for it ----
//
// The game paths of the folders and files the game writes, each split into
// its components; a path at or below one of them is looked up in the data
// folder alone, so an old copy beside the content never stands in for a save
// the game deleted. Set once at start, before anything is read.

std::mutex g_savedMutex;
std::vector<std::vector<std::string>> g_savedPaths;

// Whether the game path's first components are `root`'s (case-blind), the
// path ending there or going on below it. Reads the path in place: this is
// asked at every read of content.
bool StartsWithComponents(const char* gamePath, const std::vector<std::string>& root) {
    const char* p = gamePath;
    for (size_t i = 0; i < root.size(); ++i) {
        const char* start = p;
        while (*p && *p != '\\' && *p != '/') ++p;
        const std::string& part = root[i];
        if (static_cast<size_t>(p - start) != part.size()) return false;
        for (size_t c = 0; c < part.size(); ++c)
            if (UpperAscii(start[c]) != UpperAscii(part[c])) return false;
        if (*p)
            ++p;
        else if (i + 1 < root.size())
            return false;
    }
    return true;
}

bool IsSavedPath(const char* gamePath) {
    std::lock_guard<std::mutex> lock(g_savedMutex);
    for (const std::vector<std::string>& root : g_savedPaths)
        if (StartsWithComponents(gamePath, root)) return true;
    return false;
}

// ---- temporary files: ".<target>.<pid>.<n>.tmp" ----

// A temporary names at most this much of its target, so that it fits in a
// file name wherever the target does.
constexpr size_t kTempStemMax = 200;
constexpr char kTempSuffix[] = ".tmp";

std::atomic<unsigned> g_tempCounter{0};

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

// ---- resolving ----

std::mutex g_walkTraceMutex;
std::vector<ResolverWalk>* g_walkTrace = nullptr;
thread_local const char* t_resolving = nullptr;  // the game path being resolved, for the trace

void NoteWalk(const std::string& part, bool found) {
    std::lock_guard<std::mutex> lock(g_walkTraceMutex);
    if (g_walkTrace) g_walkTrace->push_back({t_resolving ? t_resolving : "", part, found});
}

// The entry of a folder that a component names: exactly, else the first
// case-blind match in the resolver's order. False when none is there. With
// `kept`, the folder's names come from the kept listings.
bool FindEntry(int dirFd, const std::string& part, std::string* name, struct stat* st, bool kept = false) {
    if (fstatat(dirFd, part.c_str(), st, AT_SYMLINK_NOFOLLOW) == 0) {
        *name = part;
        return true;
    }
    if (errno != ENOENT) return false;
    std::vector<std::string> names;
    if (kept)
        KeptNames(dirFd, &names);
    else
        ReadNames(dirFd, &names);
    std::string best;
    for (const std::string& entry : names) {
        if (!EqualsCaseBlind(entry, part)) continue;
        if (best.empty() || CaseBlindLess(entry, best)) best = entry;
    }
    if (!kept) NoteWalk(part, !best.empty());  // kept listings cost no listing
    if (best.empty() || fstatat(dirFd, best.c_str(), st, AT_SYMLINK_NOFOLLOW) != 0) {
        errno = ENOENT;
        return false;
    }
    *name = best;
    return true;
}

// The folder that the first `count` components name, spelt exactly, opened
// (O_PATH) in one call from the base folder's own descriptor that refuses
// every link and every step outside the base folder. -1 when the kernel lacks
// the call or a folder on the way is missing, not spelt exactly, a link or no
// folder: a walk then decides. A base folder removed since it was opened has
// no entries, so that walk opens it anew.
int OpenExactFolders(detail::Base base, const std::vector<std::string>& parts, size_t count) {
    if (g_openat2Disabled.load() || count == 0) return -1;
    std::string path;
    for (size_t i = 0; i < count; ++i) {
        if (i) path += '/';
        path += parts[i];
    }
    struct open_how how;
    std::memset(&how, 0, sizeof how);
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    long fd;
    {
        std::lock_guard<std::mutex> lock(g_baseMutex);
        const BaseFolder& folder = BaseOf(base);
        if (!folder.set || folder.fd < 0) return -1;
        fd = syscall(SYS_openat2, folder.fd, path.c_str(), &how, sizeof how);
    }
    if (fd < 0 && (errno == ENOSYS || errno == EPERM || errno == E2BIG)) g_openat2Disabled = true;
    return static_cast<int>(fd);
}

// How a walk in the data folder treats a folder on the way that it lacks.
enum class Missing {
    Fail,           // the path is not there
    MakeIfContent,  // made (0700) where the content folder has that folder
};

bool WalkFolders(detail::Base base, const std::vector<std::string>& parts, Fd* folder, Missing missing);

// The spelling of the folder that the first `count` components name in the
// content folder; false when there is no such folder there, or the content
// folder does not answer for it (a folder the game saves).
bool ContentFolderName(const std::vector<std::string>& parts, size_t count, std::string* name) {
    std::vector<std::string> prefix(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(count));
    std::string joined;
    for (const std::string& part : prefix) joined += (joined.empty() ? "" : "\\") + part;
    if (IsSavedPath(joined.c_str())) return false;
    Fd holder;
    struct stat st;
    if (!WalkFolders(detail::Base::Content, prefix, &holder, Missing::Fail) ||
        !FindEntry(holder.Get(), prefix.back(), name, &st) || !S_ISDIR(st.st_mode))
        return false;
    return true;
}

// Walks the folders on the way, one at a time from the base folder, to the
// folder that holds the last component.
bool WalkFolders(detail::Base base, const std::vector<std::string>& parts, Fd* folder, Missing missing) {
    if (parts.size() > 1) {
        int exact = OpenExactFolders(base, parts, parts.size() - 1);
        if (exact >= 0) {
            *folder = Fd(exact);
            return true;
        }
    }
    Fd dir(DupBaseFolder(base));
    if (!dir.IsOpen()) return false;
    const bool twoBases = base == detail::Base::Data && HasContent();
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        std::string name;
        struct stat st;
        if (!FindEntry(dir.Get(), parts[i], &name, &st, twoBases)) {
            if (errno != ENOENT || missing != Missing::MakeIfContent || !twoBases ||
                !ContentFolderName(parts, i + 1, &name))
                return false;
            // The game sees this folder (it is content): the data folder gets
            // its own, spelt as the content's, to hold what the game writes.
            if (mkdirat(dir.Get(), name.c_str(), kNewFolderMode) != 0 && errno != EEXIST) return false;
            detail::ForgetListings();
            if (fstatat(dir.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
        }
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

// Resolves a game path below one base; see detail::ResolveAt.
bool ResolveBelow(detail::Base base, const char* gamePath, GamePathAt* out, Missing missing) {
    t_resolving = gamePath;
    std::vector<std::string> parts;
    if (!SplitGamePath(gamePath, &parts)) {
        errno = EINVAL;
        return false;
    }
    Fd folder;
    if (!WalkFolders(base, parts, &folder, missing)) return false;
    out->given = parts.back();
    out->exists = FindEntry(folder.Get(), parts.back(), &out->name, &out->st,
                            base == detail::Base::Data && HasContent());
    if (!out->exists) out->name = parts.back();
    out->folder = std::move(folder);
    return true;
}

// Whether the content folder answers for a game path: there is one, and the
// path is not at or below anything the game saves.
bool ContentAnswers(const char* gamePath) { return HasContent() && !IsSavedPath(gamePath); }

// What the game reads: the data folder's entry, else the content folder's
// where it answers for the path. Where neither has it, the data folder's
// answer (not there, or refused).
bool ResolveForRead(const char* gamePath, GamePathAt* out) {
    const bool inData = ResolveBelow(detail::Base::Data, gamePath, out, Missing::Fail);
    if (inData && out->exists) return true;
    const int error = errno;
    if (!ContentAnswers(gamePath)) return inData;
    GamePathAt content;
    if (ResolveBelow(detail::Base::Content, gamePath, &content, Missing::Fail) && content.exists) {
        *out = std::move(content);
        return true;
    }
    errno = error;
    return inData;
}

// Where the game writes: in the data folder, which makes the folders on the
// way that the game sees in the content folder.
bool ResolveForWrite(const char* gamePath, GamePathAt* out) {
    return ResolveBelow(detail::Base::Data, gamePath, out, Missing::MakeIfContent);
}

// Whether the content folder has an entry at a game path the data folder
// lacks (so the game already sees one there).
bool ShadowedByContent(const char* gamePath) {
    if (!ContentAnswers(gamePath)) return false;
    GamePathAt content;
    return ResolveBelow(detail::Base::Content, gamePath, &content, Missing::Fail) && content.exists;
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
    // glibc does not ask a cookie again after a short count, so the short
    // count itself carries the full disk's reason.
    if (n >= 0 && static_cast<size_t>(n) < size) errno = ENOSPC;
    return n;
}

int LimitedSeek(void* cookie, off64_t* offset, int whence) {
    off64_t r = lseek64(static_cast<LimitedFile*>(cookie)->fd, *offset, whence);
    if (r < 0) return -1;
    *offset = r;
    return 0;
}

// Syncs before it closes: the wrapped stream has no descriptor that the
// replace could sync itself.
int LimitedClose(void* cookie) {
    LimitedFile* lf = static_cast<LimitedFile*>(cookie);
    int rc = fsync(lf->fd);
    if (close(lf->fd) != 0) rc = -1;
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
    detail::ForgetListings();  // a new entry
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
        ok = noReplace ? RenameNoReplaceAt(rf->folder, rf->tempName, rf->folder, rf->targetName)
                       : renameat(rf->folder, rf->tempName.c_str(), rf->folder, rf->targetName.c_str()) == 0;
        if (!ok) error = errno;
    }
    if (!ok) unlinkat(rf->folder, rf->tempName.c_str(), 0);
    detail::ForgetListings();
    if (ok) SyncFolder(rf->folder);
    ClearReplace(rf);
    return ok || detail::KeepFileError(error);
}

// Opens an existing regular file of the game folder with the given access
// flags (no O_CREAT, no O_TRUNC). Its type is checked before the open, since
// opening a device or a pipe can itself act, and the file opened must be
// that very entry: anything swapped in meanwhile is closed unused.
int OpenRegularAt(const GamePathAt& at, int flags) {
    if (!at.exists || !S_ISREG(at.st.st_mode)) return -1;
    int fd = openat(at.folder.Get(), at.name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != at.st.st_dev || st.st_ino != at.st.st_ino) {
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
    return ResolveBelow(Base::Data, gamePath, out, Missing::Fail);
}

bool ResolveIn(Base base, const char* gamePath, GamePathAt* out, bool makeContentFolders) {
    return ResolveBelow(base, gamePath, out, makeContentFolders ? Missing::MakeIfContent : Missing::Fail);
}

bool HasContentFolder() { return HasContent(); }

void ForgetListings() {
    std::lock_guard<std::mutex> lock(g_listingsMutex);
    g_listings.clear();
}

std::string TemporaryNameFor(const std::string& target) { return NewTemporaryName(target); }

void RemoveStaleTemporariesOf(int folderFd, const std::string& target) { RemoveStaleTemporaries(folderFd, target); }

}  // namespace detail

void SetBaseFolder(const std::string& hostFolder) {
    SetBase(detail::Base::Data, hostFolder, true);
    detail::ForgetListings();
}

namespace detail {

void SetBaseFolderHeld(const std::string& hostFolder, int heldFd) {
    SetBase(Base::Data, hostFolder, true, heldFd);
    ForgetListings();
}

}  // namespace detail

const std::string& GetBaseFolder() { return g_bases[0].host; }

void SetContentFolder(const std::string& hostFolder) { SetBase(detail::Base::Content, hostFolder, true); }

void ClearContentFolder() { SetBase(detail::Base::Content, "", false); }

void SetSavedPaths(const std::vector<std::string>& gamePaths) {
    std::vector<std::vector<std::string>> roots;
    for (const std::string& path : gamePaths) {
        std::vector<std::string> parts;
        if (SplitGamePath(path.c_str(), &parts)) roots.push_back(std::move(parts));
    }
    std::lock_guard<std::mutex> lock(g_savedMutex);
    g_savedPaths = std::move(roots);
}

std::vector<std::string> GetSavedPaths() {
    std::vector<std::string> paths;
    std::lock_guard<std::mutex> lock(g_savedMutex);
    for (const std::vector<std::string>& root : g_savedPaths) {
        std::string path;
        for (const std::string& part : root) path += (path.empty() ? "" : "\\") + part;
        paths.push_back(path);
    }
    return paths;
}

bool GetContentFolder(std::string* hostFolder) {
    std::lock_guard<std::mutex> lock(g_baseMutex);
    if (!g_bases[1].set) return false;
    *hostFolder = g_bases[1].host;
    return true;
}

void UseOpenat2ForTests(bool use) { g_openat2Disabled = !use; }

void IgnoreFolderTimesForTests(bool ignore) { g_ignoreFolderTimes = ignore; }

void TraceWalksForTests(std::vector<ResolverWalk>* walks) {
    std::lock_guard<std::mutex> lock(g_walkTraceMutex);
    g_walkTrace = walks;
}

namespace {

// The host path of a game path below one base: the entries that exist as
// they are spelt there, the rest as given. False through a link; `whole`
// tells whether every component exists.
bool HostPathBelow(detail::Base base, const std::vector<std::string>& parts, std::string* hostPath, bool* whole) {
    std::string host;
    {
        std::lock_guard<std::mutex> lock(g_baseMutex);
        host = BaseOf(base).host;
    }
    auto append = [&host](const std::string& name) {
        if (!host.empty() && host.back() != '/') host += '/';
        host += name;
    };
    Fd dir(DupBaseFolder(base));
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
    *whole = i == parts.size();
    for (; i < parts.size(); ++i) append(parts[i]);
    *hostPath = host;
    return true;
}

}  // namespace

bool ResolveGamePath(const char* gamePath, std::string* hostPath) {
    t_resolving = gamePath;
    std::vector<std::string> parts;
    if (!SplitGamePath(gamePath, &parts)) return false;
    bool whole = false;
    if (!HostPathBelow(detail::Base::Data, parts, hostPath, &whole)) return false;
    std::string content;
    bool inContent = false;
    if (!whole && ContentAnswers(gamePath) && HostPathBelow(detail::Base::Content, parts, &content, &inContent) &&
        inContent)
        *hostPath = content;
    return true;
}

bool DataFolderPath(const char* gamePath, std::string* hostPath) {
    std::vector<std::string> parts;
    bool whole = false;
    return SplitGamePath(gamePath, &parts) && HostPathBelow(detail::Base::Data, parts, hostPath, &whole);
}

namespace {

// Reading looks in both folders; a whole write makes the folders the game
// sees in the content folder; appending (the log) writes only where its
// folder is in the data folder and makes none.
bool ResolveToOpen(const char* gamePath, int flags, GamePathAt* at) {
    if (flags == O_RDONLY) return ResolveForRead(gamePath, at);
    return (flags & O_APPEND) ? detail::ResolveAt(gamePath, at) : ResolveForWrite(gamePath, at);
}

}  // namespace

FILE* OpenFile(const char* gamePath, const char* mode) {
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
    for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
        GamePathAt at;
        if (!ResolveToOpen(gamePath, flags, &at)) return nullptr;
        openedExisting = at.exists;
        if (at.exists) {
            fd = OpenRegularAt(at, flags);
            if (fd < 0) return nullptr;
            if (std::strcmp(mode, "wb") == 0 && ftruncate(fd, 0) != 0) {
                close(fd);
                return nullptr;
            }
        } else if (reading) {
            return nullptr;
        } else {
            fd = openat(at.folder.Get(), at.name.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                        kNewFileMode);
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
    if (!f) close(fd);
    return f;
}

long long OpenFileSize(FILE* file) {
    struct stat st;
    if (!file || fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

bool BeginReplace(const char* gamePath, ReplaceFile* out) {
    ClearReplace(out);
    GamePathAt at;
    if (!ResolveForWrite(gamePath, &at) || !CanReplace(at) || !CreateTemp(&at, out))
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
    return ResolveForRead(gamePath, &at) && at.exists && S_ISREG(at.st.st_mode);
}

bool FolderExists(const char* gamePath) {
    GamePathAt at;
    return ResolveForRead(gamePath, &at) && at.exists && S_ISDIR(at.st.st_mode);
}

bool EntryExists(const char* gamePath) {
    GamePathAt at;
    return ResolveForRead(gamePath, &at) && at.exists;
}

bool MakeFolder(const char* gamePath) {
    GamePathAt at;
    if (!ResolveForWrite(gamePath, &at)) return false;
    if (mkdirat(at.folder.Get(), at.name.c_str(), kNewFolderMode) == 0) {
        detail::ForgetListings();
        return true;
    }
    if (errno != EEXIST) return false;
    struct stat st;
    return fstatat(at.folder.Get(), at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolders(const char* gamePath) {
    std::vector<std::string> parts;
    if (!SplitGamePath(gamePath, &parts)) return false;
    const int whole = OpenExactFolders(detail::Base::Data, parts, parts.size());
    if (whole >= 0) {
        close(whole);
        return true;
    }
    std::string level;
    for (const std::string& part : parts) {
        if (!level.empty()) level += '\\';
        level += part;
        if (!MakeFolder(level.c_str())) return false;
    }
    return true;
}

bool DeleteFile(const char* gamePath) {
    GamePathAt at;
    if (!detail::ResolveAt(gamePath, &at) || !at.exists || S_ISDIR(at.st.st_mode)) return false;
    if (unlinkat(at.folder.Get(), at.name.c_str(), 0) != 0) return false;
    detail::ForgetListings();
    return true;
}

bool DeleteEmptyFolder(const char* gamePath) {
    GamePathAt at;
    if (!detail::ResolveAt(gamePath, &at) || !at.exists || !S_ISDIR(at.st.st_mode)) return false;
    if (unlinkat(at.folder.Get(), at.name.c_str(), AT_REMOVEDIR) != 0) return false;
    detail::ForgetListings();
    return true;
}

bool RenameNoReplace(const char* fromPath, const char* toPath) {
    GamePathAt from, to;
    if (!detail::ResolveAt(fromPath, &from) || !ResolveForWrite(toPath, &to)) return false;
    if (!from.exists || S_ISLNK(from.st.st_mode)) return false;
    if (!to.exists && ShadowedByContent(toPath)) return false;  // the game sees an entry there
    bool renamed;
    if (to.exists && to.name == from.name && SameFolder(from.folder.Get(), to.folder.Get())) {
        // The new name differs from the old one only in letter case (or not
        // at all): rename to the spelling given, as Windows does.
        if (to.given == from.name) return true;
        renamed = RenameNoReplaceAt(from.folder.Get(), from.name, to.folder.Get(), to.given);
    } else {
        renamed = RenameNoReplaceAt(from.folder.Get(), from.name, to.folder.Get(), to.name);
    }
    if (renamed) detail::ForgetListings();
    return renamed;
}

bool CopyFile(const char* fromPath, const char* toPath, bool failIfExists) {
    GamePathAt from, to;
    if (!ResolveForRead(fromPath, &from) || !ResolveForWrite(toPath, &to)) return detail::KeepFileError();
    Fd in(OpenRegularAt(from, O_RDONLY));
    // A source that is missing, a link or no file is not found.
    if (!in.IsOpen()) return detail::KeepFileError(from.exists && S_ISREG(from.st.st_mode) ? errno : ENOENT);
    if (to.exists && failIfExists) return detail::KeepFileError(EEXIST);
    if (failIfExists && !to.exists && ShadowedByContent(toPath)) return detail::KeepFileError(EEXIST);
    ReplaceFile rf;
    if (!CanReplace(to) || !CreateTemp(&to, &rf)) return detail::KeepFileError();
    int error = 0;
    char buf[65536];
    for (;;) {
        ssize_t n = read(in.Get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        if (fwrite(buf, 1, static_cast<size_t>(n), rf.file) != static_cast<size_t>(n)) {
            error = errno;
            break;
        }
    }
    if (error != 0) {
        AbortReplace(&rf);
        return detail::KeepFileError(error);
    }
    return FinishTemp(&rf, failIfExists);
}

}  // namespace platform
