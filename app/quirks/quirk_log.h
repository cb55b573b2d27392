// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace spadorn {

// Warnings of the answers to toolkit and desktop behaviour, when what one of them leans on
// is not as it expects. Silence them with QT_LOGGING_RULES="spadorn.quirks.warning=false".
Q_DECLARE_LOGGING_CATEGORY(lcQuirks)

} // namespace spadorn
