// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/cell_grid.h"
#include "engine/engine.h"
#include "tests/engine/fake_platform.h"
#include "tests/engine/rule_tables.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace spadorn::test {

using CellList = std::vector<std::pair<int, int>>; // (column, row)

// A picture of well rows, top row first: '.' is empty, a digit is that colour,
// any other character colour 1.
inline Layer layerFrom(int firstRow, const std::vector<std::string_view>& rows)
{
    Layer layer {};
    int row = firstRow;
    for (std::string_view text : rows) {
        for (int column = 1; column <= kWellColumns && column <= static_cast<int>(text.size()); ++column) {
            const char ch = text[static_cast<std::size_t>(column - 1)];
            if (ch != '.')
                layer[column][row] = static_cast<CellValue>(ch >= '1' && ch <= '9' ? ch - '0' : 1);
        }
        ++row;
    }
    return layer;
}

inline Layer layerWith(const CellList& cells, CellValue value = 1)
{
    Layer layer {};
    for (auto [column, row] : cells)
        layer[column][row] = value;
    return layer;
}

// A readable picture of the well for failure messages.
inline std::string picture(const Layer& layer)
{
    std::string text = "\n";
    for (int row = 1; row <= kWellRows; ++row) {
        text += row < 10 ? " " : "";
        text += std::to_string(row) + " ";
        for (int column = 0; column < kLayerColumns; ++column) {
            const CellValue v = layer[column][row];
            text += v == 0 ? '.' : v < 10 ? static_cast<char>('0' + v) : static_cast<char>('a' + v - 10);
        }
        text += '\n';
    }
    return text;
}

inline Layer placed(int kind, int left, int top)
{
    Layer layer {};
    for (int c = 1; c <= expectedPiece(kind).width; ++c)
        for (int r = 1; r <= expectedPiece(kind).height; ++r)
            if (pieceOccupies(kind, c, r))
                layer[left + c - 1][top + r - 1] = expectedPiece(kind).value;
    return layer;
}

class EngineTest : public ::testing::Test {
protected:
    GameState& state() { return engine.State(); }
    StatusTexts& texts() { return engine.Texts(); }

    // Start-up with the given kind of the normal set waiting as the next piece.
    void startUp(int nextKind = 1)
    {
        platform.queueRandom(drawForKind(nextKind, 7));
        engine.StartUp();
    }

    // A running game whose falling piece is `firstKind` with `nextKind` waiting;
    // both from the normal set, no debris.
    void startGame(int firstKind, int nextKind)
    {
        startUp(firstKind);
        platform.queueRandom(drawForKind(nextKind, 7));
        engine.StartNewGame();
    }

    // Puts a piece of the given kind in the well as the falling piece.
    void placePiece(int kind, int left, int top)
    {
        state().CurrentPart = expectedPattern(kind);
        state().PartWidth = expectedPiece(kind).width;
        state().PartHeight = expectedPiece(kind).height;
        state().FallingCells = placed(kind, left, top);
    }

    // Paints a board cell so that a repaint, which compares before it sets, shows.
    void staleBoardCell(int column, int row) { grid.setBackColor(CellGrid::boardIndex(column, row), { 1, 2, 3 }); }
    bool boardCellIsStale(int column, int row) const
    {
        return grid.cell(CellGrid::boardIndex(column, row)).back == Rgb { 1, 2, 3 };
    }
    Rgb boardColor(int column, int row) const { return grid.cell(CellGrid::boardIndex(column, row)).back; }

    CellGrid grid;
    FakePlatform platform;
    Engine engine { grid, platform };
};

} // namespace spadorn::test
