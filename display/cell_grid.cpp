// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/cell_grid.h"

#include "display/window_layout.h"

namespace spadorn {

namespace {

// Holds the state of the drawn cells and works out which of them a view has to repaint. The
// setters write to m_cells and note each touched index once in m_changed; changed() then compares
// the noted cells with m_taken, their state at the last clearChanged(). Call clearChanged() before
// any further setter runs, since it takes over whatever the cells hold by then, painted or not.
constexpr int kCreatedCellSize = 375;
constexpr int kBoardCellSize = 360;

// The preview border follows the window-text colour, which is black.
constexpr Rgb kWindowTextColor = kBlack;

// The board starts one pitch below the top of the play area: row r stands at 360 * r.
constexpr int boardLeft(int column) { return kBoardLeft + kCellPitch * (column - 1); }
constexpr int boardTop(int row) { return kCellPitch * row; }

static_assert(boardLeft(1) == 2520 && boardTop(1) == 360);
// Column 10 starts at 2520 + 360 * 9 = 5760 and so ends at 6120.
static_assert(boardLeft(kWellColumns) + kBoardCellSize == 6120);
static_assert(boardTop(kWellRows) + kBoardCellSize == 7560);

} // namespace

CellGrid::CellGrid()
{
    for (int row = 1; row <= kWellRows; ++row) {
        for (int column = 1; column <= kWellColumns; ++column) {
            Cell& cell = m_cells[boardIndex(column, row)];
            cell.left = boardLeft(column);
            cell.top = boardTop(row);
            // 375 on a pitch of 360 makes neighbours overlap by 15 twips, one pixel, until
            // LayOutBoard() shrinks the board cells.
            cell.width = kCreatedCellSize;
            cell.height = kCreatedCellSize;
            cell.back = kBlack;
            cell.style = CellStyle::RoundedSquare;
            cell.hasBorder = true;
            cell.border = kBlack;
        }
    }
    for (int row = 1; row <= kPreviewSide; ++row) {
        for (int column = 1; column <= kPreviewSide; ++column) {
            Cell& cell = m_cells[previewIndex(column, row)];
            cell.left = kPreviewLeft + kCellPitch * (column - 1);
            cell.top = kPreviewTop + kCellPitch * (row - 1);
            cell.width = kCreatedCellSize;
            cell.height = kCreatedCellSize;
            cell.back = kBlack;
            cell.style = CellStyle::RoundedRectangle;
            cell.hasBorder = true;
            cell.border = kWindowTextColor;
        }
    }
    // A new grid lists no changes, so its first full drawing can't rely on changed().
    m_taken = m_cells;
}

void CellGrid::setBackColor(int index, Rgb color)
{
    Cell& cell = m_cells[index];
    if (cell.back == color)
        return;
    cell.back = color;
    markChanged(index);
}

void CellGrid::setStyle(int index, CellStyle style)
{
    Cell& cell = m_cells[index];
    if (cell.style == style)
        return;
    cell.style = style;
    markChanged(index);
}

void CellGrid::setGeometry(int index, int left, int top, int width, int height, bool hasBorder)
{
    Cell& cell = m_cells[index];
    if (cell.left == left && cell.top == top && cell.width == width && cell.height == height
        && cell.hasBorder == hasBorder)
        return;
    cell.left = left;
    cell.top = top;
    cell.width = width;
    cell.height = height;
    cell.hasBorder = hasBorder;
    markChanged(index);
}

// Goes through setGeometry(), so the first call on a new grid notes all 200 board cells and a
// repeated one none.
void CellGrid::LayOutBoard()
{
    for (int row = 1; row <= kWellRows; ++row) {
        for (int column = 1; column <= kWellColumns; ++column)
            setGeometry(boardIndex(column, row), boardLeft(column), boardTop(row), kBoardCellSize, kBoardCellSize, false);
    }
}

void CellGrid::setAllStyles(CellStyle style)
{
    for (int number = 1; number <= kBoardCount; ++number)
        setStyle(number - 1, style);
    for (int number = 1; number <= kPreviewCount; ++number)
        setStyle(kBoardCount + number - 1, style);
}

std::vector<int> CellGrid::changed() const
{
    std::vector<int> differing;
    differing.reserve(m_changed.size());
    for (int index : m_changed) {
        // A cell that went from black to red and back is still noted but equals m_taken, so it is
        // skipped.
        if (m_cells[index] != m_taken[index])
            differing.push_back(index);
    }
    return differing;
}

void CellGrid::clearChanged()
{
    // Flags are reset through m_changed, so it is emptied last; a flag left true would keep
    // markChanged() from ever noting that cell again.
    for (int index : m_changed) {
        m_isChanged[index] = false;
        m_taken[index] = m_cells[index];
    }
    m_changed.clear();
}

void CellGrid::markChanged(int index)
{
    // The flag spares a search and keeps m_changed within kCount entries.
    if (m_isChanged[index])
        return;
    m_isChanged[index] = true;
    m_changed.push_back(index);
}

} // namespace spadorn
