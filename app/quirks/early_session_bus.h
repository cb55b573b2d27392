// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <functional>

namespace spadorn {

// Qt's accessibility bridge on X11 and Wayland connects to the session bus at the first
// accessibility event (a widget's accessible name, the showing of a widget), and the program
// stands still until the connection is made. In the game that first event comes while the window
// is being made, before it can be mapped; where no bus address is set, libdbus first asks
// dbus-launch for one, or has it start a bus, and the connection took 5 to 10 ms (up to 25 ms
// for a new bus). The connection is therefore made on a thread of its own from the moment the
// application object exists, while its constructor loads the platform plugin and connects to the
// display (10 to 13 ms); the bridge asks for the same shared connection and waits only for what
// is left. Guarded by early_session_bus_test and run_once_application_exists_test; the gain is
// measured by bench/measure_app.sh (settled).

// Whether the platform plugin that QT_QPA_PLATFORM names (`requested`, empty when unset: X11 or
// Wayland then) connects to the session bus for its accessibility bridge.
bool platformConnectsSessionBus(const QByteArray& requested);

// Before the application object: where the platform will connect to the session bus, has the
// connection made as soon as the application object exists (runOnceApplicationExists). Returns
// whether it will.
bool connectSessionBusEarly();

// Before the application object, once in the program: runs `work` on a thread of its own as soon
// as the application object exists, from the start of its constructor. The application object's
// end waits for work that has begun; work that has not begun by then never runs, nor does it if no
// application object comes within 5 s.
void runOnceApplicationExists(std::function<void()> work);

} // namespace spadorn
