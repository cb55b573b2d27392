// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screen/cell_pixmaps.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using namespace spadorn;

namespace {

// Compares cells drawn from the CellPixmaps store with the same cells painted directly, and checks
// when the store makes a new picture. paintRow draws one row of three cells either way, and
// largestDifference reduces two such rows to a single number that is held against a tolerance. The
// store's own behaviour is seen through its size and through QPixmap::cacheKey, which stays the
// same as long as the same picture is handed out.
constexpr Rgb kRed { 255, 0, 0 };
constexpr Rgb kGreen { 0, 255, 0 };
constexpr Rgb kBorderGrey { 128, 128, 128 };

// Three cells side by side on black, as the board shows them; bordered cells overlap their
// left neighbour by a pixel, as the preview's do. Drawn from `pixmaps`, or straight without.
QImage paintRow(const Cell& cell, const Cell& neighbour, QSize size, qreal ratio, CellPixmaps* pixmaps)
{
    // The image is sized in device pixels: three 24 x 24 cells at ratio 2 need 144 x 48. With the
    // ratio set on the image, the painter below still works in logical units.
    QImage image(QSize(3 * size.width(), size.height()) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    // For 25-pixel bordered cells the step is 24, so the cells start at 0, 24 and 48, and columns
    // 24 and 48 are each drawn by two cells.
    const int step = cell.hasBorder ? size.width() - 1 : size.width();
    const QRect rects[] { { QPoint(0, 0), size }, { QPoint(step, 0), size }, { QPoint(2 * step, 0), size } };
    // The differing cell stands in the middle, so that both overlaps join two colours and a wrong
    // blend or drawing order would show.
    const Cell* cells[] { &cell, &neighbour, &cell };
    for (int i = 0; i < 3; ++i) {
        if (pixmaps)
            painter.drawPixmap(rects[i].topLeft(), pixmaps->pixmap(*cells[i], size, ratio));
        else
            CellPixmaps::paintCell(painter, *cells[i], rects[i]);
    }
    return image;
}

// Gives the largest gap in any one colour channel over all pixels, 0 for equal pictures. The
// bounds come from the first image alone, so both must have the same size; the caller compares
// sizes beforehand.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            largest = std::max({ largest, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                              std::abs(p.blue() - q.blue()) });
        }
    return largest;
}

} // namespace

class CellPixmapsTest : public QObject {
    Q_OBJECT

private slots:
    void pictures_look_like_cells_painted_straight_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("border");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("tolerance");
        const std::pair<const char*, CellStyle> styles[] { { "rectangle", CellStyle::Rectangle },
            { "circle", CellStyle::Circle }, { "rounded rectangle", CellStyle::RoundedRectangle },
            { "rounded square", CellStyle::RoundedSquare } };
        for (const auto& [name, style] : styles)
            for (const qreal ratio : { 1.0, 2.0 }) {
                // Board cells are copied as they are: the same pixels. Bordered preview cells are
                // blended over their neighbours: at most a rounding step apart.
                QTest::addRow("%s, board, x%g", name, ratio) << int(style) << false << ratio << 0;
                QTest::addRow("%s, preview, x%g", name, ratio) << int(style) << true << ratio << 1;
            }
    }

    void pictures_look_like_cells_painted_straight()
    {
        QFETCH(int, style);
        QFETCH(bool, border);
        QFETCH(qreal, ratio);
        QFETCH(int, tolerance);
        Cell cell;
        cell.style = CellStyle(style);
        cell.back = kRed;
        cell.hasBorder = border;
        cell.border = kBorderGrey;
        Cell neighbour = cell;
        neighbour.back = kGreen;
        // The border adds the pixel that is shared with the neighbour, so both kinds of cell
        // advance by 24.
        const QSize size = border ? QSize(25, 25) : QSize(24, 24);

        // A new store for each row of the table, so no picture made for another style or ratio can
        // be reused.
        CellPixmaps pixmaps;
        const QImage cached = paintRow(cell, neighbour, size, ratio, &pixmaps);
        const QImage straight = paintRow(cell, neighbour, size, ratio, nullptr);
        QCOMPARE(cached.size(), straight.size());
        const int difference = largestDifference(cached, straight);
        QVERIFY2(difference <= tolerance, qPrintable(QString::number(difference)));
    }

    void one_picture_per_look_and_device_pixel_ratio()
    {
        CellPixmaps pixmaps;
        Cell cell;
        cell.back = kRed;
        // The key is copied as a number, so it stays valid for the comparisons below whatever the
        // store does with its pictures.
        const qint64 first = pixmaps.pixmap(cell, QSize(24, 24), 1.0).cacheKey();
        QCOMPARE(pixmaps.pixmap(cell, QSize(24, 24), 1.0).cacheKey(), first);
        QCOMPARE(pixmaps.size(), 1);

        const QPixmap& sharp = pixmaps.pixmap(cell, QSize(24, 24), 2.0);
        // The size asked for is logical, while QPixmap::size counts device pixels: 24 at ratio 2
        // gives 48.
        QCOMPARE(sharp.size(), QSize(48, 48));
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
        Cell green = cell;
        green.back = kGreen;
        QVERIFY(pixmaps.pixmap(green, QSize(24, 24), 1.0).cacheKey() != first);
        // Copied from the red cell, not the green one, so that the style is the only difference.
        Cell circle = cell;
        circle.style = CellStyle::Circle;
        QVERIFY(pixmaps.pixmap(circle, QSize(24, 24), 1.0).cacheKey() != first);
        // Red at ratio 1, red at ratio 2, green and the circle make four; the repeated request for
        // the first added none.
        QCOMPARE(pixmaps.size(), 4);
    }
};

// QPixmap needs a QGuiApplication, which this macro creates before the tests run.
QTEST_MAIN(CellPixmapsTest)
#include "cell_pixmaps_test.moc"
