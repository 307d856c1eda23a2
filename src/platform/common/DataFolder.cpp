// The player's data folder: where it is, making and checking it, and moving
// in the saves an older build left in the content folder.
#include "platform/DataFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileErrors.h"
#include "platform/Files.h"
#include "platform/common/GameFolder.h"

namespace platform {

namespace {

using detail::Fd;

constexpr char kFolderName[] = "plomver-ruzo";
// Old save folders nested deeper than this are left where they are.
constexpr int kMaxCopyDepth = 64;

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
//
// Old saves are carried over one entry at a time: a folder is made in the data
// folder and what it holds is carried level by level, so only regular files
// and folders ever arrive (links, pipes, sockets and devices stay behind).
// A file is moved where it is the user's own with one name; otherwise, or
// where the move is refused, its bytes are copied to a temporary beside its
// place and renamed into it. Nothing the data folder has is ever replaced.
//
// The record (kRecordPath, in the data folder's root, which no game listing
// reads) names every old save carried over, so a save the player deleted
// after it came across is never carried again; once a start leaves nothing
// behind that a later one could carry, it says so and old saves are not
// looked for again.

constexpr char kRecordPath[] = ".old-saves-carried-over";
constexpr char kRecordHeader[] = "plomver-ruzo old saves carried over, 1";
constexpr char kCarriedLine[] = "carried ";
constexpr char kCompleteLine[] = "complete";
constexpr size_t kMaxRecordBytes = 16u << 20;
constexpr int kKilledForTests = 77;

using detail::UpperAscii;

struct Record {
    std::vector<std::string> paths;  // as carried, in order
    std::set<std::string> keys;      // the same upper-cased: game paths are case-blind
    bool complete = false;
    bool changed = false;

    bool Has(const std::string& path) const { return keys.count(UpperAscii(path)) != 0; }
    void Add(const std::string& path) {
        if (!keys.insert(UpperAscii(path)).second) return;
        paths.push_back(path);
        changed = true;
    }
};

enum class RecordRead { None, Read, Unreadable };

RecordRead ReadRecord(Record* record) {
    detail::GamePathAt at;
    if (!detail::ResolveAt(kRecordPath, &at)) return RecordRead::Unreadable;
    if (!at.exists) return RecordRead::None;
    Fd in(openat(at.folder.Get(), at.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st;
    if (!in.IsOpen() || fstat(in.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<unsigned long long>(st.st_size) > kMaxRecordBytes)
        return RecordRead::Unreadable;
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = read(in.Get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return RecordRead::Unreadable;
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > kMaxRecordBytes) return RecordRead::Unreadable;
    }
    size_t at0 = 0;
    bool header = false;
    while (at0 < text.size()) {
        const size_t eol = text.find('\n', at0);
        if (eol == std::string::npos) return RecordRead::Unreadable;  // written whole, so a line is never cut
        const std::string line = text.substr(at0, eol - at0);
        at0 = eol + 1;
        if (!header) {
            if (line != kRecordHeader) return RecordRead::Unreadable;
            header = true;
        } else if (line.compare(0, sizeof kCarriedLine - 1, kCarriedLine) == 0) {
            record->Add(line.substr(sizeof kCarriedLine - 1));
        } else if (line == kCompleteLine) {
            record->complete = true;
        } else {
            return RecordRead::Unreadable;
        }
    }
    if (!header) return RecordRead::Unreadable;
    record->changed = false;
    return RecordRead::Read;
}

// Written whole through a replace: a start killed part way leaves the
// record as it was.
bool WriteRecord(const Record& record) {
    std::string text = std::string(kRecordHeader) + "\n";
    for (const std::string& path : record.paths) text += kCarriedLine + path + "\n";
    if (record.complete) text += std::string(kCompleteLine) + "\n";
    ReplaceFile rf;
    if (!BeginReplace(kRecordPath, &rf)) return false;
    if (fwrite(text.data(), 1, text.size(), rf.file) != text.size()) {
        AbortReplace(&rf);
        return false;
    }
    return CommitReplace(&rf);
}

const char* KindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "no file or folder";
}

// A move the file system refuses, where a copy may still serve.
bool MoveRefused(int error) {
    return error == EXDEV || error == EACCES || error == EPERM || error == EROFS || error == EBUSY ||
           error == EINVAL;  // no RENAME_NOREPLACE there
}

// Where the file system lacks RENAME_NOREPLACE the move is refused
// (EINVAL) and the file copied.
bool MoveIntoPlace(const detail::GamePathAt& from, const detail::GamePathAt& to, int* error) {
    if (detail::Seams().refuseMoves) {
        *error = EROFS;
        return false;
    }
    if (detail::RenameNoReplaceOnce(from.folder.Get(), from.name, to.folder.Get(), to.name)) return true;
    *error = errno;
    return false;
}

// Copies the bytes of a regular file into a temporary beside its place,
// then renames it into the place (never replacing): a copy cut short never
// passes for the player's save. False with *error set.
bool CopyIntoPlace(const detail::GamePathAt& from, const detail::GamePathAt& to, int* error) {
    Fd in(openat(from.folder.Get(), from.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat now;
    if (!in.IsOpen() || fstat(in.Get(), &now) != 0 || !S_ISREG(now.st_mode) || now.st_ino != from.st.st_ino ||
        now.st_dev != from.st.st_dev) {
        *error = in.IsOpen() ? ESTALE : errno;
        return false;
    }
    detail::TestSeams& seams = detail::Seams();
    long long budget = -1;  // bytes this copy may write; -1 for all
    if (seams.copiesBeforeFailure == 0)
        budget = seams.failingCopyBytes;
    else if (seams.copiesBeforeFailure > 0)
        --seams.copiesBeforeFailure;
    mode_t mode = now.st_mode & 0700;
    if (mode == 0) mode = detail::kNewFileMode;
    detail::RemoveStaleTemporariesOf(to.folder.Get(), to.name);  // a killed start's
    // Made and locked as a save's temporary is, so that a save of the same
    // target by another copy of the game never takes it for a dead one.
    const std::string temp = detail::TemporaryNameFor(to.name);
    int lockFd = -1;
    Fd out(detail::MakeLockedTemp(to.folder.Get(), temp, &lockFd));
    if (!out.IsOpen()) {
        *error = errno;
        return false;
    }
    Fd lock(lockFd);  // let go of last, once the temporary is renamed or removed
    const int copyError = detail::CopyBytes(in.Get(), [&](const char* data, size_t size) {
        for (size_t done = 0; done < size;) {
            size_t want = size - done;
            if (budget >= 0 && static_cast<long long>(want) > budget) want = static_cast<size_t>(budget);
            if (want == 0 && seams.killAtFailingCopy) _exit(kKilledForTests);
            const ssize_t w = want == 0 ? 0 : write(out.Get(), data + done, want);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return w == 0 ? ENOSPC : errno;
            done += static_cast<size_t>(w);
            if (budget >= 0) budget -= w;
        }
        return 0;
    });
    bool ok = copyError == 0;
    if (!ok) *error = copyError;
    if (ok) {
        const struct timespec times[2] = {now.st_atim, now.st_mtim};
        futimens(out.Get(), times);
        if (fchmod(out.Get(), mode) != 0 || fsync(out.Get()) != 0) {
            ok = false;
            *error = errno;
        }
    }
    out.Reset();
    if (ok && !detail::RenameNoReplaceAt(to.folder.Get(), temp, to.folder.Get(), to.name)) {
        ok = false;
        *error = errno;
    }
    if (!ok) unlinkat(to.folder.Get(), temp.c_str(), 0);
    return ok;
}

// One start's carrying, with what each old save folder came to.
struct Carry {
    Record* record = nullptr;
    std::vector<std::string>* lines = nullptr;
    bool unfinished = false;  // something is left that a later start may carry
    // For the save folder or file being carried:
    int moved = 0, copied = 0, failed = 0;
    std::string copyReason;

    void Leave(const std::string& path, const std::string& why) {
        lines->push_back("Old save " + path + " " + why + ", left where it is");
    }
    void Fail(const std::string& path, const std::string& why) {
        lines->push_back("Old save " + path + " " + why + "; it is tried again at the next start");
        ++failed;
        unfinished = true;
    }
};

void CarryFile(Carry* carry, const std::string& path, const detail::GamePathAt& from, const detail::GamePathAt& to) {
    // A file with a second name, or another user's, is copied: moving it
    // would put a shared file into the data folder.
    const bool ownAlone = from.st.st_nlink == 1 && from.st.st_uid == geteuid();
    int error = 0;
    if (ownAlone && MoveIntoPlace(from, to, &error)) {
        detail::ForgetListings();
        struct stat st;
        if (fstatat(to.folder.Get(), to.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_ino == from.st.st_ino && st.st_dev == from.st.st_dev) {
            ++carry->moved;
            carry->record->Add(path);
            return;
        }
        // Swapped for something else between the look and the move: it goes back.
        if (!detail::RenameNoReplaceAt(to.folder.Get(), to.name, from.folder.Get(), from.name))
            unlinkat(to.folder.Get(), to.name.c_str(), 0);
        carry->Leave(path, "changed while it was moved");
        return;
    }
    if (ownAlone && !MoveRefused(error)) {
        carry->Fail(path, std::string("could not be moved (") + std::strerror(error) + ")");
        return;
    }
    // A file this user may not read can never be copied: no start tries again.
    if (faccessat(from.folder.Get(), from.name.c_str(), R_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0 &&
        (errno == EACCES || errno == EPERM)) {
        carry->Leave(path, "cannot be read by this user");
        return;
    }
    if (!CopyIntoPlace(from, to, &error)) {
        carry->Fail(path, std::string("could not be copied (") + std::strerror(error) + ")");
        return;
    }
    detail::ForgetListings();
    ++carry->copied;
    carry->record->Add(path);
    if (!ownAlone)
        carry->lines->push_back("Old save " + path + " has a second name or another owner: copied, the old one stays");
    else if (carry->copyReason.empty())
        carry->copyReason = std::strerror(error);
}

void CarryEntry(Carry* carry, const std::string& path, int depth) {
    detail::GamePathAt from;
    if (!detail::ResolveIn(detail::Base::Content, path.c_str(), &from, false)) {
        if (errno != ENOENT) carry->Leave(path, std::string("cannot be reached (") + std::strerror(errno) + ")");
        return;
    }
    if (!from.exists) return;
    if (!S_ISREG(from.st.st_mode) && !S_ISDIR(from.st.st_mode)) {
        carry->Leave(path, std::string("is ") + KindOf(from.st.st_mode));
        return;
    }
    if (depth > kMaxCopyDepth) {
        carry->Leave(path, "lies too deep");
        return;
    }
    detail::GamePathAt to;
    if (!detail::ResolveIn(detail::Base::Data, path.c_str(), &to, depth == 0)) {
        if (errno == ELOOP || errno == ENOTDIR)
            carry->Leave(path, "has no place in the data folder");
        else
            carry->Fail(path, std::string("has no place in the data folder (") + std::strerror(errno) + ")");
        return;
    }
    if (to.exists && to.st.st_dev == from.st.st_dev && to.st.st_ino == from.st.st_ino) return;  // the very entry
    const bool recorded = carry->record->Has(path);
    if (S_ISREG(from.st.st_mode)) {
        if (recorded) return;  // carried before, and perhaps deleted since
        if (to.exists) {
            carry->Leave(path, "is also in the data folder, which keeps its own");
            carry->record->Add(path);
            return;
        }
        to.name = from.name;  // keeps the old spelling
        CarryFile(carry, path, from, to);
        return;
    }
    // A folder: made in the data folder, then what it holds one by one.
    if (recorded && !to.exists) return;  // carried before and removed since: what it held stays gone
    if (to.exists && !S_ISDIR(to.st.st_mode)) {
        if (!recorded) carry->Leave(path, "is a folder where the data folder has a file of that name");
        carry->record->Add(path);
        return;
    }
    const bool made = !to.exists;
    if (made) {
        to.name = from.name;
        if (mkdirat(to.folder.Get(), to.name.c_str(), detail::kNewFolderMode) != 0 && errno != EEXIST) {
            carry->Fail(path, std::string("could not be made in the data folder (") + std::strerror(errno) + ")");
            return;
        }
        detail::ForgetListings();
    }
    carry->record->Add(path);
    std::vector<std::string> names;
    {
        Fd folder(detail::OpenFolderPathAt(from.folder.Get(), from.name.c_str()));
        if (!folder.IsOpen() || !detail::ReadNames(folder.Get(), &names)) {
            carry->Fail(path, std::string("could not be read (") + std::strerror(errno) + ")");
            return;
        }
    }
    std::sort(names.begin(), names.end());
    const int movedBefore = carry->moved, copiedBefore = carry->copied;
    for (const std::string& name : names) {
        if (name.find_first_of("\\\n\r") != std::string::npos) {
            carry->Leave(path + "\\" + name, "has a name the game cannot use");
            continue;
        }
        CarryEntry(carry, path + "\\" + name, depth + 1);
    }
    Fd carried(detail::OpenFolderPathAt(to.folder.Get(), to.name.c_str()));
    if (carried.IsOpen()) detail::SyncFolder(carried.Get());
    // A folder made here whose every entry was moved out is moved too: the
    // empty old one goes (a folder still holding anything stays).
    if (made && !detail::Seams().refuseMoves && carry->copied == copiedBefore &&
        (carry->moved > movedBefore || names.empty()))
        unlinkat(from.folder.Get(), from.name.c_str(), AT_REMOVEDIR);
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

namespace {

// Whether the content folder is the data folder itself (as a player may run
// the game on one folder): then there is nothing to carry.
bool SameFolders() {
    std::string content;
    if (!GetContentFolder(&content)) return false;
    struct stat a, b;
    const std::string& data = GetBaseFolder();
    return stat(data.empty() ? "." : data.c_str(), &a) == 0 && stat(content.empty() ? "." : content.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::vector<std::string> MigrateOldSaves() {
    std::vector<std::string> lines;
    if (!detail::HasContentFolder() || SameFolders()) return lines;
    Record record;
    if (ReadRecord(&record) == RecordRead::Unreadable) {
        lines.push_back(std::string("The record of old saves carried over (") + kRecordPath +
                        ") cannot be read; old saves are left where they are");
        return lines;
    }
    if (record.complete) return lines;
    Carry carry;
    carry.record = &record;
    carry.lines = &lines;
    bool anyOld = false;
    for (const std::string& path : GetSavedPaths()) {
        detail::GamePathAt from;
        const bool resolved = detail::ResolveIn(detail::Base::Content, path.c_str(), &from, false);
        if (resolved ? !from.exists : errno == ENOENT) continue;
        anyOld = true;
        carry.moved = carry.copied = carry.failed = 0;
        carry.copyReason.clear();
        CarryEntry(&carry, path, 0);
        if (carry.failed > 0)
            lines.push_back("Old save " + path + " carried over in part (" + std::to_string(carry.moved + carry.copied) +
                            " files this time)");
        else if (carry.copied > 0)
            lines.push_back("Old save " + path + " copied into the data folder (the old one stays" +
                            (carry.copyReason.empty() ? std::string() : ": " + carry.copyReason) + ")");
        else if (carry.moved > 0)
            lines.push_back("Old save " + path + " moved into the data folder");
    }
    if (!anyOld) return lines;  // none was ever there: nothing to record
    record.complete = !carry.unfinished;
    if (record.changed || record.complete) {
        if (!WriteRecord(record)) {
            lines.push_back(std::string("The record of old saves carried over could not be written (") +
                            std::strerror(LastFileError()) + ")");
            return lines;
        }
    }
    if (record.complete) lines.push_back("Every old save is carried over; old saves are not looked for again");
    return lines;
}

}  // namespace platform
