// Fuzzes the progress record, the trophy counters and the tutorial flags as
// loaded from files through the container reader.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgressFuzzing.h"

namespace {
std::string g_folder;
void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "plomver-fuzz-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) std::abort();
    g_folder = buf.data();
    platform::SetBaseFolder(g_folder);
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    progressfuzz::DecodeRecords(data, size);
    return 0;
}
