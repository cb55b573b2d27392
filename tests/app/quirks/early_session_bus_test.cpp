// SPDX-License-Identifier: GPL-3.0-or-later
// The session bus connection that the program starts early, beside the making of its window.
#include "app/quirks/early_session_bus.h"

#include <QTest>

using namespace spadorn;

class EarlySessionBusTest : public QObject {
    Q_OBJECT

private slots:
    // Elsewhere nothing would use the connection, and making it may start a bus (dbus-launch).
    void session_bus_is_connected_early_only_where_the_platform_connects_it_data()
    {
        QTest::addColumn<QByteArray>("requested");
        QTest::addColumn<bool>("connects");
        QTest::newRow("not set: X11 or Wayland") << QByteArray() << true;
        QTest::newRow("X11") << QByteArray("xcb") << true;
        QTest::newRow("X11 with options") << QByteArray("xcb:nograb") << true;
        QTest::newRow("Wayland") << QByteArray("wayland") << true;
        QTest::newRow("Wayland, EGL") << QByteArray("wayland-egl") << true;
        QTest::newRow("Wayland, else X11") << QByteArray("wayland;xcb") << true;
        QTest::newRow("offscreen") << QByteArray("offscreen") << false;
        QTest::newRow("offscreen, else X11") << QByteArray("offscreen;xcb") << false;
        QTest::newRow("minimal") << QByteArray("minimal") << false;
        QTest::newRow("VNC") << QByteArray("vnc:size=800x600") << false;
    }

    void session_bus_is_connected_early_only_where_the_platform_connects_it()
    {
        QFETCH(QByteArray, requested);
        QFETCH(bool, connects);
        QCOMPARE(platformConnectsSessionBus(requested), connects);
    }
};

QTEST_MAIN(EarlySessionBusTest)
#include "early_session_bus_test.moc"
