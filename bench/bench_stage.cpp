// The timedemo: the checked-in 310 s Classic stage replayed headless through
// the real play scene as fast as it goes, without drawing and then with every
// frame drawn and presented on the headless display. Reports frames per
// second and the milliseconds of one frame (median and 99th percentile).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#ifndef PLOMVER_GAME_DIR
#define PLOMVER_GAME_DIR ""
#endif
#include "../tests/e2e/StageHarness.h"
#include "platform/headless/HeadlessWindow.h"

// The timedemo measures; what the stage asked of the content is the tests'.
void stagetest::CheckContentMisses(const std::vector<std::string>&) {}

namespace {

std::string StageFile() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/e2e/data/classic_stage.opt").string();
}

void Timedemo(benchmark::State& state, bool bDrawn) {
    std::vector<double> frameMs;
    double totalSeconds = 0.0;
    size_t totalFrames = 0;
    for (auto _ : state) {
        stagetest::Harness h(kGameModeClassic, bDrawn);
        platform::Window* window = nullptr;
        if (bDrawn) {
            // The game's own pictures, drawn into a real back buffer and presented.
            window = platform::headless::CreateHeadlessWindow(640, 480);
            h.Share().m_gf2d.Create(window, 0);
            PlayScene::SetDrawingSkipped(false);
        }
        std::filesystem::create_directories(h.Dir() + "/Replay");
        std::filesystem::copy_file(StageFile(), h.Dir() + "/Replay/stage.RP");
        h.Share().m_sReplayPath = "Replay\\stage.RP";
        h.Start(PlayScene::kSceneReplayAnyFile);
        h.Step();  // Enter and the first frame
        const size_t before = frameMs.size();
        const auto start = std::chrono::steady_clock::now();
        while (h.Play()) {
            const auto a = std::chrono::steady_clock::now();
            h.Step();
            const auto b = std::chrono::steady_clock::now();
            frameMs.push_back(std::chrono::duration<double, std::milli>(b - a).count());
        }
        totalSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        totalFrames += frameMs.size() - before;
        if (!stagetest::LastEnd().bCaptured)
            state.SkipWithError("the replay did not reach its end");
        if (bDrawn) {
            PlayScene::SetDrawingSkipped(true);
            h.Share().m_gf2d.Destroy();
            platform::headless::DestroyHeadlessWindow(window);
        }
    }
    if (frameMs.empty())
        return;
    std::sort(frameMs.begin(), frameMs.end());
    const double median = frameMs[frameMs.size() / 2];
    const double p99 = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
    state.counters["frames_per_s"] = totalSeconds > 0.0 ? static_cast<double>(totalFrames) / totalSeconds : 0.0;
    state.counters["ms_median"] = median;
    state.counters["ms_p99"] = p99;
    std::printf("timedemo%s: %zu frames, %.0f frames/s, %.4f ms median, %.4f ms p99\n", bDrawn ? " (drawn)" : "", totalFrames,
                totalSeconds > 0.0 ? static_cast<double>(totalFrames) / totalSeconds : 0.0, median, p99);
}
void BM_ReplayWholeStage(benchmark::State& state) { Timedemo(state, false); }
void BM_ReplayWholeStageDrawn(benchmark::State& state) { Timedemo(state, true); }
BENCHMARK(BM_ReplayWholeStage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplayWholeStageDrawn)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
