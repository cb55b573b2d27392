// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_test_support.h"

#include "app/quirks/maximised_keeper.h"

#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScreen>
#include <QTest>

using namespace spadorn;
using namespace spadorn::test;

namespace {

// The enum is unscoped, so describe() can print it as a number: 0, 1 or 2 in this order.
enum Check { NoCheck, Unchecked, Checked };

// The strings are borrowed, not owned. They point at literals in the expected table and at local
// byte arrays in flatten(), so a row must not outlive what it points at.
struct MenuRow {
    int level;
    const char* name;
    const char* caption;
    const char* shortcut;
    Check check;
    bool separator { false };
};

// Expected and actual items both pass through here, so they are compared as text and a mismatch is
// readable. The Pause row becomes: 2 Pause "Pauza" [Ctrl+P] check=1. Each arg() call fills the
// lowest markers left, so the calls must keep the order of the fields.
QString describe(const MenuRow& row)
{
    return QStringLiteral("%1 %2 \"%3\" [%4] check=%5%6")
        .arg(row.level)
        .arg(QString::fromUtf8(row.name), QString::fromUtf8(row.caption), QString::fromUtf8(row.shortcut))
        .arg(row.check)
        .arg(row.separator ? QStringLiteral(" separator") : QString());
}

// The menu as the player sees it, in display order, one line per item.
void flatten(const QList<QAction*>& actions, int level, QStringList& out)
{
    for (QAction* action : actions) {
        const QMenu* submenu = action->menu();
        // An item that opens a submenu is known by the menu's object name, not the action's. The
        // byte arrays are named locals because the row built below keeps only pointers into them.
        const QByteArray name = (submenu ? submenu->objectName() : action->objectName()).toUtf8();
        // The '&' before a title's letter is not shown; it makes Alt+letter drop the menu down.
        const QByteArray caption
            = action->isSeparator() ? QByteArray("-") : action->text().remove(QLatin1Char('&')).toUtf8();
        // The portable form reads "Ctrl+N" on every platform and in every language; an action
        // without a shortcut gives an empty string.
        const QByteArray shortcut = action->shortcut().toString(QKeySequence::PortableText).toUtf8();
        const Check check = !action->isCheckable() ? NoCheck : action->isChecked() ? Checked : Unchecked;
        out << describe({ level, name.constData(), caption.constData(), shortcut.constData(), check,
            action->isSeparator() });
        // Descending right after the item's own line puts children directly beneath their parent,
        // which is the order of the expected table.
        if (submenu)
            flatten(submenu->actions(), level + 1, out);
    }
}

// Level 1 is the menu bar itself, and a row belongs to the nearest row above it with a lower
// level: Squares, at level 3, sits under BlockShape at level 2. The comparison follows position,
// so a new menu item needs its row in the matching place.
const MenuRow kExpectedMenu[] {
    { 1, "Game", "Gra", "", NoCheck },
    { 2, "NewGame", "Nowa Gra", "Ctrl+N", NoCheck },
    { 2, "Pause", "Pauza", "Ctrl+P", Unchecked },
    { 2, "Krecha", "-", "", NoCheck, true },
    { 2, "Quit", "Wyjście", "Ctrl+Q", NoCheck },
    { 1, "Setings", "Ustawienia", "", NoCheck },
    { 2, "BlockShape", "Kształt klocków:", "", NoCheck },
    { 3, "Squares", "Kwadratowe", "F5", NoCheck },
    { 3, "Rounded_Squares", "Kwadratowe, zaokrąglone", "F6", NoCheck },
    { 3, "Round", "Okrągłe", "F7", NoCheck },
    { 1, "Version", "Wersja", "", NoCheck },
    { 2, "Normal", "Klocki zwykłe", "", Checked },
    { 2, "Advanced", "Klocki zaawansowane", "", Unchecked },
    { 1, "Diff", "Poziom trudności", "", NoCheck },
    { 2, "Spd", "Prędkość gry", "", NoCheck },
    { 3, "Spd1", "1", "", NoCheck },
    { 3, "Spd2", "2", "", NoCheck },
    { 3, "Spd3", "3", "", NoCheck },
    { 3, "Spd4", "4", "", NoCheck },
    { 3, "Spd5", "5", "", NoCheck },
    { 3, "Spd6", "6", "", NoCheck },
    { 3, "Spd7", "7", "", NoCheck },
    { 3, "Spd8", "8", "", NoCheck },
    { 3, "Spd9", "9", "", NoCheck },
    { 3, "Spd10", "10", "", NoCheck },
    { 2, "Level", "Poziom klocków", "", NoCheck },
    { 3, "Lvl0", "0", "", NoCheck },
    { 3, "Lvl1", "1", "", NoCheck },
    { 3, "Lvl2", "2", "", NoCheck },
    { 3, "Lvl3", "3", "", NoCheck },
    { 3, "Lvl4", "4", "", NoCheck },
    { 3, "Lvl5", "5", "", NoCheck },
    { 3, "Lvl6", "6", "", NoCheck },
    { 3, "Lvl7", "7", "", NoCheck },
    { 3, "Lvl8", "8", "", NoCheck },
    { 3, "Lvl9", "9", "", NoCheck },
    { 3, "Lvl10", "10", "", NoCheck },
    { 1, "Inf", "Informacje", "", NoCheck },
    { 2, "Info", "O programie", "", NoCheck },
    { 2, "Else", "W przypadku problemów:", "", NoCheck },
};

} // namespace

class MainWindowMenuTest : public QObject {
    Q_OBJECT

private slots:
    // The overflow button's arrow, read only when it is drawn, is the arrow of the style beneath.
    void menu_bar_overflow_arrow_is_the_styles_own()
    {
        WindowUnderTest w;
        auto* style = qobject_cast<QProxyStyle*>(w.window.menuBar()->style());
        // The cast gives null when the bar's style is not a proxy, and the test stops here before
        // using it.
        QVERIFY(style);
        for (auto which : { QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton }) {
            const QImage arrow = style->standardIcon(which).pixmap(QSize(16, 16)).toImage();
            // Two null images would compare equal, so an arrow missing from both styles has to be
            // caught first.
            QVERIFY(!arrow.isNull());
            QCOMPARE(arrow, style->baseStyle()->standardIcon(which).pixmap(QSize(16, 16)).toImage());
        }
    }

    void menu_tree_has_the_captions_names_shortcuts_and_marks_in_order()
    {
        WindowUnderTest w;
        QStringList actual;
        flatten(w.window.menuBar()->actions(), 1, actual);
        QStringList expected;
        for (const MenuRow& row : kExpectedMenu)
            expected << describe(row);
        QCOMPARE(actual, expected);
    }

    void speed_and_debris_items_never_show_a_check_mark()
    {
        WindowUnderTest w;
        for (const char* name : { "Spd1", "Spd7", "Spd10", "Lvl0", "Lvl5", "Lvl10" }) {
            QAction* item = w.action(name);
            QVERIFY2(item, name);
            item->trigger();
            // Looked at after the trigger, because triggering a checkable action is what would
            // switch its mark on.
            QVERIFY2(!item->isCheckable() && !item->isChecked(), name);
        }
    }

    void window_has_its_caption_and_its_buttons()
    {
        WindowUnderTest w;
        QCOMPARE(w.window.windowTitle(), QStringLiteral("Vorlen`s Spadorn"));
        const Qt::WindowFlags flags = w.window.windowFlags();
        // This hint turns off the default title bar set, so the title and each button need their
        // own flag, as checked below.
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        // Without the offer of a maximise button xfwm4 keeps the window at its restored size.
        QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
        // Without the offer of minimising mutter refuses to minimise it.
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!w.window.windowIcon().isNull());
    }

    void window_is_shown_maximised_and_keeps_what_the_window_manager_decides_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("restored, as by the maximise button or a tiling compositor") << int(Qt::WindowNoState);
        QTest::newRow("minimised") << int(Qt::WindowMinimized);
    }

    void window_is_shown_maximised_and_keeps_what_the_window_manager_decides()
    {
        QFETCH(int, state);
        WindowUnderTest w;
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        // The maximised state may arrive only after the window is exposed, so the check is retried
        // while events run.
        QTRY_VERIFY(w.window.isMaximized());
        // A window manager maximises only a window whose size it may change.
        QVERIFY(w.window.minimumSize() != w.window.maximumSize());
        auto* keeper = w.window.findChild<MaximisedKeeper*>();
        QVERIFY(keeper);

        // Each state change passes through the event loop and back, as a window manager's would.
        for (int round = 0; round < 3; ++round) {
            w.window.setWindowState(Qt::WindowStates(state));
            // The first pass delivers the state change and the second handles whatever that
            // posted, giving an unwanted request to maximise the time to show itself.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            // The whole set of states is compared, so a maximised flag left beside the minimised
            // one would fail too.
            QCOMPARE(int(w.window.windowState()), state);
        }
        // Showing the window is not counted, and none of the three rounds may have led to a
        // further request.
        QCOMPARE(keeper->requestsAfterShow(), 0);
    }

    void window_asks_for_maximised_again_only_when_shown_again_or_the_screen_changes()
    {
        WindowUnderTest w;
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        auto* keeper = w.window.findChild<MaximisedKeeper*>();
        QVERIFY(keeper);

        w.window.setWindowState(Qt::WindowNoState);
        w.window.hide();
        w.window.show();
        // The window was restored before it was hidden, so being maximised now can only come from
        // showing it again.
        QTRY_VERIFY(w.window.isMaximized());

        w.window.setWindowState(Qt::WindowNoState);
        QScreen* screen = w.window.screen();
        // A screen that changes size reports both; one request follows.
        emit screen->geometryChanged(screen->geometry());
        emit screen->availableGeometryChanged(screen->availableGeometry());
        QTRY_VERIFY(w.window.isMaximized());
        // Another pass lets a second request, if the two signals caused one, arrive before the
        // count is read.
        QCoreApplication::processEvents();
        // The count is 1 although the window was also shown again earlier, so it covers the screen
        // change alone.
        QCOMPARE(keeper->requestsAfterShow(), 1);

        // Restored once more, the window stays so until the next change.
        w.window.setWindowState(Qt::WindowNoState);
        QCoreApplication::processEvents();
        QCOMPARE(keeper->requestsAfterShow(), 1);
        QVERIFY(!w.window.isMaximized());
    }

    void keyboard_focus_stays_on_the_window_itself()
    {
        WindowUnderTest w;
        QCOMPARE(w.window.focusPolicy(), Qt::StrongFocus);
        const QList<QWidget*> children = w.window.findChildren<QWidget*>();
        // An empty list would let the loop below pass without checking anything.
        QVERIFY(!children.isEmpty());
        for (const QWidget* child : children) {
            if (qobject_cast<const QMenu*>(child))
                continue; // popups take the keyboard only while they are open
            // A child that could take the focus would receive the arrow keys in place of the
            // window.
            QVERIFY2(child->focusPolicy() == Qt::NoFocus, qPrintable(child->objectName()));
        }
    }

    void timers_are_precise_named_and_running()
    {
        // Declared before the window, which is given its address, so that it is destroyed after
        // the window.
        FakeMessageBoxes boxes;
        MainWindow window(&boxes, alwaysZero());
        struct Expected {
            const char* name;
            int interval;
        };
        for (const Expected& expected : { Expected { "Czas", 500 }, Expected { "Ustaw_Ramkę", kTimerFloorMs } }) {
            // The lookup goes by object name, and one of the names has a letter outside ASCII,
            // hence the decoding from UTF-8.
            const QTimer* timer = window.findChild<QTimer*>(QString::fromUtf8(expected.name));
            QVERIFY2(timer, expected.name);
            QCOMPARE(timer->interval(), expected.interval);
            // Qt's default coarse timer may stray by about 5 percent, which is 25 ms on an
            // interval of 500.
            QCOMPARE(timer->timerType(), Qt::PreciseTimer);
            // Both timers run from construction on: the window has not been shown and no game has
            // been started.
            QVERIFY(timer->isActive());
        }
    }
};

// The test class is declared in a .cpp file, so the moc output is included after it, where the
// full class is known.
SPADORN_TEST_MAIN(MainWindowMenuTest)
#include "main_window_menu_test.moc"
