// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_test_support.h"

#include "app/screen/play_area.h"
#include "display/cell_grid.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QScreen>
#include <QFocusEvent>
#include <QTest>

using namespace spadorn;
using namespace spadorn::test;

namespace {

// Draws alternate between the first two kinds, so the preview changes at every spawn.
MainWindow::RandomSource alternatingKinds()
{
    return [n = 0]() mutable { return (n++ % 2) ? 0.2 : 0.0; };
}

// The window laid out at 1024x768 and shown; false when it is not exposed.
bool showOnScreen(WindowUnderTest& w)
{
    if (!showLaidOut(w, { 1024, 768 }))
        return false;
    // Whatever was pending from start-up reaches the screen now.
    QCoreApplication::processEvents();
    return true;
}

// The region of the window as the screen shows it, against the same region painted afresh
// from the window's present state.
// What the screen shows of the window: of `region` in it, or of all of it.
QImage onScreen(MainWindow& window, const QRect& region = QRect(0, 0, -1, -1))
{
    return window.screen()
        ->grabWindow(window.winId(), region.x(), region.y(), region.width(), region.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool screenShowsPresentState(MainWindow& window, const QRect& region)
{
    return onScreen(window, region) == window.grab(region).toImage().convertToFormat(QImage::Format_RGB32);
}

QRect inWindow(const MainWindow& window, const PlayArea& ekran, int firstCell, int lastCell)
{
    QRect rect;
    for (int index = firstCell; index <= lastCell; ++index)
        rect |= ekran.cellRect(index);
    return QRect(ekran.mapTo(&window, rect.topLeft()), rect.size());
}

QString accessibleName(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

} // namespace

class MainWindowScreenTest : public QObject {
    Q_OBJECT

private slots:
    void screen_is_up_to_date_when_the_game_over_box_opens()
    {
        WindowUnderTest w(alternatingKinds());
        QVERIFY(showOnScreen(w));
        const auto* ekran = w.window.findChild<PlayArea*>(QStringLiteral("Ekran"));
        const QRect preview = inWindow(w.window, *ekran, CellGrid::kBoardCount, CellGrid::kCount - 1);
        const QRect board = inWindow(w.window, *ekran, 0, CellGrid::kBoardCount - 1);
        bool previewShown = false;
        bool boardShown = false;
        QString scoreShown;
        QString scoreCounted;
        w.boxes.whileOpen = [&] {
            previewShown = screenShowsPresentState(w.window, preview);
            boardShown = screenShowsPresentState(w.window, board);
            scoreShown = w.label("Punkty")->text();
            scoreCounted = QString::fromStdString(w.window.engine().Texts().score);
        };
        w.action("NewGame")->trigger();
        QTest::keyPress(&w.window, Qt::Key_Down);
        for (int i = 0; i < 2000 && w.boxes.shown.empty(); ++i)
            w.window.tick();

        QCOMPARE(w.boxes.shown.size(), std::size_t { 1 });
        QCOMPARE(w.boxes.shown[0].text, QString::fromUtf8("Gra skończona!"));
        QVERIFY(previewShown);
        QVERIFY(boardShown);
        QVERIFY(scoreCounted != QStringLiteral("0"));
        QCOMPARE(scoreShown, scoreCounted);
    }

    void screen_is_up_to_date_when_a_menu_box_opens_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("quit") << QStringLiteral("Quit");
        QTest::newRow("about") << QStringLiteral("Info");
        QTest::newRow("help") << QStringLiteral("Else");
    }

    void screen_is_up_to_date_when_a_menu_box_opens()
    {
        QFETCH(QString, item);
        WindowUnderTest w(alternatingKinds());
        QVERIFY(showOnScreen(w));
        const auto* ekran = w.window.findChild<PlayArea*>(QStringLiteral("Ekran"));
        const QRect board = inWindow(w.window, *ekran, 0, CellGrid::kBoardCount - 1);
        w.action("NewGame")->trigger();
        QCoreApplication::processEvents();
        // The tick moves the piece and the box opens before the event loop comes round again.
        w.window.tick();
        QVERIFY(!screenShowsPresentState(w.window, board));
        bool boardShown = false;
        w.boxes.whileOpen = [&] { boardShown = screenShowsPresentState(w.window, board); };
        w.action(item.toUtf8().constData())->trigger();
        QVERIFY(boardShown);
    }

    void screen_readers_read_each_value_with_its_caption()
    {
        WindowUnderTest w;
        QCOMPARE(accessibleName(w.label("Punkty")), QStringLiteral("Punkty: 0"));
        QCOMPARE(accessibleName(w.label("Lines")), QStringLiteral("Linie: 0"));
        QCOMPARE(accessibleName(w.label("GameSpeed")), QString::fromUtf8("Prędkość: 1"));

        w.action("Spd3")->trigger();
        QCOMPARE(accessibleName(w.label("GameSpeed")), QString::fromUtf8("Prędkość: 3"));
        w.action("NewGame")->trigger();
        QTest::keyPress(&w.window, Qt::Key_Down);
        for (int i = 0; i < 100 && w.label("Punkty")->text() == QStringLiteral("0"); ++i)
            w.window.tick();
        QCOMPARE(accessibleName(w.label("Punkty")), QStringLiteral("Punkty: 4"));
        QCOMPARE(accessibleName(w.label("Lines")), QStringLiteral("Linie: 0"));
    }

    // On X11 the first layout waits for the window manager's frame, which also brings the
    // size the window will keep; where no frame comes it waits a short while only. The
    // offscreen platform puts a frame round every window that does not ask to go without.
    void first_layout_waits_a_while_for_the_window_managers_frame_data()
    {
        QTest::addColumn<int>("wait");
        QTest::addColumn<bool>("frameless");
        QTest::addColumn<bool>("atOnce");
        QTest::addColumn<bool>("beforeShow");
        const int frame = int(MainWindow::FirstLayoutWait::Frame);
        const int configure = int(MainWindow::FirstLayoutWait::Configure);
        const int none = int(MainWindow::FirstLayoutWait::None);
        QTest::newRow("frame already there") << frame << false << true << false;
        QTest::newRow("no frame yet") << frame << true << false << false;
        QTest::newRow("Wayland, exposed after its first configure") << configure << true << true << false;
        QTest::newRow("waiting for nothing") << none << true << true << true;
    }

    void first_layout_waits_a_while_for_the_window_managers_frame()
    {
        QFETCH(int, wait);
        QFETCH(bool, frameless);
        QFETCH(bool, atOnce);
        QFETCH(bool, beforeShow);
        WindowUnderTest w;
        auto* ekran = w.window.findChild<PlayArea*>(QStringLiteral("Ekran"));
        auto* background = w.window.findChild<QWidget*>(QString::fromUtf8("Tło"));
        w.window.setFirstLayoutWait(MainWindow::FirstLayoutWait(wait));
        // The window's own flags would keep the frame: a frameless window asks for none.
        if (frameless)
            w.window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        w.window.resize(1024, 768);
        // Before the window is shown its size is not the one the window manager gives it.
        w.window.layOut();
        QCOMPARE(ekran->isHidden(), !beforeShow);
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QElapsedTimer shown;
        shown.start();
        w.window.layOut();
        QCOMPARE(ekran->isVisible(), atOnce);
        QCOMPARE(background->isVisible(), atOnce);
        if (atOnce)
            return;
        QTRY_VERIFY_WITH_TIMEOUT((w.window.layOut(), ekran->isVisible()), 5000);
        QVERIFY(shown.elapsed() >= MainWindow::kFrameWaitMs);
        QVERIFY(background->isVisible());
        // Laid out once, it no longer waits: a later change of size is followed at once,
        // before the next paint and without the layout timer.
        w.window.resize(900, 700);
        QTRY_COMPARE(background->width(), 900);
    }

    // The layout timer and the game timer go on firing while no piece falls: such events paint
    // nothing. The window's size is still followed.
    void timer_events_while_idle_paint_nothing_data()
    {
        QTest::addColumn<bool>("gameStarted");
        QTest::addColumn<bool>("paused");
        QTest::newRow("no game yet") << false << false;
        QTest::newRow("game paused") << true << true;
    }

    void timer_events_while_idle_paint_nothing()
    {
        QFETCH(bool, gameStarted);
        QFETCH(bool, paused);
        WindowUnderTest w;
        QVERIFY(showOnScreen(w));
        if (gameStarted)
            w.action("NewGame")->trigger();
        if (paused)
            w.action("Pause")->trigger();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QString score = w.label("Punkty")->text();
        EventCounter paints(QEvent::Paint);
        paints.watchWithChildren(w.window);

        for (int i = 0; i < 50; ++i) {
            w.window.layOut();
            w.window.tick();
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 0);
        QCOMPARE(w.label("Punkty")->text(), score);

        const auto* ekran = w.window.findChild<PlayArea*>(QStringLiteral("Ekran"));
        const QPoint before = ekran->pos();
        w.window.resize(900, 700);
        w.window.layOut();
        QVERIFY(ekran->pos() != before);
        QTRY_VERIFY(paints.count > 0);
    }

    // The window shows no mark of the keyboard focus: the focus coming and going, as at each
    // switch to another window and back, paints nothing.
    void focus_changes_paint_nothing()
    {
        WindowUnderTest w;
        QVERIFY(showOnScreen(w));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EventCounter paints(QEvent::Paint);
        paints.watchWithChildren(w.window);

        for (QEvent::Type type : { QEvent::FocusOut, QEvent::FocusIn }) {
            QFocusEvent focus(type, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(&w.window, &focus);
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 0);
    }

    void well_and_preview_have_names_in_the_play_area()
    {
        WindowUnderTest w;
        QVERIFY(showOnScreen(w));
        auto* ekran = w.window.findChild<PlayArea*>(QStringLiteral("Ekran"));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(ekran);
        QVERIFY(face);
        QMap<QString, QRect> parts;
        for (int i = 0; i < face->childCount(); ++i) {
            QAccessibleInterface* child = face->child(i);
            parts.insert(child->text(QAccessible::Name), child->rect());
        }
        QVERIFY2(parts.contains(QStringLiteral("Studnia")), qPrintable(QStringList(parts.keys()).join(", ")));
        QVERIFY(parts.contains(QString::fromUtf8("Następny klocek")));
        // Each name covers its part: the well's first and last cell, the preview's cells.
        const QRect well = parts.value(QStringLiteral("Studnia"));
        const QRect next = parts.value(QString::fromUtf8("Następny klocek"));
        const QPoint origin = ekran->mapToGlobal(QPoint(0, 0));
        QVERIFY(well.contains(ekran->cellRect(0).translated(origin)));
        QVERIFY(well.contains(ekran->cellRect(CellGrid::kBoardCount - 1).translated(origin)));
        for (int index = CellGrid::kBoardCount; index < CellGrid::kCount; ++index)
            QVERIFY(next.contains(ekran->cellRect(index).translated(origin)));
        QVERIFY(!next.intersects(well));
    }
};

SPADORN_TEST_MAIN(MainWindowScreenTest)
#include "main_window_screen_test.moc"
