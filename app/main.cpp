// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"
#include "app/polish_translation.h"

#include <QApplication>

// Sets the program up in a fixed order: widgets need the application object, and the translation
// is installed before the window is built.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    spadorn::installPolishTranslation(application);

    spadorn::MainWindow window;
    window.showMaximized();
    return QApplication::exec();
}
