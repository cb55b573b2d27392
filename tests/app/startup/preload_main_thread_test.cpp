// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up preload's thread, even when it is done before the application object is made, is
// not what Qt takes for the program's main thread. A program of its own: as in the game, the
// preload comes before the application object and before any other object of Qt.
#include "app/startup/startup_preload.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

using namespace spadorn;

namespace {

QStringList g_warnings;

void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}

} // namespace

class PreloadMainThreadTest : public QObject {
    Q_OBJECT

private slots:
    // Qt says "QApplication was not created in the main() thread" where another thread asked for
    // its thread data first; the window system's events then come late.
    void the_application_object_is_made_on_qts_main_thread()
    {
        QCOMPARE(g_warnings.filter(QStringLiteral("main() thread")), QStringList());
    }
};

int main(int argc, char* argv[])
{
    {
        StartupPreload preload;
        // The slowest main thread there can be: the preload's whole work is done first.
        preload.finish();
    }
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    QApplication application(argc, argv);
    qInstallMessageHandler(previous);
    PreloadMainThreadTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "preload_main_thread_test.moc"
