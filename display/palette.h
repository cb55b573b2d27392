// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/board_types.h"

namespace spadorn {

// The colour of each cell value; index 0 (empty) shows black and is never looked up.
inline constexpr Palette kPalette {{
    {},
    { 255, 0, 0 },     // red
    { 255, 128, 0 },   // orange
    { 255, 255, 0 },   // yellow
    { 0, 255, 0 },     // green
    { 0, 255, 255 },   // cyan
    { 0, 0, 255 },     // blue
    { 255, 0, 255 },   // magenta
    { 192, 255, 192 }, // light green
    { 192, 0, 0 },     // dark red
    { 192, 192, 0 },   // olive
    { 0, 192, 0 },     // dark green
    { 0, 192, 192 },   // teal
    { 0, 0, 192 },     // dark blue
    { 255, 192, 192 }, // pink
    { 255, 192, 255 }, // light magenta
    { 255, 255, 192 }, // light yellow
}};

} // namespace spadorn
