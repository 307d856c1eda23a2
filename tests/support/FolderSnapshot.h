// A sentinel folder outside the game folder and a snapshot of every entry
// below a host folder (names, kinds, modes, bytes, link targets), taken
// without following links, to show that nothing reached it.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

using FolderSnapshot = std::map<std::string, std::string>;

inline void SnapshotInto(const std::string& host, const std::string& relative, FolderSnapshot* out,
                         bool withTimes = false) {
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) return;
    std::string what = std::to_string(st.st_mode & 0177777) + " ";
    if (withTimes)
        what += std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " ";
    if (S_ISLNK(st.st_mode)) {
        std::vector<char> target(4096);
        ssize_t n = readlink(host.c_str(), target.data(), target.size());
        what += "-> " + std::string(target.data(), n > 0 ? static_cast<size_t>(n) : 0);
    } else if (S_ISREG(st.st_mode)) {
        // Read as root would; the mode is part of what is compared anyway.
        std::ifstream in(host, std::ios::binary);
        what += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    (*out)[relative] = what;
    if (!S_ISDIR(st.st_mode)) return;
    DIR* dir = opendir(host.c_str());
    if (!dir) return;
    while (struct dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        SnapshotInto(host + "/" + name, relative + "/" + name, out, withTimes);
    }
    closedir(dir);
}

inline FolderSnapshot Snapshot(const std::string& host) {
    FolderSnapshot out;
    SnapshotInto(host, "", &out);
    return out;
}

// The same with every entry's modification time, to show that nothing was
// even rewritten with the same bytes. A folder's time changes with its names.
inline FolderSnapshot SnapshotWithTimes(const std::string& host) {
    FolderSnapshot out;
    SnapshotInto(host, "", &out, true);
    return out;
}

// A folder outside every game folder, filled by the test, removed afterwards.
class SentinelFolder {
public:
    SentinelFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/plomver-sentinel-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) path_ = buf.data();
    }
    ~SentinelFolder() {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (!it->is_symlink()) chmod(it->path().c_str(), 0700);
        chmod(path_.c_str(), 0700);
        std::filesystem::remove_all(path_, ec);
    }
    SentinelFolder(const SentinelFolder&) = delete;
    SentinelFolder& operator=(const SentinelFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string Host(const std::string& relative) const { return path_ + "/" + relative; }
    void MakeDir(const std::string& relative, mode_t mode = 0700) const {
        mkdir(Host(relative).c_str(), 0700);
        chmod(Host(relative).c_str(), mode);
    }
    void Write(const std::string& relative, const std::string& bytes, mode_t mode = 0600) const {
        std::ofstream(Host(relative), std::ios::binary) << bytes;
        chmod(Host(relative).c_str(), mode);
    }
    void Link(const std::string& target, const std::string& relative) const {
        if (symlink(target.c_str(), Host(relative).c_str()) != 0) std::perror("symlink");
    }
    FolderSnapshot Snap() const { return Snapshot(path_); }

private:
    std::string path_;
};

}  // namespace testsupport
