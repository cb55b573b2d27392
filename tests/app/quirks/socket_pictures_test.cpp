// SPDX-License-Identifier: GPL-3.0-or-later
// The window's pictures sent to the X server through the socket, not through shared memory.
#include "app/quirks/socket_pictures.h"

#include <QTest>

#include <optional>

using namespace spadorn;

namespace {

using Value = std::optional<QByteArray>;

// Checks the choice to send pictures through the socket by setting two environment variables,
// calling the code and reading back what it left. An unset variable and one set to an empty value
// are different cases here, so values travel as optionals, with nullopt for unset. The process
// environment is shared by all tests, so the values found at the start are kept in members and put
// back after each test.
void setOrUnset(const char* name, const Value& value)
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

// The presence check comes first because qgetenv gives an empty array for an unset variable too,
// which would blur the two cases.
Value valueOf(const char* name)
{
    return qEnvironmentVariableIsSet(name) ? Value(qgetenv(name)) : std::nullopt;
}

} // namespace

// Lets the test table store and fetch optionals as a column type; the macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(Value)

class SocketPicturesTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this after every data row, also after a failed one, so a "1" written in one row
    // cannot pass for the user's choice in a later test.
    void cleanup()
    {
        setOrUnset("QT_QPA_PLATFORM", m_platform);
        setOrUnset("QT_XCB_NO_MITSHM", m_noSharedMemory);
    }

    // The variable means nothing to any other plugin, but where the X11 plugin is only the
    // fallback it may still be the one that loads.
    void only_the_x11_plugin_is_asked_data()
    {
        QTest::addColumn<QByteArray>("requested");
        QTest::addColumn<bool>("mayBeX11");
        QTest::newRow("not set: X11 or Wayland") << QByteArray() << true;
        QTest::newRow("X11") << QByteArray("xcb") << true;
        QTest::newRow("X11 with options") << QByteArray("xcb:nograb") << true;
        QTest::newRow("Wayland, else X11") << QByteArray("wayland;xcb") << true;
        QTest::newRow("Wayland") << QByteArray("wayland") << false;
        QTest::newRow("Wayland, EGL") << QByteArray("wayland-egl") << false;
        QTest::newRow("offscreen") << QByteArray("offscreen") << false;
        // Shares its first three letters with the X11 plugin, so a bare prefix comparison would
        // fail here, while "xcb:nograb" must still match.
        QTest::newRow("a plugin named like X11") << QByteArray("xcbx") << false;
    }

    void only_the_x11_plugin_is_asked()
    {
        QFETCH(QByteArray, requested);
        QFETCH(bool, mayBeX11);
        QCOMPARE(platformMayBeX11(requested), mayBeX11);
    }

    // What the user's environment already says is kept, whatever it says.
    void the_socket_is_asked_for_unless_the_user_chose_data()
    {
        QTest::addColumn<Value>("platform");
        QTest::addColumn<Value>("userChoice");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<Value>("after");
        QTest::newRow("desktop default") << Value() << Value() << true << Value("1");
        QTest::newRow("X11") << Value("xcb") << Value() << true << Value("1");
        QTest::newRow("Wayland") << Value("wayland") << Value() << false << Value();
        QTest::newRow("user chose the socket") << Value() << Value("yes") << false << Value("yes");
        // Value("") holds an empty string and is not nullopt: the variable exists, so it counts as
        // a choice and stays empty.
        QTest::newRow("user set it empty") << Value("xcb") << Value("") << false << Value("");
    }

    void the_socket_is_asked_for_unless_the_user_chose()
    {
        QFETCH(Value, platform);
        QFETCH(Value, userChoice);
        QFETCH(bool, asked);
        QFETCH(Value, after);
        // Changing the platform here does not change the plugin in use, which was loaded when the
        // application object was made, before this test object.
        setOrUnset("QT_QPA_PLATFORM", platform);
        setOrUnset("QT_XCB_NO_MITSHM", userChoice);
        // The call must come before the variable is read, as the next line checks what it wrote or
        // left alone.
        QCOMPARE(sendPicturesThroughSocket(), asked);
        QCOMPARE(valueOf("QT_XCB_NO_MITSHM"), after);
    }

private:
    // Read while the test object is constructed, before any test has changed the environment.
    const Value m_platform = valueOf("QT_QPA_PLATFORM");
    const Value m_noSharedMemory = valueOf("QT_XCB_NO_MITSHM");
};

QTEST_MAIN(SocketPicturesTest)
#include "socket_pictures_test.moc"
