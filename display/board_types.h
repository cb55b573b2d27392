// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Plain data shared by the rules and the repaint: no behaviour lives here, so the
// display can read the well without depending on the rules.

#include <array>
#include <cstdint>

namespace spadorn {

// 0 is an empty cell, 1 to 16 a colour index into the palette.
using CellValue = std::int16_t;

inline constexpr int kWellColumns = 10;
inline constexpr int kWellRows = 20;

// Columns 0 to 15 and rows 0 to 20: column 0, row 0 and the columns right of the
// well are margins that some rules read or write on purpose.
inline constexpr int kLayerColumns = 16;
inline constexpr int kLayerRows = 21;

// Indexed [column][row]. The well is columns 1..10, rows 1..20; row 1 is the top.
using Layer = std::array<std::array<CellValue, kLayerRows>, kLayerColumns>;

// A piece with the top-left corner of its box at (1, 1); indexed [column][row].
inline constexpr int kPatternSize = 5;
using Pattern = std::array<std::array<CellValue, kPatternSize>, kPatternSize>;

struct Rgb {
    std::uint8_t red { 0 };
    std::uint8_t green { 0 };
    std::uint8_t blue { 0 };

    friend constexpr bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb kBlack { 0, 0, 0 };

// Index 0 is never set and never shown.
inline constexpr int kColorCount = 17;
using Palette = std::array<Rgb, kColorCount>;

} // namespace spadorn
