// Resolving a game path below the two base folders: every component is
// matched exactly, else case-blind, and every folder on the way opened from
// the one before without following a link (or, spelt exactly, all in one
// openat2 that refuses links and every step outside the base folder).
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/common/GameFolder.h"

namespace platform {

namespace detail {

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
    // Byte by byte as the upper-cased names would compare (bytes unsigned),
    // with no upper-cased copies made: a listing sorts with it.
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = static_cast<unsigned char>(UpperAscii(a[i]));
        const unsigned char y = static_cast<unsigned char>(UpperAscii(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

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

}  // namespace detail

namespace {

using detail::Fd;
using detail::GamePathAt;
using detail::ReadNames;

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
std::map<std::pair<dev_t, ino_t>, KeptListing> g_listings;

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool KeptNames(int dirFd, std::vector<std::string>* names) {
    struct stat st;
    if (fstat(dirFd, &st) != 0) return ReadNames(dirFd, names);
    const auto key = std::make_pair(st.st_dev, st.st_ino);
    auto it = g_listings.find(key);
    if (it != g_listings.end() &&
        (detail::Seams().ignoreFolderTimes ||
         (SameTime(it->second.mtime, st.st_mtim) && SameTime(it->second.ctime, st.st_ctim)))) {
        *names = it->second.names;
        return true;
    }
    if (!ReadNames(dirFd, names)) return false;
    if (g_listings.size() >= kMaxKeptListings) g_listings.clear();
    g_listings[key] = KeptListing{st.st_mtim, st.st_ctim, *names};
    return true;
}

// ---- resolving ----

bool g_openat2Missing = false;      // the kernel lacks openat2, or refuses it here
const char* g_resolving = nullptr;  // the game path being resolved, for the trace

void NoteWalk(const std::string& part, bool found) {
    if (std::vector<ResolverWalk>* trace = detail::Seams().walkTrace)
        trace->push_back({g_resolving ? g_resolving : "", part, found});
}

// The content folder's host path, "" where none is set.
std::string ContentHost() {
    std::string host;
    GetContentFolder(&host);
    return host;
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
        if (!detail::EqualsCaseBlind(entry, part)) continue;
        if (best.empty() || detail::CaseBlindLess(entry, best)) best = entry;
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
}  // namespace

namespace detail {

int OpenExactFolders(Base base, const std::vector<std::string>& parts, size_t count) {
    if (g_openat2Missing || Seams().noOpenat2 || count == 0) return -1;
    std::string path;
    for (size_t i = 0; i < count; ++i) {
        if (i) path += '/';
        path += parts[i];
    }
    struct open_how how;
    std::memset(&how, 0, sizeof how);
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const int baseFd = HeldBaseFolder(base);
    if (baseFd < 0) return -1;
    const long fd = syscall(SYS_openat2, baseFd, path.c_str(), &how, sizeof how);
    if (fd < 0 && (errno == ENOSYS || errno == EPERM || errno == E2BIG)) g_openat2Missing = true;
    return static_cast<int>(fd);
}

}  // namespace detail

namespace {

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
    if (detail::IsSavedPath(joined.c_str())) return false;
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
        int exact = detail::OpenExactFolders(base, parts, parts.size() - 1);
        if (exact >= 0) {
            *folder = Fd(exact);
            return true;
        }
    }
    Fd dir(detail::DupBaseFolder(base));
    if (!dir.IsOpen()) return false;
    const bool twoBases = base == detail::Base::Data && detail::HasContentFolder();
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        std::string name;
        struct stat st;
        if (!FindEntry(dir.Get(), parts[i], &name, &st, twoBases)) {
            if (errno != ENOENT || missing != Missing::MakeIfContent || !twoBases ||
                !ContentFolderName(parts, i + 1, &name))
                return false;
            // The game sees this folder (it is content): the data folder gets
            // its own, spelt as the content's, to hold what the game writes.
            if (mkdirat(dir.Get(), name.c_str(), detail::kNewFolderMode) != 0 && errno != EEXIST) return false;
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
    g_resolving = gamePath;
    std::vector<std::string> parts;
    if (!detail::SplitGamePath(gamePath, &parts)) {
        errno = EINVAL;
        return false;
    }
    Fd folder;
    if (!WalkFolders(base, parts, &folder, missing)) return false;
    out->given = parts.back();
    out->exists = FindEntry(folder.Get(), parts.back(), &out->name, &out->st,
                            base == detail::Base::Data && detail::HasContentFolder());
    if (!out->exists) out->name = parts.back();
    out->folder = std::move(folder);
    return true;
}

// The host path of a game path below one base: the entries that exist as
// they are spelt there, the rest as given. False through a link; `whole`
// tells whether every component exists.
bool HostPathBelow(detail::Base base, const std::vector<std::string>& parts, std::string* hostPath, bool* whole) {
    std::string host = base == detail::Base::Data ? GetBaseFolder() : ContentHost();
    auto append = [&host](const std::string& name) {
        if (!host.empty() && host.back() != '/') host += '/';
        host += name;
    };
    Fd dir(detail::DupBaseFolder(base));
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

namespace detail {

bool ResolveAt(const char* gamePath, GamePathAt* out) {
    return ResolveBelow(Base::Data, gamePath, out, Missing::Fail);
}

bool ResolveIn(Base base, const char* gamePath, GamePathAt* out, bool makeContentFolders) {
    return ResolveBelow(base, gamePath, out, makeContentFolders ? Missing::MakeIfContent : Missing::Fail);
}

bool ResolveForRead(const char* gamePath, GamePathAt* out) {
    const bool inData = ResolveBelow(Base::Data, gamePath, out, Missing::Fail);
    if (inData && out->exists) return true;
    const int error = errno;
    if (!ContentAnswers(gamePath)) return inData;
    GamePathAt content;
    if (ResolveBelow(Base::Content, gamePath, &content, Missing::Fail) && content.exists) {
        *out = std::move(content);
        return true;
    }
    errno = error;
    return inData;
}

bool ResolveForWrite(const char* gamePath, GamePathAt* out) {
    return ResolveBelow(Base::Data, gamePath, out, Missing::MakeIfContent);
}

bool ShadowedByContent(const char* gamePath) {
    if (!ContentAnswers(gamePath)) return false;
    GamePathAt content;
    return ResolveBelow(Base::Content, gamePath, &content, Missing::Fail) && content.exists;
}

void ForgetListings() { g_listings.clear(); }

}  // namespace detail

bool ResolveGamePath(const char* gamePath, std::string* hostPath) {
    g_resolving = gamePath;
    std::vector<std::string> parts;
    if (!detail::SplitGamePath(gamePath, &parts)) return false;
    bool whole = false;
    if (!HostPathBelow(detail::Base::Data, parts, hostPath, &whole)) return false;
    std::string content;
    bool inContent = false;
    if (!whole && detail::ContentAnswers(gamePath) &&
        HostPathBelow(detail::Base::Content, parts, &content, &inContent) && inContent)
        *hostPath = content;
    return true;
}

bool DataFolderPath(const char* gamePath, std::string* hostPath) {
    std::vector<std::string> parts;
    bool whole = false;
    return detail::SplitGamePath(gamePath, &parts) && HostPathBelow(detail::Base::Data, parts, hostPath, &whole);
}

}  // namespace platform
