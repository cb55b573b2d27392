// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/socket_pictures.h"

#include <QByteArrayList>
#include <QtGlobal>

namespace spadorn {

namespace {

// Read by Qt's X11 plugin when it connects to the display: set to any value, it leaves the
// MIT-SHM extension unused.
constexpr const char* kNoSharedMemory = "QT_XCB_NO_MITSHM";

} // namespace

bool platformMayBeX11(const QByteArray& requested)
{
    // A list is tried in order: the X11 plugin may come after a plugin that fails to load.
    for (const QByteArray& entry : requested.split(';')) {
        if (entry.split(':').constFirst() == "xcb")
            return true;
    }
    return requested.isEmpty();
}

bool sendPicturesThroughSocket()
{
    if (!platformMayBeX11(qgetenv("QT_QPA_PLATFORM")) || qEnvironmentVariableIsSet(kNoSharedMemory))
        return false;
    return qputenv(kNoSharedMemory, "1");
}

} // namespace spadorn
