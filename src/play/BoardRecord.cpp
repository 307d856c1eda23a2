// The board's record in the stage file: a fixed head of 168 bytes, then the
// cells in index order (row 0 first), the highlight marks, the four removal
// effect arrays, the group sizes and the groups list.
#include "play/Board.h"
#include "play/RecordIO.h"
#include "play/StageBounds.h"

namespace {

// The reserved settings saved: values 1 and 2 of each triple, then the single.
constexpr int kSavedReserved[9] = {0, 1, 3, 4, 6, 7, 9, 10, 12};

// Load accepts grid sides 1 to 16 and cell sizes 1 to 255, so a loaded grid holds at most 256
// cells.
constexpr int kMaxGridSide = 16;
constexpr int kMaxCellSize = 255;
// A present egg is followed by eight four-byte values: colour, x, y, speed, remove and falling
// flags, fall time and kind. Checking this many bytes before allocating refuses a record that ends
// mid-egg.
constexpr unsigned kPresentEggBytes = 32;  // after its present flag

bool InRange(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

}  // namespace

// Writes the head fields in exactly the order ReadRecord reads them, then each section after its
// count, so any change must be made on both sides.
int Board::Save(OutputStream* pStream)
{
    RecordWriter out(pStream);
    out.Int(m_bAtRest);
    out.Float(m_fTimeSinceClick);
    out.Int(m_nCombo);
    out.Int(m_nPendingSmall);
    out.Int(m_nPendingMedium);
    out.Int(m_nPendingLarge);
    out.Int(m_nPendingSpecial);
    out.Int(m_nEggsRemoved);
    out.Int(m_nEggsInSmallGroups);
    out.Int(m_nEggsInBigGroups);
    out.Int(m_nEggsInHugeGroups);
    out.Int(m_nTabletBonus);
    out.Int(m_bWholeColour);
    out.Int(m_bComboShot);
    for (int nLevel : m_anEggLevel)
        out.Int(nLevel);
    out.Float(m_fRemovalEffectDuration);
    out.Float(m_fGravity);
    out.Int(m_nSpareValue);
    out.Int(m_nBoardWidth);
    out.Int(m_nBoardHeight);
    out.Int(m_nColumns);
    out.Int(m_nRows);
    out.Int(m_nCellWidth);
    out.Int(m_nCellHeight);
    out.Int(m_nHighlightCol);
    out.Int(m_nHighlightRow);
    out.Int(m_nHighlightSize);
    out.UInt(m_auScore[0]);
    out.UInt(m_auScore[1]);
    out.Int(m_nReservedWord);
    // Only the nine indices listed in kSavedReserved are written.
    for (int i : kSavedReserved)
        out.Int(m_anReserved[i]);

    // Without a grid no cell entries are written, and the highlight and group arrays, freed with
    // the grid, write a count of 0.
    const int nCells = m_apCells != nullptr ? m_nColumns * m_nRows : 0;
    for (int i = 0; i < nCells; ++i) {
        const BoardCell* pCell = m_apCells[i];
        // Each cell starts with a present flag; an empty cell is just that flag.
        out.Int(pCell != nullptr ? 1 : 0);
        if (pCell == nullptr)
            continue;
        out.Int(pCell->nColour);
        out.Float(pCell->vPos.x);
        out.Float(pCell->vPos.y);
        out.Float(pCell->fSpeed);
        out.Int(pCell->bRemove);
        out.Int(pCell->bFalling);
        out.Float(pCell->fFallTime);
        out.Int(static_cast<int>(pCell->eKind));
    }

    out.Int(m_aHighlightMarks.GetCount());
    for (int i = 0; i < m_aHighlightMarks.GetCount(); ++i)
        out.Int(m_aHighlightMarks[i]);

    const int nEffects = m_aEffectPos.GetCount();
    out.Int(nEffects);
    for (int i = 0; i < nEffects; ++i) {
        out.Float(m_aEffectPos[i].x);
        out.Float(m_aEffectPos[i].y);
    }
    out.Int(m_aEffectColour.GetCount());
    for (int i = 0; i < m_aEffectColour.GetCount(); ++i)
        out.Int(m_aEffectColour[i]);
    out.Int(m_aEffectKind.GetCount());
    for (int i = 0; i < m_aEffectKind.GetCount(); ++i)
        out.Int(m_aEffectKind[i]);
    out.Int(m_aEffectAge.GetCount());
    for (int i = 0; i < m_aEffectAge.GetCount(); ++i)
        out.Float(m_aEffectAge[i]);

    out.Int(m_aGroupSizes.GetCount());
    for (int i = 0; i < m_aGroupSizes.GetCount(); ++i)
        out.Int(m_aGroupSizes[i]);

    out.Int(m_groups.GetCount());
    for (int i = 0; i < m_groups.GetCount(); ++i) {
        // Groups go out as size and point in list order; Load inserts them back one by one.
        out.Int(m_groups.SizeAt(i));
        out.Float(m_groups.PointAt(i).x);
        out.Float(m_groups.PointAt(i).y);
    }
    out.Flush();
    return 1;
}

int Board::Load(InputStream* pStream)
{
    // ReadRecord allocates the grid and appends to the effect arrays, so it needs an empty board
    // to start from.
    Clear();
    if (ReadRecord(pStream))
        return 1;
    // A refused record leaves a cleared board, never a half-read one.
    Clear();
    return 0;
}

int Board::ReadRecord(InputStream* pStream)
{
    RecordReader in(pStream);
    // The whole head is read before the reader's state is tested once, so a short head is refused
    // as a whole.
    m_bAtRest = in.Int();
    m_fTimeSinceClick = in.Within(kMinElapsed, kMaxStoredTime);
    m_nCombo = in.Int();
    m_nPendingSmall = in.Int();
    m_nPendingMedium = in.Int();
    m_nPendingLarge = in.Int();
    m_nPendingSpecial = in.Int();
    m_nEggsRemoved = in.Int();
    m_nEggsInSmallGroups = in.Int();
    m_nEggsInBigGroups = in.Int();
    m_nEggsInHugeGroups = in.Int();
    m_nTabletBonus = in.Int();
    m_bWholeColour = in.Int();
    m_bComboShot = in.Int();
    for (int& nLevel : m_anEggLevel)
        nLevel = in.Int();
    m_fRemovalEffectDuration = in.DurationUpTo(kMaxStoredTime);  // the flying eggs divide by it
    m_fGravity = in.Within(-kMaxEggSpeed, kMaxEggSpeed);
    m_nSpareValue = in.Int();
    m_nBoardWidth = in.Int();
    m_nBoardHeight = in.Int();
    const int nColumns = in.Int();
    const int nRows = in.Int();
    m_nCellWidth = in.Int();
    m_nCellHeight = in.Int();
    m_nHighlightCol = in.Int();
    m_nHighlightRow = in.Int();
    m_nHighlightSize = in.Int();
    m_auScore[0] = in.UInt();
    m_auScore[1] = in.UInt();
    m_nReservedWord = in.Int();
    for (int i : kSavedReserved)
        m_anReserved[i] = in.Int();
    if (!in.Ok())
        return 0;

    // Shape and highlight are checked before anything is allocated: the highlight cell must lie in
    // the grid, and its size may not exceed the cell count.
    if (!InRange(nColumns, 1, kMaxGridSide) || !InRange(nRows, 1, kMaxGridSide) ||
        !InRange(m_nCellWidth, 1, kMaxCellSize) || !InRange(m_nCellHeight, 1, kMaxCellSize))
        return 0;
    const int nCells = nColumns * nRows;
    if (!InRange(m_nHighlightCol, 0, nColumns - 1) || !InRange(m_nHighlightRow, 0, nRows - 1) ||
        !InRange(m_nHighlightSize, 0, nCells))
        return 0;
    GetScore();  // a pair that fails its check becomes the encoding of 0

    // Columns and rows are set only now, just before the grid exists, so on a later refusal
    // Clear's FreeGrid walks exactly the allocated cells.
    m_nColumns = nColumns;
    m_nRows = nRows;
    m_apCells = new BoardCell*[nCells]();
    for (int i = 0; i < nCells; ++i) {
        // Any nonzero flag marks a present egg.
        if (in.Int() == 0)
            continue;
        if (!in.Ok() || in.BytesLeft() < kPresentEggBytes)
            return 0;
        BoardCell* pCell = new BoardCell;
        // The egg goes into the grid before its fields are read, so a later refusal frees it with
        // the rest.
        m_apCells[i] = pCell;
        pCell->nColour = in.Int();
        pCell->vPos.x = in.Within(-kMaxBoardOffset, kMaxBoardOffset);
        pCell->vPos.y = in.Within(-kMaxBoardOffset, kMaxBoardOffset);
        pCell->fSpeed = in.Within(-kMaxEggSpeed, kMaxEggSpeed);
        pCell->bRemove = in.Int();
        pCell->bFalling = in.Int();
        pCell->fFallTime = in.Within(kMinElapsed, kMaxStoredTime);
        const int nKind = in.Int();
        if (!in.Ok() || !InRange(pCell->nColour, 0, kEggColourCount - 1) || !InRange(nKind, 0, kEggKindCount - 1))
            return 0;
        pCell->eKind = static_cast<EggKind>(nKind);
    }

    // Each per-cell array must hold exactly one entry per cell, and its bytes must be left before
    // SetSize.
    if (in.Int() != nCells || !in.CountFits(nCells, 4))
        return 0;
    m_aHighlightMarks.SetSize(nCells);
    for (int i = 0; i < nCells; ++i)
        m_aHighlightMarks[i] = in.Int();

    const int nEffects = in.Int();
    if (!in.CountFits(nEffects, 8))
        return 0;
    m_aEffectPos.Reserve(nEffects);
    for (int i = 0; i < nEffects; ++i) {
        const float x = in.Within(-kMaxBoardOffset, kMaxBoardOffset);
        const float y = in.Within(-kMaxBoardOffset, kMaxBoardOffset);
        m_aEffectPos.Add(Vec2(x, y));
    }
    // The four effect arrays must report the same count, which keeps them parallel for
    // GetRemovalEffect and RemoveEffectAt; colours and kinds out of range refuse the record.
    if (!in.Ok() || in.Int() != nEffects || !in.CountFits(nEffects, 4))
        return 0;
    m_aEffectColour.Reserve(nEffects);
    for (int i = 0; i < nEffects; ++i) {
        const int nColour = in.Int();
        if (!InRange(nColour, 0, kEggColourCount - 1))
            return 0;
        m_aEffectColour.Add(nColour);
    }
    if (in.Int() != nEffects || !in.CountFits(nEffects, 4))
        return 0;
    m_aEffectKind.Reserve(nEffects);
    for (int i = 0; i < nEffects; ++i) {
        const int nKind = in.Int();
        if (!InRange(nKind, 0, kEggKindCount - 1))
            return 0;
        m_aEffectKind.Add(nKind);
    }
    if (in.Int() != nEffects || !in.CountFits(nEffects, 4))
        return 0;
    m_aEffectAge.Reserve(nEffects);
    for (int i = 0; i < nEffects; ++i)
        m_aEffectAge.Add(in.Within(kMinElapsed, kMaxStoredTime));
    if (!in.Ok())
        return 0;

    if (in.Int() != nCells || !in.CountFits(nCells, 4))
        return 0;
    m_aGroupSizes.SetSize(nCells);
    for (int i = 0; i < nCells; ++i)
        m_aGroupSizes[i] = in.Int();

    const int nGroups = in.Int();
    if (!InRange(nGroups, 0, nCells) || !in.CountFits(nGroups, 12))
        return 0;
    for (int i = 0; i < nGroups; ++i) {
        const int nSize = in.Int();
        const float fCol = in.Float();
        // Written as !(a && b), the point test also refuses a NaN coordinate, since every
        // comparison with NaN is false.
        const float fRow = in.Float();
        // The angel eggs aim at these points: they must name a cell.
        if (!InRange(nSize, 1, nCells) || !(fCol >= 0.0f && fCol < static_cast<float>(nColumns)) ||
            !(fRow >= 0.0f && fRow < static_cast<float>(nRows)))
            return 0;
        m_groups.Insert(nSize, Vec2(fCol, fRow));
    }
    // A short read in the last values is caught here.
    return in.Ok() ? 1 : 0;
}
