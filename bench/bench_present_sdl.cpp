// The present path of the SDL backend: a 640 x 480 RGB565 frame converted
// and scaled into the window's own pixels and shown, paced to the display's
// refresh; a frame that did not change keeps only the pacing. The changed
// frame is set against a memcpy of the window's bytes into its pixels in the
// same run (the floor). The doubled 1280 x 960 window where the desktop has
// room for it (run under `xvfb-run -s "-screen 0 1920x1080x24"` for the 2x
// figure), else full screen. Then the whole game at the title and in a stage
// at rest, as the processor use of the process (every thread) over the wall
// time, beside a loop that only sleeps to the refresh (the floor of both).
// The dummy video driver unless SDL_VIDEODRIVER (or a DISPLAY) says
// otherwise.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "engine/app/WinMain.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/GameWindow.h"
#include "platform/sdl/SdlWindow.h"

#ifndef PLOMVER_GAME_DIR
#define PLOMVER_GAME_DIR ""
#endif

namespace fs = std::filesystem;

namespace {

using bench_clock::CpuNow;
using bench_clock::Now;

// Arg 1: paced to the display's refresh, as the game runs; arg 0: presents
// back to back (the present's own cost, comparable with the floor).
void Present(benchmark::State& state, bool changing) {
    const bool paced = state.range(0) == 1;
    platform::Window* window = platform::CreateGameWindow("plomver-bench", "Plomver Ruzo bench", true);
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
    // The floor: the window's bytes written once by memcpy.
    SDL_Surface* surface = window->surface;
    const size_t bytes = static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h);
    std::vector<uint8_t> whole(bytes, 0x40);
    const int floorRuns = 200;
    const double floorCpu0 = CpuNow();
    for (int i = 0; i < floorRuns; ++i) {
        whole[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        std::memcpy(surface->pixels, whole.data(), bytes);
        benchmark::ClobberMemory();
    }
    const double floorMs = (CpuNow() - floorCpu0) * 1000.0 / floorRuns;
    if (!paced)
        window->refreshSeconds = 0;
    platform::DisplayPresent(a.data(), 640, 640, 480);  // the bars again
    rusage ru0;
    getrusage(RUSAGE_SELF, &ru0);
    const double wall0 = Now(), cpu0 = CpuNow();
    int64_t n = 0;
    for (auto _ : state) {
        const std::vector<uint16_t>& f = changing && (n & 1) ? b : a;
        platform::DisplayPresent(f.data(), 640, 640, 480);
        ++n;
    }
    const double wall = Now() - wall0, cpu = CpuNow() - cpu0;
    rusage ru1;
    getrusage(RUSAGE_SELF, &ru1);
    state.counters["faults_per_present"] = n ? static_cast<double>(ru1.ru_minflt - ru0.ru_minflt) / n : 0.0;
    const double cpuMs = n ? cpu * 1000.0 / static_cast<double>(n) : 0.0;
    state.counters["cpu_ms_per_present"] = cpuMs;
    state.counters["wall_ms_per_present"] = n ? wall * 1000.0 / static_cast<double>(n) : 0.0;
    state.counters["cpu_percent"] = wall > 0 ? 100.0 * cpu / wall : 0.0;
    state.counters["memcpy_floor_ms"] = floorMs;
    state.counters["times_floor"] = floorMs > 0 ? cpuMs / floorMs : 0.0;
    std::printf("%s frame%s into %d x %d (picture %d x %d): %.3f ms of processor a present, floor %.3f ms, %.2f x%s\n",
                changing ? "changed" : "unchanged", paced ? ", paced," : "", surface->w, surface->h, window->picture.w, window->picture.h,
                cpuMs, floorMs, floorMs > 0 ? cpuMs / floorMs : 0.0,
                changing && !paced ? " (goal at most 2.5 x)" : "");
    platform::DestroyGameWindow(window);
}
void BM_PresentChangedFrame(benchmark::State& state) { Present(state, true); }
void BM_PresentUnchangedFrame(benchmark::State& state) { Present(state, false); }
BENCHMARK(BM_PresentChangedFrame)->Arg(0)->Arg(1)->Iterations(240)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentUnchangedFrame)->Arg(0)->Arg(1)->Iterations(240)->Unit(benchmark::kMillisecond);

// The game in a scene: one second to settle (seven for a stage, which loads
// its board and then plays its five-second opening before it rests), then
// ten measured. Arg 0: the title (the cards fade in
// and out; about two frames in five change); arg 1: a stage nobody plays.
void BM_SceneProcessorUse(benchmark::State& state) {
    const bool stage = state.range(0) == 1;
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
        host.SetStartScene(stage ? "SCENE_PLAY_VELMORA" : "SCENE_TITLE");
        const double settle = stage ? 7.0 : 1.0;
        if (!host.Start()) {
            state.SkipWithError("the game did not start");
            break;
        }
        uint32_t prev = platform::GetTickCount32();
        const double start = Now();
        double wall0 = 0, cpu0 = 0;
        int frames = 0;
        // Each measured second on its own: what the scene does changes
        // within the ten (a stage opens with its intro, then a page comes up).
        double secondWall = 0, secondCpu = 0;
        std::string seconds;
        auto closeSecond = [&] {
            const double w = Now(), c = CpuNow();
            char part[16];
            std::snprintf(part, sizeof part, " %.1f", 100.0 * (c - secondCpu) / (w - secondWall));
            seconds += part;
            secondWall = w;
            secondCpu = c;
        };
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
            if (wall0 == 0 && t >= settle) {
                wall0 = secondWall = Now();
                cpu0 = secondCpu = CpuNow();
            } else if (wall0 != 0) {
                ++frames;
                if (Now() - secondWall >= 1.0)
                    closeSecond();
            }
            if (t >= settle + 10.0)
                break;
        }
        const double wall = Now() - wall0, cpu = CpuNow() - cpu0;
        if (wall0 != 0 && Now() - secondWall > 0.5)
            closeSecond();  // the last second, cut by the end of the ten
        host.Shutdown();
        percent = wall0 != 0 && wall > 0 ? 100.0 * cpu / wall : 0.0;
        state.counters["cpu_percent_of_a_core"] = percent;
        state.counters["frames_per_s"] = wall > 0 ? frames / wall : 0.0;
        std::printf("%s, second by second (%% of a core):%s\n", stage ? "a stage at rest" : "the title", seconds.c_str());
    }
    std::printf("%s: %.1f %% of a core (processor time of every thread of the process over 10 s of wall time, "
                "after %s to settle)%s\n",
                stage ? "a stage at rest" : "the title", percent, stage ? "7 s" : "1 s",
                stage ? "; goal at most 3 %" : "");
    platform::SetBaseFolder("");
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_SceneProcessorUse)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor of any loop paced to the refresh: a loop that does nothing but
// sleep to the next 60th of a second, for five seconds, measured in the same
// run as the scenes. What a wake-up costs depends on the machine (on a
// virtual machine it is far from free).
void BM_SleepOnlyLoop(benchmark::State& state) {
    const long period = 1000000000L / 60;
    double percent = 0;
    for (auto _ : state) {
        timespec next;
        clock_gettime(CLOCK_MONOTONIC, &next);
        const double wall0 = Now(), cpu0 = CpuNow();
        for (int i = 0; i < 300; ++i) {
            next.tv_nsec += period;
            if (next.tv_nsec >= 1000000000L) {
                next.tv_nsec -= 1000000000L;
                ++next.tv_sec;
            }
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        }
        percent = 100.0 * (CpuNow() - cpu0) / (Now() - wall0);
        state.counters["cpu_percent_of_a_core"] = percent;
    }
    std::printf("a loop that only sleeps to the refresh (the floor of any paced loop): %.2f %% of a core\n", percent);
}
BENCHMARK(BM_SleepOnlyLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The one-copy lock lives in the per-user runtime folder: a private one,
    // so a running game does not stop the benchmark.
    char rt[] = "/tmp/plomver-bench-rt-XXXXXX";
    if (mkdtemp(rt)) {
        setenv("XDG_RUNTIME_DIR", rt, 1);
        // Nothing the game writes reaches the real home folder.
        setenv("XDG_DATA_HOME", (std::string(rt) + "/data").c_str(), 1);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(rt, ec);
    return 0;
}
