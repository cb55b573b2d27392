// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup/application_setup.h"
#include "app/window/main_window.h"

#include <QApplication>

// Starts the game and returns the event loop's exit status.
int main(int argc, char* argv[])
{
    if (!spadorn::prepareToolkit())
        return 1;
    QApplication application(argc, argv);
    spadorn::setUpApplication(application);
    // Declared after the application object, so widgets are destroyed before it.
    spadorn::MainWindow window;
    window.showMaximized();
    return QApplication::exec();
}
