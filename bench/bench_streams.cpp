// Save and load of a stage-sized container, NameMap lookups as the image
// cache and sprite collections do them, and opening a game file through the
// resolver (three folders deep, spelt as on disk or in another letter case,
// which lists each folder; with the kernel's one-call resolution and with the
// folder-by-folder walk).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/CompressedFile.h"
#include "engine/core/NameMap.h"
#include "engine/core/String.h"
#include "platform/FileTestSeams.h"
#include "platform/Files.h"

namespace {

// A temporary base folder for the whole run, made on first use (not at
// static initialisation, before the platform's own statics exist).
struct BenchFolder {
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "plomver-bench-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()) == nullptr) std::abort();
        path = buf.data();
        platform::SetBaseFolder(path);
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};
void UseBenchFolder() { static BenchFolder folder; }

// 200 KB of int32 records the way a stage file holds them: mostly small
// values (egg colours, levels, flags) with a share of larger counters.
std::vector<int32_t> StageRecords() {
    std::vector<int32_t> v(200 * 1024 / 4);
    uint32_t s = 12345;
    for (int32_t& x : v) {
        s = s * 214013u + 2531011u;
        const uint32_t r = (s >> 16) & 0x7FFF;
        x = r % 8 == 0 ? static_cast<int32_t>(r * 37) : static_cast<int32_t>(r % 4);
    }
    return v;
}

void Save(const std::vector<int32_t>& records) {
    CompressedFileWriter w;
    w.Open(String("Current.Opt"));
    for (const int32_t& x : records) w.Write(&x, 4);
    if (!w.Close()) std::abort();
}

size_t Load(std::vector<int32_t>* records) {
    CompressedFileReader r(String("Current.Opt"));
    size_t n = 0;
    while (n < records->size() && r.Read(&(*records)[n], 4) == 4) ++n;
    return n;
}

// Record by record through the writer (compress, atomic replace with sync),
// then back through the reader.
void BM_ContainerRoundTrip(benchmark::State& state) {
    UseBenchFolder();
    const std::vector<int32_t> records = StageRecords();
    std::vector<int32_t> back(records.size());
    for (auto _ : state) {
        Save(records);
        benchmark::DoNotOptimize(Load(&back));
    }
    if (back != records) state.SkipWithError("round trip changed the records");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(records.size() * 4));
}
BENCHMARK(BM_ContainerRoundTrip)->Unit(benchmark::kMillisecond);

void BM_ContainerLoad(benchmark::State& state) {
    UseBenchFolder();
    const std::vector<int32_t> records = StageRecords();
    Save(records);
    std::vector<int32_t> back(records.size());
    for (auto _ : state) benchmark::DoNotOptimize(Load(&back));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(records.size() * 4));
}
BENCHMARK(BM_ContainerLoad)->Unit(benchmark::kMicrosecond);

// Upper-cased picture names, as the sprite model asks for them.
std::vector<String> PictureNames(int n) {
    std::vector<String> names;
    for (int i = 0; i < n; ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "DATA\\%s\\PART_%04d.TGA", i % 3 == 0 ? "MAINMENU" : "PLAY", (i * 7919) % 10000);
        names.emplace_back(buf);
    }
    return names;
}

void BM_NameMapFind(benchmark::State& state) {
    const std::vector<String> names = PictureNames(static_cast<int>(state.range(0)));
    NameMap<int> map;
    std::vector<int> values(names.size());
    for (size_t i = 0; i < names.size(); ++i) map.Insert(names[i], &values[i]);
    const String missing("DATA\\PLAY\\NOT_THERE.TGA");
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.Find(names[i]));
        benchmark::DoNotOptimize(map.Find(missing));
        if (++i == names.size()) i = 0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
}
BENCHMARK(BM_NameMapFind)->Arg(16)->Arg(256)->Arg(2048);

void BM_OpenGameFile(benchmark::State& state) {
    UseBenchFolder();
    std::error_code ec;
    const std::string folder = platform::GetBaseFolder() + "/Data/MainMenu/Gate";
    std::filesystem::create_directories(folder, ec);
    for (int i = 0; i < 40; ++i) std::fclose(std::fopen((folder + "/pic" + std::to_string(i) + ".tga").c_str(), "wb"));
    platform::UseOpenat2ForTests(state.range(0) == 1);
    const char* path = state.range(1) == 0 ? "Data\\MainMenu\\Gate\\pic7.tga" : "DATA\\mainmenu\\GATE\\PIC7.TGA";
    for (auto _ : state) {
        FILE* f = platform::OpenFile(path, "rb");
        if (!f) {
            state.SkipWithError("not found");
            break;
        }
        std::fclose(f);
    }
    platform::UseOpenat2ForTests(true);
}
// Args: openat2 (1) or the walk (0); the spelling on disk (0) or another case (1).
BENCHMARK(BM_OpenGameFile)->Args({1, 0})->Args({0, 0})->Args({1, 1})->Args({0, 1});

}  // namespace
