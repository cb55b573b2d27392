// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The game's tables written out a second time, in the form the rules list them,
// so that tests compare the engine against an independent copy.

#include "display/board_types.h"

#include <array>
#include <string_view>

namespace spadorn::test {

struct ExpectedPiece {
    int width;
    int height;
    std::array<std::string_view, 4> rows; // top row first, 'X' occupied
    CellValue value;
};

// Kind n is entry n - 1.
inline constexpr std::array<ExpectedPiece, 20> kExpectedPieces {{
    { 3, 2, { ".X.", "XXX" }, 1 },
    { 2, 3, { "X.", "X.", "XX" }, 2 },
    { 2, 3, { ".X", ".X", "XX" }, 3 },
    { 2, 2, { "XX", "XX" }, 4 },
    { 1, 4, { "X", "X", "X", "X" }, 5 },
    { 2, 3, { ".X", "XX", "X." }, 6 },
    { 2, 3, { "X.", "XX", ".X" }, 7 },
    { 3, 3, { ".X.", "XXX", ".X." }, 8 },
    { 3, 2, { "X.X", "XXX" }, 9 },
    { 3, 3, { "X..", "X..", "XXX" }, 10 },
    { 3, 3, { "..X", "..X", "XXX" }, 11 },
    { 2, 3, { "X.", "XX", "XX" }, 12 },
    { 2, 3, { ".X", "XX", "XX" }, 13 },
    { 3, 3, { "XX.", ".X.", ".XX" }, 14 },
    { 3, 3, { ".XX", ".X.", "XX." }, 15 },
    { 3, 3, { ".X.", ".X.", "XXX" }, 16 },
    { 1, 1, { "X" }, 3 },
    { 1, 2, { "X", "X" }, 6 },
    { 1, 3, { "X", "X", "X" }, 13 },
    { 2, 2, { "X.", "XX" }, 10 },
}};

inline const ExpectedPiece& expectedPiece(int kind) { return kExpectedPieces[static_cast<std::size_t>(kind - 1)]; }

inline bool pieceOccupies(int kind, int column, int row)
{
    const ExpectedPiece& piece = expectedPiece(kind);
    if (column < 1 || column > piece.width || row < 1 || row > piece.height)
        return false;
    return piece.rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] == 'X';
}

// The pattern of a kind as it stands in a cleared 5 x 5 array.
inline Pattern expectedPattern(int kind)
{
    Pattern pattern {};
    for (int column = 1; column <= 4; ++column)
        for (int row = 1; row <= 4; ++row)
            if (pieceOccupies(kind, column, row))
                pattern[column][row] = expectedPiece(kind).value;
    return pattern;
}

// A random number that selects the given kind from a set of `kinds` kinds.
constexpr double drawForKind(int kind, int kinds) { return (kind - 1 + 0.5) / kinds; }

// Random numbers that make a debris cell empty or occupied, and pick its colour 1..7.
inline constexpr double kDebrisEmpty = 0.25;
inline constexpr double kDebrisOccupied = 0.75;
constexpr double drawForDebrisColor(int color) { return (color - 1 + 0.5) / 7; }

inline constexpr Palette kExpectedColors {{
    { 0, 0, 0 },
    { 255, 0, 0 },
    { 255, 128, 0 },
    { 255, 255, 0 },
    { 0, 255, 0 },
    { 0, 255, 255 },
    { 0, 0, 255 },
    { 255, 0, 255 },
    { 192, 255, 192 },
    { 192, 0, 0 },
    { 192, 192, 0 },
    { 0, 192, 0 },
    { 0, 192, 192 },
    { 0, 0, 192 },
    { 255, 192, 192 },
    { 255, 192, 255 },
    { 255, 255, 192 },
}};

// Tick interval in milliseconds for speed levels 1..10.
inline constexpr std::array<int, 11> kExpectedIntervals { 0, 500, 450, 400, 350, 300, 250, 200, 150, 100, 50 };

// Score bonus for the rows removed by one landing; five or more earn nothing.
constexpr int expectedBonus(int rowsRemoved)
{
    constexpr std::array<int, 5> bonus { 0, 10, 30, 60, 100 };
    return rowsRemoved >= 0 && rowsRemoved <= 4 ? bonus[static_cast<std::size_t>(rowsRemoved)] : 0;
}

} // namespace spadorn::test
