// The present path of the SDL backend: a 640 x 480 RGB565 frame converted
// and scaled into the window's own pixels and shown, paced to the display's
// refresh; a frame that did not change keeps only the pacing. A frame that
// changed everywhere is set against a memcpy of the window's bytes into its
// pixels in the same run (the floor), at 1024 x 768 and 1366 x 768 (filtered)
// and 1280 x 960 (doubled) on the dummy driver; a moving egg-sized square
// shows what a small change costs. Then the whole game at the title, the main
// menu, a stage at rest and a stage clicked every half second, as the
// processor use of the process (every thread) over the wall time, beside a
// loop that only sleeps to the refresh measured in the same run (the floor);
// and the present's own processor time a second in those scenes, from their
// frames recorded and shown again, beside comparing each frame with the one
// before (the floor of a present that shows only changes). Run the scenes under
// `xvfb-run -s "-screen 0 1280x1024x24"`. The dummy video driver unless
// SDL_VIDEODRIVER (or a DISPLAY) says otherwise.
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
#include "ScenePlayer.h"
#include "engine/app/WinMain.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "engine/gfx/Gf2D.h"
#include "gwk/Dialog.h"
#include "platform/Files.h"
#include "platform/GameWindow.h"
#include "platform/sdl/SdlWindow.h"
#include "play/Board.h"
#include "play/PlayPopups.h"
#include "play/PlayScene.h"
#include "play/SortedGroupList.h"

#ifndef PLOMVER_GAME_DIR
#define PLOMVER_GAME_DIR ""
#endif

namespace fs = std::filesystem;

using benchplayer::ClickLargestGroup;
using benchplayer::CurrentPlayScene;
using benchplayer::DismissPages;

namespace {

using bench_clock::CpuNow;
using bench_clock::Now;

// The window sizes the present is measured at on the dummy driver: the
// desktop's own 1024 x 768 and 1366 x 768 (both filtered, the second with
// bars) and 1280 x 960 (every pixel doubled).
struct PresentSize {
    int w, h;
    double goal;  // times the memcpy floor
};
const PresentSize kPresentSizes[] = {{1024, 768, 4.0}, {1366, 768, 4.0}, {1280, 960, 2.5}};

// The window at that size; false (and skipped) where it could not be made.
platform::Window* OpenPresentWindow(benchmark::State& state, const PresentSize& size) {
    platform::Window* window = platform::CreateGameWindow("plomver-bench", "Plomver Ruzo bench", false);
    if (!window) {
        state.SkipWithError("no window");
        return nullptr;
    }
    platform::ShowGameWindow(window);
    if (!std::getenv("DISPLAY")) {
        SDL_SetWindowFullscreen(window->sdl, 0);
        SDL_SetWindowSize(window->sdl, size.w, size.h);
        platform::Event e;
        while (platform::PollEvent(&e)) {
        }
    }
    if (!platform::DisplayInit(window, 640, 480, false)) {
        platform::DestroyGameWindow(window);
        state.SkipWithError("no display");
        return nullptr;
    }
    return window;
}

// The window's bytes written once by memcpy: the floor of a present that
// writes all of them.
double MemcpyFloorMs(SDL_Surface* surface) {
    const size_t bytes = static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h);
    std::vector<uint8_t> whole(bytes, 0x40);
    const int floorRuns = 200;
    const double cpu0 = CpuNow();
    for (int i = 0; i < floorRuns; ++i) {
        whole[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        std::memcpy(surface->pixels, whole.data(), bytes);
        benchmark::ClobberMemory();
    }
    return (CpuNow() - cpu0) * 1000.0 / floorRuns;
}

enum class Change { kEverything, kMovingSprite, kNothing };

// Arg 0: the window size (kPresentSizes); arg 1: 1 paced to the display's
// refresh, as the game runs, 0 presents back to back (the present's own
// cost, comparable with the floor).
void Present(benchmark::State& state, Change change) {
    const PresentSize& size = kPresentSizes[state.range(0)];
    const bool paced = state.range(1) == 1;
    platform::Window* window = OpenPresentWindow(state, size);
    if (!window)
        return;
    std::vector<uint16_t> a(640 * 480), b(640 * 480);
    for (size_t i = 0; i < a.size(); ++i) {
        a[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
        b[i] = static_cast<uint16_t>(~a[i]);
    }
    platform::DisplayPresent(a.data(), 640, 640, 480);
    SDL_Surface* surface = window->surface;
    const double floorMs = MemcpyFloorMs(surface);
    if (!paced)
        window->refreshSeconds = 0;
    platform::DisplayPresent(a.data(), 640, 640, 480);  // the bars again
    rusage ru0;
    getrusage(RUSAGE_SELF, &ru0);
    const double wall0 = Now(), cpu0 = CpuNow();
    int64_t n = 0;
    for (auto _ : state) {
        if (change == Change::kMovingSprite) {
            // An egg-sized square moving 3 pixels a frame over the still frame.
            b = a;
            const int x0 = static_cast<int>(100 + 3 * (n % 120)), y0 = 200;
            for (int y = y0; y < y0 + 46; ++y)
                std::fill_n(&b[static_cast<size_t>(y) * 640 + static_cast<size_t>(x0)], 46, uint16_t{0xFFE0});
            platform::DisplayPresent(b.data(), 640, 640, 480);
        } else {
            const std::vector<uint16_t>& f = change == Change::kEverything && (n & 1) ? b : a;
            platform::DisplayPresent(f.data(), 640, 640, 480);
        }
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
    const char* what = change == Change::kEverything     ? "changed frame"
                       : change == Change::kMovingSprite ? "moving sprite"
                                                         : "unchanged frame";
    char goal[48] = "";
    if (change == Change::kEverything && !paced)
        std::snprintf(goal, sizeof goal, " (goal at most %.1f x)", size.goal);
    std::printf("%s%s into %d x %d (picture %d x %d): %.3f ms of processor a present, floor %.3f ms, %.2f x%s\n", what,
                paced ? ", paced," : "", surface->w, surface->h, window->picture.w, window->picture.h, cpuMs, floorMs,
                floorMs > 0 ? cpuMs / floorMs : 0.0, goal);
    platform::DestroyGameWindow(window);
}
void BM_PresentChangedFrame(benchmark::State& state) { Present(state, Change::kEverything); }
void BM_PresentMovingSprite(benchmark::State& state) { Present(state, Change::kMovingSprite); }
void BM_PresentUnchangedFrame(benchmark::State& state) { Present(state, Change::kNothing); }
BENCHMARK(BM_PresentChangedFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({0, 1})
    ->Iterations(240)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentMovingSprite)->Args({0, 0})->Args({2, 0})->Iterations(240)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentUnchangedFrame)->Args({0, 0})->Args({0, 1})->Iterations(240)->Unit(benchmark::kMillisecond);

// The floor of any loop paced to the refresh: a loop that does nothing but
// sleep to the next 60th of a second, for five seconds, measured in the same
// run as the scenes (which come after it). What a wake-up costs depends on
// the machine (on a virtual machine it is far from free).
double g_sleepFloorPercent = -1;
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
    g_sleepFloorPercent = percent;
    std::printf("a loop that only sleeps to the refresh (the floor of any paced loop): %.2f %% of a core\n", percent);
}
BENCHMARK(BM_SleepOnlyLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

// The scenes measured, with the most their share of a core may stand above
// the sleep-only loop (negative: no goal).
struct SceneCase {
    const char* label;
    const char* scene;
    double settle;       // seconds before the ten measured
    double replaySettle; // seconds before the frames replayed are recorded
    bool clicks;         // the largest group clicked every half second
    bool dismissPages;   // trophy and tutorial pages pressed away as they open
    double goalPoints;
};
const SceneCase kScenes[] = {
    {"the title", "SCENE_TITLE", 1.0, 1.0, false, false, -1},
    {"the main menu", "SCENE_MAIN_MENU", 2.0, 2.0, false, false, 1.0},
    // The replay waits until the stage's first page has come up and rests.
    {"a stage at rest", "SCENE_PLAY_VELMORA", 7.0, 20.0, false, false, 1.5},
    {"a stage with a click every 0.5 s", "SCENE_PLAY_VELMORA", 7.0, 20.0, true, false, 2.0},
    // The stage running on with nobody playing: its clock and its eggs' own
    // animations change small parts of the screen.
    {"a stage at rest, its pages pressed away", "SCENE_PLAY_VELMORA", 7.0, 20.0, false, true, 1.5},
};


// A fresh copy of the game folder for one run, removed again at the end.
class GameFolder {
public:
    GameFolder() {
        char tmpl[] = "/tmp/plomver-bench-present-XXXXXX";
        if (mkdtemp(tmpl)) {
            folder_ = tmpl;
            std::error_code ec;
            fs::copy(PLOMVER_GAME_DIR, folder_, fs::copy_options::recursive, ec);
            platform::SetBaseFolder(folder_);
        }
    }
    ~GameFolder() {
        platform::SetBaseFolder("");
        std::error_code ec;
        if (!folder_.empty())
            fs::remove_all(folder_, ec);
    }
    bool Made() const { return !folder_.empty(); }

private:
    std::string folder_;
};

// Runs the game in the scene: `settle` seconds, then `seconds` more, with
// `measured` (host, seconds since the settling ended) called after each of
// those frames and the clicks made. False where the game did not start.
template <typename F>
bool RunScene(const SceneCase& c, double settle, double seconds, F&& measured) {
    GameHost host;
    host.SetStartScene(c.scene);
    if (!host.Start())
        return false;
    uint32_t prev = platform::GetTickCount32();
    const double start = Now();
    double nextClick = c.settle;  // the clicks begin when the stage rests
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
        if (c.dismissPages)
            DismissPages(host);
        if (c.clicks && t >= nextClick) {
            ClickLargestGroup(host);
            nextClick += 0.5;
        }
        if (t < settle)
            continue;
        measured(host, t - settle);
        if (t >= settle + seconds)
            break;
    }
    host.Shutdown();
    return true;
}

// The game in a scene: a while to settle (seven seconds for a stage, which
// loads its board and then plays its five-second opening before it rests),
// then ten measured: the processor use of the process (every thread) over
// the wall time, beside the sleep-only loop. Arg: kScenes.
void BM_SceneProcessorUse(benchmark::State& state) {
    const SceneCase& c = kScenes[state.range(0)];
    GameFolder folder;
    if (!folder.Made()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    double percent = 0;
    for (auto _ : state) {
        double wall0 = 0, cpu0 = 0;
        int frames = 0;
        // Each measured second on its own: what the scene does changes
        // within the ten (a stage opens with its intro, then a page comes up).
        double secondWall = 0, secondCpu = 0;
        std::string seconds;
        auto closeSecond = [&] {
            const double w = Now(), cpu = CpuNow();
            char part[16];
            std::snprintf(part, sizeof part, " %.1f", 100.0 * (cpu - secondCpu) / (w - secondWall));
            seconds += part;
            secondWall = w;
            secondCpu = cpu;
        };
        const bool ran = RunScene(c, c.settle, 10.0, [&](GameHost&, double) {
            if (wall0 == 0) {
                wall0 = secondWall = Now();
                cpu0 = secondCpu = CpuNow();
                return;
            }
            ++frames;
            if (Now() - secondWall >= 1.0)
                closeSecond();
        });
        if (!ran) {
            state.SkipWithError("the game did not start");
            break;
        }
        const double wall = Now() - wall0, cpu = CpuNow() - cpu0;
        if (wall0 != 0 && Now() - secondWall > 0.5)
            closeSecond();  // the last second, cut by the end of the ten
        percent = wall0 != 0 && wall > 0 ? 100.0 * cpu / wall : 0.0;
        state.counters["cpu_percent_of_a_core"] = percent;
        state.counters["frames_per_s"] = wall > 0 ? frames / wall : 0.0;
        std::printf("%s, second by second (%% of a core):%s\n", c.label, seconds.c_str());
    }
    const double floor = g_sleepFloorPercent;
    char goal[48] = "";
    if (c.goalPoints >= 0)
        std::snprintf(goal, sizeof goal, " (goal at most %.1f)", c.goalPoints);
    std::printf("%s: %.2f %% of a core, floor %.2f %% (the sleep-only loop), %.2f points above it%s\n", c.label,
                percent, floor, percent - floor, goal);
}
BENCHMARK(BM_SceneProcessorUse)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

// The present's own processor time in a scene: four seconds of the game's
// frames recorded after it settled (a stage twenty seconds in, at rest), then shown again on a window of the same
// size back to back, four times over; the processor time of one present
// times 60 is its time a second. Set against comparing each frame with the
// one before (the floor of any present that shows only changes). Arg: kScenes.
void BM_PresentReplay(benchmark::State& state) {
    const SceneCase& c = kScenes[state.range(0)];
    GameFolder folder;
    if (!folder.Made()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::vector<std::vector<uint16_t>> frames;
    const bool ran = RunScene(c, c.replaySettle, 4.0, [&](GameHost& host, double) {
        const Surface* back = host.GetApplication()->GetGameSystem()->m_gf2d.GetBackBuffer();
        const uint16_t* p = back->GetPixels();
        frames.emplace_back(p, p + static_cast<size_t>(back->GetPitch()) * 480);
    });
    if (!ran || frames.empty()) {
        state.SkipWithError("the game did not start");
        return;
    }
    platform::Window* window = OpenPresentWindow(state, kPresentSizes[0]);
    if (!window)
        return;
    platform::DisplayPresent(frames.back().data(), 640, 640, 480);
    // The floor: each frame compared with the one before it, as any present
    // that shows only changes must, in the order the replay shows them: the
    // last frame, then every frame four times over (each round's first frame
    // follows the last).
    double compare = 0;
    size_t equal = 0;
    std::vector<uint16_t> drawn(640 * 480), last = frames.back();
    for (int round = 0; round < 4; ++round)
        for (size_t i = 0; i < frames.size(); ++i) {
            std::memcpy(drawn.data(), frames[i].data(), drawn.size() * 2);
            const double cmp0 = CpuNow();
            equal += std::memcmp(drawn.data(), last.data(), drawn.size() * 2) == 0;
            benchmark::DoNotOptimize(equal);
            compare += CpuNow() - cmp0;
            last.swap(drawn);
        }
    const double floorMs = compare * 1000.0 / (4.0 * static_cast<double>(frames.size())) * 60.0;
    window->refreshSeconds = 0;
    int64_t n = 0;
    double cpu = 0;
    // Each frame is first copied into one back buffer, untimed, so that it
    // is in the cache as the game's freshly drawn frame would be.
    std::vector<uint16_t> back(640 * 480);
    for (auto _ : state) {
        for (int round = 0; round < 4; ++round)
            for (size_t i = 0; i < frames.size(); ++i) {
                std::memcpy(back.data(), frames[i].data(), back.size() * 2);
                const double cpu0 = CpuNow();
                platform::DisplayPresent(back.data(), 640, 640, 480);
                cpu += CpuNow() - cpu0;
                ++n;
            }
    }
    const double msPerS = n ? cpu * 1000.0 / static_cast<double>(n) * 60.0 : 0.0;
    state.counters["present_ms_per_s"] = msPerS;
    std::printf("%s: the present's own processor time %.2f ms a second at 60 frames a second into %d x %d, "
                "floor %.2f ms (each frame compared with the one before); %zu of %zu frames unchanged; goal at most "
                "a quarter of the full-row present's\n",
                c.label, msPerS, window->surface->w, window->surface->h, floorMs, equal / 4, frames.size());
    platform::DestroyGameWindow(window);
}
BENCHMARK(BM_PresentReplay)->DenseRange(1, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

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
