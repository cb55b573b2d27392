// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_test_support.h"

#include "app/timing/tick_catch_up.h"

#include <QTest>

#include <chrono>
#include <numeric>

using namespace spadorn;
using namespace spadorn::test;
using namespace std::chrono_literals;

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

// Plays a timer's timeouts at chosen moments and checks how many ticks the catch-up runs for them.
// Time comes from a clock that moves when a test sets it, so the results do not hang on the speed
// of the machine. The first tests use a bare catch-up whose tick only counts; the last two take
// the one inside a real window, where a tick moves a piece or opens a box. The clock has to be
// handed over before the schedule starts, because due ticks are counted from that clock's time.
struct FakeClock {
    std::chrono::nanoseconds now { 0 };

    // The function reads this object's time at each call, so a later set() reaches a catch-up that
    // already holds it. For the same reason the object must not move and must outlive those calls.
    TickCatchUp::Clock clock()
    {
        return [this] { return now; };
    }
    void set(double milliseconds) { now = std::chrono::duration_cast<std::chrono::nanoseconds>(Milliseconds(milliseconds)); }
};

// A catch-up on a timer that never runs: the test plays its timeouts.
struct CatchUpUnderTest {
    QTimer timer;
    FakeClock clock;
    int ticks { 0 };
    // Every tick asks whether it may be followed by another one.
    std::function<bool(int)> mayGoOn = [](int) { return true; };
    // Declared last, so it is destroyed before the timer, the clock and the hook it uses. The hook
    // is looked up at each tick, so a test may replace it midway; it gets the running count, 1 for
    // the first tick.
    TickCatchUp catchUp { &timer, [this] { return mayGoOn(++ticks); } };

    explicit CatchUpUnderTest(int intervalMs)
    {
        timer.setInterval(intervalMs);
        catchUp.setClock(clock.clock());
        // Comes after the interval and the clock are set, so that the schedule begins at 0 on the
        // fake clock.
        catchUp.restart();
    }

    int timeoutAt(double milliseconds)
    {
        clock.set(milliseconds);
        return catchUp.onTimeout();
    }
};

TickCatchUp* catchUpOf(const WindowUnderTest& w) { return w.window.findChild<TickCatchUp*>(); }

} // namespace

class TickCatchUpTest : public QObject {
    Q_OBJECT

private slots:
    // Timeouts are absolute times in milliseconds, and ticks holds what each of them must run.
    // Every row expects at least one tick per timeout, even where it comes early.
    void a_timeout_runs_the_ticks_that_fell_due_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<QList<double>>("timeouts");
        QTest::addColumn<QList<int>>("ticks");
        QTest::newRow("on time") << 1 << QList<double> { 1, 2, 3 } << QList<int> { 1, 1, 1 };
        // At 3.5 there are 2.5 ms to make up: two ticks run and 0.5 stays over, which with the 0.5
        // until 4 makes one whole tick.
        QTest::newRow("late, the fraction kept for the next") << 1 << QList<double> { 1, 3.5, 4 } << QList<int> { 1, 2, 1 };
        QTest::newRow("late a few times over") << 1 << QList<double> { 1, 6.2, 7 } << QList<int> { 1, 5, 1 };
        // The tick at 5 is 5 ms too soon. At 25 the 20 ms since then, less those 5, leave 15: one
        // tick and 5 over, which by 30 have grown to 10 and give the next.
        QTest::newRow("early: one tick, made up for by the next") << 10 << QList<double> { 5, 25, 30 } << QList<int> { 1, 1, 1 };
        QTest::newRow("early twice: made up for by one interval at most") << 10 << QList<double> { 1, 2, 40 }
                                                                        << QList<int> { 1, 1, 2 };
        // At 100 there are 99 ticks due; 16 run and 83 are dropped, so 101 runs just its own. The
        // most a timeout may run shrinks as the interval grows: 16 at 1 ms, 3 at 5 ms, 2 at 10 ms,
        // 1 from 16 ms up.
        QTest::newRow("a stall: the cap, the rest let go") << 1 << QList<double> { 1, 100, 101 } << QList<int> { 1, 16, 1 };
        QTest::newRow("a frame's worth at a few ms") << 5 << QList<double> { 5, 100, 105 } << QList<int> { 1, 3, 1 };
        QTest::newRow("below a frame: at least two") << 10 << QList<double> { 10, 100, 110 } << QList<int> { 1, 2, 1 };
        // From a frame up, every tick is painted on its own: a late timeout runs one, never a jump.
        QTest::newRow("a frame long, late") << 16 << QList<double> { 16, 60, 80 } << QList<int> { 1, 1, 1 };
        QTest::newRow("the fastest level, late") << 50 << QList<double> { 50, 160, 200 } << QList<int> { 1, 1, 1 };
        QTest::newRow("a slow level, late") << 500 << QList<double> { 500, 1600, 2000 } << QList<int> { 1, 1, 1 };
        QTest::newRow("a slow level after a long stall") << 500 << QList<double> { 500, 5500, 6000 }
                                                         << QList<int> { 1, 1, 1 };
    }

    void a_timeout_runs_the_ticks_that_fell_due()
    {
        QFETCH(int, interval);
        QFETCH(QList<double>, timeouts);
        QFETCH(QList<int>, ticks);
        CatchUpUnderTest t(interval);
        QList<int> ran;
        for (double at : timeouts)
            ran << t.timeoutAt(at);
        QCOMPARE(ran, ticks);
        // The returned counts must also add up to the calls the tick callback really got.
        QCOMPARE(t.ticks, std::accumulate(ticks.begin(), ticks.end(), 0));
    }

    // At 30.5 thirty ticks are due, and those over the cap are added to ticksLetGo(). The timeout
    // at 31.5 is on time, so that count must stay as it was: a dropped tick is counted once and
    // never run later.
    void ticks_beyond_the_cap_are_counted_as_let_go()
    {
        CatchUpUnderTest t(1);
        QCOMPARE(t.timeoutAt(30.5), TickCatchUp::kMaxTicksPerTimeout);
        QCOMPARE(t.catchUp.ticksLetGo(), 30 - TickCatchUp::kMaxTicksPerTimeout);
        QCOMPARE(t.timeoutAt(31.5), 1);
        QCOMPARE(t.catchUp.ticksLetGo(), 30 - TickCatchUp::kMaxTicksPerTimeout);
    }

    void a_lossy_one_millisecond_timer_still_ticks_a_thousand_times_a_second()
    {
        // Waits rounded up and timeouts dropped, as the toolkit's timer does at 1 ms.
        const double gaps[] { 1.1, 0.9, 2.0, 1.2, 0.8, 1.1, 2.3, 1.0, 1.4, 3.0 };
        CatchUpUnderTest t(1);
        double at = 0;
        int timeouts = 0;
        // Ten gaps take 14.8 ms, so 676 timeouts fit into the second and the last one falls at
        // 998.7. One tick per timeout would thus stay far below a thousand; the bound of 750 makes
        // sure the gaps really are that lossy.
        for (int i = 0; at + gaps[i % std::size(gaps)] <= 1000.0; ++i, ++timeouts)
            t.timeoutAt(at += gaps[i % std::size(gaps)]);
        QVERIFY2(timeouts < 750, qPrintable(QString::number(timeouts)));
        QVERIFY2(t.ticks >= 998 && t.ticks <= 1001, qPrintable(QString::number(t.ticks)));
    }

    // Four ticks are due at 4 and the second says stop, so two remain. The schedule then starts
    // anew at 4; had the remaining two been kept, the timeout at 5 would run three.
    void a_tick_that_says_stop_ends_the_timeout_and_restarts_the_schedule()
    {
        CatchUpUnderTest t(1);
        t.mayGoOn = [](int tick) { return tick != 2; };
        QCOMPARE(t.timeoutAt(4), 2);
        // The time that passed during the stopping tick is not caught up later.
        t.mayGoOn = [](int) { return true; };
        QCOMPARE(t.timeoutAt(5), 1);
        QCOMPARE(t.timeoutAt(6), 1);
    }

    void a_new_interval_counts_from_its_start()
    {
        CatchUpUnderTest t(1);
        QCOMPARE(t.timeoutAt(1), 1);
        t.clock.set(10);
        t.timer.setInterval(5);
        // The schedule now starts at 10. Counted from the last tick at 1 instead, the timeout at
        // 15 would find two intervals of 5 ms and run two ticks.
        t.catchUp.restart();
        QCOMPARE(t.timeoutAt(15), 1);
        QCOMPARE(t.timeoutAt(30), 3);
    }

    void held_down_drops_the_rows_that_fell_due()
    {
        WindowUnderTest w;
        FakeClock clock;
        catchUpOf(w)->setClock(clock.clock());
        w.action("NewGame")->trigger();
        w.window.tick();
        QTest::keyPress(&w.window, Qt::Key_Down);
        QCOMPARE(w.tickInterval(), 1);
        // Taken after the key press, so that the comparison below covers only the rows dropped by
        // the timeout.
        auto cells = occupied(w.state().FallingCells);

        // Three milliseconds since Down set the interval: three rows, shown by one timeout.
        clock.set(3);
        const long long before = w.window.ticksRun();
        QCOMPARE(catchUpOf(w)->onTimeout(), 3);
        QCOMPARE(w.window.ticksRun() - before, 3);
        for (auto& cell : cells)
            cell.second += 3;
        QCOMPARE(occupied(w.state().FallingCells), cells);
    }

    // Runs the game twice: once to learn which tick opens the box, then again up to the tick
    // before it. This needs both windows to deal the same pieces.
    void a_box_opened_inside_a_tick_stops_the_catching_up()
    {
        // Kind 1 falls straight down until one overlaps the stack at its spawn: count the
        // single ticks until that game-over box.
        long long ticksToBox = 0;
        {
            WindowUnderTest dry;
            dry.action("NewGame")->trigger();
            // The bound turns a game that never ends into a failed check instead of a hang.
            while (dry.boxes.shown.empty() && ticksToBox < 5000) {
                dry.window.tick();
                ++ticksToBox;
            }
            QCOMPARE(dry.boxes.shown.size(), std::size_t { 1 });
        }

        WindowUnderTest w;
        FakeClock clock;
        catchUpOf(w)->setClock(clock.clock());
        w.action("NewGame")->trigger();
        // Starts at 1 to stop one tick short: if the box came with tick 300, this runs 299.
        for (long long i = 1; i < ticksToBox; ++i)
            w.window.tick();
        QTest::keyPress(&w.window, Qt::Key_Down);
        QCOMPARE(w.tickInterval(), 1);
        long long ticksWhenOpen = -1;
        w.boxes.whileOpen = [&] { ticksWhenOpen = w.window.ticksRun(); };

        // Four ticks have fallen due; the first of them opens the box.
        clock.set(4);
        const long long before = w.window.ticksRun();
        QCOMPARE(catchUpOf(w)->onTimeout(), 1);
        QCOMPARE(w.boxes.shown.size(), std::size_t { 1 });
        // ticksRun() has not yet counted the tick that is still inside its box; it does so once
        // that tick ends, as the last check shows.
        QCOMPARE(ticksWhenOpen, before);
        QCOMPARE(w.window.ticksRun(), before + 1);
    }
};

SPADORN_TEST_MAIN(TickCatchUpTest)
#include "tick_catch_up_test.moc"
