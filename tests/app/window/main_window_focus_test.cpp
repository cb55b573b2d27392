// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_test_support.h"

#include "app/quirks/focus_loss_watch.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

#include <xcb/xcb.h>

using namespace spadorn;
using namespace spadorn::test;

namespace {

// A shown, active window with a running game whose first piece has dropped one row.
void startGameInActiveWindow(WindowUnderTest& w)
{
    w.window.show();
    // The window has to be active before the game starts, because a running game is paused when
    // another window takes the keys.
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.action("NewGame")->trigger();
    w.window.tick();
}

// The lookup goes by object name, not by the title on the screen: the menu titled "Gra" is found
// as "Game". A name that no menu has gives null.
QMenu* menu(WindowUnderTest& w, const char* name) { return w.window.findChild<QMenu*>(QString::fromUtf8(name)); }

// Keys as the platform delivers them: to the window's focus widget, whichever that is.
void typeKey(WindowUnderTest& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(w.window.windowHandle(), key, modifiers);
}

// Reads the column of the first cell that occupied() lists. Left and Right move the whole piece,
// so the difference between two readings is the distance moved. With no falling piece the answer
// is 0, and a caller expecting `before - 1` then fails on 0 against -1.
int pieceLeftColumn(const WindowUnderTest& w)
{
    const auto cells = occupied(w.state().FallingCells);
    return cells.empty() ? 0 : cells.front().first;
}

// Chooses the window id written into the hand-made X11 event: the game window's own, or a
// different one.
enum class Target { ThisWindow, OtherWindow };

enum class Loss { OtherWindow, Deactivation, MenuByMouse, MenuByAlt, QuitBox };

} // namespace

// The tests see whether Down counts as held through the tick interval alone: kTimerFloorMs while
// it is held, 500 ms once it is released in the game they start. Each test builds its own
// WindowUnderTest, so no game, menu or held key passes from one row to the next.
class MainWindowFocusTest : public QObject {
    Q_OBJECT

private slots:
    void held_down_counts_as_released_when_the_window_stops_getting_keys_data()
    {
        QTest::addColumn<Loss>("loss");
        QTest::addColumn<bool>("downHeld");
        QTest::newRow("another window takes the focus") << Loss::OtherWindow << true;
        QTest::newRow("window deactivated") << Loss::Deactivation << true;
        QTest::newRow("menu opened with the mouse") << Loss::MenuByMouse << true;
        QTest::newRow("menu dropped by Alt+letter") << Loss::MenuByAlt << true;
        QTest::newRow("quit box") << Loss::QuitBox << true;
        // The control row: a loss of focus with no key held must not be treated as a release of
        // Down.
        QTest::newRow("nothing held: interval left alone") << Loss::OtherWindow << false;
    }

    void held_down_counts_as_released_when_the_window_stops_getting_keys()
    {
        QFETCH(Loss, loss);
        QFETCH(bool, downHeld);
        WindowUnderTest w;
        startGameInActiveWindow(w);
        if (downHeld) {
            // Only the press is sent. The key stays down, so whatever ends the hold must come from
            // the loss of focus.
            QTest::keyPress(&w.window, Qt::Key_Down);
            // Proves that the hold took effect. Without this check the final 500 could simply be
            // the interval the game had from the start.
            QCOMPARE(w.tickInterval(), kTimerFloorMs);
        } else {
            // Stops the game and leaves the interval at 500 ms; only a release of Down would
            // set the 150 ms of level 8.
            w.action("Spd8")->trigger();
        }

        // Declared outside the switch so that it lives until the interval is read. Inside its case
        // it would be destroyed, and so closed, before the check.
        QWidget other;
        // Stays -1 if the quit box never opens, and the comparison with 500 then fails.
        int intervalInBox = -1;
        switch (loss) {
        case Loss::OtherWindow:
            other.show();
            other.activateWindow();
            // Activation goes through the window system and is not finished when activateWindow()
            // returns, so the test waits for it.
            QTRY_VERIFY(!w.window.isActiveWindow());
            break;
        case Loss::Deactivation: {
            // Delivers the event alone, with no other window involved. sendEvent() returns after
            // the window has handled it, so no wait is needed.
            QEvent deactivate(QEvent::WindowDeactivate);
            QApplication::sendEvent(&w.window, &deactivate);
            break;
        }
        case Loss::MenuByMouse: {
            QMenuBar* bar = w.window.menuBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu(w, "Game")->menuAction()).center());
            QTRY_VERIFY(menu(w, "Game")->isVisible());
            break;
        }
        case Loss::MenuByAlt:
            typeKey(w, Qt::Key_G, Qt::AltModifier);
            QTRY_VERIFY(menu(w, "Game")->isVisible());
            break;
        case Loss::QuitBox:
            // The interval is read while the box is still open: Down must be released when the box
            // appears, not after it has been answered.
            w.boxes.whileOpen = [&] { intervalInBox = w.tickInterval(); };
            w.action("Quit")->trigger();
            QCOMPARE(intervalInBox, 500);
            break;
        }
        // The same number serves both kinds of row. A held Down goes from kTimerFloorMs back to
        // 500; with nothing held, 500 stays 500, where a wrongly assumed release would give 150.
        QCOMPARE(w.tickInterval(), 500);
        // A menu opened by two of the cases would otherwise still be open when the window is
        // destroyed. With no popup the cast gives null and nothing is closed.
        if (QMenu* open = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            open->close();
    }

    // The X server's focus-out reaches the program well before Qt deactivates the window;
    // a held Down must end with it, not with the deactivation.
    void held_down_ends_with_the_servers_focus_out_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("detail");
        QTest::addColumn<Target>("target");
        QTest::addColumn<int>("interval");
        QTest::newRow("focus to another window") << int(XCB_FOCUS_OUT) << int(XCB_NOTIFY_DETAIL_NONLINEAR)
                                                 << Target::ThisWindow << 500;
        // The focus goes to a window that encloses this one, so this window gets no more keys and
        // the hold must end.
        QTest::newRow("focus to the window manager's frame") << int(XCB_FOCUS_OUT) << int(XCB_NOTIFY_DETAIL_ANCESTOR)
                                                             << Target::ThisWindow << 500;
        // X11 sets the top bit of the type on events sent by another client. XCB_FOCUS_OUT is 10,
        // so the type here is 10 | 128 = 138, and it must still be taken for a focus-out.
        QTest::newRow("sent event flag set") << int(XCB_FOCUS_OUT | 0x80) << int(XCB_NOTIFY_DETAIL_NONLINEAR)
                                             << Target::ThisWindow << 500;
        // The focus stays inside this window's own tree, so its keys still arrive and Down remains
        // held.
        QTest::newRow("focus to a child window") << int(XCB_FOCUS_OUT) << int(XCB_NOTIFY_DETAIL_INFERIOR)
                                                 << Target::ThisWindow << kTimerFloorMs;
        QTest::newRow("pointer focus only") << int(XCB_FOCUS_OUT) << int(XCB_NOTIFY_DETAIL_POINTER)
                                            << Target::ThisWindow << kTimerFloorMs;
        // Type and detail are those of the first row; only the window id differs. The watch has to
        // compare ids, or another window's loss would end the hold.
        QTest::newRow("another window loses the focus") << int(XCB_FOCUS_OUT) << int(XCB_NOTIFY_DETAIL_NONLINEAR)
                                                        << Target::OtherWindow << kTimerFloorMs;
        QTest::newRow("focus comes in") << int(XCB_FOCUS_IN) << int(XCB_NOTIFY_DETAIL_NONLINEAR)
                                        << Target::ThisWindow << kTimerFloorMs;
    }

    void held_down_ends_with_the_servers_focus_out()
    {
        QFETCH(int, type);
        QFETCH(int, detail);
        QFETCH(Target, target);
        QFETCH(int, interval);
        WindowUnderTest w;
        startGameInActiveWindow(w);
        QTest::keyPress(&w.window, Qt::Key_Down);
        QCOMPARE(w.tickInterval(), kTimerFloorMs);

        auto* watch = w.window.findChild<FocusLossWatch*>();
        QVERIFY(watch);
        xcb_focus_out_event_t event {};
        event.response_type = static_cast<uint8_t>(type);
        event.detail = static_cast<uint8_t>(detail);
        // The other id only has to differ from the window's own, so adding 1 is enough; no window
        // needs to exist under it.
        event.event = static_cast<xcb_window_t>(w.window.winId() + (target == Target::OtherWindow ? 1 : 0));
        event.mode = XCB_NOTIFY_MODE_NORMAL;
        // The event is handed straight to the filter, so Qt itself sees no change of focus and
        // only the watch can change the interval. It must return false: true would keep the event
        // from Qt, which needs it for its own focus handling.
        QVERIFY(!watch->nativeEventFilter("xcb_generic_event_t", &event, nullptr));
        // Read without running the event loop, so the release must have happened inside the filter
        // call.
        QCOMPARE(w.tickInterval(), interval);
    }

    // On X11 the server's events must reach the watch; the first loss of focus tells when none has.
    void focus_watch_warns_when_no_x11_event_reached_it_data()
    {
        QTest::addColumn<bool>("eventSeen");
        QTest::newRow("no event seen") << false;
        QTest::newRow("an event seen") << true;
    }

    void focus_watch_warns_when_no_x11_event_reached_it()
    {
        QFETCH(bool, eventSeen);
        WindowUnderTest w;
        auto* watch = w.window.findChild<FocusLossWatch*>();
        QVERIFY(watch);
        // Set by the test itself, so the expectation is in force whichever way the watch would
        // have decided it.
        watch->setExpectsX11Events(true);
        if (eventSeen) {
            xcb_generic_event_t event {};
            // A key press, not a focus event: any X11 event is enough to show that the server's
            // events arrive.
            event.response_type = XCB_KEY_PRESS;
            watch->nativeEventFilter("xcb_generic_event_t", &event, nullptr);
        } else {
            QTest::ignoreMessage(QtWarningMsg,
                "no X11 event has reached the focus watch: a held key ends only when Qt deactivates the window");
        }
        // Any warning other than the one expected above fails the test. An expected message is
        // used up by its first match, so a repeat of it fails too.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(&w.window, &deactivate);
        // The second deactivation checks that the warning is given at most once.
        QCoreApplication::sendEvent(&w.window, &deactivate);
    }

    void no_game_over_follows_a_box_answered_while_down_was_held()
    {
        WindowUnderTest w;
        startGameInActiveWindow(w);
        QTest::keyPress(&w.window, Qt::Key_Down);
        w.action("Quit")->trigger();
        // The release of Down went to the box; the game goes on at the level's pace.
        QCOMPARE(w.tickInterval(), 500);
        // Closing the box gives the activation back with some delay; the tick below is meant for a
        // window that is active again.
        QTRY_VERIFY(w.window.isActiveWindow());
        w.window.tick();
        // The one box is the quit box. A game over would show in a second box or in a game no
        // longer running.
        QVERIFY(w.boxes.shown.size() == 1 && w.state().GameRunning);
    }

    void arrow_keys_reach_the_game_after_menu_keys_data()
    {
        // Steps separated by spaces, replayed in order by the test: "f10 escape" opens the menu
        // and then closes it.
        QTest::addColumn<QString>("keys");
        QTest::newRow("lone Alt") << QStringLiteral("alt");
        QTest::newRow("F10, then Escape") << QStringLiteral("f10 escape");
        QTest::newRow("Alt+letter, then Escape") << QStringLiteral("alt+g escape");
        QTest::newRow("menu opened with the mouse, closed by Escape") << QStringLiteral("click escape");
        QTest::newRow("menu opened with the mouse, closed by a click beside it") << QStringLiteral("click outside");
    }

    void arrow_keys_reach_the_game_after_menu_keys()
    {
        QFETCH(QString, keys);
        WindowUnderTest w;
        startGameInActiveWindow(w);
        QMenuBar* bar = w.window.menuBar();
        const QPoint gameTitle = bar->actionGeometry(menu(w, "Game")->menuAction()).center();
        for (const QString& step : keys.split(QLatin1Char(' '))) {
            if (step == QLatin1String("alt")) {
                // Press and release carry different modifiers, as on a real keyboard: Alt is in
                // force during its press and gone at its release. No menu opens, so there is
                // nothing to wait for.
                QTest::keyPress(w.window.windowHandle(), Qt::Key_Alt, Qt::AltModifier);
                QTest::keyRelease(w.window.windowHandle(), Qt::Key_Alt, Qt::NoModifier);
            } else if (step == QLatin1String("f10")) {
                typeKey(w, Qt::Key_F10);
                QTRY_VERIFY(menu(w, "Game")->isVisible());
                QCOMPARE(QApplication::activePopupWidget(), menu(w, "Game"));
            } else if (step == QLatin1String("alt+g")) {
                typeKey(w, Qt::Key_G, Qt::AltModifier);
                QTRY_VERIFY(menu(w, "Game")->isVisible());
            } else if (step == QLatin1String("escape")) {
                // Sent to the open popup, not to the window. A single Escape must both close the
                // menu and give the keys back to the game, since no second one follows.
                QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
                QTRY_VERIFY(!menu(w, "Game")->isVisible());
            } else if (step == QLatin1String("click")) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, gameTitle);
                QTRY_VERIFY(menu(w, "Game")->isVisible());
            } else if (step == QLatin1String("outside")) {
                QMenu* open = menu(w, "Game");
                // The point is in the menu's own coordinates, 50 pixels past its right and bottom
                // edges: for a menu of 200 by 150 it is (250, 200). An open popup receives clicks
                // outside it as well, and closes on them.
                QTest::mouseClick(open, Qt::LeftButton, {}, QPoint(open->width() + 50, open->height() + 50));
                QTRY_VERIFY(!open->isVisible());
            }
        }
        // A popup still open would take the arrow keys below.
        QVERIFY(!QApplication::activePopupWidget());
        const int before = pieceLeftColumn(w);
        typeKey(w, Qt::Key_Left);
        QCOMPARE(pieceLeftColumn(w), before - 1);
        typeKey(w, Qt::Key_Right);
        typeKey(w, Qt::Key_Right);
        // From column 4, Left leads to 3 and two Rights to 5, which is before + 1. A key lost to
        // the menu bar would break one of the two comparisons.
        QCOMPARE(pieceLeftColumn(w), before + 1);
    }

    // A player who looks away finds the game paused, exactly as the command "Pauza" leaves it;
    // it does not go on by itself. A game that is not running is left as it is.
    void looking_away_pauses_a_running_game_data()
    {
        QTest::addColumn<QString>("away");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("paused");
        QTest::newRow("minimised") << QStringLiteral("minimise") << true << true;
        QTest::newRow("hidden") << QStringLiteral("hide") << true << true;
        QTest::newRow("another window takes the keys") << QStringLiteral("other") << true << true;
        QTest::newRow("another window, no game running") << QStringLiteral("other") << false << false;
        // A menu only holds the game while it is open; the command "Pause" must stay unchecked.
        QTest::newRow("a menu dropped down") << QStringLiteral("menu") << true << false;
    }

    void looking_away_pauses_a_running_game()
    {
        QFETCH(QString, away);
        QFETCH(bool, running);
        QFETCH(bool, paused);
        WindowUnderTest w;
        startGameInActiveWindow(w);
        if (!running)
            w.action("Spd1")->trigger();
        QWidget other;
        if (away == QLatin1String("minimise")) {
            w.window.showMinimized();
        } else if (away == QLatin1String("hide")) {
            w.window.hide();
        } else if (away == QLatin1String("other")) {
            other.show();
            other.activateWindow();
            QTRY_VERIFY(!w.window.isActiveWindow());
        } else {
            typeKey(w, Qt::Key_G, Qt::AltModifier);
            QTRY_VERIFY(menu(w, "Game")->isVisible());
        }
        // The pause, when there is one, comes once the activation has settled.
        QCoreApplication::processEvents();
        QCOMPARE(w.action("Pause")->isChecked(), paused);
        // isVisibleTo() asks whether the label would show if the window did. isVisible() would be
        // false for the hidden window even with the game paused.
        QCOMPARE(w.label("Pauza")->isVisibleTo(&w.window), paused);
        if (QMenu* open = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            open->close();

        // Back at the game, nothing has resumed it.
        w.window.showNormal();
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QCOMPARE(w.action("Pause")->isChecked(), paused);
        const auto before = occupied(w.state().FallingCells);
        w.window.tick();
        // The tick must leave the piece in place if the game is paused or was not running. In the
        // menu row the right side is false || !true = false, so there the piece must have moved.
        QCOMPARE(occupied(w.state().FallingCells) == before, paused || !running);
    }

    // While a menu is dropped down the game holds, as behind a box, and goes on once it closes.
    void a_dropped_menu_holds_the_game_until_it_closes()
    {
        WindowUnderTest w;
        startGameInActiveWindow(w);
        typeKey(w, Qt::Key_F10);
        QMenu* game = menu(w, "Game");
        QTRY_VERIFY(game->isVisible());
        const auto before = occupied(w.state().FallingCells);
        // Ticks are made by hand, so the test does not depend on the timer. If one of the five got
        // through, the piece would no longer be where it was.
        for (int i = 0; i < 5; ++i)
            w.window.tick();
        QCOMPARE(occupied(w.state().FallingCells), before);
        QTest::keyClick(game, Qt::Key_Escape);
        QTRY_VERIFY(!game->isVisible());
        // One tick is enough to show that the game goes on with no command to resume it.
        w.window.tick();
        QVERIFY(occupied(w.state().FallingCells) != before);
        QVERIFY(!w.action("Pause")->isChecked());
    }

    void alt_and_a_title_letter_drop_that_menu_down_data()
    {
        QTest::addColumn<int>("letter");
        QTest::addColumn<QString>("menuName");
        // Rows are named after the title on the screen, while the last column holds the object
        // name that menu() looks up. The two differ, and the object name must match the window's
        // spelling exactly, as in "Setings".
        QTest::newRow("Gra") << int(Qt::Key_G) << QStringLiteral("Game");
        QTest::newRow("Ustawienia") << int(Qt::Key_U) << QStringLiteral("Setings");
        QTest::newRow("Wersja") << int(Qt::Key_W) << QStringLiteral("Version");
        QTest::newRow("Poziom trudności") << int(Qt::Key_P) << QStringLiteral("Diff");
        QTest::newRow("Informacje") << int(Qt::Key_I) << QStringLiteral("Inf");
    }

    void alt_and_a_title_letter_drop_that_menu_down()
    {
        QFETCH(int, letter);
        QFETCH(QString, menuName);
        WindowUnderTest w;
        startGameInActiveWindow(w);
        typeKey(w, Qt::Key(letter), Qt::AltModifier);
        QMenu* dropped = menu(w, menuName.toUtf8().constData());
        QTRY_VERIFY(dropped->isVisible());
        // The menu must be the popup that takes the keys, not merely a visible one.
        QCOMPARE(QApplication::activePopupWidget(), dropped);
        // The first item is ready for Return.
        QVERIFY(dropped->activeAction());
        QTest::keyClick(dropped, Qt::Key_Escape);
        QTRY_VERIFY(!dropped->isVisible());
    }
};

SPADORN_TEST_MAIN(MainWindowFocusTest)
#include "main_window_focus_test.moc"
