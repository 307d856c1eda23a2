// Opening the player's data folder by its host path, at start and whenever it
// is opened anew, under one rule: the folder named last is no link, is a
// folder, is the user's own and is no folder of /proc. The path is walked
// name by name from a descriptor; a link on the way is followed only where
// the user or root owns it (a /home that is a link to /var/home, a share
// folder moved to another disk), as nobody else could have made it, so no
// other account decides where the saves go. A ".." after a link is refused:
// "link/real/.." names the link's target, a link in another spelling.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <limits.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "platform/common/GameFolder.h"

namespace platform {
namespace detail {

namespace {

// As many links as the kernel follows in one path.
constexpr int kMaxLinks = 40;

// The names of a path; empty names (from "//" or a trailing "/") and "."
// name the folder they are in and are dropped, so "folder/", "folder/." and
// "folder//" all name "folder" itself.
std::vector<std::string> PathNames(const std::string& path) {
    std::vector<std::string> names;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!name.empty() && name != ".") names.push_back(name);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return names;
}

struct Walk {
    bool make;         // missing folders are made (0700)
    int links = 0;     // links followed so far
    std::string* why;  // what refused the path, for the player
    bool stopAtMissing = false;  // a missing name ends the walk at the folder before it
    bool stopped = false;        // it did
    bool linkBehind = false;     // a link of this path was followed
};

// A folder the rules refuse: what it is, and what to do.
bool Refuse(Walk* walk, int error, const char* why) {
    *walk->why = std::string(why) + "; choose a real folder of your own";
    errno = error;
    return false;
}

// A folder the system would not open or make: why not.
bool Fail(Walk* walk, int error, const char* what) {
    *walk->why = std::string(what) + ": " + std::strerror(error);
    errno = error;
    return false;
}

// Walks `path` from the folder `from` (an O_PATH descriptor, or AT_FDCWD)
// into `out`. With `lastIsFolder`, the name walked last must itself be a
// folder, never a link.
bool WalkPath(int from, const std::string& path, bool lastIsFolder, Walk* walk, Fd* out) {
    Fd dir(path.compare(0, 1, "/") == 0 ? open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)
                                        : openat(from, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!dir.IsOpen()) return Fail(walk, errno, "cannot be opened");
    const std::vector<std::string> names = PathNames(path);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const bool last = i + 1 == names.size();
        // Up out of a link's target names the link's own folder: refused,
        // before anything is made on the way there.
        const bool upAfterLink =
            walk->linkBehind && std::find(names.begin() + static_cast<long>(i), names.end(), "..") != names.end();
        if (upAfterLink)
            return Refuse(walk, ELOOP, "goes up (\"..\") out of a symbolic link, so it names the link's folder");
        if (name == "..") {  // never a link: the folder above the one reached
            Fd up(openat(dir.Get(), "..", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!up.IsOpen()) return Fail(walk, errno, "cannot be opened");
            dir = std::move(up);
            continue;
        }
        struct stat st;
        if (fstatat(dir.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && walk->stopAtMissing) {
                walk->stopped = true;
                break;
            }
            if (errno != ENOENT || !walk->make) return Fail(walk, errno, "cannot be opened");
            if (mkdirat(dir.Get(), name.c_str(), kNewFolderMode) != 0 && errno != EEXIST)
                return Fail(walk, errno, "cannot be made");
            if (fstatat(dir.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                return Fail(walk, errno, "cannot be made");
        }
        if (S_ISLNK(st.st_mode)) {
            if (last && lastIsFolder) return Refuse(walk, ELOOP, "is a symbolic link");
            if (st.st_uid != geteuid() && st.st_uid != 0)
                return Refuse(walk, EPERM, "leads through a symbolic link that belongs to another user");
            if (++walk->links > kMaxLinks) return Refuse(walk, ELOOP, "leads through too many symbolic links");
            // (Links of /proc tell no size.)
            std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 2);
            const ssize_t n = readlinkat(dir.Get(), name.c_str(), target.data(), target.size());
            if (n <= 0 || static_cast<size_t>(n) >= target.size())
                return Fail(walk, n < 0 ? errno : ENOENT, "cannot be opened");  // changed meanwhile
            // Made only along the path as given, never inside a link's target.
            Walk inner{false, walk->links, walk->why};
            Fd reached;
            if (!WalkPath(dir.Get(), std::string(target.data(), static_cast<size_t>(n)), false, &inner, &reached))
                return false;
            walk->links = inner.links;
            walk->linkBehind = true;
            dir = std::move(reached);
            continue;
        }
        if (!S_ISDIR(st.st_mode)) return Refuse(walk, ENOTDIR, "is not a folder");
        // O_NOFOLLOW: an entry swapped for a link since the look fails here.
        Fd next(OpenFolderPathAt(dir.Get(), name.c_str()));
        if (!next.IsOpen()) return Fail(walk, errno, "cannot be opened");
        dir = std::move(next);
    }
    *out = std::move(dir);
    return true;
}

}  // namespace

int OpenOwnFolder(const std::string& hostFolder, bool make, std::string* why) {
    Walk walk{make, 0, why};
    Fd folder;
    if (!WalkPath(AT_FDCWD, hostFolder.empty() ? "." : hostFolder, true, &walk, &folder)) return -1;
    struct stat st;
    struct statfs fs;
    if (fstat(folder.Get(), &st) != 0 || fstatfs(folder.Get(), &fs) != 0) {
        Fail(&walk, errno, "cannot be opened");
        return -1;
    }
    if (!S_ISDIR(st.st_mode)) {
        Refuse(&walk, ENOTDIR, "is not a folder");
        return -1;
    }
    if (st.st_uid != geteuid()) {
        Refuse(&walk, EPERM, "belongs to another user");
        return -1;
    }
    // The kernel's view of processes: its names change with who looks.
    if (fs.f_type == PROC_SUPER_MAGIC) {
        Refuse(&walk, EPERM, "is a folder of /proc, which holds no files");
        return -1;
    }
    return folder.Release();
}

int OpenOwnFolderOrAbove(const std::string& hostFolder, bool* whole) {
    std::string why;
    Walk walk{false, 0, &why};
    walk.stopAtMissing = true;
    Fd folder;
    if (!WalkPath(AT_FDCWD, hostFolder.empty() ? "." : hostFolder, true, &walk, &folder)) return -1;
    *whole = !walk.stopped;
    return folder.Release();
}

}  // namespace detail
}  // namespace platform
