// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/cell_grid.h"
#include "display/board_types.h"

#include <ostream>

namespace spadorn {

// Readable failure messages: colours as (r, g, b) instead of raw bytes.
inline void PrintTo(Rgb color, std::ostream* out)
{
    *out << '(' << int(color.red) << ", " << int(color.green) << ", " << int(color.blue) << ')';
}

inline void PrintTo(CellStyle style, std::ostream* out)
{
    *out << "CellStyle(" << static_cast<int>(style) << ')';
}

} // namespace spadorn
