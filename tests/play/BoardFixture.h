#pragma once
#include <string>
#include <vector>

#include "play/Board.h"

// Builds a board from rows of text, row 0 first. Each character is a cell:
// 'a'..'d' a resting plain egg of colour 0..3, 'A'..'D' a resting special
// egg of that colour, '.' an empty cell. Cells are 46 x 46 pixels.
inline void FillBoard(Board& board, const std::vector<std::string>& rows)
{
    const int nRows = static_cast<int>(rows.size());
    const int nCols = static_cast<int>(rows[0].size());
    board.SetCellWidth(46);
    board.SetCellHeight(46);
    board.SetGridSize(nCols, nRows);
    for (int r = 0; r < nRows; ++r) {
        for (int c = 0; c < nCols; ++c) {
            const char ch = rows[r][c];
            if (ch == '.')
                continue;
            BoardCell* pCell = new BoardCell;
            const bool bSpecial = ch >= 'A' && ch <= 'D';
            pCell->nColour = bSpecial ? ch - 'A' : ch - 'a';
            pCell->eKind = bSpecial ? kEggSpecial : kEggPlain;
            pCell->vPos.Set(static_cast<float>(c * 46), static_cast<float>(r * 46));
            board.CellAt(c, r) = pCell;
        }
    }
    board.UpdateGroups();
}

// A board of nCols x nRows whose first nTaken cells in row-major order are
// one connected group of colour 0 and whose other cells are colour 1.
inline std::vector<std::string> GroupOfSize(int nCols, int nRows, int nTaken)
{
    std::vector<std::string> rows(nRows, std::string(nCols, 'b'));
    for (int i = 0; i < nTaken; ++i)
        rows[i / nCols][i % nCols] = 'a';
    return rows;
}

// The board as text (same letters as FillBoard, lower case for every kind).
inline std::string BoardText(Board& board)
{
    std::string s;
    for (int r = 0; r < board.GetRows(); ++r) {
        for (int c = 0; c < board.GetColumns(); ++c) {
            const BoardCell* p = board.CellAt(c, r);
            s += p ? static_cast<char>('a' + p->nColour) : '.';
        }
        s += '\n';
    }
    return s;
}
