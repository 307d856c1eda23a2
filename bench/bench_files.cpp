// Opening a game file through the resolver: three folders deep, spelt as on
// disk or in another letter case (which lists each folder), with the
// kernel's one-call resolution and with the folder-by-folder walk.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace {

struct BenchFolder {
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "plomver-bench-files-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()) == nullptr) std::abort();
        path = buf.data();
        std::filesystem::create_directories(path + "/Data/MainMenu/Gate");
        for (int i = 0; i < 40; ++i) std::ofstream(path + "/Data/MainMenu/Gate/pic" + std::to_string(i) + ".tga") << "x";
        platform::SetBaseFolder(path);
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};
void UseBenchFolder() { static BenchFolder folder; }

void BM_OpenGameFile(benchmark::State& state) {
    UseBenchFolder();
    platform::UseOpenat2ForTests(state.range(0) == 1);
    const char* path = state.range(1) == 0 ? "Data\\MainMenu\\Gate\\pic7.tga" : "DATA\\mainmenu\\GATE\\PIC7.TGA";
    for (auto _ : state) {
        FILE* f = platform::OpenFile(path, "rb");
        if (!f) state.SkipWithError("not found");
        else std::fclose(f);
    }
    platform::UseOpenat2ForTests(true);
}
// Args: openat2 (1) or walk (0); exact spelling (0) or another case (1).
BENCHMARK(BM_OpenGameFile)->Args({1, 0})->Args({0, 0})->Args({1, 1})->Args({0, 1});

}  // namespace
