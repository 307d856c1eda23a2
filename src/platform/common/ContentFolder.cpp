// Which content folder the game reads, checked by the marker the content
// generator writes, and the data folder kept out of it (and it out of the
// data folder): a carry-over or a save never walks into its own copy, and an
// install never ships a save.
#include "platform/ContentFolder.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/common/GameFolder.h"

namespace platform {

namespace {

using detail::Fd;

// Folders nested deeper than this are not walked up through (no real path is).
constexpr int kMaxDepth = 4096;

// The program's own folder, as the kernel names the running file; "" where
// it cannot be told.
std::string ProgramFolder() {
    std::vector<char> exe(4096);
    const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size());
    if (n <= 0 || size_t(n) >= exe.size() || exe[0] != '/') return "";
    std::string folder(exe.data(), size_t(n));
    folder.erase(folder.rfind('/'));
    return folder.empty() ? "/" : folder;
}

// `relative` taken from `folder`, each leading "../" taking a folder off, so
// the path reads as installed ("/usr/share/plomver-ruzo", not
// "/usr/bin/../share/plomver-ruzo").
std::string Beside(std::string folder, std::string relative) {
    while (relative.compare(0, 3, "../") == 0 && folder.rfind('/') != std::string::npos && folder != "/") {
        folder.erase(folder.rfind('/'));
        relative.erase(0, 3);
    }
    return (folder.empty() || folder == "/" ? "" : folder) + "/" + relative;
}

// Why the folder held by `dir` is no content folder; "" where its marker is
// there and begins with the header.
std::string MarkerFault(int dir) {
    Fd marker(openat(dir, kContentManifestName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!marker.IsOpen() && (errno == ENOENT || errno == ELOOP))
        return std::string("holds no ") + kContentManifestName + ", the file that marks the game's content";
    struct stat st;
    if (!marker.IsOpen() || fstat(marker.Get(), &st) != 0)
        return std::string("has a ") + kContentManifestName + " that cannot be read (" + std::strerror(errno) + ")";
    if (!S_ISREG(st.st_mode)) return std::string("has a ") + kContentManifestName + " that is no file";
    const std::string want = std::string(kContentManifestHeader) + "\n";
    std::string got(want.size(), '\0');
    size_t have = 0;
    while (have < got.size()) {
        const ssize_t n = read(marker.Get(), &got[have], got.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            return std::string("has a ") + kContentManifestName + " that cannot be read (" + std::strerror(errno) + ")";
        if (n == 0) break;
        have += size_t(n);
    }
    if (have < want.size() || got != want)
        return std::string("has a ") + kContentManifestName + " whose first line is not \"" + kContentManifestHeader +
               "\"";
    return "";
}

// Whether the folder held by `fd` is the one of `target` or lies below it,
// going up by "..".
bool AtOrBelow(int fd, const struct stat& target) {
    Fd dir(fcntl(fd, F_DUPFD_CLOEXEC, 0));
    for (int depth = 0; depth < kMaxDepth && dir.IsOpen(); ++depth) {
        struct stat st, up;
        if (fstat(dir.Get(), &st) != 0) return false;
        if (st.st_dev == target.st_dev && st.st_ino == target.st_ino) return true;
        Fd parent(openat(dir.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!parent.IsOpen() || fstat(parent.Get(), &up) != 0) return false;
        if (up.st_dev == st.st_dev && up.st_ino == st.st_ino) return false;  // the root
        dir = std::move(parent);
    }
    return false;
}

}  // namespace

bool UseContentFolder(const char* given, const char* builtIn, const char* besideProgram, ContentSource* source,
                      std::string* error) {
    std::string folder, from, remedy;
    if (given) {
        *source = ContentSource::Given;
        folder = given;
        from = " (given with --content)";
    } else if (builtIn && *builtIn) {
        *source = ContentSource::Build;
        folder = builtIn;
        from = " (the one this build made)";
        remedy = ": the build's content target makes it";
    } else if (besideProgram && *besideProgram) {
        *source = ContentSource::BesideProgram;
        const std::string program = ProgramFolder();
        if (program.empty()) {
            *error = "the game cannot tell its own folder, so it cannot find its content beside it; "
                     "give the content folder with --content FOLDER";
            return false;
        }
        folder = Beside(program, besideProgram);
        from = " (installed beside the program)";
        remedy = ": install the game again, or give the content folder with --content FOLDER";
    } else {
        *error = "no content folder is known to this build; give it with --content FOLDER";
        return false;
    }
    if (folder.empty()) {
        *error = "the content folder given with --content is empty";
        return false;
    }
    const std::string named = "the content folder " + folder + from;
    const std::string fatal = ", and the game cannot start without its content" + remedy;
    // Followed where it is a link: an installed package may be one.
    Fd held(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!held.IsOpen()) {
        const int e = errno;
        *error = named + (e == ENOENT ? " is missing" : e == ENOTDIR ? " is not a folder"
                                                                     : std::string(" cannot be opened (") +
                                                                           std::strerror(e) + ")") +
                 fatal;
        return false;
    }
    const std::string fault = MarkerFault(held.Get());
    if (!fault.empty()) {
        *error = named + " " + fault + fatal;
        return false;
    }
    detail::SetContentFolderHeld(folder, held.Release());
    return true;
}

bool DataFolderApartFromContent(const std::string& dataHostFolder, std::string* error) {
    const int content = detail::HeldBaseFolder(detail::Base::Content);
    std::string contentHost;
    struct stat contentSt;
    if (dataHostFolder.empty() || content < 0 || !GetContentFolder(&contentHost) || fstat(content, &contentSt) != 0)
        return true;
    bool whole = false;
    Fd data(detail::OpenOwnFolderOrAbove(dataHostFolder, &whole));
    if (!data.IsOpen()) return true;  // UseDataFolder says why
    if (AtOrBelow(data.Get(), contentSt)) {
        *error = "the data folder " + dataHostFolder + " is the content folder " + contentHost +
                 " or lies inside it; the player's files are kept apart from the game's content: choose another";
        return false;
    }
    struct stat dataSt;
    if (whole && fstat(data.Get(), &dataSt) == 0 && AtOrBelow(content, dataSt)) {
        *error = "the content folder " + contentHost + " lies inside the data folder " + dataHostFolder +
                 "; the player's files are kept apart from the game's content: choose another data folder";
        return false;
    }
    return true;
}

bool ContentFolderListable(std::string* why) {
    const int content = detail::HeldBaseFolder(detail::Base::Content);
    if (content < 0) {
        *why = "there is no content folder";
        return false;
    }
    Fd listing(openat(content, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<std::string> names;
    if (!listing.IsOpen() || !detail::ReadNames(listing.Get(), &names)) {
        *why = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace platform
