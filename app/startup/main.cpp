// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/main_window.h"
#include "app/quirks/polish_translation.h"
#include "app/quirks/toolkit_setup.h"
#include "app/version.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    spadorn::setUpToolkit();
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(SPADORN_VERSION));
    // Names the desktop entry, so that Wayland compositors find its icon and name for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("pl.vorlen.Spadorn"));
    spadorn::installPolishTranslation(application);

    spadorn::MainWindow window;
    window.showMaximized();
    return QApplication::exec();
}
