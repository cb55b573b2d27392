// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/repaint.h"

#include <initializer_list>

namespace spadorn {

void RefreshScreen(CellGrid& grid, const Layer& settled, const Layer& falling, const Palette& colors)
{
    // The falling pass runs after the settled one, so a cell held by both ends up
    // in the falling colour. setBackColor compares before it sets.
    for (const Layer* layer : { &settled, &falling }) {
        for (int column = 1; column <= kWellColumns; ++column) {
            for (int row = 1; row <= kWellRows; ++row) {
                const CellValue value = (*layer)[column][row];
                if (value != 0)
                    grid.setBackColor(CellGrid::boardIndex(column, row), colors[value]);
            }
        }
    }
    for (int column = 1; column <= kWellColumns; ++column) {
        for (int row = 1; row <= kWellRows; ++row) {
            if (settled[column][row] == 0 && falling[column][row] == 0)
                grid.setBackColor(CellGrid::boardIndex(column, row), kBlack);
        }
    }
}

void PaintPreview(CellGrid& grid, const Pattern& next, const Palette& colors)
{
    for (int row = 1; row <= CellGrid::kPreviewSide; ++row) {
        for (int column = 1; column <= CellGrid::kPreviewSide; ++column) {
            const CellValue value = next[column][row];
            grid.setBackColor(CellGrid::previewIndex(column, row), value != 0 ? colors[value] : kBlack);
        }
    }
}

} // namespace spadorn
