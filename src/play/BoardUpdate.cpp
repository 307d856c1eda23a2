// The board's frame step: removal effects, removal, fall, compaction and the
// refill from the stage generator. The order of the generator draws here is
// part of every replay: changing it makes recorded stages diverge.
#include "play/Board.h"
#include "play/SeededRandom.h"

namespace {

constexpr float kHopSpeed = -150.0f;  // an egg that moves or enters starts upward

}  // namespace

int Board::Update(float fSeconds, int* pLanded)
{
    const float s = fSeconds;
    const int bWasAtRest = m_bAtRest;
    m_bAtRest = 1;
    m_fTimeSinceClick += s;
    if (pLanded != nullptr)
        *pLanded = 0;

    for (int i = m_aEffectAge.GetCount() - 1; i >= 0; --i) {
        float& fAge = *m_aEffectAge.ItemAt(i);
        fAge += s;
        if (fAge > m_fRemovalEffectDuration)
            RemoveEffectAt(i);
    }

    if (m_apCells == nullptr)
        return 1;

    // The grid and its shape do not change during the step: read once.
    BoardCell** const apCells = m_apCells;
    const int nColumns = m_nColumns;
    const int nRows = m_nRows;
    const int nCellHeight = m_nCellHeight;
    const float fGravity = m_fGravity;
    int bAtRest = 1;

    for (int c = 0; c < nColumns; ++c) {
        for (int r = 0; r < nRows; ++r) {
            BoardCell*& pCell = apCells[c + r * nColumns];
            if (pCell == nullptr)
                continue;
            if (pCell->bRemove != 0) {
                bAtRest = 0;
                AddRemovalEffect(*pCell);
                delete pCell;
                pCell = nullptr;
                continue;
            }
            const float fRestY = static_cast<float>(r * nCellHeight);
            if (pCell->vPos.y == fRestY)
                continue;
            pCell->fFallTime += s;
            pCell->vPos.y += s * fGravity * s * 0.5f + s * pCell->fSpeed;
            pCell->fSpeed += s * fGravity;
            if (pCell->vPos.y < fRestY) {
                bAtRest = 0;
            } else {
                pCell->fSpeed = 0.0f;
                pCell->bFalling = 0;
                pCell->vPos.y = fRestY;
                if (pLanded != nullptr)
                    *pLanded = 1;
            }
        }
    }
    m_bAtRest = bAtRest;

    if (bAtRest != 0)
        m_nCombo = 0;

    for (int c = 0; c < nColumns; ++c) {
        BoardCell** const apColumn = apCells + c;
        const auto Cell = [apColumn, nColumns](int r) -> BoardCell*& { return apColumn[r * nColumns]; };
        int nEmpty = 0;
        for (int r = 0; r < nRows; ++r)
            if (Cell(r) == nullptr)
                ++nEmpty;
        if (nEmpty == 0)
            continue;

        // Close the gaps from the bottom: the nearest egg above drops in.
        for (int r = nRows - 1; r >= 1; --r) {
            if (Cell(r) != nullptr)
                continue;
            for (int above = r - 1; above >= 0; --above) {
                BoardCell*& pAbove = Cell(above);
                if (pAbove == nullptr)
                    continue;
                pAbove->fSpeed = kHopSpeed;
                Cell(r) = pAbove;
                pAbove = nullptr;
                break;
            }
        }

        // The empty cells are now the top of the column; fill them from the
        // lowest up, each new egg starting above the board.
        int m = 1;
        for (int r = nRows - 1; r >= 0; --r) {
            if (Cell(r) != nullptr)
                continue;
            m += 1;
            BoardCell* pEgg = new BoardCell;
            pEgg->nColour = RandomUpTo(3);
            pEgg->vPos.Set(static_cast<float>(c * m_nCellWidth), static_cast<float>(m * nCellHeight) * -2.0f);
            pEgg->fSpeed = kHopSpeed;
            pEgg->bFalling = 1;
            pEgg->fFallTime = 0.0f;
            pEgg->eKind = kEggPlain;
            if (m_nPendingSpecial > 0 && RandomUpTo(39) == 0) {
                pEgg->eKind = kEggSpecial;
                --m_nPendingSpecial;
            }
            if (m_nPendingLarge > 0 && pEgg->eKind == kEggPlain && RandomUpTo(19) == 0) {
                pEgg->eKind = kEggLargeTablet;
                --m_nPendingLarge;
            }
            if (m_nPendingMedium > 0 && pEgg->eKind == kEggPlain && RandomUpTo(9) == 0) {
                pEgg->eKind = kEggMediumTablet;
                --m_nPendingMedium;
            }
            if (m_nPendingSmall > 0 && pEgg->eKind == kEggPlain && RandomUpTo(4) == 0) {
                pEgg->eKind = kEggSmallTablet;
                --m_nPendingSmall;
            }
            if (r != nRows - 1) {
                // Never closer than one and a half cells above the egg below.
                const BoardCell* pBelow = Cell(r + 1);
                if (pBelow != nullptr) {
                    const float fLimit = pBelow->vPos.y - static_cast<float>(3 * nCellHeight / 2);
                    if (pEgg->vPos.y > fLimit)
                        pEgg->vPos.y = fLimit;
                }
            }
            pEgg->bRemove = 0;
            Cell(r) = pEgg;
        }
    }

    if (bWasAtRest == 0 || m_bAtRest == 0) {
        // Highlight clears the marks itself; a highlight cell outside the
        // grid leaves the clearing to this step.
        if (IsInside(m_nHighlightCol, m_nHighlightRow)) {
            Highlight(m_nHighlightCol, m_nHighlightRow);
        } else {
            const int nCells = nColumns * nRows;
            for (int i = 0; i < nCells; ++i)
                *m_aHighlightMarks.ItemAt(i) = 0;
            m_nHighlightSize = 0;
        }
    }

    UpdateGroups();
    return 1;
}
