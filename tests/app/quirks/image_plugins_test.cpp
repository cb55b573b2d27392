// SPDX-License-Identifier: GPL-3.0-or-later
// A process of its own: nothing else may have read a picture before the window does.
#include "app/quirks/program_icon.h"
#include "app_test_support.h"

#include <QDirIterator>
#include <QFile>
#include <QResource>
#include <QTest>

using namespace spadorn::test;

class ImagePluginsTest : public QObject {
    Q_OBJECT

private slots:
    // The window and its menu bar read their pictures without asking each of Qt's image plugins
    // about them, so no plugin and none of its libraries stay loaded.
    void the_window_loads_no_image_plugin()
    {
        WindowUnderTest w;
        w.window.resize(800, 600);
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(mapped.contains("libQt6Gui"));
        QVERIFY2(!mapped.contains("/imageformats/"), "an image plugin is loaded");
    }

    // Unpacking a compressed picture pulls the decompressor's code into resident memory.
    void the_programs_pictures_are_stored_uncompressed()
    {
        QDirIterator files(QStringLiteral(":/spadorn"), QDir::Files, QDirIterator::Subdirectories);
        int checked = 0;
        while (files.hasNext()) {
            const QString path = files.next();
            QVERIFY2(QResource(path).compressionAlgorithm() == QResource::NoCompression, qPrintable(path));
            ++checked;
        }
        // The background and one picture for each size of the icon.
        QCOMPARE(checked, static_cast<int>(spadorn::programIconSizes().size()) + 1);
    }
};

SPADORN_TEST_MAIN(ImagePluginsTest)
#include "image_plugins_test.moc"
