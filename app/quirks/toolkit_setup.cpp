// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/toolkit_setup.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QtGlobal>

namespace spadorn {

void setUpToolkit()
{
    qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
    if (!qEnvironmentVariableIsSet("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION")) {
        qputenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", QByteArrayLiteral("none"));
        // Qt reports the missing integration as a failure at every start; QT_LOGGING_RULES
        // still shows the Wayland platform's warnings when asked.
        QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.wayland.warning=false"));
    }
}

} // namespace spadorn
