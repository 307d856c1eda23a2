// The board's game logic alone: a whole 310 s stage at 60 frames per second
// with a click whenever a group exists, and the group count of the largest
// board.
#include <benchmark/benchmark.h>

#include "play/Board.h"
#include "play/SeededRandom.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kStageFrames = 310 * 60;

void SetUpBoard(Board& board, int nColumns, int nRows)
{
    board.SetCellWidth(46);
    board.SetCellHeight(46);
    board.SetGridSize(nColumns, nRows);
    board.m_bComboShot = 1;
    board.m_anEggLevel[1] = 1;
}

void BM_Stage(benchmark::State& state)
{
    for (auto _ : state) {
        Board board;
        SetUpBoard(board, 10, 10);
        SetRandomSeed(12345);
        for (int nFrame = 0; nFrame < kStageFrames; ++nFrame) {
            const SortedGroupList& groups = board.GetGroups();
            if (nFrame >= 5 * 60 && nFrame <= 305 * 60 && groups.GetCount() > 0) {
                const Vec2 v = groups.PointAt(groups.GetCount() - 1);
                board.Click(static_cast<int>(v.x), static_cast<int>(v.y));
            }
            board.Update(kFrame, nullptr);
        }
        benchmark::DoNotOptimize(board.GetScore());
    }
    // Items are frames: the report shows the time per frame as well.
    state.SetItemsProcessed(state.iterations() * kStageFrames);
}
BENCHMARK(BM_Stage)->Unit(benchmark::kMillisecond);

void BM_UpdateGroups(benchmark::State& state)
{
    const int nSide = static_cast<int>(state.range(0));
    Board board;
    SetUpBoard(board, nSide, nSide);
    SetRandomSeed(99);
    for (int i = 0; i < 600; ++i)
        board.Update(kFrame, nullptr);  // filled and at rest
    for (auto _ : state) {
        board.UpdateGroups();
        benchmark::DoNotOptimize(board.GetGroups().GetCount());
    }
}
// 10 x 10 is the largest board a stage builds; 16 x 16 the largest a stage
// file may hold.
BENCHMARK(BM_UpdateGroups)->Arg(10)->Arg(16);

}  // namespace
