// One frame's blur step behind a dialog: a twelfth of the 640 x 480 snapshot
// (25,600 pixels) averaged over its 3 x 3 neighbours, the step the game runs
// every drawn frame while a dialog or a tutorial page is up. Reports the
// nanoseconds a pixel and the share of a core at sixty frames a second.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchClock.h"
#include "play/PlayBlur.h"

namespace {

void BM_BlurOverlayStep(benchmark::State& state) {
    Surface snapshot, work;
    if (snapshot.Create(kOverlayWidth, kOverlayHeight) != 1 || work.Create(kOverlayWidth, kOverlayHeight) != 1) {
        state.SkipWithError("no surfaces");
        return;
    }
    int pitch = 0;
    uint16_t* p = snapshot.LockPixels(&pitch);
    uint32_t seed = 1;
    for (int y = 0; y < kOverlayHeight; ++y)
        for (int x = 0; x < kOverlayWidth; ++x) {
            seed = seed * 1103515245u + 12345u;
            p[y * pitch + x] = static_cast<uint16_t>(seed >> 16);
        }
    snapshot.UnlockPixels();
    // Passes enough that the blur never completes while measured.
    const int passes = 1 << 20;
    int progress = 0;
    const double cpu0 = bench_clock::CpuNow();
    for (auto _ : state) {
        BlurOverlayStep(&snapshot, &work, &progress, passes);
        benchmark::DoNotOptimize(progress);
    }
    const double steps = static_cast<double>(state.iterations());
    const double secondsPerStep = steps > 0 ? (bench_clock::CpuNow() - cpu0) / steps : 0.0;
    state.counters["ns_per_pixel"] = secondsPerStep * 1e9 / kBlurStepPixels;
    state.counters["percent_of_a_core_at_60_fps"] = secondsPerStep * 60.0 * 100.0;
}
BENCHMARK(BM_BlurOverlayStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
