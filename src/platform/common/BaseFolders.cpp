// The two base folders, each held by a descriptor for the whole run, and the
// game paths of what the game saves, for which the content folder never
// answers.
//
// The data folder (the "base folder") is where everything is written, listed
// and removed; the content folder, where one is set, is read where the data
// folder has no such file and the path is none the game saves. Without a
// content folder the base folder is both.
//
// The content folder may itself be a link (an installed package), and so may
// a base folder that SetBaseFolder sets (tests, runners) when first opened;
// the player's data folder (UseDataFolder) never is, and no data folder is
// ever opened anew through a link.
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/common/GameFolder.h"

namespace platform {

namespace {

struct BaseFolder {
    std::string host;
    int fd = -1;
    bool set = false;  // the content folder is optional; the base folder always is
    bool refusalTold = false;  // a data folder refused when opened anew was reported
};

BaseFolder g_bases[2] = {{"", -1, true}, {}};

BaseFolder& BaseOf(detail::Base which) { return g_bases[which == detail::Base::Content ? 1 : 0]; }

// Takes over `heldFd` (an O_PATH descriptor of the folder, or -1 to open it
// here).
void SetBase(detail::Base which, const std::string& hostFolder, bool set, int heldFd = -1) {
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

// ---- what the game saves: the content folder never answers for it ----
//
// The game paths of the folders and files the game writes, each split into
// its components; a path at or below one of them is looked up in the data
// folder alone, so an old copy beside the content never stands in for a save
// the game deleted. Set once at start, before anything is read.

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
            if (detail::UpperAscii(start[c]) != detail::UpperAscii(part[c])) return false;
        if (*p)
            ++p;
        else if (i + 1 < root.size())
            return false;
    }
    return true;
}

}  // namespace

namespace detail {

bool HasContentFolder() { return g_bases[1].set; }

// A base folder that was removed (and perhaps made again) is opened anew:
// the data folder under the rules it was first opened by (no link in any
// spelling, a folder, the user's own), so a link put in its place is never
// followed; while it is refused nothing is written, and that is said once.
int DupBaseFolder(Base which) {
    BaseFolder& base = BaseOf(which);
    if (!base.set) return -1;
    struct stat st;
    if (base.fd >= 0 && (fstat(base.fd, &st) != 0 || st.st_nlink == 0)) {
        close(base.fd);
        base.fd = -1;
    }
    if (base.fd < 0) {
        const char* host = base.host.empty() ? "." : base.host.c_str();
        if (which == Base::Content) {
            base.fd = open(host, O_PATH | O_DIRECTORY | O_CLOEXEC);
        } else {
            std::string why;
            base.fd = OpenOwnFolder(host, false, &why);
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

int HeldBaseFolder(Base which) {
    const BaseFolder& folder = BaseOf(which);
    return folder.set ? folder.fd : -1;
}

void SetBaseFolderHeld(const std::string& hostFolder, int heldFd) {
    SetBase(Base::Data, hostFolder, true, heldFd);
    ForgetListings();
}

void SetContentFolderHeld(const std::string& hostFolder, int heldFd) {
    SetBase(Base::Content, hostFolder, true, heldFd);
}

bool IsSavedPath(const char* gamePath) {
    for (const std::vector<std::string>& root : g_savedPaths)
        if (StartsWithComponents(gamePath, root)) return true;
    return false;
}

bool ContentAnswers(const char* gamePath) { return HasContentFolder() && !IsSavedPath(gamePath); }

}  // namespace detail

void SetBaseFolder(const std::string& hostFolder) {
    SetBase(detail::Base::Data, hostFolder, true);
    detail::ForgetListings();
}

const std::string& GetBaseFolder() { return g_bases[0].host; }

void SetContentFolder(const std::string& hostFolder) { SetBase(detail::Base::Content, hostFolder, true); }

void ClearContentFolder() { SetBase(detail::Base::Content, "", false); }

bool GetContentFolder(std::string* hostFolder) {
    if (!g_bases[1].set) return false;
    *hostFolder = g_bases[1].host;
    return true;
}

void SetSavedPaths(const std::vector<std::string>& gamePaths) {
    std::vector<std::vector<std::string>> roots;
    for (const std::string& path : gamePaths) {
        std::vector<std::string> parts;
        if (detail::SplitGamePath(path.c_str(), &parts)) roots.push_back(std::move(parts));
    }
    g_savedPaths = std::move(roots);
}

std::vector<std::string> GetSavedPaths() {
    std::vector<std::string> paths;
    for (const std::vector<std::string>& root : g_savedPaths) {
        std::string path;
        for (const std::string& part : root) path += (path.empty() ? "" : "\\") + part;
        paths.push_back(path);
    }
    return paths;
}

}  // namespace platform
