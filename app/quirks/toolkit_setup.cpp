// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/toolkit_setup.h"

#include <QByteArray>
#include <QtGlobal>

namespace spadorn {

void setUpToolkit()
{
    // A setting of the player's own stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
}

} // namespace spadorn
