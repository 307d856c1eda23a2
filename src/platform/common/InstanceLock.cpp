#include "platform/InstanceLock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/common/GameFolder.h"

namespace platform {
namespace {

using detail::Fd;

// A folder we own, not a link, closed to group and others.
bool IsPrivateFolder(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

bool FillSocketAddress(const std::string& path, sockaddr_un* addr) {
    std::memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    if (path.size() >= sizeof addr->sun_path)
        return false;
    std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The raise socket of the copy holding one data folder, in a runtime folder.
std::string SocketPath(const std::string& runtimeFolder, const std::string& name, const struct stat& dataFolder) {
    char identity[48];
    std::snprintf(identity, sizeof identity, ".%llx.%llx.sock", static_cast<unsigned long long>(dataFolder.st_dev),
                  static_cast<unsigned long long>(dataFolder.st_ino));
    return runtimeFolder + "/" + name + identity;
}

// True when a copy listens on the socket and was sent the request.
bool SendRaise(const std::string& socketPath) {
    sockaddr_un addr;
    if (!FillSocketAddress(socketPath, &addr))
        return false;
    Fd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.IsOpen() || connect(fd.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        return false;
    const char msg[] = "raise\n";
    return send(fd.Get(), msg, sizeof msg - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof msg - 1);
}

// The process id the holder wrote into the lock file; 0 when it tells none.
unsigned long HolderPid(int lockFd) {
    char text[32];
    const ssize_t got = pread(lockFd, text, sizeof text - 1, 0);
    if (got <= 0)
        return 0;
    text[got] = '\0';
    char* end = nullptr;
    const unsigned long pid = std::strtoul(text, &end, 10);
    return end != text && *end == '\n' ? pid : 0;
}

// Empties the lock file; where it cannot be, HolderPid reads what it can.
void Empty(int lockFd) {
    if (ftruncate(lockFd, 0) != 0) {
    }
}

std::string ProcessText(unsigned long pid) {
    return pid ? " (process " + std::to_string(pid) + ")" : std::string();
}

// Opens the lock file below the data folder, never through a link, making it
// where it is missing (*made then tells so). -1 with errno otherwise.
int OpenLockFile(int dataFolder, const std::string& lockName, bool* made) {
    const int flags = O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    *made = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        Fd fd(openat(dataFolder, lockName.c_str(), flags));
        if (!fd.IsOpen() && errno == ENOENT) {
            fd.Reset(openat(dataFolder, lockName.c_str(), flags | O_CREAT | O_EXCL, detail::kNewFileMode));
            *made = fd.IsOpen();
            if (!fd.IsOpen() && errno == EEXIST)
                continue;  // another start made it meanwhile
        }
        if (!fd.IsOpen())
            return -1;
        struct stat st;
        if (fstat(fd.Get(), &st) != 0)
            return -1;
        if (!S_ISREG(st.st_mode)) {
            errno = EISDIR;  // nothing else can hold the lock
            return -1;
        }
        return fd.Release();
    }
    return -1;
}

}  // namespace

InstanceLock::~InstanceLock() { Release(); }

std::string InstanceLock::LockFileName(const std::string& name) { return "." + name + ".lock"; }

std::string InstanceLock::PrivateFolder(bool make) {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && xdg[0] == '/' && IsPrivateFolder(xdg))
        return xdg;
    const std::string fallback = "/tmp/plomver-" + std::to_string(static_cast<unsigned long>(getuid()));
    if (make && mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST)
        return "";
    return IsPrivateFolder(fallback) ? fallback : "";
}

InstanceLock::Result InstanceLock::Acquire(const std::string& name, std::string* message) {
    Release();
    message->clear();
    const std::string dataText = "the data folder " + GetBaseFolder();
    Fd base(detail::DupBaseFolder(detail::Base::Data));
    struct stat folder;
    if (!base.IsOpen() || fstat(base.Get(), &folder) != 0) {
        *message = dataText + " cannot be locked: it cannot be opened (" + std::strerror(errno) + ")";
        return Result::Unlockable;
    }
    const std::string lockName = LockFileName(name);
    bool made = false;
    Fd lock(OpenLockFile(base.Get(), lockName, &made));
    if (!lock.IsOpen()) {
        *message = dataText + " cannot be locked: " + lockName + " cannot be opened in it (" + std::strerror(errno) + ")";
        return Result::Unlockable;
    }
    if (flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK) {
            if (made)
                unlinkat(base.Get(), lockName.c_str(), 0);
            *message = dataText + " cannot be locked (" + std::strerror(error) + ")";
            return Result::Unlockable;
        }
        const std::string holder = ProcessText(HolderPid(lock.Get()));
        lock.Reset();
        const std::string runtime = PrivateFolder(false);
        if (!runtime.empty() && SendRaise(SocketPath(runtime, name, folder))) {
            *message = "the game already runs on " + dataText + holder + "; it was asked to come forward";
            return Result::Raised;
        }
        *message = dataText + " is in use by another copy of the game" + holder;
        return Result::InUse;
    }
    // Ours: the process id is for the message of a later start.
    char pid[24];
    const int length = std::snprintf(pid, sizeof pid, "%lu\n", static_cast<unsigned long>(getpid()));
    if (ftruncate(lock.Get(), 0) == 0 && pwrite(lock.Get(), pid, static_cast<size_t>(length), 0) != length)
        Empty(lock.Get());  // a cut-short id tells nothing
    m_lockFd = lock.Release();

    const std::string runtime = PrivateFolder(true);
    const std::string socketPath = runtime.empty() ? std::string() : SocketPath(runtime, name, folder);
    sockaddr_un addr;
    if (!runtime.empty() && FillSocketAddress(socketPath, &addr)) {
        // We hold the data folder, so a socket of its name left there is stale.
        unlink(socketPath.c_str());
        Fd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (fd.IsOpen()) {
            const mode_t old = umask(077);
            const bool bound = bind(fd.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
            umask(old);
            if (bound && listen(fd.Get(), 4) == 0) {
                m_listenFd = fd.Release();
                m_socketPath = socketPath;
            } else if (bound) {
                unlink(socketPath.c_str());
            }
        }
    }
    if (m_listenFd < 0)
        *message = "no private runtime folder takes this copy's socket; a later start on " + dataText +
                   " cannot bring it forward";
    return Result::First;
}

bool InstanceLock::TakeRaiseRequest(uint32_t nowMs) {
    if (m_listenFd < 0)
        return false;
    if (m_looked && nowMs - m_lastLookMs < kRaiseCheckMs)
        return false;
    m_looked = true;
    m_lastLookMs = nowMs;
    // A poll that finds nothing waiting is far cheaper than an accept that
    // fails (which makes and drops a socket each time).
    pollfd p{m_listenFd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0 || (p.revents & POLLIN) == 0)
        return false;
    bool raised = false;
    for (;;) {
        const int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            break;
        raised = true;  // any connection asks for the window
        close(fd);
    }
    return raised;
}

void InstanceLock::Release() {
    if (m_listenFd >= 0) {
        close(m_listenFd);
        m_listenFd = -1;
        unlink(m_socketPath.c_str());
        m_socketPath.clear();
    }
    if (m_lockFd >= 0) {
        // The file stays (unlinking a lock file races); its id goes, so no
        // later start names a process that has ended.
        Empty(m_lockFd);
        close(m_lockFd);
        m_lockFd = -1;
    }
    m_looked = false;
}

}  // namespace platform
