// The game's own drawing of a still or nearly still screen: the real game on
// the headless backend in the main menu and in a stage (at rest with its
// first page up, with a click every half second, and with its pages pressed
// away), twenty seconds settled and twenty measured at 60 frames a second.
// Reports the processor time of one frame's update and drawing (median,
// the present excluded) with both of the drawing device's memories on (the
// repeated frames and the backdrop), with the backdrop memory alone, and
// with neither, in rotating blocks of the same run, hot and with the caches
// flushed before every frame (as after the real game's sleep to the
// refresh).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ScenePlayer.h"
#include "engine/app/WinMain.h"
#include "engine/gfx/Gf2D.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/headless/HeadlessClock.h"
#include "play/Board.h"
#include "play/PlayPopups.h"
#include "play/PlayScene.h"
#include "play/SortedGroupList.h"

#ifndef PLOMVER_GAME_DIR
#define PLOMVER_GAME_DIR ""
#endif

using benchplayer::ClickLargestGroup;
using benchplayer::CurrentPlayScene;
using benchplayer::DismissPages;

namespace {

namespace fs = std::filesystem;

double ThreadCpuNow() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct StillCase {
    const char* label;
    const char* scene;
    bool clicks;        // the largest group clicked every half second
    bool dismissPages;  // trophy and tutorial pages pressed away as they open
};
const StillCase kCases[] = {
    {"the main menu", "SCENE_MAIN_MENU", false, false},
    {"a stage at rest", "SCENE_PLAY_VELMORA", false, false},
    {"a stage with a click every 0.5 s", "SCENE_PLAY_VELMORA", true, false},
    {"a stage at rest, its pages pressed away", "SCENE_PLAY_VELMORA", false, true},
};


// Larger than the last-level cache: read and written before a cold frame.
std::vector<char>& Flusher() {
    static std::vector<char> v(64u << 20, 1);
    return v;
}
void FlushCaches() {
    std::vector<char>& v = Flusher();
    for (size_t i = 0; i < v.size(); i += 64) v[i] = static_cast<char>(v[i] + 1);
    benchmark::ClobberMemory();
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Args: the case, then 1 for cold frames.
void BM_StillScreenDrawing(benchmark::State& state) {
    const StillCase& c = kCases[state.range(0)];
    const bool cold = state.range(1) != 0;
    char tmpl[] = "/tmp/plomver-bench-still-XXXXXX";
    if (!mkdtemp(tmpl)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string dir = tmpl;
    platform::SetBaseFolder(dir);
    platform::SetContentFolder(PLOMVER_GAME_DIR);
    platform::headless::UseVirtualClocks();
    platform::headless::SetTickCount(0);
    std::vector<double> both, backdropOnly, neither, present;
    long long drawnOver = 0, held = 0;
    for (auto _ : state) {
        GameHost host;
        host.SetStartScene(c.scene);
        if (!host.Start()) {
            state.SkipWithError("the game did not start");
            break;
        }
        Gf2D& gf2d = host.GetApplication()->GetGameSystem()->m_gf2d;
        const int settle = 20 * 60, measured = 20 * 60;
        for (int frame = 0; frame < settle + measured; ++frame) {
            platform::headless::AdvanceTickCount(frame % 3 == 2 ? 16 : 17);
            if (c.dismissPages)
                DismissPages(host);
            if (c.clicks && frame >= 7 * 60 && frame % 30 == 0)
                ClickLargestGroup(host);
            // Blocks of 60 frames with both memories, the backdrop's alone,
            // then neither.
            const int mode = (frame / 60) % 3;
            if (frame % 60 == 0) {
                gf2d.SetFrameRepeat(mode == 0);
                gf2d.SetBackdropMemory(mode != 2);
            }
            if (cold)
                FlushCaches();
            // The present's own time, measured apart and taken off.
            const double t0 = ThreadCpuNow();
            host.Frame(1.0f / 60.0f);
            const double t1 = ThreadCpuNow();
            gf2d.Present();
            const double t2 = ThreadCpuNow();
            if (frame < settle || frame % 60 == 0)
                continue;  // the first frame of a block copies the whole backdrop
            const double ms = ((t1 - t0) - (t2 - t1)) * 1000.0;
            (mode == 0 ? both : mode == 1 ? backdropOnly : neither).push_back(ms);
            present.push_back((t2 - t1) * 1000.0);
            if (mode == 1) {
                drawnOver += gf2d.GetBackdrop().DrawnPixels();
                ++held;
            }
        }
        host.Shutdown();
    }
    platform::SetBaseFolder("");
    platform::ClearContentFolder();
    std::error_code ec;
    fs::remove_all(dir, ec);
    const double mBoth = Median(both), mBackdrop = Median(backdropOnly), mNeither = Median(neither);
    state.counters["ms_both_memories"] = mBoth;
    state.counters["ms_backdrop_memory"] = mBackdrop;
    state.counters["ms_no_memory"] = mNeither;
    std::printf("%s (%s): a frame's update and drawing %.4f ms with both memories, %.4f ms with the backdrop "
                "memory alone (%.0f %% of it), %.4f ms with neither (%.0f %% of it); the headless present %.4f ms; "
                "tiles drawn over %.0f pixels a frame\n",
                c.label, cold ? "cold" : "hot", mBoth, mBackdrop, mBackdrop > 0 ? 100.0 * mBoth / mBackdrop : 0.0,
                mNeither, mNeither > 0 ? 100.0 * mBackdrop / mNeither : 0.0, Median(present),
                held ? static_cast<double>(drawnOver) / static_cast<double>(held) : 0.0);
}
BENCHMARK(BM_StillScreenDrawing)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
