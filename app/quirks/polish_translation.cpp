// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/polish_translation.h"

#include "app/quirks/quirk_log.h"

#include <QCoreApplication>
#include <QTranslator>

namespace spadorn {

// Loads and installs the translation as one step: a failed load skips the install, and either
// failure ends in the same cleanup and warning.
bool installPolishTranslation(QCoreApplication& application, const QString& directory)
{
    // The application is the parent because installTranslator takes no ownership.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_pl"), directory) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        qCWarning(lcQuirks, "Qt's Polish translation (qtbase_pl.qm) is not in %s: the buttons keep Qt's English texts",
            qPrintable(directory));
        return false;
    }
    return true;
}

} // namespace spadorn
