// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/early_session_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QThreadPool>

namespace spadorn {

bool platformConnectsSessionBus(const QByteArray& requested)
{
    // The first of a list is tried first; what follows a colon are the plugin's options.
    const QByteArray name = requested.split(';').constFirst().split(':').constFirst();
    return name.isEmpty() || name == "xcb" || name.startsWith("wayland");
}

bool connectSessionBusEarly()
{
    if (!platformConnectsSessionBus(qgetenv("QT_QPA_PLATFORM")))
        return false;
    // Runs inside the application object's constructor, before the platform plugin is loaded.
    qAddPreRoutine([] { QThreadPool::globalInstance()->start([] { QDBusConnection::sessionBus(); }); });
    return true;
}

} // namespace spadorn
