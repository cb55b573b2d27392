// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace spadorn {

// Which of Qt's platforms the program runs on: X11 (xcb), or Wayland (any of Qt's Wayland
// plugins). Neither under the offscreen platform of the tests.
bool onX11();
bool onWayland();

// On X11: whether a window manager runs, as it announces itself on the root window
// (_NET_SUPPORTING_WM_CHECK). Without one no frame comes round the window and nobody
// maximises it, so there is nothing to wait for before the first layout. True elsewhere.
bool windowManagerRuns();

} // namespace spadorn
