// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace spadorn {

// Settings of the toolkit that must be made before the application object exists.
//
// On X11 the window's pixels reach the server through the socket instead of shared memory.
// The game repaints a few small rectangles up to sixty times a second, each overlapping the
// last; with shared memory Qt must wait for a round trip to the server before every such
// paint, so that the server is not still reading what is about to be drawn over. That wait
// cost more than the copy it saves, and made the game's share of the processor depend on
// which cores the game and the server happened to share.
void setUpToolkit();

} // namespace spadorn
