// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/toolkit_setup.h"

#include <QByteArray>
#include <QtGlobal>

namespace spadorn {

// Overrides any value the environment already has; Qt's X11 plugin reads it when connecting.
void setUpToolkit() { qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1")); }

} // namespace spadorn
