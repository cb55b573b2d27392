// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/window_layout.h"

#include <algorithm>

namespace spadorn {

namespace {

// Room kept for the title bar, menu bar and borders, whatever their real heights.
constexpr int kEkranTopAllowance = 900;
constexpr int kBackgroundHeightAllowance = 700;

// Halves round down for negative sums too (a window smaller than the play area), so the
// play area moves one twip for every two the window grows, also across zero.
constexpr int floorHalf(int value) { return value >= 0 ? value / 2 : -((1 - value) / 2); }

static_assert(floorHalf(3) == 1 && floorHalf(-3) == -2 && floorHalf(-4) == -2 && floorHalf(-1) == -1);

} // namespace

WindowLayout LayOutWindow(int outerWidthTwips, int outerHeightTwips, int clientWidthTwips, int clientHeightTwips)
{
    WindowLayout layout;
    layout.ekranTop = floorHalf(outerHeightTwips - kEkranHeight - kEkranTopAllowance);
    layout.ekranLeft = floorHalf(outerWidthTwips - kEkranWidth);
    layout.backgroundHeight = std::max(outerHeightTwips - kBackgroundHeightAllowance, clientHeightTwips);
    layout.backgroundWidth = std::max(outerWidthTwips, clientWidthTwips);
    return layout;
}

} // namespace spadorn
