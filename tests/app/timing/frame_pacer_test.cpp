// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/timing/frame_pacer.h"

#include <QPaintEvent>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cmath>

using namespace spadorn;
using namespace std::chrono_literals;

namespace {

// Records what it is asked to paint.
class PaintCounter : public QWidget {
public:
    using QWidget::QWidget;
    int paints { 0 };
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        painted += event->region();
    }
};

// Swallows the window's requests to paint before the pacer sees them, as if Qt asked another way.
class RequestSwallower : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::UpdateRequest; }
};

// A window with one child that counts its paints, paced by a clock the test moves and by the
// interval of a game timer that never runs.
struct PacedWindow {
    QTimer tickTimer;
    QWidget window;
    PaintCounter* child { new PaintCounter(&window) };
    FramePacer* pacer { new FramePacer(&window, &tickTimer) };
    std::chrono::nanoseconds now { 1s };

    explicit PacedWindow(int tickIntervalMs = 500)
    {
        tickTimer.setInterval(tickIntervalMs);
        window.resize(200, 200);
        child->setGeometry(0, 0, 200, 200);
        pacer->setClock([this] { return now; });
        window.show();
    }

    // Shows the window and lets a first change be painted; the frame then starts now.
    bool settle()
    {
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        now += 1s;
        const bool painted = change(QRect(0, 0, 1, 1)) && !pacer->isHoldingBack();
        forget();
        return painted;
    }

    // A change after `elapsed`, as a tick or a key makes it: whether it was painted at once.
    bool change(QRect cell, std::chrono::nanoseconds elapsed = 0ns)
    {
        now += elapsed;
        const int before = child->paints;
        child->update(cell);
        QCoreApplication::processEvents();
        return child->paints > before;
    }

    void forget()
    {
        child->paints = 0;
        child->painted = QRegion();
    }
};

} // namespace

class FramePacerTest : public QObject {
    Q_OBJECT

private slots:
    void a_change_is_painted_at_once_unless_ticks_outpace_the_screen_data()
    {
        QTest::addColumn<int>("lastInterval");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("afterMs");
        QTest::addColumn<bool>("atOnce");
        // The last paint was a tick's (or a key's) at lastInterval; the timer now runs at interval.
        QTest::newRow("a key right after a tick at the slowest level") << 500 << 500 << 1 << true;
        QTest::newRow("a key right after a tick at the fastest level") << 50 << 50 << 0 << true;
        QTest::newRow("a tick at 50 ms right after a key's paint") << 50 << 50 << 1 << true;
        QTest::newRow("the first fast tick, right after Down was pressed") << 500 << 1 << 1 << true;
        QTest::newRow("Down released right after a fast tick") << 1 << 500 << 1 << true;
        QTest::newRow("a fast tick right after a fast tick waits") << 1 << 1 << 1 << false;
        QTest::newRow("a key during a fast drop waits for the frame") << 1 << 1 << 8 << false;
        QTest::newRow("a fast tick a frame after the last") << 1 << 1 << 17 << true;
    }

    void a_change_is_painted_at_once_unless_ticks_outpace_the_screen()
    {
        QFETCH(int, lastInterval);
        QFETCH(int, interval);
        QFETCH(int, afterMs);
        QFETCH(bool, atOnce);
        PacedWindow w(lastInterval);
        QVERIFY(w.settle());
        w.tickTimer.setInterval(interval);
        QCOMPARE(w.change(QRect(10, 10, 5, 5), std::chrono::milliseconds(afterMs)), atOnce);
        QCOMPARE(w.pacer->isHoldingBack(), !atOnce);
        if (!atOnce) {
            w.now += 17ms;
            QTRY_COMPARE_WITH_TIMEOUT(w.child->paints, 1, 1000);
            QCOMPARE(w.child->painted, QRegion(10, 10, 5, 5));
        }
    }

    void ticks_at_one_millisecond_are_gathered_into_one_paint_per_frame()
    {
        PacedWindow w(1);
        QVERIFY(w.settle());
        const std::chrono::nanoseconds frame = w.pacer->frameInterval();
        std::chrono::nanoseconds lastPaint = w.now;
        QRegion sinceLastPaint;
        int framesOver = 0;
        for (int tick = 0; tick < 100; ++tick) {
            const QRect cell(tick % 20 * 10, tick / 20 * 10, 10, 10);
            sinceLastPaint += cell;
            w.change(cell, 1ms);
            if (w.now - lastPaint < frame) {
                QCOMPARE(w.child->paints, framesOver);
                continue;
            }
            // The frame is over: what changed within it goes out in one paint.
            ++framesOver;
            QTRY_COMPARE_WITH_TIMEOUT(w.child->paints, framesOver, 1000);
            QCOMPARE(w.child->painted, sinceLastPaint);
            w.child->painted = QRegion();
            sinceLastPaint = QRegion();
            lastPaint = w.now;
        }
        QCOMPARE(framesOver, static_cast<int>(100ms / std::chrono::ceil<std::chrono::milliseconds>(frame)));
    }

    void slowing_the_timer_paints_what_is_held_back_at_once()
    {
        PacedWindow w(1);
        QVERIFY(w.settle());
        QVERIFY(!w.change(QRect(10, 10, 5, 5), 1ms));
        // Down is released: the clock stands still, so only the new interval can let it out.
        w.tickTimer.setInterval(500);
        QCoreApplication::processEvents();
        QCOMPARE(w.child->paints, 1);
        QVERIFY(!w.pacer->isHoldingBack());
    }

    void paint_now_paints_what_is_held_back_before_it_returns()
    {
        PacedWindow w(1);
        QVERIFY(w.settle());
        QVERIFY(!w.change(QRect(20, 20, 5, 5), 1ms));

        w.pacer->paintNow();
        QCOMPARE(w.child->paints, 1);
        QCOMPARE(w.child->painted, QRegion(20, 20, 5, 5));
        // Its frame starts with that paint: a fast tick right after it waits again.
        QVERIFY(!w.change(QRect(30, 30, 5, 5)));
    }

    // The window hands over what it held back in the hook, which runs once right before each paint
    // that goes out, however it goes out, and never while the paint waits: what it hands over is
    // in that same paint.
    void what_was_held_back_is_handed_over_right_before_the_paint_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("release");
        QTest::newRow("a paint not held back") << 500 << "none";
        QTest::newRow("the frame's end") << 1 << "frame end";
        QTest::newRow("Down released") << 1 << "slower timer";
        QTest::newRow("paint now") << 1 << "paint now";
    }

    void what_was_held_back_is_handed_over_right_before_the_paint()
    {
        QFETCH(int, interval);
        QFETCH(QString, release);
        PacedWindow w(interval);
        QVERIFY(w.settle());
        int handedOver = 0;
        w.pacer->setBeforePaint([&] {
            ++handedOver;
            w.child->update(QRect(40, 40, 5, 5));
        });

        const bool atOnce = w.change(QRect(10, 10, 5, 5), 1ms);
        QCOMPARE(atOnce, release == "none");
        if (!atOnce) {
            QCOMPARE(handedOver, 0);
            if (release == "frame end")
                w.now += 17ms;
            else if (release == "slower timer")
                w.tickTimer.setInterval(500);
            else
                w.pacer->paintNow();
            QTRY_COMPARE_WITH_TIMEOUT(w.child->paints, 1, 1000);
        }
        QCOMPARE(w.child->paints, 1);
        QCOMPARE(handedOver, 1);
        QCOMPARE(w.child->painted, QRegion(10, 10, 5, 5) + QRegion(40, 40, 5, 5));
    }

    void the_frame_is_the_screens_refresh_period()
    {
        PacedWindow probe(1);
        const double rate = probe.window.screen()->refreshRate();
        if (rate < 1.0)
            QSKIP("the screen gives no refresh rate");
        const auto period = std::chrono::nanoseconds(std::llround(1e9 / rate));

        PacedWindow early(1);
        QVERIFY(early.settle());
        QVERIFY(!early.change(QRect(10, 10, 5, 5), period - 100us));

        PacedWindow due(1);
        QVERIFY(due.settle());
        QVERIFY(due.change(QRect(10, 10, 5, 5), period));
    }

    // Once the window is shown the pacer checks that Qt's requests to paint reach it.
    void pacer_warns_when_no_request_to_paint_reaches_it_data()
    {
        QTest::addColumn<bool>("swallowed");
        QTest::newRow("requests arrive") << false;
        QTest::newRow("requests go another way") << true;
    }

    void pacer_warns_when_no_request_to_paint_reaches_it()
    {
        QFETCH(bool, swallowed);
        QTimer tickTimer;
        QWidget window;
        auto* pacer = new FramePacer(&window, &tickTimer);
        RequestSwallower swallower;
        // A filter installed later runs first.
        if (swallowed)
            window.installEventFilter(&swallower);
        window.resize(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (swallowed)
            QTest::ignoreMessage(QtWarningMsg, "no request to paint has reached the window's frame pacer: paints are not paced");
        QTest::failOnWarning(QRegularExpression(QStringLiteral("frame pacer")));
        pacer->checkRequestsArrive();
    }
};

QTEST_MAIN(FramePacerTest)
#include "frame_pacer_test.moc"
