// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace spadorn {

// On X11 the window's pictures go to the X server through the connection's socket, not through
// a segment of shared memory. With shared memory, Qt makes a round trip to the server before it
// paints over any part of the window that it has handed over and the server may not have read
// yet. The play area repaints the same cells frame after frame, so during a fast drop every frame
// waited on the server, and the reply woke Qt's event thread as well: a fifth to a quarter of the
// game's CPU time per tick. A frame's paint is a few cells, which the socket carries cheaply; the
// first paint of the whole window goes through it too, with no difference in start-up beyond the
// spread of single launches. The gain is measured by bench/measure_app.sh (cpu_per_tick);
// guarded by socket_pictures_test and e2e_real_window.sh, which checks that the running game maps
// no image segment shared with the server. Nothing here warns when Qt ignores the request: the
// program cannot see which way Qt sends its pictures without reading its own memory map, which
// the real-window test does.

// Whether the platform plugin that QT_QPA_PLATFORM names (`requested`, empty when unset) may be
// Qt's X11 plugin.
bool platformMayBeX11(const QByteArray& requested);

// Before the application object: asks Qt's X11 plugin to send pictures through the socket,
// unless the user's environment already says how (QT_XCB_NO_MITSHM). Returns whether it asked.
bool sendPicturesThroughSocket();

} // namespace spadorn
