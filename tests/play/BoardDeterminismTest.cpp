// A whole stage of frames and clicks from one seed must give the same eggs
// and score on every build (optimised, sanitizer, clang), run straight
// through or saved and loaded half way: replays depend on it.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Stream.h"
#include "play/Board.h"
#include "play/SeededRandom.h"

namespace {

constexpr uint32_t kSeed = 0x2006u;
// Frame steps in the range the application passes (at most 0.05 s).
constexpr float kSteps[] = {1.0f / 60.0f, 0.016f, 0.017f, 0.033f, 0.002f, 0.05f, 0.02f};
constexpr int kNumSteps = sizeof kSteps / sizeof kSteps[0];

// A board set up the way a stage sets it up.
void SetUpStageBoard(Board& board)
{
    board.SetGridSize(10, 9);
    board.SetCellWidth(46);
    board.SetCellHeight(46);
    board.SetSpareValue(4);
    const int reserved[13] = {1, 10, 10, 1, 5, 5, 1, 10, 10, 1, 10, 10, 1};
    for (int i = 0; i < 13; ++i)
        board.m_anReserved[i] = reserved[i];
    board.m_anEggLevel[0] = 1;
    board.m_anEggLevel[3] = 2;
    board.m_bComboShot = 1;
}

int NumFrames()
{
    float t = 0.0f;
    int n = 0;
    while (t <= 310.0f) {
        t += kSteps[n % kNumSteps];
        ++n;
    }
    return n;
}

// Frames [nFrom, nTo) of the scripted stage: the clock advances, a click
// every few frames during play (a group chosen by the frame number, lone
// eggs included, as the angel eggs click them), then the update; then
// afterFrame, where given.
void RunFrames(Board& board, int nFrom, int nTo, const std::function<void()>& afterFrame = {})
{
    float t = 0.0f;
    for (int i = 0; i < nFrom; ++i)
        t += kSteps[i % kNumSteps];
    for (int nFrame = nFrom; nFrame < nTo; ++nFrame) {
        const float s = kSteps[nFrame % kNumSteps];
        t += s;
        board.Highlight(nFrame % 11, (nFrame / 11) % 10);
        const SortedGroupList& groups = board.GetGroups();
        if (t >= 5.0f && t <= 305.0f && nFrame % 5 == 0 && groups.GetCount() > 0) {
            const Vec2 v = groups.PointAt((nFrame / 5) % groups.GetCount());
            board.Click(static_cast<int>(v.x), static_cast<int>(v.y));
        }
        board.Update(s, nullptr);
        if (afterFrame)
            afterFrame();
    }
}

std::vector<uint8_t> SaveBytes(Board& board)
{
    MemoryWriter out;
    board.Save(&out);
    return out.GetBytes();
}

uint64_t Digest(const std::vector<uint8_t>& bytes, int nScore)
{
    uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
    auto add = [&h](uint8_t b) {
        h ^= b;
        h *= 0x100000001B3ull;
    };
    for (uint8_t b : bytes)
        add(b);
    for (int i = 0; i < 4; ++i)
        add(static_cast<uint8_t>(static_cast<uint32_t>(nScore) >> (8 * i)));
    return h;
}

TEST(BoardDeterminism, WholeStageIsReproducibleAndMeetsTheGoldenDigest)
{
    const int nFrames = NumFrames();

    Board first;
    SetUpStageBoard(first);
    SetRandomSeed(kSeed);
    RunFrames(first, 0, nFrames);
    const std::vector<uint8_t> firstBytes = SaveBytes(first);
    const int nScore = first.GetScore();
    const uint32_t uCounter = GetRandomSeed();

    Board second;
    SetUpStageBoard(second);
    SetRandomSeed(kSeed);
    RunFrames(second, 0, nFrames);
    EXPECT_EQ(SaveBytes(second), firstBytes);
    EXPECT_EQ(second.GetScore(), nScore);

    // Saved half way, loaded into a new board, the generator set back to
    // where it was: the stage ends the same.
    std::vector<uint8_t> halfway;
    uint32_t uHalfwayCounter;
    {
        Board board;
        SetUpStageBoard(board);
        SetRandomSeed(kSeed);
        RunFrames(board, 0, nFrames / 2);
        halfway = SaveBytes(board);
        uHalfwayCounter = GetRandomSeed();
    }
    Board resumed;
    MemoryReader in(halfway.data(), static_cast<unsigned>(halfway.size()));
    ASSERT_EQ(resumed.Load(&in), 1);
    SetRandomSeed(uHalfwayCounter);
    RunFrames(resumed, nFrames / 2, nFrames);
    EXPECT_EQ(SaveBytes(resumed), firstBytes);
    EXPECT_EQ(resumed.GetScore(), nScore);
    EXPECT_EQ(GetRandomSeed(), uCounter);

    // The stage really played: many clicks, tablets and special eggs drawn.
    EXPECT_GT(first.m_nEggsRemoved, 3000);
    EXPECT_GT(first.m_nEggsInHugeGroups, 0);
    EXPECT_GT(nScore, 100000);

    // The golden digest: every build must give these exact bytes and score.
    EXPECT_EQ(nFrames, 14032);
    EXPECT_EQ(nScore, 5350331);
    EXPECT_EQ(uCounter, 28241u);
    EXPECT_EQ(Digest(firstBytes, nScore), 0x1591C655136B8A64ull);
}

// The groups and the highlight are worked out at the end of every click and
// update: after every frame of the stage both must be what a board loaded
// from the same record works out afresh.
TEST(BoardDeterminism, GroupsAfterEveryFrameAreTheGroupsWorkedOutAfresh)
{
    Board board;
    SetUpStageBoard(board);
    SetRandomSeed(kSeed);
    int nFrame = 0, nDiffering = 0;
    RunFrames(board, 0, NumFrames(), [&] {
        const std::vector<uint8_t> played = SaveBytes(board);
        Board fresh;
        MemoryReader in(played.data(), static_cast<unsigned>(played.size()));
        ASSERT_EQ(fresh.Load(&in), 1);
        fresh.UpdateGroups();
        int nCol = 0, nRow = 0;
        board.GetHighlight(nCol, nRow);
        fresh.Highlight(nCol, nRow);
        if (SaveBytes(fresh) != played && nDiffering++ < 3)
            ADD_FAILURE() << "frame " << nFrame << ": the groups or highlight differ from the fresh ones";
        ++nFrame;
    });
    EXPECT_EQ(nDiffering, 0);
    EXPECT_GT(nFrame, 14000);
}

}  // namespace
