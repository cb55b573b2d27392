// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

namespace spadorn {

// The game speaks Polish whatever the locale, so Qt's own texts (the Tak, Nie and OK
// buttons of the message boxes) come from Qt's Polish translation. Returns false when
// that translation is not installed; the buttons then keep their English texts.
bool installPolishTranslation(QCoreApplication& application);

} // namespace spadorn
