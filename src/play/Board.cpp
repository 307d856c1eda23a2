/*
 * Implements the egg grid's core rules on a heap array of cell pointers stored row by row, cell
 * (c, r) at c + r * columns, with parallel per-cell arrays for highlight marks and group sizes.
 * Click floods the resting group of one colour, deletes the clicked egg at once and flags the rest
 * for the frame step, widens the take to the whole colour when a special egg is taken, queues
 * tablet eggs for the refill, scores the take and rebuilds the group list. Highlight and
 * UpdateGroups run the same four-way flood, each using its own per-cell array as a visited mark.
 * The score lives in a masked pair of words that is checked on every read.
 */
#include "play/Board.h"

#include <climits>
#include <cstdint>

#include "BuildSettings.h"

namespace {

// Counters that a damaged stage file could bring near the int limit wrap
// instead of overflowing.
int WrapAdd(int a, int b)
{
    // Adds in unsigned 32-bit arithmetic, where overflow wraps modulo 2^32, then converts back to
    // int; with two's-complement conversion INT_MAX + 1 comes back as INT_MIN.
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Products of values a damaged stage file can make huge saturate instead of
// overflowing 64 bits; the result is clamped to int afterwards anyway.
int64_t SatMul(int64_t a, int64_t b)
{
    int64_t r;
    // When the true product does not fit, its sign picks the end: operands of opposite signs give
    // INT64_MIN, operands of equal signs give INT64_MAX.
    if (__builtin_mul_overflow(a, b, &r))
        return ((a < 0) != (b < 0)) ? INT64_MIN : INT64_MAX;
    return r;
}

int64_t SatAdd(int64_t a, int64_t b)
{
    int64_t r;
    // Signed addition can only overflow when both operands share a sign, so the sign of b alone
    // tells which end was passed.
    if (__builtin_add_overflow(a, b, &r))
        return b < 0 ? INT64_MIN : INT64_MAX;
    return r;
}

int ClampToInt(int64_t v)
{
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

int TabletBonus(EggKind eKind)
{
    // Plain eggs and unknown kinds add nothing; the special egg adds as much as the large tablet.
    switch (eKind) {
    case kEggSmallTablet: return 1;
    case kEggMediumTablet: return 5;
    case kEggLargeTablet: return 10;
    case kEggSpecial: return 10;
    default: return 0;
    }
}

Board::Board()
{
    // Reset zeroes the cell size, so the 48-pixel cells must be set after it and before
    // SetGridSize, which multiplies them into the board size: 10 columns by 9 rows gives 480 by
    // 432 pixels.
    Reset();
    m_nCellWidth = 48;
    m_nCellHeight = 48;
    SetGridSize(10, 9);
}

Board::~Board()
{
    // Clear frees the group list, the effect arrays and the cells before resetting the fields.
    Clear();
}

void Board::Reset()
{
    // Normally called with the grid already freed; freeing here as well keeps
    // a direct call from leaking the eggs.
    FreeGrid();
    m_bAtRest = 0;
    m_fTimeSinceClick = 0.0f;
    m_nCombo = 0;
    m_nPendingSmall = 0;
    m_nPendingMedium = 0;
    m_nPendingLarge = 0;
    m_nPendingSpecial = 0;
    m_fRemovalEffectDuration = 2.0f;
    m_nEggsRemoved = 0;
    m_nEggsInSmallGroups = 0;
    m_nEggsInBigGroups = 0;
    m_nEggsInHugeGroups = 0;
    m_nTabletBonus = 0;
    m_bWholeColour = 0;
    m_bComboShot = 0;
    for (int& nLevel : m_anEggLevel)
        nLevel = 0;
    m_fGravity = 600.0f;
    m_nSpareValue = 4;
    m_nBoardWidth = 0;
    m_nBoardHeight = 0;
    m_nColumns = 0;
    m_nRows = 0;
    m_nCellWidth = 0;
    m_nCellHeight = 0;
    // The highlight cell starts at (3, 3) with size 0; the frame step highlights it again while
    // the board moves.
    m_nHighlightCol = 3;
    m_nHighlightRow = 3;
    m_nHighlightSize = 0;
    // SetScore writes a matching masked pair for 0, so the first GetScore passes its check.
    SetScore(0);
    m_nReservedWord = 0;
    // Thirteen defaults for m_anReserved; Save keeps only nine, so after Load the other four hold
    // these defaults, which Load's Clear restores.
    static const int kReservedDefaults[13] = {1, 5, 6, 1, 5, 6, 1, 5, 6, 1, 6, 0, 0};
    for (int i = 0; i < 13; ++i)
        m_anReserved[i] = kReservedDefaults[i];
}

void Board::FreeGrid()
{
    // The cell count comes from the current m_nColumns and m_nRows, so this must run before they
    // change; SetGridSize and Load both keep that order.
    if (m_apCells != nullptr) {
        const int nCells = m_nColumns * m_nRows;
        for (int i = 0; i < nCells; ++i)
            delete m_apCells[i];
        delete[] m_apCells;
        m_apCells = nullptr;
    }
    m_aHighlightMarks.Free();
    m_aGroupSizes.Free();
}

void Board::Clear()
{
    m_groups.Clear();
    m_aEffectPos.Free();
    m_aEffectColour.Free();
    m_aEffectKind.Free();
    m_aEffectAge.Free();
    FreeGrid();
    Reset();
}

void Board::SetGridSize(int nColumns, int nRows)
{
    // Only an existing grid is freed and its highlight size dropped; no egg survives a resize and
    // every new cell starts empty.
    if (m_apCells != nullptr) {
        FreeGrid();
        m_nHighlightSize = 0;
    }
    // The board size is recomputed even for a zero or negative side, which then leaves m_apCells
    // null and the board without cells.
    m_nColumns = nColumns;
    m_nRows = nRows;
    m_nBoardWidth = nColumns * m_nCellWidth;
    m_nBoardHeight = nRows * m_nCellHeight;
    if (nColumns <= 0 || nRows <= 0)
        return;
    const int nCells = nColumns * nRows;
    // The () value-initialises the array, so every cell pointer starts null.
    m_apCells = new BoardCell*[nCells]();
    m_aHighlightMarks.SetSize(nCells);
    m_aGroupSizes.SetSize(nCells);
    for (int i = 0; i < nCells; ++i) {
        *m_aHighlightMarks.ItemAt(i) = 0;
        *m_aGroupSizes.ItemAt(i) = 0;
    }
}

void Board::SetCellWidth(int nPixels)
{
    // Changes only the pixel size; the grid and the eggs' stored positions stay as they are.
    m_nCellWidth = nPixels;
    m_nBoardWidth = m_nColumns * nPixels;
}

void Board::SetCellHeight(int nPixels)
{
    m_nCellHeight = nPixels;
    m_nBoardHeight = m_nRows * nPixels;
}

void Board::SetSpareValue(int nValue)
{
    m_nSpareValue = nValue;
}

int& Board::HighlightMarkAt(int nCol, int nRow)
{
    // No bounds test: each caller has already checked that the cell lies inside the grid.
    return *m_aHighlightMarks.ItemAt(IndexOf(nCol, nRow));
}

int Board::GroupSizeAt(int nCol, int nRow) const
{
    if (!IsInside(nCol, nRow))
        return 0;
    // Reads what UpdateGroups last wrote: the group's size for a resting egg, 0 for an empty or
    // moving cell.
    return *m_aGroupSizes.ItemAt(IndexOf(nCol, nRow));
}

bool Board::IsInside(int nCol, int nRow) const
{
    return m_apCells != nullptr && nCol >= 0 && nCol < m_nColumns && nRow >= 0 && nRow < m_nRows;
}

bool Board::IsRestingEggOf(int nCol, int nRow, int nColour) const
{
    // No bounds or grid test; callers check IsInside first or loop within the grid.
    const BoardCell* pCell = m_apCells[IndexOf(nCol, nRow)];
    return pCell != nullptr && pCell->IsResting() && pCell->nColour == nColour;
}

void Board::DeleteCell(int nCol, int nRow)
{
    // The slot is nulled after the delete, so later floods and the frame step's compaction see an
    // empty cell.
    BoardCell*& pCell = CellAt(nCol, nRow);
    delete pCell;
    pCell = nullptr;
}

RemovalEffect Board::GetRemovalEffect(int nIndex) const
{
    // Reads the same index from the four parallel effect arrays; the kind is stored as int and
    // cast back.
    return RemovalEffect{*m_aEffectPos.ItemAt(nIndex), *m_aEffectColour.ItemAt(nIndex),
                         static_cast<EggKind>(*m_aEffectKind.ItemAt(nIndex)), *m_aEffectAge.ItemAt(nIndex)};
}

void Board::AddRemovalEffect(const BoardCell& cell)
{
    // Appends one entry to each of the four arrays, age 0, keeping them the same length.
    m_aEffectPos.Add(cell.vPos);
    m_aEffectColour.Add(cell.nColour);
    m_aEffectKind.Add(static_cast<int>(cell.eKind));
    m_aEffectAge.Add(0.0f);
}

void Board::RemoveEffectAt(int nIndex)
{
    // Removing the same index from all four arrays keeps entry i of each describing one effect.
    m_aEffectPos.RemoveRange(nIndex, 1);
    m_aEffectColour.RemoveRange(nIndex, 1);
    m_aEffectKind.RemoveRange(nIndex, 1);
    m_aEffectAge.RemoveRange(nIndex, 1);
}

// ---- Groups ---------------------------------------------------------------

void Board::FloodCount(int nCol, int nRow, int nColour, int& nCount)
{
    if (!IsInside(nCol, nRow) || !IsRestingEggOf(nCol, nRow, nColour))
        return;
    int& nSize = *m_aGroupSizes.ItemAt(IndexOf(nCol, nRow));
    // -1 marks a cell already counted in this flood, which stops the four-way recursion from
    // coming back to it.
    if (nSize == -1)
        return;
    nSize = -1;  // working mark
    ++nCount;
    FloodCount(nCol - 1, nRow, nColour, nCount);
    FloodCount(nCol + 1, nRow, nColour, nCount);
    FloodCount(nCol, nRow - 1, nColour, nCount);
    FloodCount(nCol, nRow + 1, nColour, nCount);
}

void Board::UpdateGroups()
{
    // The list is rebuilt from scratch on each call, and every size is zeroed so that 0 means not
    // yet grouped.
    m_groups.Clear();
    if (m_apCells == nullptr)
        return;
    const int nCells = m_nColumns * m_nRows;
    for (int i = 0; i < nCells; ++i)
        *m_aGroupSizes.ItemAt(i) = 0;

    for (int c = 0; c < m_nColumns; ++c) {
        for (int r = 0; r < m_nRows; ++r) {
            // A nonzero size means the cell joined a group found earlier in the walk.
            if (*m_aGroupSizes.ItemAt(IndexOf(c, r)) != 0)
                continue;
            const BoardCell* pStart = m_apCells[IndexOf(c, r)];
            if (pStart == nullptr || !pStart->IsResting())
                continue;
            int n = 0;
            // FloodCount leaves the group's cells marked -1 and n holding their count.
            FloodCount(c, r, pStart->nColour, n);

            // Every cell of this group lies at or after (c, r) in the
            // column-major walk: an earlier one would have started it.
            int nSeen = 0;
            Vec2 vRep;
            for (int wc = c; wc < m_nColumns && nSeen < n; ++wc) {
                for (int wr = (wc == c ? r : 0); wr < m_nRows && nSeen < n; ++wr) {
                    int& nSize = *m_aGroupSizes.ItemAt(IndexOf(wc, wr));
                    if (nSize != -1)
                        continue;
                    nSize = n;
                    // The representative point is the middle cell in walk order, given as column
                    // and row rather than pixels: for a group of 5 it is the third cell met, at
                    // nSeen == 2.
                    if (nSeen == n / 2)
                        vRep.Set(static_cast<float>(wc), static_cast<float>(wr));
                    ++nSeen;
                }
            }
            // The list holds one point per size: the first group of a size found keeps its entry,
            // except that a later group whose size is a multiple of 4 replaces its point.
            const int nEntry = m_groups.Find(n);
            if (nEntry < 0)
                m_groups.Insert(n, vRep);
            else if (n % 4 == 0)
                m_groups.SetPointAt(nEntry, vRep);
        }
    }
}

// ---- Highlight ------------------------------------------------------------

void Board::MarkWholeColourForHighlight(int nColour, int& nCount)
{
    for (int c = 0; c < m_nColumns; ++c) {
        for (int r = 0; r < m_nRows; ++r) {
            int& nMark = HighlightMarkAt(c, r);
            // Already marked cells are skipped, so each resting egg of the colour is counted once.
            if (nMark == 0 && IsRestingEggOf(c, r, nColour)) {
                nMark = 1;
                ++nCount;
            }
        }
    }
}

void Board::FloodHighlight(int nCol, int nRow, int nColour, int& nCount)
{
    if (!IsInside(nCol, nRow) || !IsRestingEggOf(nCol, nRow, nColour))
        return;
    int& nMark = HighlightMarkAt(nCol, nRow);
    // A nonzero mark means already counted; this ends the recursion.
    if (nMark != 0)
        return;
    nMark = 1;
    ++nCount;
    if (CellAt(nCol, nRow)->eKind == kEggSpecial) {
        // A special egg takes its whole colour: the highlight shows all of it.
        MarkWholeColourForHighlight(nColour, nCount);
        return;
    }
    FloodHighlight(nCol - 1, nRow, nColour, nCount);
    FloodHighlight(nCol + 1, nRow, nColour, nCount);
    FloodHighlight(nCol, nRow - 1, nColour, nCount);
    FloodHighlight(nCol, nRow + 1, nColour, nCount);
}

int Board::Highlight(int nCol, int nRow)
{
    // Outside the grid nothing changes, not even the stored highlight cell.
    if (!IsInside(nCol, nRow))
        return 0;
    // The cell is stored even when it turns out empty, so the frame step can highlight it again
    // once an egg lands there.
    m_nHighlightCol = nCol;
    m_nHighlightRow = nRow;
    const int nCells = m_nColumns * m_nRows;
    for (int i = 0; i < nCells; ++i)
        *m_aHighlightMarks.ItemAt(i) = 0;
    const BoardCell* pCell = CellAt(nCol, nRow);
    if (pCell == nullptr) {
        m_nHighlightSize = 0;
        return 0;
    }
    int nCount = 0;
    // A moving or falling egg under the cell fails the resting test in FloodHighlight and gives a
    // count of 0.
    FloodHighlight(nCol, nRow, pCell->nColour, nCount);
    m_nHighlightSize = nCount;
    return nCount;
}

int Board::GetHighlight(int& nCol, int& nRow) const
{
    nCol = m_nHighlightCol;
    nRow = m_nHighlightRow;
    return m_nHighlightSize;
}

// ---- Click and scoring ----------------------------------------------------

void Board::TakeEgg(int nCol, int nRow, int& nCount)
{
    BoardCell* pCell = CellAt(nCol, nRow);
    // The flag keeps FloodRemove and the whole-colour pass from taking the egg twice.
    pCell->bRemove = 1;
    ++nCount;
    // Bonuses add up over the take: two medium tablets and a small one give 11.
    m_nTabletBonus = WrapAdd(m_nTabletBonus, TabletBonus(pCell->eKind));
    if (pCell->eKind == kEggSpecial)
        m_bWholeColour = 1;
    if (nCount == 1) {
        // The clicked egg leaves at once; the others in the next update.
        AddRemovalEffect(*pCell);
        // The null slot this leaves also stops neighbouring floods from re-entering the clicked
        // cell.
        DeleteCell(nCol, nRow);
    }
}

void Board::FloodRemove(int nCol, int nRow, int nColour, int& nCount)
{
    if (!IsInside(nCol, nRow) || !IsRestingEggOf(nCol, nRow, nColour))
        return;
    if (CellAt(nCol, nRow)->bRemove != 0)
        return;
    TakeEgg(nCol, nRow, nCount);
    FloodRemove(nCol - 1, nRow, nColour, nCount);
    FloodRemove(nCol + 1, nRow, nColour, nCount);
    FloodRemove(nCol, nRow - 1, nColour, nCount);
    FloodRemove(nCol, nRow + 1, nColour, nCount);
}

int Board::Click(int nCol, int nRow)
{
    if (!IsInside(nCol, nRow))
        return 0;
    const BoardCell* pClicked = CellAt(nCol, nRow);
    // Only a resting egg can be clicked; a refused click returns 0 and leaves combo and rest state
    // untouched.
    if (pClicked == nullptr || !pClicked->IsResting())
        return 0;
    const int nColour = pClicked->nColour;

    // The combo grows only for a click made before the board settled after the previous one, and
    // only with combo shots on; the frame step sets it back to 0 once the board is at rest.
    if (m_bAtRest == 0 && m_bComboShot != 0)
        m_nCombo = WrapAdd(m_nCombo, 1);
    m_bAtRest = 0;

    int n = 0;
    FloodRemove(nCol, nRow, nColour, n);

    if (m_bWholeColour != 0) {
        // Every other egg of the colour goes too, moving or falling; a second
        // special egg met here only adds its bonus.
        for (int c = 0; c < m_nColumns; ++c) {
            for (int r = 0; r < m_nRows; ++r) {
                BoardCell* pCell = CellAt(c, r);
                // Unlike the flood, this pass has no resting test, so moving and falling eggs of
                // the colour are flagged too; the clicked egg, already deleted, is skipped as
                // null.
                if (pCell == nullptr || pCell->nColour != nColour || pCell->bRemove != 0)
                    continue;
                pCell->bRemove = 1;
                ++n;
                m_nTabletBonus = WrapAdd(m_nTabletBonus, TabletBonus(pCell->eKind));
            }
        }
        m_bWholeColour = 0;
    }

    m_fTimeSinceClick = 0.0f;
    m_nEggsRemoved = WrapAdd(m_nEggsRemoved, n);
    // Takes under 8 eggs count as small, 8 or more as big, and 40 or more also as huge, so a huge
    // take is counted in two totals.
    if (n < 8)
        m_nEggsInSmallGroups = WrapAdd(m_nEggsInSmallGroups, n);
    if (n >= 8)
        m_nEggsInBigGroups = WrapAdd(m_nEggsInBigGroups, n);
    if (n >= 40)
        m_nEggsInHugeGroups = WrapAdd(m_nEggsInHugeGroups, n);

    // Queued tablets grow with the take: 45 eggs add 1 special, (45 - 30) / 10, then 2 large, 4
    // medium and 9 small.
    if (n >= 40)
        m_nPendingSpecial = WrapAdd(m_nPendingSpecial, (n - 30) / 10);
    m_nPendingLarge = WrapAdd(m_nPendingLarge, n / 20);
    m_nPendingMedium = WrapAdd(m_nPendingMedium, n / 10);
    m_nPendingSmall = WrapAdd(m_nPendingSmall, n / 5);
    const int k = m_nCombo;
    // Every fifth combo step queues a small tablet, every tenth a medium, every twentieth a large
    // and every fortieth a special; combo 20 adds one small, one medium and one large.
    if (k > 0) {
        if (k % 40 == 0)
            m_nPendingSpecial = WrapAdd(m_nPendingSpecial, 1);
        if (k % 20 == 0)
            m_nPendingLarge = WrapAdd(m_nPendingLarge, 1);
        if (k % 10 == 0)
            m_nPendingMedium = WrapAdd(m_nPendingMedium, 1);
        if (k % 5 == 0)
            m_nPendingSmall = WrapAdd(m_nPendingSmall, 1);
    }

    // The game's boards keep every value below the int limit; 64-bit
    // intermediates only matter for boards no stage builds.
    const int64_t d = static_cast<int64_t>(n) + m_nTabletBonus;
    // The bonus counts for this click only.
    m_nTabletBonus = 0;
    // Base points are the square of eggs plus bonus: 10 eggs with a bonus of 5 give d = 15 and o =
    // 225.
    int64_t o = SatMul(d, d);
    // A colour with a nonzero level multiplies by a share of n that shrinks as fewer colours have
    // levels: with u = 2, 10 eggs give t = 3, so o = 225 * 3 / 3 = 225; with all four colours
    // levelled t stays n.
    if (m_anEggLevel[nColour] != 0) {
        int u = 0;
        for (int nLevel : m_anEggLevel)
            if (nLevel != 0)
                ++u;
        int t = n;
        if (u == 3)
            t = n / 2;
        else if (u == 2)
            t = n / 3;
        else if (u == 1)
            t = n / 4;
        if (t < 1)
            t = 1;
        o = SatMul(o, t);
        if (n > 3)
            o = o / 3;
    }

    const int nCells = m_nColumns * m_nRows;
    int m = 1;
    // Clearing the whole grid multiplies by 7; on the default 90 cells, 81 to 89 eggs multiply by
    // 3 and 72 to 80 by 2.
    if (n >= nCells) {
        m = 7;
    } else {
        // In float, 81/90 comes out below 0.9: the quotient must be double.
        const double q = static_cast<double>(n) / static_cast<double>(nCells);
        if (q >= 0.9)
            m = 3;
        else if (q >= 0.8)
            m = 2;
    }

    const int64_t nCombo = m_nCombo;
    // The score gets m * (o + combo * d / 3) while the shown points are o + combo * d, without
    // multiplier or third: 10 eggs, no bonus and combo 2 add 100 + 6 = 106 and show 120.
    AddScore(SatMul(m, SatAdd(o, SatMul(nCombo, d) / 3)));
    // The flagged eggs are still in the grid and still resting, so they still form groups until
    // the frame step removes them.
    UpdateGroups();
    return ClampToInt(SatAdd(o, SatMul(nCombo, d)));
}

// ---- Guarded score --------------------------------------------------------

void Board::SetScore(int nScore)
{
    // The first word is the score masked with kBoardScoreMask1, the second that word masked again
    // with kBoardScoreMask2, so the pair can be checked on read.
    m_auScore[0] = static_cast<uint32_t>(nScore) ^ build_settings::kBoardScoreMask1;
    m_auScore[1] = m_auScore[0] ^ build_settings::kBoardScoreMask2;
}

int Board::GetScore()
{
    // When the second word does not match the first under the second mask, the stored score
    // becomes 0 before it is read.
    if ((m_auScore[0] ^ build_settings::kBoardScoreMask2) != m_auScore[1])
        SetScore(0);
    return static_cast<int>(m_auScore[0] ^ build_settings::kBoardScoreMask1);
}

// GetScore runs first, so a pair that fails its check adds onto 0.
void Board::AddScore(int64_t nPoints)
{
    // A stage sum past the int limit saturates instead of overflowing.
    SetScore(ClampToInt(SatAdd(GetScore(), nPoints)));
}
