// The player's data folder: where it is, making and checking it, and moving
// in the saves an older build left in the content folder.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE 1  // renameat2 flags
#endif
#include "platform/DataFolder.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/common/GameFolder.h"

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace platform {

namespace {

using detail::Fd;

constexpr char kFolderName[] = "plomver-ruzo";
constexpr mode_t kPrivateFolder = 0700;
// Folders nested deeper than this are not copied: each level holds a
// descriptor open.
constexpr int kMaxCopyDepth = 64;

std::atomic<bool> g_refuseMoves{false};

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    struct passwd pw;
    struct passwd* user = nullptr;
    if (getpwuid_r(geteuid(), &pw, buffer.data(), buffer.size(), &user) == 0 && user && user->pw_dir &&
        user->pw_dir[0] == '/')
        return user->pw_dir;
    return "";
}

// ---- copying, by descriptors only ----

bool CopyTree(int fromDir, const std::string& name, const struct stat& st, int toDir, const std::string& toName,
              int depth);

bool CopyRegular(int fromDir, const std::string& name, const struct stat& st, int toDir, const std::string& toName) {
    Fd in(openat(fromDir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat now;
    if (!in.IsOpen() || fstat(in.Get(), &now) != 0 || !S_ISREG(now.st_mode) || now.st_ino != st.st_ino) return false;
    mode_t mode = st.st_mode & 0700;
    if (mode == 0) mode = 0600;
    Fd out(openat(toDir, toName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!out.IsOpen()) return false;
    char buf[65536];
    for (;;) {
        ssize_t n = read(in.Get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(out.Get(), buf + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            done += w;
        }
    }
    const struct timespec times[2] = {now.st_atim, now.st_mtim};
    futimens(out.Get(), times);
    return fsync(out.Get()) == 0;
}

bool CopyFolder(int fromDir, const std::string& name, int toDir, const std::string& toName, int depth) {
    if (depth > kMaxCopyDepth) return false;
    Fd from(detail::OpenFolderPathAt(fromDir, name.c_str()));
    if (!from.IsOpen()) return false;
    std::vector<std::string> names;
    if (!detail::ReadNames(from.Get(), &names)) return false;
    if (mkdirat(toDir, toName.c_str(), kPrivateFolder) != 0) return false;
    Fd to(detail::OpenFolderPathAt(toDir, toName.c_str()));
    if (!to.IsOpen()) return false;
    bool ok = true;
    for (const std::string& entry : names) {
        struct stat st;
        if (fstatat(from.Get(), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;  // links and the rest stay behind
        if (!CopyTree(from.Get(), entry, st, to.Get(), entry, depth + 1)) ok = false;
    }
    return ok;
}

bool CopyTree(int fromDir, const std::string& name, const struct stat& st, int toDir, const std::string& toName,
              int depth) {
    if (S_ISREG(st.st_mode)) return CopyRegular(fromDir, name, st, toDir, toName);
    if (S_ISDIR(st.st_mode)) return CopyFolder(fromDir, name, toDir, toName, depth);
    return false;
}

// Removes a half-made copy (made here, so it holds only files and folders).
void RemoveCopy(int dirFd, const std::string& name, int depth) {
    struct stat st;
    if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (S_ISDIR(st.st_mode) && depth <= kMaxCopyDepth) {
        Fd sub(detail::OpenFolderPathAt(dirFd, name.c_str()));
        std::vector<std::string> names;
        if (sub.IsOpen() && detail::ReadNames(sub.Get(), &names))
            for (const std::string& entry : names) RemoveCopy(sub.Get(), entry, depth + 1);
        unlinkat(dirFd, name.c_str(), AT_REMOVEDIR);
    } else {
        unlinkat(dirFd, name.c_str(), 0);
    }
}

// Copies an entry under a hidden name beside its target, then renames it into
// place: a copy cut short never passes for the player's saves.
bool CopyIntoPlace(const detail::GamePathAt& from, const detail::GamePathAt& to) {
    const std::string temp = "." + to.name + "." + std::to_string(getpid()) + ".migrating.tmp";
    RemoveCopy(to.folder.Get(), temp, 0);
    bool ok = CopyTree(from.folder.Get(), from.name, from.st, to.folder.Get(), temp, 0) &&
              syscall(SYS_renameat2, to.folder.Get(), temp.c_str(), to.folder.Get(), to.name.c_str(),
                      RENAME_NOREPLACE) == 0;
    if (!ok) RemoveCopy(to.folder.Get(), temp, 0);
    return ok;
}

bool MoveIntoPlace(const detail::GamePathAt& from, const detail::GamePathAt& to, int* error) {
    if (g_refuseMoves.load()) {
        *error = EROFS;
        return false;
    }
    if (syscall(SYS_renameat2, from.folder.Get(), from.name.c_str(), to.folder.Get(), to.name.c_str(),
                RENAME_NOREPLACE) == 0)
        return true;
    *error = errno;
    return false;
}

}  // namespace

std::string DefaultDataFolder() {
    const char* chosen = std::getenv("PLOMVER_DATA_DIR");
    if (chosen && *chosen) return chosen;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + kFolderName;
    const std::string home = HomeFolder();
    if (home.empty()) return "";
    return home + "/.local/share/" + kFolderName;
}

std::string DefaultContentFolder(const char* builtIn, const char* besideProgram) {
    struct stat st;
    if (builtIn && *builtIn) return stat(builtIn, &st) == 0 && S_ISDIR(st.st_mode) ? builtIn : "";
    if (!besideProgram || !*besideProgram) return "";
    // The program's own folder, as the kernel names the running file.
    std::vector<char> exe(4096);
    const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size());
    if (n <= 0 || size_t(n) >= exe.size()) return "";
    std::string folder(exe.data(), size_t(n));
    if (folder[0] != '/') return "";
    folder.erase(folder.rfind('/'));
    // Each leading "../" takes a folder off, so the path reads as installed.
    std::string rest = besideProgram;
    while (rest.compare(0, 3, "../") == 0 && folder.rfind('/') != std::string::npos) {
        folder.erase(folder.rfind('/'));
        rest.erase(0, 3);
    }
    folder += "/" + rest;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? folder : "";
}

bool UseDataFolder(const std::string& hostFolder, std::string* error) {
    if (hostFolder.empty()) {
        *error = "no data folder: set HOME, XDG_DATA_HOME or PLOMVER_DATA_DIR";
        return false;
    }
    // Checked on the very folder that is then used, in whatever spelling.
    std::string why;
    const int held = detail::OpenOwnFolder(hostFolder, true, &why);
    if (held < 0) {
        *error = "the data folder " + hostFolder + " " + why;
        return false;
    }
    detail::SetBaseFolderHeld(hostFolder, held);
    return true;
}

std::vector<std::string> MigrateOldSaves(const std::vector<std::string>& gamePaths) {
    std::vector<std::string> lines;
    if (!detail::HasContentFolder()) return lines;
    for (const std::string& path : gamePaths) {
        detail::GamePathAt at;
        if (detail::ResolveIn(detail::Base::Data, path.c_str(), &at, false) && at.exists) return lines;
    }
    for (const std::string& path : gamePaths) {
        detail::GamePathAt from, to;
        if (!detail::ResolveIn(detail::Base::Content, path.c_str(), &from, false) || !from.exists) continue;
        if (!S_ISREG(from.st.st_mode) && !S_ISDIR(from.st.st_mode)) {
            lines.push_back("Old save " + path + " is no file or folder, left where it is");
            continue;
        }
        if (!detail::ResolveIn(detail::Base::Data, path.c_str(), &to, true) || to.exists) {
            lines.push_back("Old save " + path + " has no place in the data folder, left where it is");
            continue;
        }
        to.name = from.name;  // keeps the old spelling
        int error = 0;
        if (MoveIntoPlace(from, to, &error)) {
            lines.push_back("Old save " + path + " moved into the data folder");
        } else if (error != EXDEV && error != EACCES && error != EPERM && error != EROFS && error != EBUSY) {
            lines.push_back("Old save " + path + " not moved: " + std::strerror(error));
        } else if (CopyIntoPlace(from, to)) {
            lines.push_back("Old save " + path + " copied into the data folder (the old one stays: " +
                            std::strerror(error) + ")");
        } else {
            lines.push_back("Old save " + path + " could not be copied into the data folder");
        }
        detail::ForgetListings();
    }
    return lines;
}

void RefuseMovesForTests(bool refuse) { g_refuseMoves = refuse; }

}  // namespace platform
