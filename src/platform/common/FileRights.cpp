// The current user's own rights over files and folders, through the POSIX
// permission bits, and the removal of a folder tree. Both act only on
// descriptors opened without following links.
#include "platform/FileRights.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/common/GameFolder.h"
#include "platform/common/KeptFileError.h"

namespace platform {

namespace {

using detail::Fd;

// Folders nested deeper than this are left in place: each level holds a
// descriptor open.
constexpr int kMaxTreeDepth = 256;

// A file with more than one name may have another name outside the game
// folder: its mode is never changed, and it counts as the user's own.
// (A folder's link count only counts its subfolders.)
bool HasOtherNames(const struct stat& st) { return !S_ISDIR(st.st_mode) && st.st_nlink > 1; }

// EnsureOwnAccess on the entry `name` of an open folder, whose lstat is st:
// acts only on a descriptor of that very entry, opened without following.
// With change false nothing is changed: the user's own entry passes as it
// is (a file about to be unlinked needs only its folder's rights).
int EnsureOwnAccessAt(int dirFd, const char* name, const struct stat& st, bool change = true) {
    const bool owned = st.st_uid == geteuid();
    if (S_ISLNK(st.st_mode)) return owned ? 0 : EPERM;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return EPERM;
    // The user's own entry with its bits already set needs no act, so no
    // descriptor to act on: st is what the entry was a moment ago, as a
    // descriptor's stat would be.
    const mode_t own = S_IRUSR | S_IWUSR | (S_ISDIR(st.st_mode) ? S_IXUSR : 0);
    if (owned && (st.st_mode & own) == own) return 0;
    Fd held(openat(dirFd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!held.IsOpen()) return errno;
    struct stat now;
    if (fstat(held.Get(), &now) != 0) return errno;
    if ((now.st_mode & S_IFMT) != (st.st_mode & S_IFMT)) return EPERM;  // swapped meanwhile
    if (HasOtherNames(now)) return 0;
    const bool folder = S_ISDIR(now.st_mode);
    if (now.st_uid == geteuid()) {
        const mode_t want = S_IRUSR | S_IWUSR | (folder ? S_IXUSR : 0);
        if ((now.st_mode & want) == want || !change) return 0;
        return detail::ChangeModeOfHeld(held.Get(), (now.st_mode & 07777) | want);
    }
    const int wanted = R_OK | W_OK | (folder ? X_OK : 0);
    if (faccessat(held.Get(), "", wanted, AT_EACCESS | AT_EMPTY_PATH) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A kernel that cannot ask a descriptor: ask by name (a check, no act).
    return faccessat(dirFd, name, wanted, AT_EACCESS) == 0 ? 0 : errno;
}

// Opens a folder of a tree being removed for listing: where the user owns
// it, the owner's read, write and search bits are added first, on the held
// descriptor. -1 for anything but a folder on the given file system.
int OpenTreeFolder(int dirFd, const char* name, dev_t device) {
    Fd held(detail::OpenFolderPathAt(dirFd, name));
    if (!held.IsOpen()) return -1;
    struct stat st;
    if (fstat(held.Get(), &st) != 0 || st.st_dev != device) return -1;
    if (st.st_uid == geteuid() && (st.st_mode & S_IRWXU) != S_IRWXU)
        detail::ChangeModeOfHeld(held.Get(), (st.st_mode & 07777) | S_IRWXU);
    return openat(held.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Removes everything in an open folder, depth first, by descriptors only.
void RemoveEntries(int dirFd, dev_t device, int depth, const std::function<void(int)>& onRefused) {
    std::vector<std::string> names;
    if (!detail::ReadNames(dirFd, &names)) return;
    for (const std::string& name : names) {
        struct stat st;
        if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (const auto& hook = detail::Seams().treeEntryHook) hook(name);
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
            // Links, pipes, sockets, devices: the entry goes, never opened.
            unlinkat(dirFd, name.c_str(), 0);
            continue;
        }
        // A file is only looked at: removing its name needs no rights over it.
        const int error = EnsureOwnAccessAt(dirFd, name.c_str(), st, S_ISDIR(st.st_mode));
        if (error != 0 && onRefused) onRefused(error);
        if (!S_ISDIR(st.st_mode)) {
            unlinkat(dirFd, name.c_str(), 0);
            continue;
        }
        if (depth < kMaxTreeDepth) {
            Fd sub(OpenTreeFolder(dirFd, name.c_str(), device));
            if (sub.IsOpen()) RemoveEntries(sub.Get(), device, depth + 1, onRefused);
        }
        // A folder swapped for a link meanwhile: the link goes.
        if (unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) != 0 && errno == ENOTDIR)
            unlinkat(dirFd, name.c_str(), 0);
    }
}

}  // namespace

int EnsureOwnAccess(const char* gamePath) {
    detail::GamePathAt at;
    if (!detail::ResolveAt(gamePath, &at)) return errno;
    if (!at.exists) return ENOENT;
    return EnsureOwnAccessAt(at.folder.Get(), at.name.c_str(), at.st);
}

bool ClearReadOnly(const char* gamePath) {
    detail::GamePathAt at;
    if (!detail::ResolveAt(gamePath, &at) || !at.exists) return false;
    if (!S_ISREG(at.st.st_mode) && !S_ISDIR(at.st.st_mode)) return false;
    Fd held(openat(at.folder.Get(), at.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (!held.IsOpen() || fstat(held.Get(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return false;  // swapped meanwhile
    if ((st.st_mode & S_IWUSR) || HasOtherNames(st)) return true;
    if (st.st_uid != geteuid()) return false;
    return detail::ChangeModeOfHeld(held.Get(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool RemoveFolderTree(const char* gamePath, const std::function<void(int error)>& onEntryRefused) {
    detail::GamePathAt at;
    if (!detail::ResolveAt(gamePath, &at)) return detail::KeepFileError();
    if (!at.exists || !S_ISDIR(at.st.st_mode)) return detail::KeepFileError(at.exists ? ENOTDIR : ENOENT);
    Fd top(OpenTreeFolder(at.folder.Get(), at.name.c_str(), at.st.st_dev));
    if (!top.IsOpen()) return detail::KeepFileError();
    RemoveEntries(top.Get(), at.st.st_dev, 1, onEntryRefused);
    top.Reset();
    // What is left inside (an entry that could not go) keeps the folder.
    const bool removed = unlinkat(at.folder.Get(), at.name.c_str(), AT_REMOVEDIR) == 0;
    const int error = errno;
    detail::ForgetListings();  // entries went, whether or not the folder did
    if (!removed) return detail::KeepFileError(error);
    return true;
}

bool LookUpAccount(const char* accountName, int* error) {
    *error = 0;
    if (accountName == nullptr || *accountName == '\0') {
        *error = EINVAL;
        return false;
    }
    if (detail::EqualsCaseBlind(accountName, "everyone")) return true;
    std::vector<char> buffer(16384);
    struct passwd pw;
    struct passwd* user = nullptr;
    int rc = getpwnam_r(accountName, &pw, buffer.data(), buffer.size(), &user);
    if (rc == 0 && user != nullptr) return true;
    struct group gr;
    struct group* group = nullptr;
    int rcGroup = getgrnam_r(accountName, &gr, buffer.data(), buffer.size(), &group);
    if (rcGroup == 0 && group != nullptr) return true;
    // Not found is no error to the C library; report it as a missing name.
    *error = rc != 0 ? rc : (rcGroup != 0 ? rcGroup : ENOENT);
    return false;
}

}  // namespace platform
