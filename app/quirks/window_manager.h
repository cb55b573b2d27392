// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace spadorn {

// Which of Qt's platforms the program runs on: X11 (xcb), or Wayland (any of Qt's Wayland
// plugins). Neither under the offscreen platform of the tests.
bool onX11();
bool onWayland();

} // namespace spadorn
