// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLibraryInfo>
#include <QString>

class QCoreApplication;

namespace spadorn {

// The game speaks Polish whatever the locale, so Qt's own texts (the Tak, Nie and OK
// buttons of the message boxes) come from Qt's Polish translation in `directory`. Returns
// false, with a warning, when that translation is not there; the buttons then keep their
// English texts. Guarded by assumptions_test and message_boxes_test.
bool installPolishTranslation(
    QCoreApplication& application, const QString& directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

} // namespace spadorn
