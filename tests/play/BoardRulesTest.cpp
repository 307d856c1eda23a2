/*
 * Checks the scoring and removal rules of Board's click, its group list and its highlight. Each
 * test builds a board from row strings with FillBoard and sets the public state that decides the
 * outcome, such as m_bAtRest, m_nCombo, m_bComboShot, egg levels, speeds and falling flags. It
 * then calls Click, UpdateGroups, Highlight or GetGroups and compares the return value with the
 * counters Click leaves behind. SortedGroupList is also tested on its own against a reference list
 * built with std::upper_bound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "BoardFixture.h"
#include "play/Board.h"

namespace {

// One row of the scoring table: nShown is what Click returns, nAdded the change in GetScore,
// nTaken the expected m_nEggsRemoved.
struct ClickCase {
    const char* name;
    std::vector<std::string> rows;
    int nUpgradedMask;  // bit i: colour i upgraded
    int nCombo;
    int nTaken;
    int nShown;
    int nAdded;
};

TEST(BoardClick, ScoresEveryCase)
{
    // Shown and added part only with a combo or a large share of the board. With combo 3, ten eggs
    // show 130 but add 110. From 80 percent of the cells the added score is doubled, from 90
    // percent tripled, and for the whole board multiplied by 7. On 90 cells that is 72 and 81
    // eggs, while 71 stays plain at 71 squared, 5041. On 100 cells the steps are at 80 and 90.
    const ClickCase cases[] = {
        {"lone egg", {"ab", "ba"}, 0, 0, 1, 1, 1},
        {"10 plain", GroupOfSize(10, 9, 10), 0, 0, 10, 100, 100},
        {"10 plain, combo 3", GroupOfSize(10, 9, 10), 0, 3, 10, 130, 110},
        {"10 of another colour than the upgraded", GroupOfSize(10, 9, 10), 0xE, 0, 10, 100, 100},
        {"4 of the only upgraded colour", GroupOfSize(10, 9, 4), 0x1, 0, 4, 5, 5},
        {"2 of the only upgraded colour: t raised to 1", GroupOfSize(10, 9, 2), 0x1, 0, 2, 4, 4},
        {"10 upgraded, two colours", GroupOfSize(10, 9, 10), 0x3, 0, 10, 100, 100},
        {"10 upgraded, three colours", GroupOfSize(10, 9, 10), 0x7, 0, 10, 166, 166},
        {"10 upgraded, four colours", GroupOfSize(10, 9, 10), 0xF, 0, 10, 333, 333},
        {"71 of 90", GroupOfSize(10, 9, 71), 0, 0, 71, 5041, 5041},
        {"72 of 90 doubles", GroupOfSize(10, 9, 72), 0, 0, 72, 5184, 2 * 5184},
        {"81 of 90 triples", GroupOfSize(10, 9, 81), 0, 0, 81, 6561, 3 * 6561},
        {"90 of 90 times 7", GroupOfSize(10, 9, 90), 0, 0, 90, 8100, 7 * 8100},
        {"79 of 100", GroupOfSize(10, 10, 79), 0, 0, 79, 6241, 6241},
        {"80 of 100 doubles", GroupOfSize(10, 10, 80), 0, 0, 80, 6400, 2 * 6400},
        {"90 of 100 triples", GroupOfSize(10, 10, 90), 0, 0, 90, 8100, 3 * 8100},
    };
    for (const ClickCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        Board board;
        FillBoard(board, tc.rows);
        // Bit i of the mask becomes colour i's level, so 0xE upgrades colours 1 to 3 but not
        // colour 0, the clicked group's colour.
        for (int i = 0; i < 4; ++i)
            board.m_anEggLevel[i] = (tc.nUpgradedMask >> i) & 1;
        // At rest, the click cannot raise the combo, so nCombo alone sets the combo term.
        board.m_bAtRest = 1;
        board.m_nCombo = tc.nCombo;
        EXPECT_EQ(board.Click(0, 0), tc.nShown);
        EXPECT_EQ(board.GetScore(), tc.nAdded);
        EXPECT_EQ(board.m_nEggsRemoved, tc.nTaken);
        // None of these boards has tablets, so no tablet bonus may be recorded.
        EXPECT_EQ(board.m_nTabletBonus, 0);
    }
}

TEST(BoardClick, TabletBonusesAddToTheSize)
{
    Board board;
    FillBoard(board, GroupOfSize(10, 9, 10));
    board.CellAt(1, 0)->eKind = kEggSmallTablet;
    board.CellAt(2, 0)->eKind = kEggMediumTablet;
    board.CellAt(3, 0)->eKind = kEggLargeTablet;
    board.m_bAtRest = 1;
    // d = 10 + 1 + 5 + 10
    EXPECT_EQ(board.Click(5, 0), 26 * 26);
    // The group still counts its 10 eggs as big, not the 26 that the tablets make it score as.
    EXPECT_EQ(board.m_nEggsInBigGroups, 10);
    EXPECT_EQ(board.m_nEggsInSmallGroups, 0);
}

TEST(BoardClick, QueuesTabletsFromSizeAndCombo)
{
    // A 45-egg group clicked on a combo shot while the board is moving raises the combo from 19 to
    // 20 and queues tablets of every kind for the next refill.
    Board board;
    FillBoard(board, GroupOfSize(10, 9, 45));
    board.m_bComboShot = 1;
    board.m_bAtRest = 0;
    board.m_nCombo = 19;
    board.Click(0, 0);
    EXPECT_EQ(board.GetCombo(), 20);
    EXPECT_EQ(board.m_nPendingSpecial, 1);
    EXPECT_EQ(board.m_nPendingLarge, 3);
    EXPECT_EQ(board.m_nPendingMedium, 5);
    EXPECT_EQ(board.m_nPendingSmall, 10);
    EXPECT_EQ(board.m_nEggsInHugeGroups, 45);
}

// Only the combination of a combo shot and a board that is not at rest raises the combo. Every
// accepted click leaves the board not at rest.
TEST(BoardClick, ComboRisesOnlyWithTheShotWhileNotAtRest)
{
    const struct {
        int bComboShot, bAtRest, nExpected;
    } cases[] = {{1, 0, 1}, {0, 0, 0}, {1, 1, 0}};
    for (const auto& tc : cases) {
        Board board;
        FillBoard(board, GroupOfSize(4, 4, 2));
        board.m_bComboShot = tc.bComboShot;
        board.m_bAtRest = tc.bAtRest;
        board.Click(0, 0);
        EXPECT_EQ(board.GetCombo(), tc.nExpected) << tc.bComboShot << tc.bAtRest;
        EXPECT_EQ(board.m_bAtRest, 0);
    }
}

TEST(BoardClick, SpecialEggTakesItsWholeColourFallingOnesToo)
{
    Board board;
    FillBoard(board, {"Aabc",
                      "bcAd",
                      "cdba",
                      "abcd"});
    // (3, 2) is moving, (0, 3) is falling: the flood skips them, the
    // whole-colour pass does not.
    board.CellAt(3, 2)->fSpeed = 40.0f;
    board.CellAt(0, 3)->bFalling = 1;
    board.m_bAtRest = 1;
    // Taken: A, a, the second special egg, the two moving ones: n = 5 and
    // two special bonuses of 10.
    EXPECT_EQ(board.Click(1, 0), 25 * 25);
    EXPECT_EQ(board.m_nEggsRemoved, 5);
    // The whole-colour flag does not outlast the click.
    EXPECT_EQ(board.m_bWholeColour, 0);
    // The clicked egg left at once; the others leave in the next update.
    EXPECT_EQ(board.CellAt(1, 0), nullptr);
    EXPECT_EQ(board.NumRemovalEffects(), 1);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (BoardCell* p = board.CellAt(c, r)) {
                // Every colour-0 egg still on the board, including the falling one, is marked for
                // removal, and no other egg is.
                EXPECT_EQ(p->bRemove, p->nColour == 0 ? 1 : 0) << c << "," << r;
            }
        }
    }
}

TEST(BoardClick, RefusesWhatCannotBeClicked)
{
    Board board;
    FillBoard(board, {"aab.",
                      "bbaa"});
    board.CellAt(0, 1)->fSpeed = -150.0f;
    board.CellAt(2, 1)->bFalling = 1;
    board.m_bAtRest = 1;
    // Refused, in order: left of the grid, right of it, below the last row, an empty cell, a
    // moving egg and a falling egg. None of them changes the rest flag or the counter.
    const int refused[][2] = {{-1, 0}, {4, 0}, {0, 2}, {3, 0}, {0, 1}, {2, 1}};
    for (const auto& cell : refused) {
        EXPECT_EQ(board.Click(cell[0], cell[1]), 0) << cell[0] << "," << cell[1];
        EXPECT_EQ(board.m_bAtRest, 1);
        EXPECT_EQ(board.m_nEggsRemoved, 0);
    }
    // The two a's on the top row make 2 eggs, shown as 4. A click is still accepted after the
    // board has left rest.
    EXPECT_EQ(board.Click(0, 0), 4);
    // The falling neighbour does not join.
    EXPECT_EQ(board.Click(3, 1), 1);
}

TEST(BoardGroups, SizesAndOneEntryPerSize)
{
    Board board;
    FillBoard(board, {"abab",
                      "abab",
                      "abab",
                      "abcd"});
    EXPECT_EQ(board.GroupSizeAt(0, 3), 4);
    EXPECT_EQ(board.GroupSizeAt(2, 0), 3);
    EXPECT_EQ(board.GroupSizeAt(3, 3), 1);
    EXPECT_EQ(board.GroupSizeAt(4, 0), 0);
    EXPECT_EQ(board.GroupSizeAt(0, -1), 0);

    // Board keeps one entry per distinct size, sorted ascending. Here that is 1, 3 and 4, even
    // though two groups have 4 eggs and two have 3.
    const SortedGroupList& groups = board.GetGroups();
    ASSERT_EQ(groups.GetCount(), 3);
    // Size 1: the first group keeps it. Size 3: the first, (2, 1). Size 4,
    // a multiple of 4: the last group found, (1, 2).
    const int expected[3][3] = {{1, 2, 3}, {3, 2, 1}, {4, 1, 2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(groups.SizeAt(i), expected[i][0]);
        EXPECT_EQ(groups.PointAt(i).x, static_cast<float>(expected[i][1]));
        EXPECT_EQ(groups.PointAt(i).y, static_cast<float>(expected[i][2]));
    }
}

// The moving middle egg belongs to no group and splits the row, so both ends are single groups
// sharing one size-1 entry.
TEST(BoardGroups, MovingEggsBelongToNoGroup)
{
    Board board;
    FillBoard(board, {"aaa"});
    board.CellAt(1, 0)->fSpeed = 1.0f;
    board.UpdateGroups();
    EXPECT_EQ(board.GroupSizeAt(0, 0), 1);
    EXPECT_EQ(board.GroupSizeAt(1, 0), 0);
    EXPECT_EQ(board.GroupSizeAt(2, 0), 1);
    EXPECT_EQ(board.GetGroups().GetCount(), 1);
}

TEST(BoardHighlight, SpecialEggShowsItsWholeColour)
{
    Board board;
    FillBoard(board, {"Aaba",
                      "bbbb",
                      "aaba"});
    board.CellAt(3, 2)->bFalling = 1;
    // The clicked a touches the special egg A, so the highlight covers all of colour 0 except the
    // falling egg at (3, 2). That gives 5 eggs, one fewer than a click would take.
    EXPECT_EQ(board.Highlight(1, 0), 5);
    int nCol = 0, nRow = 0;
    EXPECT_EQ(board.GetHighlight(nCol, nRow), 5);
    EXPECT_EQ(nCol, 1);
    EXPECT_EQ(nRow, 0);
    // Marks reach eggs of the colour that are not connected to the group, like (3, 0), but not the
    // falling one or other colours.
    EXPECT_EQ(board.HighlightMarkAt(3, 0), 1);
    EXPECT_EQ(board.HighlightMarkAt(3, 2), 0);
    EXPECT_EQ(board.HighlightMarkAt(2, 0), 0);

    // Outside the grid nothing changes; an empty cell clears the highlight.
    EXPECT_EQ(board.Highlight(9, 0), 0);
    EXPECT_EQ(board.GetHighlight(nCol, nRow), 5);
    EXPECT_EQ(nCol, 1);
    // The deleted cell leaves an empty spot whose highlight must drop every mark.
    board.DeleteCell(2, 1);
    EXPECT_EQ(board.Highlight(2, 1), 0);
    EXPECT_EQ(board.GetHighlight(nCol, nRow), 0);
    EXPECT_EQ(board.HighlightMarkAt(3, 0), 0);
}

TEST(SortedGroupList, InsertKeepsSizeOrderEqualSizesLast)
{
    const std::vector<std::vector<int>> sequences = {
        {5}, {2, 1}, {1, 2, 3, 4, 5, 6, 7}, {7, 6, 5, 4, 3, 2, 1}, {4, 4, 4, 2, 2, 9},
        {10, 20, 30, 40, 50, 25, 35, 5, 55, 45, 15}, {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3},
    };
    for (const auto& seq : sequences) {
        SortedGroupList list;
        // The reference list holds each size with its insertion index, so the order of equal sizes
        // can be checked as well.
        std::vector<std::pair<int, int>> reference;  // (size, insertion index)
        for (int i = 0; i < static_cast<int>(seq.size()); ++i) {
            list.Insert(seq[i], Vec2(static_cast<float>(i), 0.0f));
            // upper_bound puts a new size after every equal one, which is the order Insert must
            // keep. Unlike Board's list, duplicates stay as separate entries.
            const auto at = std::upper_bound(reference.begin(), reference.end(), seq[i],
                                             [](int v, const std::pair<int, int>& e) { return v < e.first; });
            reference.insert(at, {seq[i], i});
        }
        ASSERT_EQ(list.GetCount(), static_cast<int>(reference.size()));
        for (int i = 0; i < list.GetCount(); ++i) {
            EXPECT_EQ(list.SizeAt(i), reference[i].first);
            EXPECT_EQ(list.PointAt(i).x, static_cast<float>(reference[i].second));
        }
    }
}

}  // namespace
