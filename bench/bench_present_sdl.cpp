// The present path of the SDL backend: a 640 x 480 RGB565 frame converted
// and scaled into the window's own pixels and shown, paced to the display's
// refresh; a frame that did not change keeps only the pacing. A frame that
// changed everywhere is set against a memcpy of the window's bytes into its
// pixels in the same run (the floor), at 1024 x 768 and 1366 x 768 (filtered)
// and 1280 x 960 (doubled) on the dummy driver; a moving egg-sized square
// shows what a small change costs. Then the whole game at the title, the main
// menu, a stage at rest and a stage clicked every half second, as the
// processor use of the process (every thread) over the wall time, beside a
// loop that only sleeps to the refresh measured in the same run and a loop
// that writes and compares one frame each refresh (the floor of a loop that
// draws every frame), with the wake-ups a second of the game's thread and of
// the others (the mixer); and the present's own processor time a second in those scenes, from their
// frames recorded and shown again, beside comparing each frame with the one
// before (the floor of a present that shows only changes). Run the scenes under
// `xvfb-run -s "-screen 0 1280x1024x24"`. The dummy video driver unless
// SDL_VIDEODRIVER (or a DISPLAY) says otherwise. A case whose frames are
// meant to change and do not fails the run.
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

// One turn of a loop paced to the refresh: an absolute sleep to the next
// 60th of a second after `next`.
void SleepToNextRefresh(timespec* next) {
    const long period = 1000000000L / 60;
    next->tv_nsec += period;
    if (next->tv_nsec >= 1000000000L) {
        next->tv_nsec -= 1000000000L;
        ++next->tv_sec;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, next, nullptr);
}

// The share of a core of 300 turns (five seconds) of a loop paced to the
// refresh that does `turn` at each.
template <typename F>
double PacedLoopPercent(F&& turn) {
    timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    const double wall0 = Now(), cpu0 = CpuNow();
    for (int i = 0; i < 300; ++i) {
        turn();
        SleepToNextRefresh(&next);
    }
    return 100.0 * (CpuNow() - cpu0) / (Now() - wall0);
}

// The floor of any loop paced to the refresh: a loop that does nothing but
// sleep to the next 60th of a second, for five seconds, measured in the same
// run as the scenes (which come after it). What a wake-up costs depends on
// the machine (on a virtual machine it is far from free).
double g_sleepFloorPercent = -1;
void BM_SleepOnlyLoop(benchmark::State& state) {
    double percent = 0;
    for (auto _ : state) {
        percent = PacedLoopPercent([] {});
        state.counters["cpu_percent_of_a_core"] = percent;
    }
    g_sleepFloorPercent = percent;
    std::printf("a loop that only sleeps to the refresh (the floor of any paced loop): %.2f %% of a core\n", percent);
}
BENCHMARK(BM_SleepOnlyLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor of a loop that draws every frame: at each refresh one 640 x 480
// RGB565 frame written whole by memcpy (a backdrop copied into the back
// buffer) and compared with the frame shown last, which it equals (a still
// screen), as the present must to find that nothing changed. Its points
// above the sleep-only loop are what any still screen of this game costs
// at least.
double g_frameFloorPercent = -1;
void BM_FrameLoopFloor(benchmark::State& state) {
    std::vector<uint16_t> backdrop(640 * 480), back(640 * 480), shown(640 * 480);
    for (size_t i = 0; i < backdrop.size(); ++i)
        backdrop[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
    shown = backdrop;
    size_t equal = 0;
    double percent = 0;
    for (auto _ : state) {
        percent = PacedLoopPercent([&] {
            std::memcpy(back.data(), backdrop.data(), back.size() * 2);
            benchmark::ClobberMemory();
            equal += std::memcmp(back.data(), shown.data(), back.size() * 2) == 0;
            benchmark::DoNotOptimize(equal);
        });
        state.counters["cpu_percent_of_a_core"] = percent;
    }
    g_frameFloorPercent = percent;
    std::printf("a loop that writes and compares one frame a refresh (the floor of a loop that draws every frame): "
                "%.2f %% of a core, %.2f points above the sleep-only loop\n",
                percent, g_sleepFloorPercent >= 0 ? percent - g_sleepFloorPercent : 0.0);
}
BENCHMARK(BM_FrameLoopFloor)->Iterations(1)->Unit(benchmark::kMillisecond);

// Set where a case did not do what it is there to measure; main then fails.
bool g_caseFailed = false;
void FailCase(benchmark::State& state, const char* label, const char* what) {
    std::fprintf(stderr, "bench_present_sdl: %s: %s\n", label, what);
    state.SkipWithError(what);
    g_caseFailed = true;
}

// The scenes measured. A still screen's goal: its points above the
// sleep-only loop at most `goalTimesFloor` times those of the loop that
// draws every frame (negative: no goal).
struct SceneCase {
    const char* label;
    const char* scene;
    double settle;       // seconds before the ten measured
    double replaySettle; // seconds before the frames replayed are recorded
    bool clicks;         // the largest group clicked every half second
    bool dismissPages;   // trophy and tutorial pages pressed away as they open
    bool changes;        // its frames must change: the case fails where none does
    double goalTimesFloor;
};
const SceneCase kScenes[] = {
    {"the title", "SCENE_TITLE", 1.0, 1.0, false, false, false, -1},
    {"the main menu", "SCENE_MAIN_MENU", 2.0, 2.0, false, false, false, 1.25},
    // The replay waits until the stage's first page has come up and rests.
    {"a stage at rest", "SCENE_PLAY_VELMORA", 7.0, 20.0, false, false, false, 1.25},
    // The pages pressed away, so that the clicks reach the board.
    {"a stage with a click every 0.5 s", "SCENE_PLAY_VELMORA", 7.0, 20.0, true, true, true, -1},
    // The stage running on with nobody playing: its clock and its eggs' own
    // animations change small parts of the screen.
    {"a stage at rest, its pages pressed away", "SCENE_PLAY_VELMORA", 7.0, 20.0, false, true, true, 1.25},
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

// The wake-ups so far: the voluntary switches of the calling (the game's)
// thread and of the whole process.
struct WakeUps {
    long game = 0, all = 0;
    static WakeUps Now() {
        rusage self, thread;
        getrusage(RUSAGE_SELF, &self);
        getrusage(RUSAGE_THREAD, &thread);
        return WakeUps{thread.ru_nvcsw, self.ru_nvcsw};
    }
};

// The refresh rate the game's window paces to.
double RefreshRate() {
    const platform::Window* w = platform::sdl::CurrentWindow();
    return w && w->refreshSeconds > 0 ? 1.0 / w->refreshSeconds : 60.0;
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
    double percent = 0, refresh = 60, gameWakeUps = 0, otherWakeUps = 0;
    for (auto _ : state) {
        double wall0 = 0, cpu0 = 0;
        WakeUps wake0;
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
                wake0 = WakeUps::Now();
                refresh = RefreshRate();
                return;
            }
            ++frames;
            if (Now() - secondWall >= 1.0)
                closeSecond();
        });
        const double wall = Now() - wall0, cpu = CpuNow() - cpu0;
        const WakeUps wake1 = WakeUps::Now();
        if (!ran) {
            state.SkipWithError("the game did not start");
            break;
        }
        if (wall > 0) {
            gameWakeUps = static_cast<double>(wake1.game - wake0.game) / wall;
            otherWakeUps = static_cast<double>((wake1.all - wake0.all) - (wake1.game - wake0.game)) / wall;
        }
        if (wall0 != 0 && Now() - secondWall > 0.5)
            closeSecond();  // the last second, cut by the end of the ten
        percent = wall0 != 0 && wall > 0 ? 100.0 * cpu / wall : 0.0;
        state.counters["cpu_percent_of_a_core"] = percent;
        state.counters["frames_per_s"] = wall > 0 ? frames / wall : 0.0;
        std::printf("%s, second by second (%% of a core):%s\n", c.label, seconds.c_str());
    }
    state.counters["wake_ups_per_s_game_thread"] = gameWakeUps;
    state.counters["wake_ups_per_s_other_threads"] = otherWakeUps;
    const double sleepFloor = g_sleepFloorPercent;
    const double framePoints = g_frameFloorPercent - sleepFloor;
    const double points = percent - sleepFloor;
    char ratio[128] = "";
    if (sleepFloor >= 0 && g_frameFloorPercent >= 0 && framePoints > 0) {
        state.counters["times_frame_floor"] = points / framePoints;
        int at = std::snprintf(ratio, sizeof ratio, ", %.2f times the %.2f of the loop that draws every frame",
                               points / framePoints, framePoints);
        if (c.goalTimesFloor >= 0)
            std::snprintf(ratio + at, sizeof ratio - static_cast<size_t>(at), " (goal at most %.2f)",
                          c.goalTimesFloor);
    }
    std::printf("%s: %.2f %% of a core, %.2f points above the sleep-only loop (%.2f %%)%s; wake-ups a second: the "
                "game's thread %.0f (the refresh %.0f), the other threads (the mixer) %.0f\n",
                c.label, percent, points, sleepFloor, ratio, gameWakeUps, refresh, otherWakeUps);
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
    if (c.changes && equal == 4 * frames.size())
        FailCase(state, c.label, "no frame changed, though the case is there to change them");
}
BENCHMARK(BM_PresentReplay)->DenseRange(1, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The one-copy lock lives in the data folder and the raise socket in the
    // per-user runtime folder: private ones of both, so a running game does
    // not stop the benchmark and nothing the game writes reaches the real
    // home folder.
    char rt[] = "/tmp/plomver-bench-rt-XXXXXX";
    if (mkdtemp(rt)) {
        setenv("XDG_RUNTIME_DIR", rt, 1);
        setenv("XDG_DATA_HOME", (std::string(rt) + "/data").c_str(), 1);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(rt, ec);
    return g_caseFailed ? 1 : 0;
}
