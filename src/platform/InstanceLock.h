// The one-copy rule of the real game: one game per data folder. The copy that
// starts first holds an advisory lock (flock) on a file in the data folder
// (LockFileName) for its whole run, whatever its runtime folder, display or
// session, and writes its process id into it. Beside the lock, a Unix socket
// in the user's private runtime folder ($XDG_RUNTIME_DIR when it is ours and
// closed to others, else /tmp/plomver-<uid>, made 0700 and checked), named
// after the data folder's device and inode, on which the holder hears
// "raise" requests from later copies of the same data folder only.
// No abstract socket names: another account could squat them.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result { First, Raised, InUse, Unlockable };
    // Locks the current data folder (the base folder, Files.h).
    // First: this copy holds the lock (and listens where a runtime folder can
    // be had; where none can, *message says so). Raised: another copy holds
    // it and was asked to come forward. InUse: another copy holds it and
    // cannot be reached from here. Unlockable: the lock cannot be taken.
    // Apart from First nothing is held and no file is left behind, and
    // *message says what happened, naming the holder's process id where the
    // lock file tells it.
    Result Acquire(const std::string& name, std::string* message);
    // True once for each raise request received since the last look. It
    // looks at most every kRaiseCheckMs of the caller's clock (milliseconds),
    // so asking every frame costs nothing in between; a request waits in the
    // socket until the next look.
    bool TakeRaiseRequest(uint32_t nowMs);
    void Release();

    static constexpr uint32_t kRaiseCheckMs = 200;

    // The private folder, made when `make` and needed; "" when none can be had.
    static std::string PrivateFolder(bool make);
    // The lock file's name in the data folder: hidden, and no name that the
    // game saves or lists.
    static std::string LockFileName(const std::string& name);

private:
    int m_lockFd = -1;
    int m_listenFd = -1;
    std::string m_socketPath;
    bool m_looked = false;  // whether m_lastLookMs holds a look yet
    uint32_t m_lastLookMs = 0;
};

}  // namespace platform
