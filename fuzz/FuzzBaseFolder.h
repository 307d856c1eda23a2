// A private temporary base folder for a fuzz target's files, removed at exit.
// On /dev/shm where it exists: every save is synced to disk, and a memory
// file system makes that cheap.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/Files.h"

namespace fuzzsupport {

inline std::string& BaseFolder() {
    static std::string folder;
    return folder;
}

inline void RemoveBaseFolder() {
    std::error_code ec;
    std::filesystem::remove_all(BaseFolder(), ec);
}

// Called once from LLVMFuzzerInitialize.
inline void UseTemporaryBaseFolder() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    const std::string pattern = (base / "plomver-fuzz-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr)
        std::abort();
    BaseFolder() = buf.data();
    platform::SetBaseFolder(BaseFolder());
    std::atexit(RemoveBaseFolder);
}

}  // namespace fuzzsupport
