// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>

namespace spadorn {

// No timer of the game fires more often than once a display frame: a faster one shows the
// player nothing more, keeps the machine from sleeping, and drops a piece down the well before
// a tap of Down can be let go. Intervals at or above it are kept exactly.
inline constexpr int kTimerFloorMs = 16;

constexpr int flooredInterval(int milliseconds) { return std::max(milliseconds, kTimerFloorMs); }

} // namespace spadorn
