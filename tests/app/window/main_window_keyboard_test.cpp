// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_test_support.h"

#include "display/cell_grid.h"
#include "display/palette.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

using namespace spadorn;
using namespace spadorn::test;

namespace {

// X11 reports a held key as release and press pairs marked as auto-repeat.
void sendRepeat(QWidget& window, Qt::Key key)
{
    // The last argument marks the event as an auto-repeat. QTest::keyPress and keyRelease send
    // events without that mark, so the pair is built by hand. The release goes first, so a handler
    // that took it for a real one would show its effect before the press arrives.
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&window, &release);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&window, &press);
}

// A running game whose first piece (kind 1) has dropped one row: rows 2 and 3, columns 5 to 7.
void startGame(WindowUnderTest& w)
{
    w.action("NewGame")->trigger();
    w.window.tick();
}

// Works on its own copy, so the caller's list stays as it was. Every cell moves by the same amount
// and the order is kept, so the result can be compared directly with a fresh list: with -3, cell
// (5, 2) becomes (2, 2). Nothing is clamped to the board's edges.
std::vector<std::pair<int, int>> shifted(std::vector<std::pair<int, int>> cells, int columns)
{
    for (auto& cell : cells)
        cell.first += columns;
    return cells;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot of the same name
// ending in _data. Every test builds its own window, so no key or timer state carries over, not
// even between rows.
class MainWindowKeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void arrow_keys_move_the_piece_and_show_it_at_once_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("columns");
        QTest::newRow("left") << int(Qt::Key_Left) << -1;
        QTest::newRow("right") << int(Qt::Key_Right) << 1;
        QTest::newRow("other key moves nothing") << int(Qt::Key_Space) << 0;
        // Down changes the timer's interval and not the position; the piece falls at the next
        // tick.
        QTest::newRow("down moves nothing by itself") << int(Qt::Key_Down) << 0;
    }

    void arrow_keys_move_the_piece_and_show_it_at_once()
    {
        QFETCH(int, key);
        QFETCH(int, columns);
        WindowUnderTest w;
        startGame(w);
        const auto before = occupied(w.state().FallingCells);
        // Without this check an empty list would pass the comparison below, since shifting nothing
        // gives nothing.
        QCOMPARE(before.size(), std::size_t { 4 });

        QTest::keyPress(&w.window, Qt::Key(key));
        const auto after = occupied(w.state().FallingCells);
        QCOMPARE(after, shifted(before, columns));
        // The repaint followed the key: the board cells already show the piece.
        for (const auto& [column, row] : after)
            QCOMPARE(w.window.grid().cell(CellGrid::boardIndex(column, row)).back, kPalette[1]);
        QVERIFY(w.window.grid().changed().empty());
    }

    void up_turns_the_piece()
    {
        WindowUnderTest w;
        startGame(w);
        const auto before = occupied(w.state().FallingCells);
        QTest::keyPress(&w.window, Qt::Key_Up);
        const auto after = occupied(w.state().FallingCells);
        // Checked along with the inequality below, which a piece that had merely lost a cell would
        // also satisfy.
        QCOMPARE(after.size(), before.size());
        QVERIFY(after != before);
    }

    void keys_are_ignored_while_idle_or_paused_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::newRow("idle") << false;
        QTest::newRow("paused") << true;
    }

    void keys_are_ignored_while_idle_or_paused()
    {
        QFETCH(bool, paused);
        WindowUnderTest w;
        if (paused) {
            startGame(w);
            w.action("Pause")->trigger();
        }
        const Layer before = w.state().FallingCells;
        for (Qt::Key key : { Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down })
            QTest::keyPress(&w.window, key);
        QCOMPARE(w.state().FallingCells, before);
        // Down was among the keys, so an unchanged interval shows that no fast drop began.
        QCOMPARE(w.tickInterval(), 500);
    }

    void releasing_down_restores_the_interval_of_the_shown_level_data()
    {
        QTest::addColumn<QString>("speedItem");
        QTest::addColumn<int>("interval");
        QTest::newRow("speed 1") << QStringLiteral("Spd1") << 500;
        QTest::newRow("speed 8") << QStringLiteral("Spd8") << 150;
    }

    void releasing_down_restores_the_interval_of_the_shown_level()
    {
        QFETCH(QString, speedItem);
        QFETCH(int, interval);
        WindowUnderTest w;
        // The speed is chosen before the game starts. The temporary byte array lives to the end of
        // the statement, so the pointer stays valid during the call.
        w.action(speedItem.toUtf8().constData())->trigger();
        startGame(w);

        QTest::keyPress(&w.window, Qt::Key_Down);
        QCOMPARE(w.tickInterval(), kTimerFloorMs);
        // Each repeat opens with a release. If it counted as letting go, the interval would leave
        // the floor here.
        sendRepeat(w.window, Qt::Key_Down);
        sendRepeat(w.window, Qt::Key_Down);
        QCOMPARE(w.tickInterval(), kTimerFloorMs);
        QTest::keyRelease(&w.window, Qt::Key_Down);
        QCOMPARE(w.tickInterval(), interval);
    }

    void releasing_down_while_paused_still_restores_the_interval()
    {
        WindowUnderTest w;
        startGame(w);
        QTest::keyPress(&w.window, Qt::Key_Down);
        w.action("Pause")->trigger();
        // Pausing makes the window ignore key presses, but this release must still count, or the
        // fast interval would outlast the key.
        QTest::keyRelease(&w.window, Qt::Key_Down);
        QCOMPARE(w.tickInterval(), 500);
    }

    void repeats_of_a_held_arrow_act_as_key_downs()
    {
        WindowUnderTest w;
        startGame(w);
        const auto before = occupied(w.state().FallingCells);
        QTest::keyPress(&w.window, Qt::Key_Left);
        sendRepeat(w.window, Qt::Key_Left);
        sendRepeat(w.window, Qt::Key_Left);
        // One press and two repeats make three moves, so columns 5 to 7 become 2 to 4.
        QCOMPARE(occupied(w.state().FallingCells), shifted(before, -3));
    }

    void holding_down_drops_the_piece_to_the_floor()
    {
        WindowUnderTest w;
        startGame(w);
        QTest::keyPress(&w.window, Qt::Key_Down);
        // A repeat that looks like a real release and press must not end the fast drop.
        QTest::keyRelease(&w.window, Qt::Key_Down);
        QTest::keyPress(&w.window, Qt::Key_Down);
        QCOMPARE(w.tickInterval(), kTimerFloorMs);
        // The score leaving "0" signals the landing; the limit of 30 rounds keeps a piece that
        // never lands from hanging the test.
        for (int i = 0; i < 30 && w.label("Punkty")->text() == QStringLiteral("0"); ++i) {
            w.window.tick();
            sendRepeat(w.window, Qt::Key_Down);
        }
        QCOMPARE(w.label("Punkty")->text(), QStringLiteral("4"));
        const auto landed = occupied(w.state().SettledCells);
        QCOMPARE(landed.size(), std::size_t { 4 });
        for (const auto& [column, row] : landed)
            QVERIFY(row >= 19);
        // Landing does not end the fast drop: the key is still held, so the next piece falls at
        // the same pace.
        QCOMPARE(w.tickInterval(), kTimerFloorMs);
    }
};

SPADORN_TEST_MAIN(MainWindowKeyboardTest)
#include "main_window_keyboard_test.moc"
