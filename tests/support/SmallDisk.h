// A small file system of its own (tmpfs) mounted on a folder inside a
// temporary folder, to be filled up or made read-only as a real disk is.
// Needs root; Ready() tells whether the mount worked, so a test can skip.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace testsupport {

class SmallDisk {
public:
    explicit SmallDisk(const char* size = "size=256k") {
        mountPoint_ = parent_.Host("disk");
        parent_.MakeDir("disk");
        ready_ = mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, (std::string(size) + ",mode=0700").c_str()) == 0;
    }
    ~SmallDisk() {
        if (ready_) umount2(mountPoint_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Ready() const { return ready_; }
    const std::string& Path() const { return mountPoint_; }

    // Writes a file until the disk is full; true once a write was refused
    // for want of space.
    bool Fill() const {
        const int fd = open((mountPoint_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const std::vector<char> block(4096, 'f');
        ssize_t w;
        while ((w = write(fd, block.data(), block.size())) > 0) {
        }
        const bool full = w < 0 && errno == ENOSPC;
        close(fd);
        return full;
    }
    // Makes the whole file system read-only, for root too.
    bool MakeReadOnly() const {
        return mount(nullptr, mountPoint_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    TempFolder parent_;
    std::string mountPoint_;
    bool ready_ = false;
};

}  // namespace testsupport
