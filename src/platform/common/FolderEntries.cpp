// The entries of the data folder: listing a folder, and making, removing and
// renaming entries. Each acts in the data folder only, on the entry resolved
// there, through the *at calls; every change forgets the kept listings right
// after it is made.
#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/common/GameFolder.h"

namespace platform {

namespace {

using detail::Fd;
using detail::GamePathAt;

bool SameFolder(int a, int b) {
    struct stat sa, sb;
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

bool ListFolder(const char* gamePath, std::vector<FolderEntry>* out) {
    out->clear();
    GamePathAt at;
    if (!detail::ResolveAt(gamePath, &at) || !at.exists || !S_ISDIR(at.st.st_mode)) return false;
    Fd dir(openat(at.folder.Get(), at.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dir.IsOpen()) return false;
    std::vector<std::string> names;
    if (!detail::ReadNames(dir.Get(), &names)) return false;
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
              [](const FolderEntry& a, const FolderEntry& b) { return detail::CaseBlindLess(a.name, b.name); });
    return true;
}

bool MakeFolder(const char* gamePath) {
    GamePathAt at;
    if (!detail::ResolveForWrite(gamePath, &at)) return false;
    if (mkdirat(at.folder.Get(), at.name.c_str(), detail::kNewFolderMode) == 0) {
        detail::ForgetListings();
        return true;
    }
    if (errno != EEXIST) return false;
    struct stat st;
    return fstatat(at.folder.Get(), at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolders(const char* gamePath) {
    std::vector<std::string> parts;
    if (!detail::SplitGamePath(gamePath, &parts)) return false;
    const int whole = detail::OpenExactFolders(detail::Base::Data, parts, parts.size());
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
    if (!detail::ResolveAt(fromPath, &from) || !detail::ResolveForWrite(toPath, &to)) return false;
    if (!from.exists || S_ISLNK(from.st.st_mode)) return false;
    if (!to.exists && detail::ShadowedByContent(toPath)) return false;  // the game sees an entry there
    bool renamed;
    if (to.exists && to.name == from.name && SameFolder(from.folder.Get(), to.folder.Get())) {
        // The new name differs from the old one only in letter case (or not
        // at all): rename to the spelling given, as Windows does.
        if (to.given == from.name) return true;
        renamed = detail::RenameNoReplaceAt(from.folder.Get(), from.name, to.folder.Get(), to.given);
    } else {
        renamed = detail::RenameNoReplaceAt(from.folder.Get(), from.name, to.folder.Get(), to.name);
    }
    if (renamed) detail::ForgetListings();
    return renamed;
}

}  // namespace platform
