// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/own_pictures.h"
#include "app/startup/application_setup.h"
#include "app/startup/startup_preload.h"
#include "app/window/main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    spadorn::StartupPreload preload;
    if (!spadorn::prepareToolkit())
        return 1;
    QApplication application(argc, argv);
    preload.finish();
    spadorn::setUpApplication(application);
    spadorn::MainWindow window(spadorn::MainWindow::Opening::ShownMaximised);
    // What the window did not take (Wayland shows no window icon) is not kept.
    spadorn::dropOfferedPictures();
    return QApplication::exec();
}
