// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/timing/frame_pacer.h"

#include <QPaintEvent>
#include <QTest>
#include <QWidget>

#include <chrono>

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

// A window with one child that counts its paints, paced by a clock the test moves.
struct PacedWindow {
    QWidget window;
    PaintCounter* child { new PaintCounter(&window) };
    FramePacer* pacer { new FramePacer(&window) };
    std::chrono::nanoseconds now { 1s };

    PacedWindow()
    {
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
        child->update(0, 0, 1, 1);
        QCoreApplication::processEvents();
        const bool painted = child->paints > 0 && !pacer->isHoldingBack();
        child->paints = 0;
        child->painted = QRegion();
        return painted;
    }
};

} // namespace

class FramePacerTest : public QObject {
    Q_OBJECT

private slots:
    void the_first_change_after_a_quiet_spell_is_painted_at_once()
    {
        PacedWindow w;
        QVERIFY(w.settle());
        w.now += w.pacer->frameInterval();
        w.child->update(10, 10, 5, 5);
        QCoreApplication::processEvents();
        QCOMPARE(w.child->paints, 1);
        QCOMPARE(w.child->painted, QRegion(10, 10, 5, 5));
        QVERIFY(!w.pacer->isHoldingBack());
    }

    void changes_within_a_frame_are_painted_together_when_it_ends()
    {
        PacedWindow w;
        QVERIFY(w.settle());
        w.now += 2ms;
        w.child->update(10, 10, 5, 5);
        QCoreApplication::processEvents();
        w.now += 2ms;
        w.child->update(50, 50, 5, 5);
        QCoreApplication::processEvents();
        QCOMPARE(w.child->paints, 0);
        QVERIFY(w.pacer->isHoldingBack());

        QTRY_COMPARE_WITH_TIMEOUT(w.child->paints, 1, 1000);
        QCOMPARE(w.child->painted, QRegion(10, 10, 5, 5) + QRegion(50, 50, 5, 5));
        QVERIFY(!w.pacer->isHoldingBack());
    }

    void paint_now_paints_what_is_held_back_before_it_returns()
    {
        PacedWindow w;
        QVERIFY(w.settle());
        w.now += 1ms;
        w.child->update(20, 20, 5, 5);
        QCoreApplication::processEvents();
        QCOMPARE(w.child->paints, 0);

        w.pacer->paintNow();
        QCOMPARE(w.child->paints, 1);
        QCOMPARE(w.child->painted, QRegion(20, 20, 5, 5));
        // Its frame starts with that paint: a change right after it waits again.
        w.child->update(30, 30, 5, 5);
        QCoreApplication::processEvents();
        QCOMPARE(w.child->paints, 1);
    }

    void the_frame_follows_the_screen()
    {
        PacedWindow w;
        const double rate = w.window.screen()->refreshRate();
        const auto expected = rate >= 1.0 ? std::chrono::nanoseconds(static_cast<long long>(1e9 / rate)) : 16666666ns;
        QCOMPARE(w.pacer->frameInterval().count(), expected.count());
        QVERIFY(w.pacer->frameInterval() > 1ms && w.pacer->frameInterval() <= 100ms);
    }
};

QTEST_MAIN(FramePacerTest)
#include "frame_pacer_test.moc"
