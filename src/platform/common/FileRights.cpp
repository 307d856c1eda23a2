// The current user's own rights over files and folders, through the POSIX
// permission bits.
#include "platform/FileRights.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Files.h"

namespace platform {

namespace {

bool EqualsCaseBlind(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return *a == *b;
}

// Sets the permission bits of an entry that lstat showed is no link.
int ChangeMode(const std::string& host, mode_t mode) {
    if (fchmodat(AT_FDCWD, host.c_str(), mode, AT_SYMLINK_NOFOLLOW) == 0) return 0;
    int error = errno;
    if (error != ENOTSUP && error != EOPNOTSUPP) return error;
    // The no-follow form needs /proc; without it look again, then chmod.
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) return errno;
    if (S_ISLNK(st.st_mode)) return EPERM;
    return chmod(host.c_str(), mode) == 0 ? 0 : errno;
}

}  // namespace

int EnsureOwnAccess(const char* gamePath) {
    std::string host;
    if (!ResolveGamePath(gamePath, &host)) return EINVAL;
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) return errno;
    const bool owned = st.st_uid == geteuid();
    if (S_ISLNK(st.st_mode)) return owned ? 0 : EPERM;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return EPERM;
    const bool folder = S_ISDIR(st.st_mode);
    if (owned) {
        const mode_t want = S_IRUSR | S_IWUSR | (folder ? S_IXUSR : 0);
        if ((st.st_mode & want) == want) return 0;
        return ChangeMode(host, (st.st_mode & 07777) | want);
    }
    const int wanted = R_OK | W_OK | (folder ? X_OK : 0);
    return faccessat(AT_FDCWD, host.c_str(), wanted, AT_EACCESS) == 0 ? 0 : errno;
}

bool ClearReadOnly(const char* gamePath) {
    std::string host;
    if (!ResolveGamePath(gamePath, &host)) return false;
    struct stat st;
    if (lstat(host.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return false;
    if (st.st_mode & S_IWUSR) return true;
    if (st.st_uid != geteuid()) return false;
    return ChangeMode(host, (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool LookUpAccount(const char* accountName, int* error) {
    *error = 0;
    if (accountName == nullptr || *accountName == '\0') {
        *error = EINVAL;
        return false;
    }
    if (EqualsCaseBlind(accountName, "everyone")) return true;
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
