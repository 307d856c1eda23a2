// A fresh temporary folder that becomes the game's base folder for one test,
// removed (without following links) afterwards.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace testsupport {

// The folder temporary folders go in: $TMPDIR, else /tmp.
inline std::string TempParent() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// /dev/shm where it exists, else TempParent(): for tests that save many
// times, as every save is synced and a memory file system makes that cheap.
inline std::string MemoryTempParent() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? std::string("/dev/shm") : TempParent();
}

class TempFolder {
public:
    // A game folder made inside parent (e.g. beside an outside folder on the
    // same file system, or in memory).
    explicit TempFolder(const std::string& parent = TempParent()) {
        std::string pattern = parent + "/plomver-test-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) path_ = buf.data();
        previousBase_ = platform::GetBaseFolder();
        platform::SetBaseFolder(path_);
    }
    ~TempFolder() {
        platform::SetBaseFolder(previousBase_);
        std::error_code ec;
        if (!path_.empty()) {
            // Owner-write bits may have been cleared by a test.
            for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
                 !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
                if (!it->is_symlink()) chmod(it->path().c_str(), 0700);
            }
            std::filesystem::remove_all(path_, ec);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    // Host path of a name below the folder, written with '/'.
    std::string Host(const std::string& relative) const { return path_ + "/" + relative; }

    // A game path ("data\\Title.spr") as the game's resolver finds it below
    // the folder: each existing component in its spelling on disk, the rest
    // as given; written with '/', for Host and the calls below.
    std::string AsFound(const std::string& gamePath) const {
        std::string host;
        if (!platform::ResolveGamePath(gamePath.c_str(), &host) || host.compare(0, path_.size() + 1, path_ + "/") != 0)
            return gamePath;
        return host.substr(path_.size() + 1);
    }

    void MakeDir(const std::string& relative) const { mkdir(Host(relative).c_str(), 0700); }
    void Write(const std::string& relative, const std::string& bytes) const {
        std::ofstream(Host(relative), std::ios::binary) << bytes;
    }
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        std::ofstream(Host(relative), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::string Read(const std::string& relative) const {
        std::ifstream in(Host(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& relative) const {
        struct stat st;
        return lstat(Host(relative).c_str(), &st) == 0;
    }
    void Link(const std::string& target, const std::string& relative) const {
        if (symlink(target.c_str(), Host(relative).c_str()) != 0) std::perror("symlink");
    }
    // Names in the folder (host view), sorted.
    std::vector<std::string> Names(const std::string& relative = "") const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(relative.empty() ? path_ : Host(relative), ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
    std::string previousBase_;
};

}  // namespace testsupport
