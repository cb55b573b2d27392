// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup/application_setup.h"

#include "app/quirks/polish_translation.h"
#include "app/quirks/program_style.h"
#include "app/version.h"

#include <QApplication>
#include <QByteArray>

#include <cstdio>
#include <cstdlib>

namespace spadorn {

namespace {

constexpr const char* kNoDisplay
    = "spadorn: no display to open the window on: start the game on an X11 or Wayland desktop "
      "(DISPLAY or WAYLAND_DISPLAY)\n";

QtMessageHandler g_previousHandler = nullptr;

// Qt ends the program with a fatal message, and status 134, when it cannot connect to any
// display while the application object is made.
void sayNoDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fputs(kNoDisplay, stderr);
        std::_Exit(1);
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

bool mayHaveDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // Any other platform (offscreen, vnc, ...) is the user's choice and needs neither.
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

bool prepareToolkit()
{
    if (!mayHaveDisplay()) {
        std::fputs(kNoDisplay, stderr);
        return false;
    }
    g_previousHandler = qInstallMessageHandler(sayNoDisplay);
    return true;
}

void setUpApplication(QApplication& application)
{
    if (g_previousHandler) {
        qInstallMessageHandler(g_previousHandler);
        g_previousHandler = nullptr;
    }
    QApplication::setApplicationVersion(QStringLiteral(SPADORN_VERSION));
    // Names the desktop entry, so that Wayland compositors find its icon and name for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("pl.vorlen.Spadorn"));
    installPolishTranslation(application);
    ProgramStyle::install();
}

} // namespace spadorn
