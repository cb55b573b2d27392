// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace spadorn {

// Qt's accessibility bridge on X11 and Wayland connects to the session bus at the first
// accessibility event (a widget's accessible name, the showing of a widget), and the program
// stands still until the connection is made. In the game that first event comes while the window
// is being made, before it can be mapped; where no bus runs, libdbus first starts one
// (dbus-launch), and the wait took 5 to 25 ms. The connection is therefore started from inside
// the application object's constructor, on a thread of Qt's global pool, so that it is made
// while the platform plugin loads and the window is built; the bridge asks for the same shared
// connection and waits only for what is left. Guarded by early_session_bus_test; the gain is
// measured by bench/measure_app.sh (settled).

// Whether the platform plugin that QT_QPA_PLATFORM names (`requested`, empty when unset: X11 or
// Wayland then) connects to the session bus for its accessibility bridge.
bool platformConnectsSessionBus(const QByteArray& requested);

// Before the application object: where the platform will connect to the session bus, has the
// connection made as soon as the application object exists (Qt's D-Bus needs it), on a thread of
// Qt's global pool, which the application waits for when it ends. Returns whether it will.
bool connectSessionBusEarly();

} // namespace spadorn
