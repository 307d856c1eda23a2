#include "platform/InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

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

void SendRaise(const std::string& socketPath) {
    sockaddr_un addr;
    if (!FillSocketAddress(socketPath, &addr))
        return;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        const char msg[] = "raise\n";
        ssize_t ignored = send(fd, msg, sizeof msg - 1, MSG_NOSIGNAL);
        (void)ignored;
    }
    close(fd);
}

}  // namespace

InstanceLock::~InstanceLock() { Release(); }

std::string InstanceLock::PrivateFolder() {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && xdg[0] == '/' && IsPrivateFolder(xdg))
        return xdg;
    const std::string fallback = "/tmp/plomver-" + std::to_string(static_cast<unsigned long>(getuid()));
    if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST)
        return "";
    return IsPrivateFolder(fallback) ? fallback : "";
}

InstanceLock::Result InstanceLock::Acquire(const std::string& name) {
    Release();
    const std::string folder = PrivateFolder();
    if (folder.empty())
        return Result::NoLock;
    const std::string lockPath = folder + "/" + name + ".lock";
    const std::string socketPath = folder + "/" + name + ".sock";
    m_lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0)
        return Result::NoLock;
    if (flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(m_lockFd);
        m_lockFd = -1;
        if (!held)
            return Result::NoLock;
        SendRaise(socketPath);
        return Result::AlreadyRunning;
    }
    // We hold the lock, so a socket file left there is stale.
    sockaddr_un addr;
    if (FillSocketAddress(socketPath, &addr)) {
        unlink(socketPath.c_str());
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd >= 0) {
            const mode_t old = umask(077);
            const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
            umask(old);
            if (bound && listen(fd, 4) == 0) {
                m_listenFd = fd;
                m_socketPath = socketPath;
            } else {
                close(fd);
            }
        }
    }
    return Result::First;
}

bool InstanceLock::TakeRaiseRequest() {
    if (m_listenFd < 0)
        return false;
    // Asked every frame: a poll that finds nothing waiting is far cheaper
    // than an accept that fails (which makes and drops a socket each time).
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
        close(m_lockFd);  // the file stays; unlinking a lock file races
        m_lockFd = -1;
    }
}

}  // namespace platform
