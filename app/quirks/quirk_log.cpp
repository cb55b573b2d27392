// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/quirk_log.h"

namespace spadorn {

Q_LOGGING_CATEGORY(lcQuirks, "spadorn.quirks", QtWarningMsg)

} // namespace spadorn
