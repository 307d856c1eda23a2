// The first present into a new window surface: on X11 the surface is a fresh
// shared-memory segment, and the present's write of a whole 1920 x 1080 frame
// takes each of its pages from the system one fault at a time. Measured on a
// fresh segment each iteration, the way the X11 driver makes one (System V
// shared memory): the plain first write; the display's one call that maps
// the pages (sdl::MapPixelPages) and then the write; the same with a write to
// each page between them (what a helper thread did while the first frame was
// made); and a write into pages already mapped (the floor). Manual time, in
// milliseconds per new surface, ten surfaces a run; map_ms is the part before
// the write. On a virtual machine the write after the call takes no page
// fault of the process's own and still costs most of the rest: the host maps
// each page at its first touch, which only a touch on another thread could
// hide.
#include <benchmark/benchmark.h>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>

#include "platform/sdl/SdlWindow.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr size_t kBytes = size_t(kWidth) * kHeight * 4;

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A new segment, attached; null where the system has no shared memory.
uint32_t* NewSegment() {
    const int id = shmget(IPC_PRIVATE, kBytes, IPC_CREAT | 0600);
    if (id < 0)
        return nullptr;
    void* at = shmat(id, nullptr, 0);
    shmctl(id, IPC_RMID, nullptr);  // goes with its last detach
    return at == reinterpret_cast<void*>(-1) ? nullptr : static_cast<uint32_t*>(at);
}

// Every pixel written row by row, as the scaler writes a whole frame.
void WriteFrame(uint32_t* pixels, uint32_t colour) {
    for (int y = 0; y < kHeight; ++y) {
        uint32_t* row = pixels + size_t(y) * kWidth;
        for (int x = 0; x < kWidth; ++x)
            row[x] = colour + uint32_t(x);
    }
    benchmark::DoNotOptimize(pixels);
    benchmark::ClobberMemory();
}

void TouchEachPage(uint32_t* pixels) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    volatile uint8_t* bytes = reinterpret_cast<uint8_t*>(pixels);
    for (size_t at = 0; at < kBytes; at += page)
        bytes[at] = bytes[at];
}

enum class Way { PlainWrite, MapThenWrite, MapTouchThenWrite, AlreadyMapped };

void FirstWrite(benchmark::State& state, Way way) {
    double mapSeconds = 0;
    for (auto _ : state) {
        uint32_t* pixels = NewSegment();
        if (!pixels) {
            state.SkipWithError("no shared memory");
            return;
        }
        if (way == Way::AlreadyMapped)
            WriteFrame(pixels, 1);
        const double start = Seconds();
        if (way == Way::MapThenWrite || way == Way::MapTouchThenWrite)
            platform::sdl::MapPixelPages(pixels, kBytes);
        if (way == Way::MapTouchThenWrite)
            TouchEachPage(pixels);
        const double mapped = Seconds();
        WriteFrame(pixels, 2);
        const double end = Seconds();
        mapSeconds += mapped - start;
        state.SetIterationTime(end - start);
        shmdt(pixels);
    }
    state.counters["map_ms"] =
        benchmark::Counter(mapSeconds * 1e3 / static_cast<double>(state.iterations()));
}

BENCHMARK_CAPTURE(FirstWrite, plain_write, Way::PlainWrite)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstWrite, map_then_write, Way::MapThenWrite)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstWrite, map_touch_then_write, Way::MapTouchThenWrite)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstWrite, already_mapped, Way::AlreadyMapped)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
