// The replay browser with many replays against the same browser with none,
// headless, in processor time: 3,000 still frames of the browser (update,
// render and the headless present), and opening it (the scene's Enter: the
// folder scan that reads every replay's summary, and the list filled). Every
// replay is a copy of the checked-in 310 s Classic stage file (211 KB of
// content, 62 KB packed); every seventh name is too wide for the list's rows.
//
// Each figure is the best of three; the run alternates five pairs (none, then
// many) and prints the median and range of the pairs' ratios against their
// goals: still frames with 2,000 replays cost at most 1.25 times as much as
// with none, and opening costs at most 25 microseconds of processor time a
// replay more than opening an empty folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "engine/app/GameSystem.h"
#include "engine/app/WinMain.h"
#include "gwk/ListBox.h"
#include "platform/Files.h"
#include "platform/headless/HeadlessClock.h"
#include "scenes/LoadReplayScene.h"

#ifndef PLOMVER_GAME_DIR
#define PLOMVER_GAME_DIR ""
#endif

namespace fs = std::filesystem;

namespace {

using bench_clock::CpuNow;

constexpr int kReplays = 2000;
constexpr int kStillFrames = 3000;
constexpr int kPairs = 5;
constexpr double kFramesGoal = 1.25;
constexpr double kOpenGoalUs = 25.0;

std::string StageFile() {
    return (fs::path(__FILE__).parent_path().parent_path() / "tests/e2e/data/classic_stage.opt").string();
}

// A data folder whose "Replay" folder holds the replays while they are
// shown, or is missing (the scene makes an empty one) while they are not.
class ReplayFolders {
public:
    ReplayFolders() {
        char tmpl[] = "/tmp/plomver-bench-replays-XXXXXX";
        if (!mkdtemp(tmpl))
            return;
        m_dir = tmpl;
        fs::create_directories(Kept());
        for (int i = 0; i < kReplays; ++i) {
            char name[96];
            if (i % 7 == 0)
                std::snprintf(name, sizeof name, "A long evening of classic eggs, stage %04d.RP", i);
            else
                std::snprintf(name, sizeof name, "classic %04d.RP", i);
            fs::copy_file(StageFile(), Kept() + "/" + name);
        }
    }
    ~ReplayFolders() {
        std::error_code ec;
        if (!m_dir.empty())
            fs::remove_all(m_dir, ec);
    }
    const std::string& Dir() const { return m_dir; }
    void Show(bool many) {
        std::error_code ec;
        fs::remove_all(m_dir + "/Replay", ec);
        if (many)
            fs::rename(Kept(), m_dir + "/Replay");
        m_shown = many;
    }
    void Hide() {
        if (m_shown)
            fs::rename(m_dir + "/Replay", Kept());
        m_shown = false;
    }

private:
    std::string Kept() const { return m_dir + "/Replays.kept"; }
    std::string m_dir;
    bool m_shown = false;
};

struct Figures {
    double framesS = 0;  // processor seconds of the still frames
    double openS = 0;    // processor seconds of one Enter
    int rows = 0;
};

// The browser entered with or without the replays: the best of three opens,
// then the best of three runs of still frames after the slide-in.
bool Measure(GameHost& host, LoadReplayScene* scene, ReplayFolders& folders, bool many, Figures* out) {
    const float dt = 1.0f / 60.0f;
    double bestOpen = 1e9, bestFrames = 1e9;
    for (int k = 0; k < 3; ++k) {
        scene->Leave();
        folders.Show(many);
        const double a = CpuNow();
        scene->Enter();
        bestOpen = std::min(bestOpen, CpuNow() - a);
        folders.Hide();
    }
    for (int i = 0; i < 90; ++i)  // past the slide-in: a still screen
        if (!host.Frame(dt))
            return false;
    for (int k = 0; k < 3; ++k) {
        const double a = CpuNow();
        for (int i = 0; i < kStillFrames; ++i)
            if (!host.Frame(dt))
                return false;
        bestFrames = std::min(bestFrames, CpuNow() - a);
    }
    out->openS = bestOpen;
    out->framesS = bestFrames;
    out->rows = scene->GetListBox() ? scene->GetListBox()->GetList()->GetItemCount() : -1;
    return true;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_ReplayBrowser(benchmark::State& state) {
    if (!fs::is_directory(PLOMVER_GAME_DIR) || !fs::is_regular_file(StageFile())) {
        state.SkipWithError("no game folder or stage file");
        return;
    }
    ReplayFolders folders;
    if (folders.Dir().empty()) {
        state.SkipWithError("no data folder");
        return;
    }
    platform::SetBaseFolder(folders.Dir());
    platform::SetContentFolder(PLOMVER_GAME_DIR);
    platform::headless::UseVirtualClocks();
    std::vector<double> frameRatios, openUs;
    for (auto _ : state) {
        GameHost host;
        host.SetStartScene(LoadReplayScene::kSceneName);
        if (!host.Start()) {
            state.SkipWithError("the game did not start");
            return;
        }
        GameSystem* gs = host.GetApplication()->GetGameSystem();
        auto* scene = dynamic_cast<LoadReplayScene*>(gs->FindScene(LoadReplayScene::kSceneName));
        if (scene == nullptr || gs->GetCurrent() != scene) {
            state.SkipWithError("the browser is not the current scene");
            return;
        }
        for (int pair = 0; pair < kPairs; ++pair) {
            Figures none, many;
            if (!Measure(host, scene, folders, false, &none) || !Measure(host, scene, folders, true, &many)) {
                state.SkipWithError("the browser left");
                return;
            }
            if (none.rows != 0 || many.rows != kReplays) {
                state.SkipWithError("the browser did not list the replays");
                return;
            }
            frameRatios.push_back(many.framesS / none.framesS);
            openUs.push_back((many.openS - none.openS) / kReplays * 1e6);
            std::printf("pair %d: %d still frames %.3f s with none, %.3f s with %d (%.2f times); opening %.2f ms "
                        "with none, %.2f ms with %d\n",
                        pair + 1, kStillFrames, none.framesS, many.framesS, kReplays, many.framesS / none.framesS,
                        none.openS * 1e3, many.openS * 1e3, kReplays);
        }
        host.Shutdown();
    }
    const auto [fLow, fHigh] = std::minmax_element(frameRatios.begin(), frameRatios.end());
    const auto [oLow, oHigh] = std::minmax_element(openUs.begin(), openUs.end());
    const double frames = Median(frameRatios), open = Median(openUs);
    state.counters["still_frames_ratio"] = frames;
    state.counters["open_us_per_replay"] = open;
    std::printf("still frames with %d replays: %.3f times those with none (median of %zu pairs, range %.3f-%.3f; "
                "goal at most %.2f; %.2f times the goal)\n",
                kReplays, frames, frameRatios.size(), *fLow, *fHigh, kFramesGoal, frames / kFramesGoal);
    std::printf("opening: %.2f us of processor time a replay (median of %zu pairs, range %.2f-%.2f; goal at most "
                "%.0f; %.2f times the goal)\n",
                open, openUs.size(), *oLow, *oHigh, kOpenGoalUs, open / kOpenGoalUs);
}
BENCHMARK(BM_ReplayBrowser)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
