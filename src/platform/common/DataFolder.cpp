// The player's data folder: where it is, making and checking it, and moving
// in the saves an older build left in the content folder.
#include "platform/DataFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileErrors.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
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
// looked for again. Lines are only ever added to it, each batch synced, and
// a batch is written once what it names is in place: a start cut short
// between the two leaves a save in place that the next start finds there and
// records. Where a batch cannot be written, what it names is taken back.
// A folder inside a saved folder (a player's profile) is carried whole or
// not at all: it is made in the data folder, and recorded with everything it
// holds once all of it is across; where anything in it fails, it is taken
// back whole, so no such folder is ever there in part for the player to
// delete and make again. Where the data folder already has one of its name,
// it is left where it is and never merged into that one (the record names a
// folder being made before anything goes in, so that one a start cut short
// made is finished by the next, never taken for the player's own). What
// else the saved folders hold is carried and recorded entry by entry, so a
// failure leaves what did come across in place. Temporaries of the game are
// never carried. What is left behind that the player may miss is said once,
// in a box.

constexpr char kRecordPath[] = ".old-saves-carried-over";
constexpr char kRecordHeader[] = "plomver-ruzo old saves carried over, 1";
constexpr char kCarriedLine[] = "carried ";
constexpr char kMakingLine[] = "making ";  // then the game path and the folder's identity
constexpr char kCompleteLine[] = "complete";
constexpr size_t kMaxRecordBytes = 16u << 20;
constexpr int kKilledForTests = 77;

using detail::UpperAscii;

struct Record {
    Fd file;                         // open once read or made
    bool appendable = true;          // false where it could only be opened to read (mode 0400)
    std::string kept;                // its whole lines as read, to write it anew where it is not appendable
    off_t end = 0;                   // where its last whole line ends
    std::set<std::string> keys;      // the paths carried, upper-cased: game paths are case-blind
    // Folders carried whole that a start made and may not have finished:
    // upper-cased path -> the folder's identity (FolderIdentity).
    std::map<std::string, std::string> making;
    std::vector<std::string> lines;  // lines still to be written
    bool complete = false;

    bool Has(const std::string& path) const { return keys.count(UpperAscii(path)) != 0; }
    void Add(const std::string& path) {
        if (keys.insert(UpperAscii(path)).second) lines.push_back(kCarriedLine + path);
    }
    void Making(const std::string& path, const std::string& identity) {
        making[UpperAscii(path)] = identity;
        lines.push_back(kMakingLine + path + " " + identity);
    }
    // Whether the folder is the very one a start made for this path.
    bool MadeBySomeStart(const std::string& path, const std::string& identity) const {
        const auto it = making.find(UpperAscii(path));
        return it != making.end() && it->second == identity;
    }
    // Forgets the lines not written, as what they name is taken back.
    void DropLines() {
        for (const std::string& line : lines) {
            if (line.compare(0, sizeof kCarriedLine - 1, kCarriedLine) == 0)
                keys.erase(UpperAscii(line.substr(sizeof kCarriedLine - 1)));
            else if (line.compare(0, sizeof kMakingLine - 1, kMakingLine) == 0)
                making.erase(UpperAscii(line.substr(sizeof kMakingLine - 1, line.rfind(' ') - (sizeof kMakingLine - 1))));
        }
        lines.clear();
    }
};

enum class RecordRead { None, Read, Unreadable };

RecordRead ReadRecord(Record* record) {
    detail::GamePathAt at;
    if (!detail::ResolveAt(kRecordPath, &at)) return RecordRead::Unreadable;
    if (!at.exists) return RecordRead::None;
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    record->file = Fd(openat(at.folder.Get(), at.name.c_str(), O_RDWR | flags));
    if (!record->file.IsOpen() && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        // Readable but not writable: read it, and write it anew at the first batch.
        record->file = Fd(openat(at.folder.Get(), at.name.c_str(), O_RDONLY | flags));
        record->appendable = false;
    }
    const int in = record->file.Get();
    struct stat st;
    if (in < 0 || fstat(in, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<unsigned long long>(st.st_size) > kMaxRecordBytes)
        return RecordRead::Unreadable;
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return RecordRead::Unreadable;
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > kMaxRecordBytes) return RecordRead::Unreadable;
    }
    // A last line without its end was cut short as it was added: what it
    // names was never carried, and the next batch is written over it.
    size_t at0 = 0;
    for (size_t eol; (eol = text.find('\n', at0)) != std::string::npos; at0 = eol + 1) {
        const std::string line = text.substr(at0, eol - at0);
        if (at0 == 0) {
            if (line != kRecordHeader) return RecordRead::Unreadable;
        } else if (line.compare(0, sizeof kCarriedLine - 1, kCarriedLine) == 0) {
            record->keys.insert(UpperAscii(line.substr(sizeof kCarriedLine - 1)));
        } else if (line.compare(0, sizeof kMakingLine - 1, kMakingLine) == 0 &&
                   line.rfind(' ') >= sizeof kMakingLine) {
            const size_t space = line.rfind(' ');
            record->making[UpperAscii(line.substr(sizeof kMakingLine - 1, space - (sizeof kMakingLine - 1)))] =
                line.substr(space + 1);
        } else if (line == kCompleteLine) {
            record->complete = true;
        } else {
            return RecordRead::Unreadable;
        }
    }
    record->end = static_cast<off_t>(at0);
    if (!record->appendable) record->kept = text.substr(0, at0);
    return RecordRead::Read;
}

// Writes `text` whole to fd at `at` and syncs it, within what the test seam
// lets the record take. 0 or the error.
int WriteRecordBytes(int fd, const std::string& text, off_t at) {
    long long& budget = detail::Seams().recordBytesLeft;
    for (size_t done = 0; done < text.size();) {
        size_t want = text.size() - done;
        if (budget >= 0 && static_cast<long long>(want) > budget) want = static_cast<size_t>(budget);
        const ssize_t w = want == 0 ? 0 : pwrite(fd, text.data() + done, want, at + static_cast<off_t>(done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return w == 0 ? ENOSPC : errno;
        done += static_cast<size_t>(w);
        if (budget >= 0) budget -= w;
    }
    return fdatasync(fd) != 0 ? errno : 0;
}

// A record that could only be opened to read (its mode was changed) is
// written anew whole, through a temporary renamed over it, with the lines
// not yet written; it is appended to from then on. False with *error set,
// the record then as it was.
bool RewriteRecord(Record* record, int* error) {
    detail::GamePathAt at;
    if (!detail::ResolveAt(kRecordPath, &at)) {
        *error = errno;
        return false;
    }
    std::string text = record->kept;
    for (const std::string& line : record->lines) text += line + "\n";
    detail::RemoveStaleTemporariesOf(at.folder.Get(), at.name);
    const std::string temp = detail::TemporaryNameFor(at.name);
    int lockFd = -1;
    Fd out(detail::MakeLockedTemp(at.folder.Get(), temp, &lockFd));
    if (!out.IsOpen()) {
        *error = errno;
        return false;
    }
    Fd lock(lockFd);
    *error = WriteRecordBytes(out.Get(), text, 0);
    if (*error == 0 && renameat(at.folder.Get(), temp.c_str(), at.folder.Get(), at.name.c_str()) != 0) *error = errno;
    if (*error != 0) {
        unlinkat(at.folder.Get(), temp.c_str(), 0);
        return false;
    }
    detail::ForgetListings();
    detail::SyncFolder(at.folder.Get());
    record->file = std::move(out);
    record->appendable = true;
    record->kept.clear();
    record->end = static_cast<off_t>(text.size());
    record->lines.clear();
    return true;
}

// Writes the lines not yet written after the last whole line, and syncs them
// (the record is made, with its header, at the first). False with *error
// set, the record then as it was.
bool WriteRecordLines(Record* record, int* error) {
    if (record->lines.empty()) return true;
    if (record->file.IsOpen() && !record->appendable) return RewriteRecord(record, error);
    if (!record->file.IsOpen()) {
        detail::GamePathAt at;
        if (!detail::ResolveAt(kRecordPath, &at)) {
            *error = errno;
            return false;
        }
        record->file = Fd(openat(at.folder.Get(), at.name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                 detail::kNewFileMode));
        if (!record->file.IsOpen()) {
            *error = errno;
            return false;
        }
        detail::ForgetListings();
        detail::SyncFolder(at.folder.Get());
        record->end = 0;
    }
    std::string text = record->end == 0 ? std::string(kRecordHeader) + "\n" : std::string();
    for (const std::string& line : record->lines) text += line + "\n";
    *error = WriteRecordBytes(record->file.Get(), text, record->end);
    if (*error != 0) {
        if (ftruncate(record->file.Get(), record->end) != 0) {
            // Left as it is: a line cut short is read as never written.
        }
        return false;
    }
    record->end += static_cast<off_t>(text.size());
    record->lines.clear();
    return true;
}

// What tells a folder from one made later in its place: its file system,
// inode and birth time (an inode number alone is soon given again). False
// where the file system keeps no birth time: such a folder is never taken
// for one a start made.
bool FolderIdentity(int folderFd, const std::string& name, std::string* identity) {
    struct statx sx;
    if (statx(folderFd, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &sx) != 0 ||
        !(sx.stx_mask & STATX_BTIME) || !(sx.stx_mask & STATX_INO))
        return false;
    *identity = std::to_string(sx.stx_dev_major) + ":" + std::to_string(sx.stx_dev_minor) + ":" +
                std::to_string(sx.stx_ino) + ":" + std::to_string(sx.stx_btime.tv_sec) + "." +
                std::to_string(sx.stx_btime.tv_nsec);
    return true;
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
    if (seams.copiesBeforeFailure == 0 && seams.failingCopies != 0) {
        budget = seams.failingCopyBytes;
        if (seams.failingCopies > 0) --seams.failingCopies;
    } else if (seams.copiesBeforeFailure > 0) {
        --seams.copiesBeforeFailure;
    }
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

// What carrying an entry did, so that it can be taken back.
struct CarriedEntry {
    enum class Kind { Made, Copied, Moved } kind;
    std::string path;     // its game path
    std::string oldName;  // its name in the content folder
};

// One start's carrying, with what each old save folder came to.
struct Carry {
    Record* record = nullptr;
    std::vector<std::string>* lines = nullptr;
    bool unfinished = false;  // something is left that a later start may carry
    bool stopped = false;     // the record cannot be written: nothing more is carried
    int madeFolders = 0;      // folders made by the carry-over around the entry carried now
    bool failedInMade = false;
    int resumed = 0;          // folders around the entry that a start cut short made and this one finishes
    std::string firstFailureInMade;        // why, for the player
    std::vector<std::string> toTell;       // what the player is told was left, and why
    std::vector<CarriedEntry> notRecorded;  // what the record's unwritten lines name, in order
    std::vector<CarriedEntry> emptied;      // old folders everything was moved out of, gone once recorded
    // For the save folder or file being carried:
    int moved = 0, copied = 0, failed = 0;
    std::string copyReason;

    // An entry left for good; with `tell` the player hears of it (links and
    // special files are no saves of theirs, and only logged).
    void Leave(const std::string& path, const std::string& why, bool tell = true) {
        lines->push_back("Old save " + path + " " + why + ", left where it is");
        if (tell) Tell(path, why);
    }
    // An entry left for now. Inside a folder carried whole the player is
    // told of that folder instead, once it is taken back.
    void Fail(const std::string& path, const std::string& why) {
        lines->push_back("Old save " + path + " " + why + "; it is tried again at the next start");
        ++failed;
        unfinished = true;
        if (madeFolders == 0) {
            Tell(path, why + "; it is tried again at the next start");
        } else if (!failedInMade) {
            failedInMade = true;
            firstFailureInMade = path + " " + why;
        }
    }
    // Told with the host's separators (in the paths `why` names too), below
    // the folder the box names.
    void Tell(const std::string& path, const std::string& why) {
        std::string text = path + " " + why;
        std::replace(text.begin(), text.end(), '\\', '/');
        toTell.push_back(text);
    }
};

// The box that tells the player which old saves stay where they were, and
// in which folder (the paths as the game spells them, below it).
void TellPlayer(const std::vector<std::string>& left) {
    if (left.empty()) return;
    constexpr size_t kShown = 12;
    std::string content;
    GetContentFolder(&content);
    std::string text = "Some of your old saves were left where they were, in " + content + ":\n";
    for (size_t i = 0; i < left.size() && i < kShown; ++i) text += "\n" + left[i];
    if (left.size() > kShown) text += "\n(and " + std::to_string(left.size() - kShown) + " more, named in the log)";
    text += "\n\nYour data folder: " + GetBaseFolder();
    ShowMessageBox(nullptr, text.c_str(), "Old saves", MessageBoxIcon::Warning);
}

// Takes back what the record's unwritten lines name, the last first: copies
// removed, moved files moved back, made folders removed.
void TakeBack(Carry* carry) {
    for (auto it = carry->notRecorded.rbegin(); it != carry->notRecorded.rend(); ++it) {
        detail::GamePathAt to, from;
        bool done = detail::ResolveIn(detail::Base::Data, it->path.c_str(), &to, false) && to.exists;
        if (done && it->kind == CarriedEntry::Kind::Made)
            done = unlinkat(to.folder.Get(), to.name.c_str(), AT_REMOVEDIR) == 0;
        else if (done && it->kind == CarriedEntry::Kind::Copied)
            done = unlinkat(to.folder.Get(), to.name.c_str(), 0) == 0;
        else if (done)
            done = detail::ResolveIn(detail::Base::Content, it->path.c_str(), &from, false) &&
                   detail::RenameNoReplaceAt(to.folder.Get(), to.name, from.folder.Get(), it->oldName);
        if (!done)
            carry->lines->push_back("Old save " + it->path + " could not be taken back from the data folder (" +
                                    std::strerror(errno) + ")");
    }
    detail::ForgetListings();
    carry->notRecorded.clear();
    carry->emptied.clear();
    carry->record->DropLines();
}

// Writes the record's new lines; where they cannot be written, what they name
// is taken back and this start carries nothing more.
void Commit(Carry* carry) {
    int error = 0;
    if (!WriteRecordLines(carry->record, &error)) {
        TakeBack(carry);
        carry->stopped = true;
        carry->unfinished = true;
        carry->lines->push_back(std::string("The record of old saves carried over could not be written (") +
                                std::strerror(error) +
                                "); what it would have named is taken back, and no more old saves are carried until "
                                "the next start");
        carry->toTell.push_back(std::string("The rest could not be carried over: the record of old saves could not be "
                                            "written (") +
                                std::strerror(error) + "); it is tried again at the next start");
        return;
    }
    carry->notRecorded.clear();
    for (const CarriedEntry& old : carry->emptied) {
        detail::GamePathAt at;
        if (detail::ResolveIn(detail::Base::Content, old.path.c_str(), &at, false))
            unlinkat(at.folder.Get(), old.oldName.c_str(), AT_REMOVEDIR);
    }
    carry->emptied.clear();
}

void Carried(Carry* carry, CarriedEntry::Kind kind, const std::string& path, const std::string& oldName) {
    carry->notRecorded.push_back({kind, path, oldName});
    carry->record->Add(path);
    if (detail::Seams().carriedHook) detail::Seams().carriedHook(path);
}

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
            Carried(carry, CarriedEntry::Kind::Moved, path, from.name);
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
    Carried(carry, CarriedEntry::Kind::Copied, path, from.name);
    if (!ownAlone)
        carry->lines->push_back("Old save " + path + " has a second name or another owner: copied, the old one stays");
    else if (carry->copyReason.empty())
        carry->copyReason = std::strerror(error);
}

void CarryEntry(Carry* carry, const std::string& path, int depth);

// Carries what an old folder holds, one entry at a time in name order, and
// syncs its place in the data folder. False (the folder counted as failed)
// where it cannot be read; *empty tells whether it held nothing.
bool CarryWhatItHolds(Carry* carry, const std::string& path, int depth, const detail::GamePathAt& from,
                      const detail::GamePathAt& to, bool* empty) {
    std::vector<std::string> names;
    {
        Fd folder(detail::OpenFolderPathAt(from.folder.Get(), from.name.c_str()));
        if (!folder.IsOpen() || !detail::ReadNames(folder.Get(), &names)) {
            carry->Fail(path, std::string("could not be read (") + std::strerror(errno) + ")");
            return false;
        }
    }
    *empty = names.empty();
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (name.find_first_of("\\\n\r") != std::string::npos) {
            carry->Leave(path + "\\" + name, "has a name the game cannot use");
            continue;
        }
        // A save of the game cut short: never the player's save, whether it
        // would be moved or copied.
        if (IsTemporaryName(name)) {
            carry->Leave(path + "\\" + name, "is a temporary file of the game", false);
            continue;
        }
        CarryEntry(carry, path + "\\" + name, depth + 1);
    }
    Fd carried(detail::OpenFolderPathAt(to.folder.Get(), to.name.c_str()));
    if (carried.IsOpen()) detail::SyncFolder(carried.Get());
    return true;
}

// A folder the data folder lacks: made there, with everything it holds,
// and recorded once all of it is across; taken back whole where anything in
// it fails. A folder carried whole is named in the record as being made
// before anything goes in, so that where the start is cut short, the next
// one finishes it (`resume`: what it holds already is across) rather than
// take it for the player's own.
void CarryIntoMadeFolder(Carry* carry, const std::string& path, int depth, const detail::GamePathAt& from,
                         detail::GamePathAt* to, bool resume) {
    if (resume) {
        ++carry->resumed;
    } else {
        to->name = from.name;  // keeps the old spelling
        if (mkdirat(to->folder.Get(), to->name.c_str(), detail::kNewFolderMode) != 0) {
            carry->Fail(path, std::string("could not be made in the data folder (") + std::strerror(errno) + ")");
            return;
        }
        detail::ForgetListings();
        carry->notRecorded.push_back({CarriedEntry::Kind::Made, path, from.name});
        std::string identity;
        if (carry->madeFolders == 0 && FolderIdentity(to->folder.Get(), to->name, &identity)) {
            carry->record->Making(path, identity);
            Commit(carry);
            if (carry->stopped) return;  // taken back
            carry->notRecorded.push_back({CarriedEntry::Kind::Made, path, from.name});
        }
    }
    ++carry->madeFolders;
    const int movedBefore = carry->moved, copiedBefore = carry->copied;
    bool empty = false;
    const bool read = CarryWhatItHolds(carry, path, depth, from, *to, &empty);
    carry->record->Add(path);
    // A folder whose every entry was moved out is moved too: the empty old
    // one goes (a folder still holding anything stays).
    if (read && !detail::Seams().refuseMoves && carry->copied == copiedBefore &&
        (carry->moved > movedBefore || empty))
        carry->emptied.push_back({CarriedEntry::Kind::Made, path, from.name});
    if (resume) --carry->resumed;
    if (--carry->madeFolders > 0) return;
    if (carry->failedInMade) {
        carry->failedInMade = false;
        carry->Tell(path, std::string(resume ? "is carried over in part so far" : "is left whole") +
                              ", as a part of it could not be carried (" + carry->firstFailureInMade +
                              "); it is tried again at the next start");
        TakeBack(carry);
    } else {
        Commit(carry);
    }
}

void CarryEntry(Carry* carry, const std::string& path, int depth) {
    if (carry->stopped) return;
    detail::GamePathAt from;
    if (!detail::ResolveIn(detail::Base::Content, path.c_str(), &from, false)) {
        if (errno != ENOENT) carry->Leave(path, std::string("cannot be reached (") + std::strerror(errno) + ")");
        return;
    }
    if (!from.exists) return;
    if (!S_ISREG(from.st.st_mode) && !S_ISDIR(from.st.st_mode)) {
        carry->Leave(path, std::string("is ") + KindOf(from.st.st_mode), false);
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
    const bool outsideMade = carry->madeFolders == 0;
    if (S_ISREG(from.st.st_mode)) {
        if (recorded) return;  // carried before, and perhaps deleted since
        if (to.exists) {
            // In a folder a start cut short made, it is one that start carried.
            if (carry->resumed == 0) carry->Leave(path, "is also in the data folder, which keeps its own");
            carry->record->Add(path);
        } else {
            to.name = from.name;  // keeps the old spelling
            CarryFile(carry, path, from, to);
        }
        if (outsideMade) Commit(carry);
        return;
    }
    if (recorded && !to.exists) return;  // carried before and removed since: what it held stays gone
    // A folder inside a saved folder (a player's profile) comes whole or not
    // at all, and never into one of its name that the data folder has.
    const bool whole = depth == 1;
    if (whole && recorded) return;  // carried whole before, or left for good
    std::string identity;
    if (to.exists && S_ISDIR(to.st.st_mode) && !recorded &&
        (carry->resumed > 0 ||
         (whole && FolderIdentity(to.folder.Get(), to.name, &identity) &&
          carry->record->MadeBySomeStart(path, identity)))) {
        CarryIntoMadeFolder(carry, path, depth, from, &to, true);
        return;
    }
    if (to.exists && (whole || !outsideMade || !S_ISDIR(to.st.st_mode))) {
        if (!recorded)
            carry->Leave(path, S_ISDIR(to.st.st_mode) ? "is also in the data folder, which keeps its own"
                                                      : "is a folder where the data folder has a file of that name");
        carry->record->Add(path);
        if (outsideMade) Commit(carry);
        return;
    }
    if (whole || !outsideMade) {
        CarryIntoMadeFolder(carry, path, depth, from, &to, false);
        return;
    }
    // A saved folder: made where the data folder lacks it, and recorded
    // before what it holds, so that once the player removes it, what it held
    // stays gone; what it holds is carried entry by entry.
    const bool made = !to.exists;
    if (made) {
        to.name = from.name;  // keeps the old spelling
        if (mkdirat(to.folder.Get(), to.name.c_str(), detail::kNewFolderMode) != 0) {
            carry->Fail(path, std::string("could not be made in the data folder (") + std::strerror(errno) + ")");
            return;
        }
        detail::ForgetListings();
        carry->notRecorded.push_back({CarriedEntry::Kind::Made, path, from.name});
    }
    carry->record->Add(path);
    Commit(carry);
    if (carry->stopped) return;
    bool empty = false;
    const bool read = CarryWhatItHolds(carry, path, depth, from, to, &empty);
    // Where everything it held was moved out, the empty old folder goes too.
    if (made && read && !detail::Seams().refuseMoves && carry->copied == 0 && carry->failed == 0 &&
        (carry->moved > 0 || empty))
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

int DataFolderWriteError() {
    Fd base(detail::DupBaseFolder(detail::Base::Data));
    if (!base.IsOpen()) return errno;
    Fd folder(openat(base.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.IsOpen()) return errno;
    // A block's worth, so that a disk with room for names but no data fails.
    static const char kBlock[4096] = {};
    const std::string temp = detail::TemporaryNameFor("write-check");
    int lockFd = -1;
    Fd out(detail::MakeLockedTemp(folder.Get(), temp, &lockFd));
    if (!out.IsOpen()) return errno;
    Fd lock(lockFd);
    int error = 0;
    for (size_t done = 0; done < sizeof kBlock && error == 0;) {
        const ssize_t w = write(out.Get(), kBlock + done, sizeof kBlock - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0)
            error = w == 0 ? ENOSPC : errno;
        else
            done += static_cast<size_t>(w);
    }
    out.Reset();
    unlinkat(folder.Get(), temp.c_str(), 0);
    return error;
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
    // The data folder is held for the whole carry-over: two starts at once
    // never both carry, and the record is only ever written by one. Without
    // the lock nothing is carried.
    Fd base(detail::DupBaseFolder(detail::Base::Data));
    Fd held(base.IsOpen() ? openat(base.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1);
    int lockError = held.IsOpen() ? 0 : errno;
    if (lockError == 0 && detail::Seams().carryLockError != 0) lockError = detail::Seams().carryLockError;
    if (lockError == 0 && flock(held.Get(), LOCK_EX | LOCK_NB) != 0) lockError = errno;
    if (lockError == EWOULDBLOCK) {
        lines.push_back("Old saves are being carried over by another start of the game; this one leaves them to it");
        return lines;
    }
    if (lockError != 0) {
        const std::string why = std::string("the data folder cannot be locked (") + std::strerror(lockError) + ")";
        lines.push_back("Old saves are not carried over this time: " + why + "; they are looked for at the next start");
        TellPlayer({"None was carried over this time: " + why + "; they are looked for at the next start"});
        return lines;
    }
    Record record;
    if (ReadRecord(&record) == RecordRead::Unreadable) {
        const std::string record = std::string("record of old saves carried over (") + kRecordPath + ")";
        lines.push_back("The " + record + " cannot be read; old saves are left where they are");
        TellPlayer({"None was carried over: the " + record + " in the data folder cannot be read"});
        return lines;
    }
    if (record.complete) return lines;
    Carry carry;
    carry.record = &record;
    carry.lines = &lines;
    bool anyOld = false;
    for (const std::string& path : GetSavedPaths()) {
        if (carry.stopped) break;
        detail::GamePathAt from;
        const bool resolved = detail::ResolveIn(detail::Base::Content, path.c_str(), &from, false);
        if (resolved ? !from.exists : errno == ENOENT) continue;
        anyOld = true;
        carry.moved = carry.copied = carry.failed = 0;
        carry.copyReason.clear();
        CarryEntry(&carry, path, 0);
        if (carry.failed > 0 || carry.stopped)
            lines.push_back("Old save " + path + " is not carried over whole; it is tried again at the next start");
        else if (carry.copied > 0)
            lines.push_back("Old save " + path + " copied into the data folder (the old one stays" +
                            (carry.copyReason.empty() ? std::string() : ": " + carry.copyReason) + ")");
        else if (carry.moved > 0)
            lines.push_back("Old save " + path + " moved into the data folder");
    }
    if (anyOld && !carry.unfinished) {  // some were there, and none is left for a later start
        record.lines.push_back(kCompleteLine);
        Commit(&carry);
        if (!carry.stopped) lines.push_back("Every old save is carried over; old saves are not looked for again");
    }
    TellPlayer(carry.toTell);
    return lines;
}

}  // namespace platform
