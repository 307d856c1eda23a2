// The one-copy rule of the real game, per user: an advisory lock on a file in
// a private per-user folder ($XDG_RUNTIME_DIR when it is ours and closed to
// others, else /tmp/plomver-<uid>, made 0700 and checked), and a Unix socket
// beside it on which the first copy hears "raise" requests from later ones.
// No abstract socket names: another account could squat them.
#pragma once

#include <string>

namespace platform {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result { First, AlreadyRunning, NoLock };
    // First: this copy holds the lock and listens. AlreadyRunning: another
    // copy holds it and was sent a raise request. NoLock: no private folder
    // or lock file could be had; the caller goes on as the first copy.
    Result Acquire(const std::string& name);
    // True once for each raise request received since the last call.
    bool TakeRaiseRequest();
    void Release();

    // The private folder, made when needed; "" when none can be had.
    static std::string PrivateFolder();

private:
    int m_lockFd = -1;
    int m_listenFd = -1;
    std::string m_socketPath;
};

}  // namespace platform
