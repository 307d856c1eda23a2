// A file system that takes no more bytes, for one scope: the process's
// file-size limit is set to `bytes`, so every write to a regular file past
// it fails (EFBIG, its signal ignored), as a write to a full disk fails.
// Touches no device and no real disk's free space.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace testsupport {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ok_ = getrlimit(RLIMIT_FSIZE, &saved_) == 0;
        previousSignal_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ok_ = ok_ && setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether the limit is in force.
    bool Active() const { return ok_; }

private:
    rlimit saved_{};
    void (*previousSignal_)(int) = SIG_DFL;
    bool ok_ = false;
};

}  // namespace testsupport
