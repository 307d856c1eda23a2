#include <gtest/gtest.h>

#include <algorithm>

#include "BoardFixture.h"
#include "play/Board.h"
#include "play/SeededRandom.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The order in which a fresh grid's refill visits its cells: column by
// column from the left, each column from the bottom row up.
int FillOrder(int nCol, int nRow, int nRows)
{
    return nCol * nRows + (nRows - 1 - nRow);
}

TEST(BoardUpdate, FirstFillDrawsOneColourPerEggBottomUp)
{
    Board board;
    board.SetCellWidth(46);
    board.SetCellHeight(46);
    SetRandomSeed(500);
    int bLanded = 7;
    board.Update(0.0f, &bLanded);
    EXPECT_EQ(GetRandomSeed(), 590u);
    EXPECT_EQ(bLanded, 0);
    for (int c = 0; c < 10; ++c) {
        for (int r = 0; r < 9; ++r) {
            const BoardCell* p = board.CellAt(c, r);
            ASSERT_NE(p, nullptr);
            SetRandomSeed(500u + static_cast<uint32_t>(FillOrder(c, r, 9)));
            EXPECT_EQ(p->nColour, RandomUpTo(3)) << c << "," << r;
            EXPECT_EQ(p->eKind, kEggPlain);
            EXPECT_EQ(p->vPos.x, static_cast<float>(c * 46));
            EXPECT_EQ(p->fSpeed, -150.0f);
            EXPECT_EQ(p->bFalling, 1);
        }
        // The lowest new egg starts 4 cell heights above the board, each
        // further one 2 cell heights higher.
        EXPECT_EQ(board.CellAt(c, 8)->vPos.y, -4.0f * 46.0f);
        EXPECT_EQ(board.CellAt(c, 7)->vPos.y, -6.0f * 46.0f);
        EXPECT_EQ(board.CellAt(c, 0)->vPos.y, -20.0f * 46.0f);
    }
    // Nothing rests yet: no groups.
    EXPECT_EQ(board.GetGroups().GetCount(), 0);
}

TEST(BoardUpdate, ZeroStepOnARestingBoardChangesNothingButTheCombo)
{
    Board board;
    FillBoard(board, {"abab", "baba"});
    board.m_bAtRest = 1;
    board.m_nCombo = 5;
    SetRandomSeed(77);
    board.Update(0.0f, nullptr);
    EXPECT_EQ(GetRandomSeed(), 77u);
    EXPECT_EQ(board.GetCombo(), 0);
    EXPECT_EQ(board.m_bAtRest, 1);
    EXPECT_EQ(BoardText(board), "abab\nbaba\n");
}

TEST(BoardUpdate, PendingTabletsCostOneMoreDrawPerEggUntilPlaced)
{
    Board board;
    board.m_nPendingSmall = 3;
    SetRandomSeed(0);
    board.Update(kFrame, nullptr);
    int nLast = -1;
    int nSmall = 0;
    for (int c = 0; c < 10; ++c) {
        for (int r = 0; r < 9; ++r) {
            if (board.CellAt(c, r)->eKind == kEggSmallTablet) {
                ++nSmall;
                nLast = std::max(nLast, FillOrder(c, r, 9));
            }
        }
    }
    ASSERT_EQ(nSmall, 3);
    EXPECT_EQ(board.m_nPendingSmall, 0);
    // Every egg up to the one that took the last tablet made two draws.
    EXPECT_EQ(GetRandomSeed(), 90u + static_cast<uint32_t>(nLast + 1));
}

TEST(BoardUpdate, SpecialEggDrawEndsThatEggsDraws)
{
    Board board;
    board.m_nPendingSpecial = 1;
    board.m_nPendingSmall = 1000;
    SetRandomSeed(0);
    board.Update(kFrame, nullptr);
    int nSpecialAt = -1;
    int nSmall = 0;
    for (int c = 0; c < 10; ++c) {
        for (int r = 0; r < 9; ++r) {
            const EggKind eKind = board.CellAt(c, r)->eKind;
            if (eKind == kEggSpecial) {
                ASSERT_EQ(nSpecialAt, -1);
                nSpecialAt = FillOrder(c, r, 9);
            }
            nSmall += eKind == kEggSmallTablet;
        }
    }
    ASSERT_GE(nSpecialAt, 0);
    // Colours, special draws up to the special egg, a small-tablet draw for
    // every other egg.
    EXPECT_EQ(GetRandomSeed(), 90u + static_cast<uint32_t>(nSpecialAt + 1) + 89u);
    EXPECT_EQ(board.m_nPendingSmall, 1000 - nSmall);
}

TEST(BoardUpdate, CompactedEggHopsThenLandsExactly)
{
    Board board;
    FillBoard(board, {"a", "b", "."});
    board.m_bAtRest = 1;
    SetRandomSeed(0);
    board.Update(kFrame, nullptr);
    // The column closed up; the top cell was refilled.
    const BoardCell* pMoved = board.CellAt(0, 2);
    ASSERT_NE(pMoved, nullptr);
    EXPECT_EQ(pMoved->nColour, 1);
    EXPECT_EQ(pMoved->fSpeed, -150.0f);
    EXPECT_EQ(pMoved->bFalling, 0);
    EXPECT_EQ(pMoved->vPos.y, 46.0f);
    EXPECT_EQ(board.CellAt(0, 1)->nColour, 0);
    EXPECT_EQ(board.CellAt(0, 0)->bFalling, 1);

    float fHighest = pMoved->vPos.y;
    int nLandedAt = -1;
    for (int nFrame = 1; nFrame < 120 && nLandedAt < 0; ++nFrame) {
        int bLanded = 0;
        board.Update(kFrame, &bLanded);
        fHighest = std::min(fHighest, pMoved->vPos.y);
        if (pMoved->fSpeed == 0.0f) {
            nLandedAt = nFrame;
            EXPECT_EQ(bLanded, 1);
        }
    }
    ASSERT_GT(nLandedAt, 0);
    EXPECT_LT(fHighest, 46.0f);
    EXPECT_EQ(pMoved->vPos.y, 92.0f);
    EXPECT_EQ(pMoved->bFalling, 0);
    EXPECT_GT(pMoved->fFallTime, 0.0f);
    EXPECT_EQ(board.GroupSizeAt(0, 2), 1);
}

TEST(BoardUpdate, RemovalEffectsAgeAndExpire)
{
    Board board;
    FillBoard(board, {"aab", "bba"});
    board.m_bAtRest = 1;
    board.Click(0, 0);
    ASSERT_EQ(board.NumRemovalEffects(), 1);
    SetRandomSeed(0);
    board.Update(1.0f, nullptr);
    // The second egg left in this update; the first is one second older.
    ASSERT_EQ(board.NumRemovalEffects(), 2);
    EXPECT_EQ(board.GetRemovalEffect(0).fAge, 1.0f);
    EXPECT_EQ(board.GetRemovalEffect(1).fAge, 0.0f);
    EXPECT_EQ(board.GetRemovalEffect(1).vPos.x, 46.0f);
    board.Update(1.0f, nullptr);  // 2.0 is not past the duration
    EXPECT_EQ(board.NumRemovalEffects(), 2);
    board.Update(0.5f, nullptr);
    ASSERT_EQ(board.NumRemovalEffects(), 1);
    EXPECT_EQ(board.GetRemovalEffect(0).fAge, 1.5f);
}

}  // namespace
