// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_test_support.h"

#include <QImage>
#include <QTest>

using namespace spadorn;
using namespace spadorn::test;

class ProgramIconTest : public QObject {
    Q_OBJECT

private slots:
    void each_size_of_the_window_icon_is_drawn_for_it_data()
    {
        QTest::addColumn<int>("size");
        for (int size : { 16, 24, 32, 48, 64, 128, 256 })
            QTest::addRow("%d px", size) << size;
    }

    void each_size_of_the_window_icon_is_drawn_for_it()
    {
        QFETCH(int, size);
        WindowUnderTest w;
        const QIcon icon = w.window.windowIcon();
        const QImage picture = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(picture.size(), QSize(size, size));
        // The design is 32 units across: left of the well is clear, and the falling piece is
        // red at the middle of its second block (unit 11.5, 3.5) in every size.
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
        QCOMPARE(picture.pixel(size * 23 / 64, size * 7 / 64), qRgba(255, 0, 0, 255));
    }

    void window_icon_offers_exactly_the_drawn_sizes()
    {
        WindowUnderTest w;
        QList<QSize> expected;
        for (int size : { 16, 24, 32, 48, 64, 128, 256 })
            expected << QSize(size, size);
        QCOMPARE(w.window.windowIcon().availableSizes(), expected);
    }
};

SPADORN_TEST_MAIN(ProgramIconTest)
#include "program_icon_test.moc"
