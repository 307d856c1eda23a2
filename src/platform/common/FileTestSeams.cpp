// The file code's test seams: what each has set, and the full disk that
// FailReplaceWritesForTests puts under a temporary file.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE 1  // fopencookie
#endif
#include "platform/FileTestSeams.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "platform/common/GameFolder.h"

namespace platform {

namespace detail {

TestSeams& Seams() {
    static TestSeams seams;
    return seams;
}

}  // namespace detail

namespace {

// ---- a simulated full disk for temporary files ----

struct LimitedFile {
    int fd;
    uint64_t written;
    uint64_t limit;
};

ssize_t LimitedWrite(void* cookie, const char* buf, size_t size) {
    LimitedFile* lf = static_cast<LimitedFile*>(cookie);
    if (lf->written >= lf->limit) {
        // glibc reports a cookie write of 0 the way it reports a full disk
        // (fwrite's count stops short); -1 would be counted as written.
        errno = ENOSPC;
        return 0;
    }
    size_t room = static_cast<size_t>(std::min<uint64_t>(size, lf->limit - lf->written));
    ssize_t n = write(lf->fd, buf, room);
    if (n > 0) lf->written += static_cast<uint64_t>(n);
    // glibc does not ask a cookie again after a short count, so the short
    // count itself carries the full disk's reason.
    if (n >= 0 && static_cast<size_t>(n) < size) errno = ENOSPC;
    return n;
}

int LimitedSeek(void* cookie, off64_t* offset, int whence) {
    off64_t r = lseek64(static_cast<LimitedFile*>(cookie)->fd, *offset, whence);
    if (r < 0) return -1;
    *offset = r;
    return 0;
}

// Syncs before it closes: the wrapped stream has no descriptor that the
// replace could sync itself.
int LimitedClose(void* cookie) {
    LimitedFile* lf = static_cast<LimitedFile*>(cookie);
    int rc = fsync(lf->fd);
    if (close(lf->fd) != 0) rc = -1;
    delete lf;
    return rc;
}

FILE* WrapWithLimit(int fd, uint64_t limit) {
    cookie_io_functions_t io;
    std::memset(&io, 0, sizeof io);
    io.write = LimitedWrite;
    io.seek = LimitedSeek;
    io.close = LimitedClose;
    LimitedFile* lf = new LimitedFile{fd, 0, limit};
    FILE* f = fopencookie(lf, "wb", io);
    if (!f) delete lf;
    return f;
}

}  // namespace

namespace detail {

FILE* OpenTemporaryStream(int fd) {
    TestSeams& seams = Seams();
    if (seams.fullDiskFiles > 0) {
        --seams.fullDiskFiles;
        return WrapWithLimit(fd, seams.fullDiskBytes);
    }
    return fdopen(fd, "wb");
}

}  // namespace detail

void UseOpenat2ForTests(bool use) { detail::Seams().noOpenat2 = !use; }

void IgnoreFolderTimesForTests(bool ignore) { detail::Seams().ignoreFolderTimes = ignore; }

void TraceWalksForTests(std::vector<ResolverWalk>* walks) { detail::Seams().walkTrace = walks; }

void FailReplaceWritesForTests(int fileCount, uint64_t bytesAccepted) {
    detail::Seams().fullDiskFiles = fileCount > 0 ? fileCount : 0;
    detail::Seams().fullDiskBytes = bytesAccepted;
}

void RefuseMovesForTests(bool refuse) { detail::Seams().refuseMoves = refuse; }

void FailOldSaveCopiesForTests(int copiesBeforeFailure, long long bytesWritten, bool killed, int failures) {
    detail::TestSeams& seams = detail::Seams();
    seams.failingCopyBytes = bytesWritten;
    seams.killAtFailingCopy = killed;
    seams.copiesBeforeFailure = copiesBeforeFailure;
    seams.failingCopies = failures;
}

void FailOldSaveRecordForTests(long long bytesAccepted) { detail::Seams().recordBytesLeft = bytesAccepted; }
void FailOldSaveLockForTests(int error) { detail::Seams().carryLockError = error; }

void SetOldSaveCarriedHookForTests(std::function<void(const std::string& gamePath)> hook) {
    detail::Seams().carriedHook = std::move(hook);
}

void SetTemporaryMadeHookForTests(std::function<void(const std::string& name)> hook) {
    detail::Seams().temporaryMadeHook = std::move(hook);
}

void SetFileOpenHookForTests(std::function<void(const std::string& name)> hook) {
    detail::Seams().fileOpenHook = std::move(hook);
}

void SetTreeEntryHookForTests(std::function<void(const std::string& name)> hook) {
    detail::Seams().treeEntryHook = std::move(hook);
}

}  // namespace platform
