// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_test_support.h"
#include "box_texts.h"

#include "app/version.h"
#include "display/cell_grid.h"

#include <QEventLoop>
#include <QTest>

using namespace spadorn;
using namespace spadorn::test;

namespace {

// Works a whole main window through its menu commands and through ticks called by hand, then
// checks the labels, the cell grid and the engine's state. Each test builds a window of its own
// and finds actions and labels by name. Message boxes are recorded in boxes.shown; a question gets
// boxes.answer, and boxes.whileOpen runs while a box counts as open, which is how the tests act
// behind it. Most commands are checked as soon as trigger() returns, while anything that moves a
// piece needs a tick() first.
const QString kAboutText = QString::fromUtf8(
    "Vorlen`s Spadorn\n\n"
    "Wersja " SPADORN_VERSION "\n\n"
    "Licencja: GNU GPL w wersji 3 lub późniejszej (GPL-3.0-or-later)");


// A running game whose first piece has dropped one row.
void startGame(WindowUnderTest& w)
{
    w.action("NewGame")->trigger();
    w.window.tick();
}

// QCoreApplication::exit() leaves a flag that makes every later event loop return at
// once; the application's own loop clears it when it ends.
void clearQuitRequest()
{
    // Queued before the loop starts, because exec() does not return until something ends it. The
    // timer fires inside the loop and lets it finish at once, and with that the flag is gone.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// Copies the colours in index order, so that a list taken before a command can be compared with
// one taken after it.
std::vector<Rgb> colours(const CellGrid& grid)
{
    std::vector<Rgb> all;
    for (int index = 0; index < CellGrid::kCount; ++index)
        all.push_back(grid.cell(index).back);
    return all;
}

} // namespace

// A failed QCOMPARE or QVERIFY only returns from the function it stands in. The lambdas that run
// while a box is open therefore store what they see in locals, and the test slot checks these
// afterwards.
class MainWindowCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // An empty item leaves the speed as it is at start-up. The other rows fit 550 - 50 * level:
    // 350 ms for 4 and 50 ms for 10.
    void new_game_starts_at_the_chosen_speed_data()
    {
        QTest::addColumn<QString>("speedItem");
        QTest::addColumn<int>("interval");
        QTest::newRow("start-up speed") << QString() << 500;
        QTest::newRow("speed 4") << QStringLiteral("Spd4") << 350;
        QTest::newRow("speed 10") << QStringLiteral("Spd10") << 50;
    }

    void new_game_starts_at_the_chosen_speed()
    {
        QFETCH(QString, speedItem);
        QFETCH(int, interval);
        WindowUnderTest w;
        // The speed has to be chosen before the game starts, since a running game does not take up
        // a new interval.
        if (!speedItem.isEmpty())
            w.action(speedItem.toUtf8().constData())->trigger();
        w.action("NewGame")->trigger();
        QVERIFY(w.state().GameRunning);
        QCOMPARE(w.tickInterval(), interval);
        QCOMPARE(w.label("Punkty")->text(), QStringLiteral("0"));
        QCOMPARE(w.label("Lines")->text(), QStringLiteral("0"));
    }

    void pause_shows_the_notice_and_holds_the_game()
    {
        WindowUnderTest w;
        QAction* pause = w.action("Pause");
        QVERIFY(w.label("Pauza")->isHidden());
        startGame(w);

        pause->trigger();
        QVERIFY(pause->isChecked());
        QVERIFY(!w.label("Pauza")->isHidden());
        // Has to be a copy: a reference into the engine's state would change along with it, and
        // the comparison below could not fail.
        const Layer before = w.state().FallingCells;
        for (int i = 0; i < 5; ++i)
            w.window.tick();
        QCOMPARE(w.state().FallingCells, before);

        pause->trigger();
        QVERIFY(!pause->isChecked());
        QVERIFY(w.label("Pauza")->isHidden());
        w.window.tick();
        // One tick is enough to show that the pause is over, as the piece falls a row with it.
        QVERIFY(w.state().FallingCells != before);
    }

    // With no game to hold, the command still shows its notice, and it must not start a game
    // either.
    void pause_while_idle_only_shows_the_notice()
    {
        WindowUnderTest w;
        w.action("Pause")->trigger();
        QVERIFY(!w.label("Pauza")->isHidden());
        QVERIFY(!w.state().GameRunning);
    }

    void shape_commands_restyle_all_cells_and_keep_their_colours_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("style");
        QTest::newRow("Kwadratowe") << QStringLiteral("Squares") << int(CellStyle::Rectangle);
        QTest::newRow("Kwadratowe, zaokrąglone") << QStringLiteral("Rounded_Squares") << int(CellStyle::RoundedSquare);
        QTest::newRow("Okrągłe") << QStringLiteral("Round") << int(CellStyle::Circle);
    }

    void shape_commands_restyle_all_cells_and_keep_their_colours()
    {
        QFETCH(QString, item);
        QFETCH(int, style);
        WindowUnderTest w;
        // Start from a shape no command gives, so every cell has to change.
        w.action("Squares")->trigger();
        // The start has to differ from the shape under test, or a command that does nothing would
        // pass. The Squares row therefore starts from Round, and the other two from Squares.
        if (item == QStringLiteral("Squares"))
            w.action("Round")->trigger();
        startGame(w);
        const std::vector<Rgb> before = colours(w.window.grid());

        // The temporary byte array lives until the end of the whole statement, so the pointer
        // stays valid during the call to action().
        w.action(item.toUtf8().constData())->trigger();
        for (int index = 0; index < CellGrid::kCount; ++index)
            QCOMPARE(int(w.window.grid().cell(index).style), style);
        QCOMPARE(colours(w.window.grid()), before);
        // The command leaves no cell listed as changed, so the new shape does not wait for a later
        // tick to be dealt with.
        QVERIFY(w.window.grid().changed().empty());
        QVERIFY(w.state().GameRunning);
    }

    // Triggering a plain checkable action a second time would clear its mark. The rows that choose
    // the set already in use check that the mark stays where it is.
    void piece_set_commands_move_the_check_mark_and_stop_the_game_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("advanced");
        QTest::newRow("advanced") << QStringList { "Advanced" } << true;
        QTest::newRow("normal again keeps its mark") << QStringList { "Normal" } << false;
        QTest::newRow("advanced twice keeps its mark") << QStringList { "Advanced", "Advanced" } << true;
        QTest::newRow("advanced then normal") << QStringList { "Advanced", "Normal" } << false;
    }

    void piece_set_commands_move_the_check_mark_and_stop_the_game()
    {
        QFETCH(QStringList, items);
        QFETCH(bool, advanced);
        WindowUnderTest w;
        startGame(w);
        // The game is stopped but the well is not cleared: the piece must still be where the first
        // tick left it.
        const Layer well = w.state().FallingCells;
        for (const QString& item : items)
            w.action(item.toUtf8().constData())->trigger();
        QCOMPARE(w.action("Advanced")->isChecked(), advanced);
        QCOMPARE(w.action("Normal")->isChecked(), !advanced);
        QCOMPARE(w.state().PartKinds, advanced ? 20 : 7);
        QVERIFY(!w.state().GameRunning);
        QCOMPARE(w.state().FallingCells, well);
    }

    void speed_command_stops_the_game_and_shows_the_level_data()
    {
        QTest::addColumn<int>("level");
        for (int level : { 1, 5, 10 })
            QTest::newRow(qPrintable(QString::number(level))) << level;
    }

    // The label and StartSpeed take the new level at once, while the timer keeps the interval of
    // the game that was stopped. For level 10 that means 500 ms here, although the next game would
    // run at 50.
    void speed_command_stops_the_game_and_shows_the_level()
    {
        QFETCH(int, level);
        WindowUnderTest w;
        startGame(w);
        w.action(qPrintable(QStringLiteral("Spd%1").arg(level)))->trigger();
        QCOMPARE(w.label("GameSpeed")->text(), QString::number(level));
        QCOMPARE(w.state().StartSpeed, level);
        QVERIFY(!w.state().GameRunning);
        // The interval follows only with the next game.
        QCOMPARE(w.tickInterval(), 500);
    }

    // The command works in two steps: during a game it leaves the settled cells alone, and the
    // chosen debris appears when the next game starts.
    void debris_command_lets_the_game_run_and_fills_the_next_one()
    {
        // Draws of 0.6 occupy every debris cell.
        WindowUnderTest w(0.6);
        startGame(w);
        w.action("Lvl2")->trigger();
        QVERIFY(w.state().GameRunning);
        QVERIFY(occupied(w.state().SettledCells).empty());

        w.action("NewGame")->trigger();
        // No tick has run since NewGame, so the debris must be there from the very start. With
        // every draw occupying its cell, Lvl2 gives two full rows' worth of cells.
        const auto debris = occupied(w.state().SettledCells);
        QCOMPARE(debris.size(), std::size_t { 2 * kWellColumns });
        for (const auto& [column, row] : debris)
            QVERIFY(row >= 19);
    }

    void information_boxes_have_their_titles_and_texts_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("about") << QStringLiteral("Info") << QStringLiteral("Informacje o programie.") << kAboutText;
        QTest::newRow("help") << QStringLiteral("Else") << QStringLiteral("W przypadku problemów...") << kHelpText;
    }

    // The box is recorded by the time trigger() returns, so it can be checked straight away.
    // Neither of these is a question, so boxes.answer plays no part.
    void information_boxes_have_their_titles_and_texts()
    {
        QFETCH(QString, item);
        QFETCH(QString, title);
        QFETCH(QString, text);
        WindowUnderTest w;
        w.action(item.toUtf8().constData())->trigger();
        QCOMPARE(w.boxes.shown.size(), std::size_t { 1 });
        QVERIFY(!w.boxes.shown[0].question);
        QCOMPARE(w.boxes.shown[0].title, title);
        QCOMPARE(w.boxes.shown[0].text, text);
    }

    void quit_asks_and_ends_only_on_yes_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("Tak") << true;
        QTest::newRow("Nie") << false;
    }

    // Quitting can only be seen on a running event loop, so the command is triggered from a timer
    // inside a local one. On yes the loop ends with the application's status 0; on no the test
    // ends it with 7, a value that cannot be mistaken for a quit.
    void quit_asks_and_ends_only_on_yes()
    {
        QFETCH(bool, answer);
        WindowUnderTest w;
        w.boxes.answer = answer;
        QEventLoop loop;
        bool ended = false;
        // Queued before exec(), which blocks, and so run from within the loop.
        QTimer::singleShot(0, &loop, [&] {
            w.action("Quit")->trigger();
            // QCoreApplication::exit() stops every event loop of the thread.
            ended = !loop.isRunning();
            // After a no nothing else would end the loop, and the test would hang.
            if (!ended)
                loop.exit(7);
        });
        const int status = loop.exec();

        QCOMPARE(w.boxes.shown.size(), std::size_t { 1 });
        QVERIFY(w.boxes.shown[0].question);
        QCOMPARE(w.boxes.shown[0].title, QStringLiteral("SPADORN"));
        QCOMPARE(w.boxes.shown[0].text, QStringLiteral("Czy na pewno chcesz wyjść?"));
        QCOMPARE(ended, answer);
        QCOMPARE(status, answer ? 0 : 7);
        // Without this the event loops of later tests would return at once.
        if (ended)
            clearQuitRequest();
    }

    // The question belongs to the Quit command alone: close() must be accepted without a box.
    void closing_the_window_asks_nothing()
    {
        WindowUnderTest w;
        w.window.show();
        QVERIFY(w.window.close());
        QVERIFY(w.boxes.shown.empty());
    }

    void an_open_box_holds_the_game_and_admits_no_second_box_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("quit") << QStringLiteral("Quit");
        QTest::newRow("about") << QStringLiteral("Info");
        QTest::newRow("help") << QStringLiteral("Else");
    }

    // While the box is open, ticks must not move the piece and other commands must not open a box
    // of their own. The three rows cover the question as well as both information boxes.
    void an_open_box_holds_the_game_and_admits_no_second_box()
    {
        QFETCH(QString, item);
        WindowUnderTest w;
        startGame(w);
        const Layer before = w.state().FallingCells;
        // Starts as false, so the test also fails if no box opens and the lambda never runs.
        bool heldStill = false;
        w.boxes.whileOpen = [&] {
            for (int i = 0; i < 5; ++i)
                w.window.tick();
            heldStill = w.state().FallingCells == before;
            w.action("Info")->trigger();
            w.action("Quit")->trigger();
        };
        w.action(item.toUtf8().constData())->trigger();
        QVERIFY(heldStill);
        QCOMPARE(w.boxes.shown.size(), std::size_t { 1 });

        // Play goes on where it stood.
        w.window.tick();
        QVERIFY(w.state().FallingCells != before);
    }

    // This box opens from within a tick, not from a menu command, so the ticks made while it is
    // open are nested in the one that ended the game. They must change neither the settled nor the
    // falling cells.
    void game_over_box_holds_the_game_and_ends_it()
    {
        WindowUnderTest w;
        bool engineHoldsTheBox = false;
        bool heldStill = false;
        // Set before the game starts, so that it is in place whichever tick opens the box.
        w.boxes.whileOpen = [&] {
            engineHoldsTheBox = w.window.engine().isGameOverBoxOpen();
            const Layer settled = w.state().SettledCells;
            const Layer falling = w.state().FallingCells;
            for (int i = 0; i < 5; ++i)
                w.window.tick();
            heldStill = w.state().SettledCells == settled && w.state().FallingCells == falling;
            // The menu is held off here too: the count of one box below would be two if this
            // command got through.
            w.action("Info")->trigger();
        };
        w.action("NewGame")->trigger();
        // Kind 1 stacks up in the same columns: the well is full within a few hundred ticks.
        for (int i = 0; i < 2000 && w.boxes.shown.empty(); ++i)
            w.window.tick();

        QCOMPARE(w.boxes.shown.size(), std::size_t { 1 });
        QVERIFY(!w.boxes.shown[0].question);
        QCOMPARE(w.boxes.shown[0].title, QStringLiteral("SPADORN"));
        QCOMPARE(w.boxes.shown[0].text, QString::fromUtf8("Gra skończona!"));
        QVERIFY(engineHoldsTheBox);
        QVERIFY(heldStill);
        QVERIFY(!w.state().GameRunning);

        // The game stays over: more ticks open no second box.
        for (int i = 0; i < 50; ++i)
            w.window.tick();
        QCOMPARE(w.boxes.shown.size(), std::size_t { 1 });
    }

    // Ticks until the score label leaves 0, at most 100 times, so a label that is never updated
    // fails instead of looping. The engine's own text is then compared as well, which shows that
    // the label and the engine agree.
    void status_labels_follow_the_engine_after_a_tick()
    {
        WindowUnderTest w;
        w.action("NewGame")->trigger();
        // The first landing of kind 1 on the empty floor scores 4.
        for (int i = 0; i < 100 && w.label("Punkty")->text() == QStringLiteral("0"); ++i)
            w.window.tick();
        QCOMPARE(w.label("Punkty")->text(), QStringLiteral("4"));
        QCOMPARE(QString::fromStdString(w.window.engine().Texts().score), QStringLiteral("4"));
    }
};

SPADORN_TEST_MAIN(MainWindowCommandsTest)
#include "main_window_commands_test.moc"
