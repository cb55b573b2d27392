// SPDX-License-Identifier: GPL-3.0-or-later
// What the desktop answers lean on, and the warning each gives when that is not so.
#include "app/quirks/polish_translation.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace spadorn;

// Calls installPolishTranslation on the test's own application object, first with its default
// folder and then with an empty temporary one, and checks the result against a real translated
// string or the expected warning.
class AssumptionsTest : public QObject {
    Q_OBJECT

private slots:
    void polish_translation_is_found_where_qt_keeps_it()
    {
        QVERIFY(installPolishTranslation(*QCoreApplication::instance()));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Tak"));
    }

    void missing_polish_translation_warns()
    {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        // The expected warning has to be announced before the call. QTest fails the test if it
        // does not arrive.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Qt's Polish translation \\(qtbase_pl.qm\\) is not in ")));
        QVERIFY(!installPolishTranslation(*QCoreApplication::instance(), empty.path()));
    }
};

QTEST_GUILESS_MAIN(AssumptionsTest)
#include "assumptions_test.moc"
