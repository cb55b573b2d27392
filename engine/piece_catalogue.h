// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

namespace spadorn {

inline constexpr int kPieceKindCount = 20;
inline constexpr int kNormalPieceKinds = 7;

struct PieceKind {
    int width;
    int height;
    // Rows top first, separated by '/'; 'X' is an occupied cell, '.' an empty one.
    std::string_view rows;
    int cellValue;
};

// Kind n is entry n - 1.
inline constexpr std::array<PieceKind, kPieceKindCount> kPieceCatalogue {{
    { 3, 2, ".X./XXX", 1 },
    { 2, 3, "X./X./XX", 2 },
    { 2, 3, ".X/.X/XX", 3 },
    { 2, 2, "XX/XX", 4 },
    { 1, 4, "X/X/X/X", 5 },
    { 2, 3, ".X/XX/X.", 6 },
    { 2, 3, "X./XX/.X", 7 },
    { 3, 3, ".X./XXX/.X.", 8 },
    { 3, 2, "X.X/XXX", 9 },
    { 3, 3, "X../X../XXX", 10 },
    { 3, 3, "..X/..X/XXX", 11 },
    { 2, 3, "X./XX/XX", 12 },
    { 2, 3, ".X/XX/XX", 13 },
    { 3, 3, "XX./.X./.XX", 14 },
    { 3, 3, ".XX/.X./XX.", 15 },
    { 3, 3, ".X./.X./XXX", 16 },
    { 1, 1, "X", 3 },
    { 1, 2, "X/X", 6 },
    { 1, 3, "X/X/X", 13 },
    { 2, 2, "X./XX", 10 },
}};

// Every box row is written out in full, so the text length follows from the size.
constexpr bool catalogueIsWellFormed()
{
    for (const PieceKind& kind : kPieceCatalogue) {
        if (kind.width < 1 || kind.width > 4 || kind.height < 1 || kind.height > 4)
            return false;
        if (kind.rows.size() != static_cast<std::size_t>(kind.height * (kind.width + 1) - 1))
            return false;
    }
    return true;
}
static_assert(catalogueIsWellFormed());

} // namespace spadorn
