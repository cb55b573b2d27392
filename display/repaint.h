// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/cell_grid.h"
#include "display/board_types.h"

namespace spadorn {

// Brings the 200 board cells in line with the two well layers. A cell is set only
// when its colour really changes; a cell held by both layers shows the falling colour.
void RefreshScreen(CellGrid& grid, const Layer& settled, const Layer& falling, const Palette& colors);

// Paints all 16 preview cells from the next piece: its colours, black elsewhere.
void PaintPreview(CellGrid& grid, const Pattern& next, const Palette& colors);

} // namespace spadorn
