// The present path of the SDL backend: a 640 x 480 RGB565 frame converted
// into the streaming texture, scaled onto the window and presented, paced to
// the display's refresh; a frame that did not change keeps only the pacing.
// Then the whole game at the title, as the processor use of the process
// (every thread) over the wall time. Arg 0: SDL's default renderer; arg 1:
// the software renderer, as on a machine without a GPU. The dummy video
// driver unless SDL_VIDEODRIVER (or a DISPLAY with SDL_VIDEODRIVER=x11) says
// otherwise.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "engine/app/WinMain.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/GameWindow.h"

#ifndef PLOMVER_GAME_DIR
#define PLOMVER_GAME_DIR ""
#endif

namespace fs = std::filesystem;

namespace {

using bench_clock::CpuNow;
using bench_clock::Now;

void ChooseRenderer(const benchmark::State& state) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, state.range(0) == 1 ? "software" : "");
}

void Present(benchmark::State& state, bool changing) {
    ChooseRenderer(state);
    platform::Window* window = platform::CreateGameWindow("plomver-bench", "Plomver Ruzo bench", false);
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    platform::ShowGameWindow(window);
    if (!platform::DisplayInit(window, 640, 480, false)) {
        platform::DestroyGameWindow(window);
        state.SkipWithError("no display");
        return;
    }
    std::vector<uint16_t> a(640 * 480), b(640 * 480);
    for (size_t i = 0; i < a.size(); ++i) {
        a[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
        b[i] = static_cast<uint16_t>(~a[i]);
    }
    platform::DisplayPresent(a.data(), 640, 640, 480);
    const double wall0 = Now(), cpu0 = CpuNow();
    int64_t n = 0;
    for (auto _ : state) {
        const std::vector<uint16_t>& f = changing && (n & 1) ? b : a;
        platform::DisplayPresent(f.data(), 640, 640, 480);
        ++n;
    }
    const double wall = Now() - wall0, cpu = CpuNow() - cpu0;
    state.counters["cpu_ms_per_present"] = n ? cpu * 1000.0 / static_cast<double>(n) : 0.0;
    state.counters["wall_ms_per_present"] = n ? wall * 1000.0 / static_cast<double>(n) : 0.0;
    state.counters["cpu_percent"] = wall > 0 ? 100.0 * cpu / wall : 0.0;
    platform::DestroyGameWindow(window);
}
void BM_PresentChangedFrame(benchmark::State& state) { Present(state, true); }
void BM_PresentUnchangedFrame(benchmark::State& state) { Present(state, false); }
BENCHMARK(BM_PresentChangedFrame)->Arg(0)->Arg(1)->Iterations(240)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentUnchangedFrame)->Arg(0)->Arg(1)->Iterations(240)->Unit(benchmark::kMillisecond);

// The game at the title: one second to settle, then ten measured (the cards
// fade in and out; about two frames in five change).
void BM_TitleProcessorUse(benchmark::State& state) {
    ChooseRenderer(state);
    char tmpl[] = "/tmp/plomver-bench-present-XXXXXX";
    if (!mkdtemp(tmpl)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string folder = tmpl;
    std::error_code ec;
    fs::copy(PLOMVER_GAME_DIR, folder, fs::copy_options::recursive, ec);
    platform::SetBaseFolder(folder);
    double percent = 0;
    for (auto _ : state) {
        GameHost host;
        host.SetStartScene("SCENE_TITLE");
        if (!host.Start()) {
            state.SkipWithError("the game did not start");
            break;
        }
        uint32_t prev = platform::GetTickCount32();
        const double start = Now();
        double wall0 = 0, cpu0 = 0;
        int frames = 0;
        for (;;) {
            platform::Event e;
            if (platform::PollEvent(&e)) {
                if (!host.Dispatch(e))
                    break;
                continue;
            }
            const uint32_t now = platform::GetTickCount32();
            if (!host.Frame(static_cast<float>(now - prev) * 0.001f))
                break;
            prev = now;
            const double t = Now() - start;
            if (wall0 == 0 && t >= 1.0) {
                wall0 = Now();
                cpu0 = CpuNow();
            } else if (wall0 != 0) {
                ++frames;
            }
            if (t >= 11.0)
                break;
        }
        const double wall = Now() - wall0, cpu = CpuNow() - cpu0;
        host.Shutdown();
        percent = wall0 != 0 && wall > 0 ? 100.0 * cpu / wall : 0.0;
        state.counters["cpu_percent_of_a_core"] = percent;
        state.counters["frames_per_s"] = wall > 0 ? frames / wall : 0.0;
    }
    std::printf("title (%s renderer): %.1f %% of a core\n", state.range(0) == 1 ? "software" : "default", percent);
    platform::SetBaseFolder("");
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_TitleProcessorUse)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The one-copy lock lives in the per-user runtime folder: a private one,
    // so a running game does not stop the benchmark.
    char rt[] = "/tmp/plomver-bench-rt-XXXXXX";
    if (mkdtemp(rt))
        setenv("XDG_RUNTIME_DIR", rt, 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(rt, ec);
    return 0;
}
