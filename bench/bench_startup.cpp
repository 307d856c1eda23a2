// Start-up: from the process start to the first presented frame and to the
// first frame of the title, with the archive load split out. Every iteration
// starts the real game in a fresh process (this program again, with
// --startup-child) on a copy of the game folder, with real clocks. Built
// twice: bench_startup on the headless backend and bench_startup_sdl on the
// SDL backend (the dummy video and audio drivers unless SDL_VIDEODRIVER and
// SDL_AUDIODRIVER say otherwise).
//
// The loading scene waits 0.75 s of game time before it loads and holds the
// full bar 2 s (and fills what the load left at 0.2 a second); work_s is the
// time to the title less those waits.
#include <benchmark/benchmark.h>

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

#ifndef PLOMVER_GAME_DIR
#define PLOMVER_GAME_DIR ""
#endif

namespace fs = std::filesystem;

namespace {

using bench_clock::CpuNow;
using bench_clock::Now;

struct Stamps {
    double main = 0, firstFrame = 0, cpuAtFirstFrame = 0, loadStart = 0, loadEnd = 0, title = 0, cpuAtTitle = 0, barAfterLoad = 0;
};

// The game from start-up to its first title frame, run the way the main loop
// runs it; the stamps go to `fd`.
int RunChild(const char* folder, int fd) {
    Stamps s;
    s.main = Now();
    if (chdir(folder) != 0)
        return 1;
    platform::SetBaseFolder(folder);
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
        const uint32_t now = platform::GetTickCount32();
        const bool wasLoaded = load && load->IsLoaded();
        const double a = Now();
        if (!host.Frame(static_cast<float>(now - prev) * 0.001f))
            break;
        prev = now;
        if (load && !wasLoaded && load->IsLoaded()) {
            s.loadStart = a;
            s.loadEnd = Now();
            s.barAfterLoad = load->GetBar();
        }
        const Scene* current = gs->GetCurrent();
        if (current && current->m_sName == "SCENE_TITLE") {
            s.title = Now();
            s.cpuAtTitle = CpuNow();
            break;
        }
    }
    host.Shutdown();
    return write(fd, &s, sizeof s) == static_cast<ssize_t>(sizeof s) && s.title > 0 ? 0 : 1;
}

std::string g_self;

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
    double first = 0, loadS = 0, title = 0, work = 0, cpu = 0, toMain = 0, cpuFirst = 0;
    int runs = 0;
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const double t0 = Now();
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execl(g_self.c_str(), g_self.c_str(), "--startup-child", folder.c_str(), fd.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        Stamps s;
        const bool got = read(fds[0], &s, sizeof s) == static_cast<ssize_t>(sizeof s);
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not reach its title");
            return;
        }
        const double waits = LoadingScene::kStartDelay + LoadingScene::kHoldSeconds +
                             (s.barAfterLoad < 1.0 ? (1.0 - s.barAfterLoad) / LoadingScene::kFillRate : 0.0);
        state.SetIterationTime(s.title - t0);
        first += s.firstFrame - t0;
        toMain += s.main - t0;
        loadS += s.loadEnd - s.loadStart;
        title += s.title - t0;
        work += s.title - t0 - waits;
        cpu += s.cpuAtTitle;
        cpuFirst += s.cpuAtFirstFrame;
        ++runs;
    }
    if (runs == 0)
        return;
    state.counters["process_to_main_s"] = toMain / runs;
    state.counters["first_frame_s"] = first / runs;
    state.counters["load_s"] = loadS / runs;
    state.counters["title_s"] = title / runs;
    state.counters["work_s"] = work / runs;
    state.counters["cpu_to_title_s"] = cpu / runs;
    state.counters["cpu_to_first_frame_s"] = cpuFirst / runs;
    std::printf("start-up (%d runs): first frame %.3f s; archive load %.3f s; first title frame %.3f s, of which "
                "%.3f s work beside the loading scene's waits; processor time %.3f s to the first frame, %.3f s to the "
                "title\n",
                runs, first / runs, loadS / runs, title / runs, work / runs, cpuFirst / runs, cpu / runs);
}
BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--startup-child") == 0)
        return RunChild(argv[2], std::atoi(argv[3]));
    g_self = fs::read_symlink("/proc/self/exe").string();
#ifdef PLOMVER_BENCH_SDL
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The one-copy lock of the real game lives in the per-user runtime folder:
    // a private one, so a running game does not stop the benchmark.
    char rt[] = "/tmp/plomver-bench-rt-XXXXXX";
    if (mkdtemp(rt))
        setenv("XDG_RUNTIME_DIR", rt, 1);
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
