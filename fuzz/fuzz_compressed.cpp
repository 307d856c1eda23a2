// Fuzzes the compressed container reader (and the file reader beneath it)
// over files written from the input into a temporary base folder.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "StreamFuzzing.h"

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
    streamfuzz::DecodeContainer(data, size);
    return 0;
}
