#pragma once
#include <cstdint>

#include "engine/core/Array.h"
#include "engine/core/Geometry.h"
#include "play/SortedGroupList.h"

class InputStream;
class OutputStream;

// What an egg carries. Each kind adds its tablet bonus to a click that takes
// it; the special egg also takes every other egg of its colour.
enum EggKind : int {
    kEggPlain = 0,
    kEggSmallTablet = 1,
    kEggMediumTablet = 2,
    kEggLargeTablet = 3,
    kEggSpecial = 4,
};
constexpr int kEggKindCount = 5;
constexpr int kEggColourCount = 4;

// The points an egg of that kind adds to the size of the group it is taken in.
int TabletBonus(EggKind eKind);

// One egg on the board. Positions are pixels relative to the board's top-left
// corner, y growing downward; an egg at rest in cell (c, r) stands at
// (c * cell width, r * cell height).
struct BoardCell {
    int nColour = 0;        // 0..3
    Vec2 vPos;
    float fSpeed = 0.0f;    // pixels per second, positive downward; 0 at rest
    int bRemove = 0;        // taken by a click, removed by the next update
    int bFalling = 0;       // new egg that has not landed yet
    float fFallTime = 0.0f; // seconds spent moving
    EggKind eKind = kEggPlain;

    // Not falling and not moving: only such eggs form groups, highlight and
    // can be clicked.
    bool IsResting() const { return bFalling == 0 && fSpeed == 0.0f; }
};

// One removed egg kept for its removal animation. The board holds these as
// four parallel arrays of equal length (positions, colours, kinds, ages).
struct RemovalEffect {
    Vec2 vPos;
    int nColour;
    EggKind eKind;
    float fAge;
};

// The model of one stage's egg grid: groups, highlight, clicks and their
// scoring, and the per-frame fall and refill. No drawing.
class Board {
public:
    Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;
    virtual ~Board();

    void Reset();
    void Clear();
    void SetGridSize(int nColumns, int nRows);
    void SetCellWidth(int nPixels);
    void SetCellHeight(int nPixels);
    void SetSpareValue(int nValue);

    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    int GetCellWidth() const { return m_nCellWidth; }
    int GetCellHeight() const { return m_nCellHeight; }
    int GetCombo() const { return m_nCombo; }
    float GetRemovalEffectDuration() const { return m_fRemovalEffectDuration; }

    // No bounds test: the cell must lie inside the grid.
    BoardCell*& CellAt(int nCol, int nRow) { return m_apCells[IndexOf(nCol, nRow)]; }
    // Every cell, (c, r) at c + r * GetColumns(), for walks over the whole
    // grid; null without a grid.
    const BoardCell* const* GetCells() const { return m_apCells; }
    int& HighlightMarkAt(int nCol, int nRow);
    // The group size of the cell's resting egg; 0 outside the grid.
    int GroupSizeAt(int nCol, int nRow) const;

    // Highlights the group under the cell and returns its size.
    int Highlight(int nCol, int nRow);
    int GetHighlight(int& nCol, int& nRow) const;
    // Takes and scores the group under the cell; returns the points shown
    // (0 when refused).
    int Click(int nCol, int nRow);
    // The stage score; a pair that fails its check is reset to 0.
    int GetScore();
    void UpdateGroups();
    void DeleteCell(int nCol, int nRow);

    // One frame step of s seconds; *pLanded (may be null) becomes 1 when an
    // egg reached its resting place. Always 1.
    int Update(float fSeconds, int* pLanded);
    // The board record of the stage file. Save always returns 1. Load
    // returns 0 and leaves a cleared board when the record is short or holds
    // an impossible value (a float that is not finite among them, or a
    // removal effect duration not above 0).
    int Save(OutputStream* pStream);
    int Load(InputStream* pStream);

    int NumRemovalEffects() const { return m_aEffectPos.GetCount(); }
    RemovalEffect GetRemovalEffect(int nIndex) const;

    const SortedGroupList& GetGroups() const { return m_groups; }

    // Fields the play scene sets at stage set-up or reads when drawing.
    int m_bAtRest = 0;
    float m_fTimeSinceClick = 0.0f;
    int m_nCombo = 0;
    int m_nPendingSmall = 0;
    int m_nPendingMedium = 0;
    int m_nPendingLarge = 0;
    int m_nPendingSpecial = 0;
    float m_fRemovalEffectDuration = 0.0f;
    int m_nEggsRemoved = 0;
    int m_nEggsInSmallGroups = 0;
    int m_nEggsInBigGroups = 0;
    int m_nEggsInHugeGroups = 0;
    int m_nTabletBonus = 0;
    int m_bWholeColour = 0;
    int m_bComboShot = 0;
    int m_anEggLevel[kEggColourCount] = {0, 0, 0, 0};
    float m_fGravity = 0.0f;
    int m_nSpareValue = 0;
    // Four triples and a single value; nothing reads them, nine are saved.
    int m_anReserved[13] = {};

    Array<Vec2> m_aEffectPos;
    Array<int> m_aEffectColour;
    Array<int> m_aEffectKind;
    Array<float> m_aEffectAge;

private:
    void SetScore(int nScore);
    void AddScore(int64_t nPoints);
    void FreeGrid();
    void AddRemovalEffect(const BoardCell& cell);
    void RemoveEffectAt(int nIndex);
    bool IsInside(int nCol, int nRow) const;
    int IndexOf(int nCol, int nRow) const { return nCol + nRow * m_nColumns; }
    bool IsRestingEggOf(int nCol, int nRow, int nColour) const;
    void FloodCount(int nCol, int nRow, int nColour, int& nCount);
    void FloodHighlight(int nCol, int nRow, int nColour, int& nCount);
    void FloodRemove(int nCol, int nRow, int nColour, int& nCount);
    void TakeEgg(int nCol, int nRow, int& nCount);
    void MarkWholeColourForHighlight(int nColour, int& nCount);
    int ReadRecord(InputStream* pStream);

    int m_nBoardWidth = 0;
    int m_nBoardHeight = 0;
    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    int m_nHighlightCol = 0;
    int m_nHighlightRow = 0;
    int m_nHighlightSize = 0;
    uint32_t m_auScore[2] = {0, 0};
    int m_nReservedWord = 0;

    BoardCell** m_apCells = nullptr;
    Array<int> m_aHighlightMarks;
    Array<int> m_aGroupSizes;
    SortedGroupList m_groups;
};
