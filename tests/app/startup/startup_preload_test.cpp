// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_test_support.h"

#include "app/quirks/own_pictures.h"
#include "app/quirks/program_icon.h"
#include "app/startup/startup_preload.h"

#include <QColor>
#include <QImage>
#include <QTest>

namespace spadorn {

namespace {

QImage oneRedPixel()
{
    QImage picture(1, 1, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    return picture;
}

} // namespace

class StartupPreloadTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { dropOfferedPictures(); }

    // The window takes the pictures decoded ahead: each is every pixel the resources' picture,
    // the background and each size of the icon.
    void preload_offers_every_picture_the_window_reads()
    {
        QStringList paths { backgroundPicturePath() };
        for (int size : programIconSizes())
            paths << iconPicturePath(size);
        StartupPreload preload;
        preload.finish();
        for (const QString& path : paths) {
            const QImage decoded = decodeOwnPng(path);
            QVERIFY2(!decoded.isNull(), qPrintable(path));
            QCOMPARE(readOwnPng(path), decoded);
        }
    }

    // An offered picture stands in for its path once; the next read decodes the resource, and a
    // dropped offer is never handed out.
    void an_offered_picture_is_read_once_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("read") << false;
        QTest::newRow("dropped before the read") << true;
    }

    void an_offered_picture_is_read_once()
    {
        QFETCH(bool, dropped);
        const QString path = backgroundPicturePath();
        offerOwnPicture(path, oneRedPixel());
        if (dropped)
            dropOfferedPictures();
        else
            QCOMPARE(readOwnPng(path), oneRedPixel());
        QCOMPARE(readOwnPng(path), decodeOwnPng(path));
        QVERIFY(readOwnPng(path).size() != QSize(1, 1));
    }
};

} // namespace spadorn

SPADORN_TEST_MAIN(spadorn::StartupPreloadTest)
#include "startup_preload_test.moc"
