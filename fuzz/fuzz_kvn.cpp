// Fuzzes the scrambled-file reader and the value table's loader over files
// written from the input into a temporary base folder.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "KvnFuzzing.h"

namespace {
std::string g_folder;
void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every save is synced to disk; a memory file system makes that cheap.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    std::string pattern = (base / "plomver-fuzz-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) std::abort();
    g_folder = buf.data();
    platform::SetBaseFolder(g_folder);
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvnfuzz::DecodeValueTable(data, size);
    return 0;
}
