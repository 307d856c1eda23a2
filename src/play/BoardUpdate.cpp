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

    for (int c = 0; c < m_nColumns; ++c) {
        for (int r = 0; r < m_nRows; ++r) {
            BoardCell* pCell = CellAt(c, r);
            if (pCell == nullptr)
                continue;
            if (pCell->bRemove != 0) {
                m_bAtRest = 0;
                AddRemovalEffect(*pCell);
                DeleteCell(c, r);
                continue;
            }
            const float fRestY = static_cast<float>(r * m_nCellHeight);
            if (pCell->vPos.y == fRestY)
                continue;
            pCell->fFallTime += s;
            pCell->vPos.y += s * m_fGravity * s * 0.5f + s * pCell->fSpeed;
            pCell->fSpeed += s * m_fGravity;
            if (pCell->vPos.y < fRestY) {
                m_bAtRest = 0;
            } else {
                pCell->fSpeed = 0.0f;
                pCell->bFalling = 0;
                pCell->vPos.y = fRestY;
                if (pLanded != nullptr)
                    *pLanded = 1;
            }
        }
    }

    if (m_bAtRest != 0)
        m_nCombo = 0;

    for (int c = 0; c < m_nColumns; ++c) {
        int nEmpty = 0;
        for (int r = 0; r < m_nRows; ++r)
            if (CellAt(c, r) == nullptr)
                ++nEmpty;
        if (nEmpty == 0)
            continue;

        // Close the gaps from the bottom: the nearest egg above drops in.
        for (int r = m_nRows - 1; r >= 1; --r) {
            if (CellAt(c, r) != nullptr)
                continue;
            for (int above = r - 1; above >= 0; --above) {
                BoardCell*& pAbove = CellAt(c, above);
                if (pAbove == nullptr)
                    continue;
                pAbove->fSpeed = kHopSpeed;
                CellAt(c, r) = pAbove;
                pAbove = nullptr;
                break;
            }
        }

        // The empty cells are now the top of the column; fill them from the
        // lowest up, each new egg starting above the board.
        int m = 1;
        for (int r = m_nRows - 1; r >= 0; --r) {
            if (CellAt(c, r) != nullptr)
                continue;
            m += 1;
            BoardCell* pEgg = new BoardCell;
            pEgg->nColour = RandomUpTo(3);
            pEgg->vPos.Set(static_cast<float>(c * m_nCellWidth), static_cast<float>(m * m_nCellHeight) * -2.0f);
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
            if (r != m_nRows - 1) {
                // Never closer than one and a half cells above the egg below.
                const BoardCell* pBelow = CellAt(c, r + 1);
                if (pBelow != nullptr) {
                    const float fLimit = pBelow->vPos.y - static_cast<float>(3 * m_nCellHeight / 2);
                    if (pEgg->vPos.y > fLimit)
                        pEgg->vPos.y = fLimit;
                }
            }
            pEgg->bRemove = 0;
            CellAt(c, r) = pEgg;
        }
    }

    if (bWasAtRest == 0 || m_bAtRest == 0) {
        const int nCells = m_nColumns * m_nRows;
        for (int i = 0; i < nCells; ++i)
            *m_aHighlightMarks.ItemAt(i) = 0;
        m_nHighlightSize = 0;
        Highlight(m_nHighlightCol, m_nHighlightRow);
    }

    UpdateGroups();
    return 1;
}
