// Start-up: from the process start to the first presented frame and to the
// first frame of the title, with the archive load split out. Every iteration
// starts the real game in a fresh process (this program again, with
// --startup-child) on a copy of the game folder, with real clocks. Built
// twice: bench_startup on the headless backend and bench_startup_sdl on the
// SDL backend (the dummy video and audio drivers unless SDL_VIDEODRIVER and
// SDL_AUDIODRIVER say otherwise; a DISPLAY means the X11 driver).
//
// The loading scene waits 0.75 s of game time before it loads and holds the
// full bar 2 s (and fills what the load left at 0.2 a second); work_s is the
// time to the title less those waits. load_cpu_s is the processor time of the
// frame that loads the archive.
//
// The goal is the processor time to the title. On SDL the present sleeps to
// the display's refresh, so the waits cost only the frames drawn in them. The
// headless display never sleeps, so there the game runs on the virtual
// clocks, moved on one refresh (1/60 s) a frame: the waits are drawn as the
// same frames, without spinning a core on the wall clock, and their game time
// takes no wall time (work_s is then title_s).
//
// Page faults (the minor faults of first writes to new memory, which cost the
// loading most of its processor time) and resident memory are taken at the
// first title frame too.
//
// On SDL the same run measures a reference: the least an SDL program does to
// show a picture (a fresh process that opens a 640 x 480 window, fills its
// own surface, without a 3D renderer, and presents it once), and reports the game's first frame against
// it, in wall and in processor time.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "BenchClock.h"
#include "engine/app/WinMain.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "scenes/LoadingScene.h"

#ifdef PLOMVER_BENCH_SDL
#include <SDL.h>
#else
#include "platform/headless/HeadlessClock.h"
#endif

#ifndef PLOMVER_GAME_DIR
#define PLOMVER_GAME_DIR ""
#endif

namespace fs = std::filesystem;

namespace {

using bench_clock::CpuNow;
using bench_clock::Now;

struct Stamps {
    double main = 0, firstFrame = 0, cpuAtFirstFrame = 0, loadStart = 0, loadEnd = 0, loadCpu = 0, title = 0,
           cpuAtTitle = 0, barAfterLoad = 0, faultsAtTitle = 0, rssAtTitleMb = 0;
};

double MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt);
}

// Resident memory in MB, from the second field of /proc/self/statm.
double ResidentMb() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    long size = 0, resident = 0;
    const bool read = f && std::fscanf(f, "%ld %ld", &size, &resident) == 2;
    if (f)
        std::fclose(f);
    return read ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// The game from start-up to its first title frame, run the way the main loop
// runs it; the stamps go to `fd`.
int RunChild(const char* folder, int fd) {
    Stamps s;
    s.main = Now();
    if (chdir(folder) != 0)
        return 1;
    platform::SetBaseFolder(folder);
#ifndef PLOMVER_BENCH_SDL
    platform::headless::UseVirtualClocks();
    platform::headless::SetTickCount(0);
    int frame = 0;
#endif
    GameHost host;
    if (!host.Start())
        return 1;
    s.firstFrame = Now();  // Start ends with the first paint
    s.cpuAtFirstFrame = CpuNow();
    GameSystem* gs = host.GetApplication()->GetGameSystem();
    const LoadingScene* load = dynamic_cast<const LoadingScene*>(gs->FindScene("SCENE_LOAD"));
    uint32_t prev = platform::GetTickCount32();
    const double deadline = Now() + 60.0;
    while (Now() < deadline) {
        platform::Event e;
        if (platform::PollEvent(&e)) {
            if (!host.Dispatch(e))
                break;
            continue;
        }
#ifndef PLOMVER_BENCH_SDL
        // One refresh of virtual time a frame: 16 or 17 ms, 60 to a second.
        ++frame;
        platform::headless::SetTickCount(static_cast<uint32_t>(frame * 1000LL / 60));
#endif
        const uint32_t now = platform::GetTickCount32();
        const bool wasLoaded = load && load->IsLoaded();
        const double a = Now();
        const double cpuBefore = CpuNow();
        if (!host.Frame(static_cast<float>(now - prev) * 0.001f))
            break;
        prev = now;
        if (load && !wasLoaded && load->IsLoaded()) {
            s.loadStart = a;
            s.loadEnd = Now();
            s.loadCpu = CpuNow() - cpuBefore;
            s.barAfterLoad = load->GetBar();
        }
        const Scene* current = gs->GetCurrent();
        if (current && current->m_sName == "SCENE_TITLE") {
            s.title = Now();
            s.cpuAtTitle = CpuNow();
            s.faultsAtTitle = MinorFaults();
            s.rssAtTitleMb = ResidentMb();
            break;
        }
    }
    host.Shutdown();
    return write(fd, &s, sizeof s) == static_cast<ssize_t>(sizeof s) && s.title > 0 ? 0 : 1;
}

std::string g_self;

// Runs this program again as `role` with the write end of a pipe, and reads
// the child's stamps back. False when it failed.
template <typename T>
bool RunInChild(const char* role, const std::string& folder, double* t0, T* stamps) {
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    *t0 = Now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execl(g_self.c_str(), g_self.c_str(), role, folder.c_str(), fd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    const bool got = read(fds[0], stamps, sizeof *stamps) == static_cast<ssize_t>(sizeof *stamps);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

#ifdef PLOMVER_BENCH_SDL
struct ReferenceStamps {
    double firstFrame = 0, cpuAtFirstFrame = 0;
};

// The reference program: a window, one filled picture, one present.
int RunReferenceChild(int fd) {
    // The window's own pixels, never a texture of a 3D renderer behind them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("reference", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480,
                                          SDL_WINDOW_SHOWN);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface)
        return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 40, 90, 160));
    if (SDL_UpdateWindowSurface(window) != 0)
        return 1;
    ReferenceStamps s;
    s.firstFrame = Now();
    s.cpuAtFirstFrame = CpuNow();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return write(fd, &s, sizeof s) == static_cast<ssize_t>(sizeof s) ? 0 : 1;
}
#endif

// A fresh copy of the game folder for this run of the benchmark program.
const std::string& GameCopy() {
    static std::string copy;
    if (copy.empty()) {
        char tmpl[] = "/tmp/plomver-bench-startup-XXXXXX";
        if (!mkdtemp(tmpl))
            return copy;
        std::error_code ec;
        fs::copy(PLOMVER_GAME_DIR, tmpl, fs::copy_options::recursive, ec);
        copy = tmpl;
        std::atexit([] { fs::remove_all(copy); });
    }
    return copy;
}

void BM_StartUp(benchmark::State& state) {
    const std::string& folder = GameCopy();
    if (folder.empty() || !fs::is_directory(PLOMVER_GAME_DIR)) {
        state.SkipWithError("no game folder");
        return;
    }
    double first = 0, loadS = 0, loadCpu = 0, title = 0, work = 0, cpu = 0, toMain = 0, cpuFirst = 0, faults = 0,
           rss = 0;
#ifdef PLOMVER_BENCH_SDL
    double refFirst = 0, refCpu = 0;
#endif
    int runs = 0;
    for (auto _ : state) {
        double t0 = 0;
        Stamps s;
        if (!RunInChild("--startup-child", folder, &t0, &s) || s.title <= 0) {
            state.SkipWithError("the game did not reach its title");
            return;
        }
#ifdef PLOMVER_BENCH_SDL
        double r0 = 0;
        ReferenceStamps r;
        if (!RunInChild("--reference-child", folder, &r0, &r)) {
            state.SkipWithError("the reference program did not show its window");
            return;
        }
        refFirst += r.firstFrame - r0;
        refCpu += r.cpuAtFirstFrame;
#endif
#ifdef PLOMVER_BENCH_SDL
        const double waits = LoadingScene::kStartDelay + LoadingScene::kHoldSeconds +
                             (s.barAfterLoad < 1.0 ? (1.0 - s.barAfterLoad) / LoadingScene::kFillRate : 0.0);
#else
        const double waits = 0.0;  // virtual time
#endif
        state.SetIterationTime(s.title - t0);
        first += s.firstFrame - t0;
        toMain += s.main - t0;
        loadS += s.loadEnd - s.loadStart;
        loadCpu += s.loadCpu;
        title += s.title - t0;
        work += s.title - t0 - waits;
        cpu += s.cpuAtTitle;
        cpuFirst += s.cpuAtFirstFrame;
        faults += s.faultsAtTitle;
        rss += s.rssAtTitleMb;
        ++runs;
    }
    if (runs == 0)
        return;
    state.counters["process_to_main_s"] = toMain / runs;
    state.counters["first_frame_s"] = first / runs;
    state.counters["load_s"] = loadS / runs;
    state.counters["load_cpu_s"] = loadCpu / runs;
    state.counters["title_s"] = title / runs;
    state.counters["work_s"] = work / runs;
    state.counters["cpu_to_title_s"] = cpu / runs;
    state.counters["cpu_to_first_frame_s"] = cpuFirst / runs;
    state.counters["page_faults_to_title"] = faults / runs;
    state.counters["rss_at_title_mb"] = rss / runs;
    constexpr double kCpuToTitleGoal = 0.35;
    std::printf("start-up (%d runs%s): first frame %.3f s; archive load %.3f s (%.3f s processor time); first title "
                "frame %.3f s, of which %.3f s work beside the loading scene's waits; processor time %.3f s to the "
                "first frame, %.3f s to the title (goal under %.2f s; %.2f times the goal)\n",
                runs,
#ifdef PLOMVER_BENCH_SDL
                "",
#else
                ", the waits in virtual time",
#endif
                first / runs, loadS / runs, loadCpu / runs, title / runs, work / runs, cpuFirst / runs, cpu / runs,
                kCpuToTitleGoal, cpu / runs / kCpuToTitleGoal);
    std::printf("at the title: %.0f page faults since the start, %.1f MB resident\n", faults / runs, rss / runs);
#ifdef PLOMVER_BENCH_SDL
    state.counters["reference_first_frame_s"] = refFirst / runs;
    state.counters["reference_cpu_s"] = refCpu / runs;
    state.counters["first_frame_ratio"] = first / refFirst;
    state.counters["cpu_to_first_frame_ratio"] = cpuFirst / refCpu;
    std::printf("reference SDL program: first frame %.3f s, processor time %.3f s; the game's first frame takes "
                "%.2f times its wall time and %.2f times its processor time (this program is the floor; the goal is a first "
                "picture no later than the desktop's toolkit games, about 0.35 s under Xvfb on the machine it was set on)\n",
                refFirst / runs, refCpu / runs, first / refFirst, cpuFirst / refCpu);
#endif
}
BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--startup-child") == 0)
        return RunChild(argv[2], std::atoi(argv[3]));
#ifdef PLOMVER_BENCH_SDL
    if (argc == 4 && std::strcmp(argv[1], "--reference-child") == 0)
        return RunReferenceChild(std::atoi(argv[3]));
#endif
    g_self = fs::read_symlink("/proc/self/exe").string();
#ifdef PLOMVER_BENCH_SDL
    // A real X display where there is one (run under xvfb-run), else the
    // dummy driver.
    if (!std::getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The one-copy lock of the real game lives in its data folder and the
    // raise socket in the per-user runtime folder: private ones of both, so a
    // running game does not stop the benchmark and nothing reaches the real
    // home folder.
    char rt[] = "/tmp/plomver-bench-rt-XXXXXX";
    if (mkdtemp(rt)) {
        setenv("XDG_RUNTIME_DIR", rt, 1);
        setenv("XDG_DATA_HOME", (std::string(rt) + "/data").c_str(), 1);
    }
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
#ifdef PLOMVER_BENCH_SDL
    std::error_code ec;
    fs::remove_all(rt, ec);
#endif
    return 0;
}
