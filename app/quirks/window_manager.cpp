// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/window_manager.h"

#include <QGuiApplication>

namespace spadorn {

// Both tests read Qt's platform name, which is empty, so neither holds, before the application
// object exists.
bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// A prefix match: "wayland-egl" counts as well as "wayland".
bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

} // namespace spadorn
