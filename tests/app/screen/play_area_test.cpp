// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_test_support.h"

#include "app/screen/conversions.h"
#include "app/screen/label_font.h"
#include "app/screen/play_area.h"
#include "display/cell_grid.h"
#include "display/window_layout.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QTest>

#include <chrono>

using namespace spadorn;
using namespace std::chrono_literals;
using namespace spadorn::test;

namespace {

// Drives the real window through its menu actions, tick() and layOut(), then reads back what the
// play area shows: single pixels of a grabbed picture, the regions of its paint events, and the
// labels' texts, fonts and places. The game tests rely on the window's zero draws, which make the
// piece and its position the same on each run. Expected positions are pixels worked out from twips
// at 15 to the pixel, so they hold at a device pixel ratio of 1.
const QColor kRedPixel(255, 0, 0);
const QColor kCyanPixel(0, 255, 255);
const QColor kBlackPixel(0, 0, 0);

// Looks the play area up by its object name and gives null when the window has no such child.
PlayArea* ekran(const WindowUnderTest& w) { return w.window.findChild<PlayArea*>(QStringLiteral("Ekran")); }

// Columns and rows count from 1. Cell (6, 3) has its top-left pixel at (288, 72) and its centre at
// (300, 84).
QPoint boardCentre(int column, int row)
{
    // 360-twip cells from 2520 across and 360 down: 24 pixels from (168, 24).
    return { 168 + 24 * (column - 1) + 12, 24 * row + 12 };
}

// The same 24-pixel cells as in the well, but row 1 starts at 136 itself: cell (2, 1) has its
// centre at (72, 148).
QPoint previewCentre(int column, int row) { return { 36 + 24 * (column - 1) + 12, 136 + 24 * (row - 1) + 12 }; }

// Records the areas the play area is asked to paint.
class PaintRecorder : public QObject {
public:
    // The union of the regions since the test last assigned an empty one.
    QRegion painted;

protected:
    // Sees the event before the play area does. Returning false lets the paint go on as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

} // namespace

class PlayAreaTest : public QObject {
    Q_OBJECT

private slots:
    void grabbed_play_area_shows_piece_preview_and_frame()
    {
        WindowUnderTest w;
        // The window is not shown in this test: grab() renders a hidden widget too.
        w.action("NewGame")->trigger();
        w.window.tick();
        const QImage image = ekran(w)->grab().toImage();
        QCOMPARE(image.size(), QSize(425, 521));

        // Kind 1 after one tick: (6, 2) above (5, 3), (6, 3), (7, 3).
        for (const auto& [column, row] : { std::pair { 6, 2 }, { 5, 3 }, { 6, 3 }, { 7, 3 } })
            QCOMPARE(image.pixelColor(boardCentre(column, row)), kRedPixel);
        // (6, 1) and (6, 4) touch the piece from above and below, so a piece drawn one row too
        // high or too low fails here.
        for (const auto& [column, row] : { std::pair { 5, 2 }, { 6, 1 }, { 1, 1 }, { 10, 20 }, { 6, 4 } })
            QCOMPARE(image.pixelColor(boardCentre(column, row)), kBlackPixel);

        // The next piece is kind 1 again, in the top-left corner of the preview.
        for (const auto& [column, row] : { std::pair { 2, 1 }, { 1, 2 }, { 2, 2 }, { 3, 2 } })
            QCOMPARE(image.pixelColor(previewCentre(column, row)), kRedPixel);
        for (const auto& [column, row] : { std::pair { 1, 1 }, { 3, 1 }, { 4, 4 } })
            QCOMPARE(image.pixelColor(previewCentre(column, row)), kBlackPixel);

        // Ramka: 2400, 240, 3855 x 7455 twips, a 7-pixel line inside its bounds.
        const QRect frame(160, 16, 257, 497);
        // QRect's right() and bottom() are the last pixels inside, 416 and 512. The line is 7
        // pixels thick, so left + 6 and bottom - 6 are its innermost pixels.
        for (const QPoint& onLine : { frame.topLeft(), QPoint(frame.left() + 6, frame.center().y()),
                 QPoint(frame.center().x(), frame.bottom() - 6), QPoint(frame.right(), frame.top() + 100) })
            QCOMPARE(image.pixelColor(onLine), kCyanPixel);
        // One pixel further in than the line reaches, or one pixel outside it.
        for (const QPoint& offLine : { QPoint(frame.left() + 7, frame.center().y()), QPoint(frame.left() - 1, frame.top() + 50),
                 QPoint(frame.center().x(), frame.top() + 7) })
            QCOMPARE(image.pixelColor(offLine), kBlackPixel);
    }

    void cell_shapes_differ_at_the_corner_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QColor>("corner");
        QTest::newRow("Kwadratowe") << QStringLiteral("Squares") << kRedPixel;
        QTest::newRow("Kwadratowe, zaokrąglone") << QStringLiteral("Rounded_Squares") << kBlackPixel;
        QTest::newRow("Okrągłe") << QStringLiteral("Round") << kBlackPixel;
    }

    void cell_shapes_differ_at_the_corner()
    {
        QFETCH(QString, item);
        QFETCH(QColor, corner);
        WindowUnderTest w;
        w.action("NewGame")->trigger();
        w.window.tick();
        // The shape is chosen after the piece has been drawn, so the cells already on the board
        // must change as well.
        w.action(item.toUtf8().constData())->trigger();
        const QImage image = ekran(w)->grab().toImage();
        const QPoint centre = boardCentre(6, 3);
        QCOMPARE(image.pixelColor(centre), kRedPixel);
        // 12 up and 12 left of the centre is the cell's very first pixel, (288, 72), which a
        // rounded shape leaves black.
        QCOMPARE(image.pixelColor(centre - QPoint(12, 12)), corner);
        // Every shape fills the middle of its edges.
        QCOMPARE(image.pixelColor(centre - QPoint(0, 11)), kRedPixel);
    }

    void a_tick_repaints_only_the_cells_it_changes()
    {
        WindowUnderTest w;
        // A hidden widget gets no paint events, so this test has to show the window.
        QVERIFY(showLaidOut(w));
        w.action("NewGame")->trigger();
        w.window.tick();
        PaintRecorder recorder;
        ekran(w)->installEventFilter(&recorder);
        // Paints still waiting from the showing, the new game and the first tick are delivered
        // here and then forgotten, so that the recorder holds the second tick's alone.
        QCoreApplication::processEvents();
        recorder.painted = QRegion();

        const CellGrid& grid = w.window.grid();
        // A copy of the colours is needed because the tick changes the grid in place.
        std::vector<Rgb> before;
        for (int index = 0; index < CellGrid::kCount; ++index)
            before.push_back(grid.cell(index).back);
        w.window.tick();
        QRegion cells;
        for (int index = 0; index < CellGrid::kCount; ++index) {
            if (grid.cell(index).back != before[index])
                cells += ekran(w)->cellRect(index);
        }
        // A piece moving down a row changes cells at its top and bottom edges, all in the
        // well; what is painted is those cells and nothing else, not the cells between them.
        QVERIFY(!cells.isEmpty());
        // With several rectangles, a repaint of their common bounding box would differ from the
        // changed cells and be caught. Here the piece's middle cell (6, 3) is red before and after
        // the tick, so it must not be painted.
        QVERIFY(cells.rectCount() > 1);
        // The paint arrives through the event loop some time after the tick, so the test waits for
        // it before comparing.
        QTRY_VERIFY(!recorder.painted.isEmpty());
        QCOMPARE(recorder.painted, cells);
    }

    // Where the face the labels were made for is missing, a face a distribution may have instead
    // is made smaller as far as it must: every caption and the widest value stay whole inside
    // their labels.
    void labels_fit_in_a_stand_in_face_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("Nimbus Sans Narrow") << QStringLiteral("Nimbus Sans Narrow");
        QTest::newRow("Liberation Sans Narrow") << QStringLiteral("Liberation Sans Narrow");
        QTest::newRow("DejaVu Sans Condensed") << QStringLiteral("DejaVu Sans Condensed");
        QTest::newRow("DejaVu Sans") << QStringLiteral("DejaVu Sans");
    }

    void labels_fit_in_a_stand_in_face()
    {
        QFETCH(QString, family);
        for (const LabelSpec& spec : kLabels) {
            const QFont font = labelFont(spec, { family });
            // Qt silently substitutes another face for a missing one, and the measurements below
            // would then be about the wrong font.
            QVERIFY2(QFontInfo(font).family().startsWith(family), qPrintable(QFontInfo(font).family()));
            const QRect box = toPixels(spec.geometry);
            const QFontMetrics metrics(font);
            const QString widest = fromUtf8(spec.widest);
            const int width = metrics.horizontalAdvance(widest);
            QVERIFY2(width <= box.width(), qPrintable(widest));
            // Clear of the well's frame too, wherever the label's alignment puts the text.
            const int textRight = spec.align == TextAlign::Left ? box.left() + width
                : spec.align == TextAlign::Center            ? box.left() + (box.width() + width + 1) / 2
                                                              : box.right() + 1;
            // Fitting the box is not enough. A centred box 153 wide starting at 8 ends at 161,
            // while the frame starts at 160, so a text of 152 gives 8 + (153 + 152 + 1) / 2 = 161
            // and fails, and one of 151 gives 160 and passes.
            QVERIFY2(textRight <= twipsToPixels(kRamka.left), qPrintable(widest));
            // This measures the ink of the text itself, not the font's line height, which also
            // counts room the text may not use.
            QVERIFY2(metrics.tightBoundingRect(widest).height() <= box.height(), qPrintable(widest));
        }
    }

    void a_stand_in_face_is_named()
    {
        QCOMPARE(standInFace(), QString());
        // The two names that are not installed are passed over, and the first one found is
        // reported.
        QCOMPARE(standInFace({ QStringLiteral("No Such Face"), QStringLiteral("Nor This One"), QStringLiteral("DejaVu Sans") }),
            QStringLiteral("DejaVu Sans"));
    }

    void labels_have_their_captions_places_and_fonts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("italic");
        // The column holds int, and QTest insists on the exact type, so the Qt flags are converted
        // first.
        const int left = Qt::AlignLeft;
        const int centre = Qt::AlignHCenter;
        const int right = Qt::AlignRight;
        QTest::newRow("Label1") << "Label1" << "Punkty:" << QRect(24, 16, 121, 41) << left << 32 << false;
        QTest::newRow("Punkty") << "Punkty" << "0" << QRect(16, 48, 113, 33) << right << 32 << false;
        QTest::newRow("Label3") << "Label3" << QString::fromUtf8("Następny klocek:") << QRect(8, 88, 153, 25) << centre << 16 << false;
        QTest::newRow("Pauza") << "Pauza" << "Pauza" << QRect(8, 280, 153, 41) << centre << 32 << true;
        QTest::newRow("Speed_Text") << "Speed_Text" << QString::fromUtf8("Prędkość:") << QRect(8, 328, 153, 41) << left << 32 << false;
        QTest::newRow("GameSpeed") << "GameSpeed" << "1" << QRect(64, 368, 33, 33) << centre << 32 << false;
        QTest::newRow("Lines_Text") << "Lines_Text" << "Linie:" << QRect(8, 424, 145, 41) << centre << 32 << false;
        QTest::newRow("Lines") << "Lines" << "0" << QRect(8, 456, 153, 41) << centre << 32 << false;
    }

    void labels_have_their_captions_places_and_fonts()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, geometry);
        QFETCH(int, alignment);
        QFETCH(int, pixelSize);
        QFETCH(bool, italic);
        // No game is started, so the captions and numbers are those of a fresh window.
        WindowUnderTest w;
        const QLabel* label = w.label(name.toUtf8().constData());
        QVERIFY(label);
        QCOMPARE(label->parentWidget(), ekran(w));
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->geometry(), geometry);
        // The mask drops the vertical part of the alignment, which this table does not state.
        QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), alignment);
        QCOMPARE(label->font().pixelSize(), pixelSize);
        QVERIFY(label->font().bold());
        QCOMPARE(label->font().italic(), italic);
        QCOMPARE(label->palette().color(QPalette::WindowText), kCyanPixel);
        QVERIFY(!label->autoFillBackground());
        // The stand-in font must keep every caption inside its label.
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(caption) <= geometry.width(),
            qPrintable(QFontInfo(label->font()).family()));
    }

    void layout_centres_the_play_area_and_stretches_the_background_data()
    {
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QPoint>("ekran");
        QTest::addColumn<QSize>("background");
        // Left (15 w - 6375) / 2 and top (15 h - 7815 - 900) / 2 twips; background at least
        // w x (15 h - 700) twips, all over 15 for pixels, and down to the client area's bottom.
        QTest::newRow("1024 x 768") << QSize(1024, 768) << QPoint(299, 93) << QSize(1024, 721);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QPoint(747, 249) << QSize(1920, 1033);
        // The tightest row. Left is (12000 - 6375) / 2 = 2812.5 twips, or 187.5 pixels, cut to
        // 187. Top is (9000 - 8715) / 2 = 142.5 twips, or 9.5 pixels, cut to 9.
        QTest::newRow("800 x 600") << QSize(800, 600) << QPoint(187, 9) << QSize(800, 553);
    }

    void layout_centres_the_play_area_and_stretches_the_background()
    {
        QFETCH(QSize, outer);
        QFETCH(QPoint, ekran);
        QFETCH(QSize, background);
        WindowUnderTest w;
        const QWidget* tlo = w.window.findChild<QWidget*>(QString::fromUtf8("Tło"));
        QVERIFY(tlo);
        QVERIFY(tlo->isHidden());
        // The fetched point named ekran hides the helper function, hence the leading colons.
        QVERIFY(::ekran(w)->isHidden());
        w.window.resize(outer);
        QCOMPARE(w.window.frameGeometry().size(), outer);

        // layOut() works from the window's present size, so the resize has to come first. It also
        // reveals the two widgets that were hidden until now.
        w.window.layOut();
        QCOMPARE(::ekran(w)->pos(), ekran);
        QCOMPARE(::ekran(w)->size(), QSize(425, 521));
        const QSize client = w.window.centralWidget()->size();
        // expandedTo takes the larger width and the larger height, so the background reaches the
        // client area's edges even where the formula gives less.
        QCOMPARE(tlo->geometry(), QRect(QPoint(0, 0), background.expandedTo(client)));
        // isHidden() is asked rather than isVisible(), which stays false for children as long as
        // the window itself is not shown.
        QVERIFY(!tlo->isHidden());
        QVERIFY(!::ekran(w)->isHidden());
    }
};

SPADORN_TEST_MAIN(PlayAreaTest)
#include "play_area_test.moc"
