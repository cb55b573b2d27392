// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/board_types.h"

#include <array>
#include <vector>

namespace spadorn {

// The drawing shape of a cell; the values are the ones the menu and start-up use.
enum class CellStyle : int {
    Rectangle = 0,
    Circle = 3,
    RoundedRectangle = 4,
    RoundedSquare = 5,
};

// One drawn cell. Geometry in twips, relative to the play area.
struct Cell {
    int left { 0 };
    int top { 0 };
    int width { 0 };
    int height { 0 };
    Rgb back { kBlack };
    CellStyle style { CellStyle::RoundedSquare };
    bool hasBorder { false };
    Rgb border { kBlack };

    friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

// The 200 board cells and 16 preview cells through which the well and the next
// piece are shown. The cells that changed since the view last took the list are
// listed once each, so a view repaints only those cells; a cell changed and changed
// back in the meantime, as a fast drop does to most cells it passes, is not listed.
class CellGrid {
public:
    static constexpr int kBoardCount = kWellColumns * kWellRows;
    static constexpr int kPreviewSide = 4;
    static constexpr int kPreviewCount = kPreviewSide * kPreviewSide;
    static constexpr int kCount = kBoardCount + kPreviewCount;

    // Cells as created: board cells 375 x 375 with a black border, preview cells
    // 375 x 375 with a thin border, all black.
    CellGrid();

    // 0-based indexes into the whole grid: board cells first, then the preview.
    static constexpr int boardIndex(int column, int row) { return (row - 1) * kWellColumns + column - 1; }
    static constexpr int previewIndex(int column, int row) { return kBoardCount + (row - 1) * kPreviewSide + column - 1; }

    // The game's own 1-based numbering: Part(1..200), Next_One(1..16).
    const Cell& Part(int number) const { return m_cells[number - 1]; }
    const Cell& Next_One(int number) const { return m_cells[kBoardCount + number - 1]; }

    const Cell& cell(int index) const { return m_cells[index]; }

    void setBackColor(int index, Rgb color);
    void setStyle(int index, CellStyle style);
    void setGeometry(int index, int left, int top, int width, int height, bool hasBorder);

    // Start-up geometry of the board: 360 x 360 twips, no border.
    void LayOutBoard();
    // Sets the shape of Part(1..200), then of Next_One(1..16).
    void setAllStyles(CellStyle style);

    // Indexes of the cells that differ from what they were at the last clearChanged() (or when
    // made), each listed once, in the order in which they first changed since then.
    std::vector<int> changed() const;
    void clearChanged();

private:
    void markChanged(int index);

    std::array<Cell, kCount> m_cells {};
    // The cells as they were at the last clearChanged(): what the view shows.
    std::array<Cell, kCount> m_taken {};
    std::array<bool, kCount> m_isChanged {};
    std::vector<int> m_changed;
};

} // namespace spadorn
