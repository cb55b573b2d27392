// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/startup/application_setup.h"
#include "app/timing/timer_floor.h"
#include "app/window/main_window.h"
#include "app/window/message_boxes.h"
#include "display/board_types.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace spadorn::test {

// Answers every box at once and remembers what it was asked. `whileOpen` runs while
// a box counts as open, the way timer events and clicks reach the window meanwhile.
class FakeMessageBoxes : public MessageBoxes {
public:
    struct Shown {
        bool question;
        QString title;
        QString text;
    };

    bool askYesNo(const QString& title, const QString& text) override
    {
        shown.push_back({ true, title, text });
        runWhileOpen();
        return answer;
    }

    void inform(const QString& title, const QString& text) override
    {
        shown.push_back({ false, title, text });
        runWhileOpen();
    }

    bool answer { false };
    std::function<void()> whileOpen;
    std::vector<Shown> shown;

private:
    void runWhileOpen()
    {
        if (!whileOpen)
            return;
        // A box opened from inside the callback must not call it again.
        auto callback = std::move(whileOpen);
        whileOpen = nullptr;
        callback();
    }
};

// Every draw gives 0: the normal set then always yields kind 1, the red ".X./XXX".
inline MainWindow::RandomSource alwaysZero()
{
    return [] { return 0.0; };
}

// A window whose timers stand still, so a test decides when the game ticks. Every
// random draw gives `draw`; with 0 the normal set always yields kind 1, the red ".X./XXX".
struct WindowUnderTest {
    FakeMessageBoxes boxes;
    MainWindow window;

    explicit WindowUnderTest(double draw = 0.0)
        : WindowUnderTest(MainWindow::RandomSource([draw] { return draw; }))
    {
    }

    explicit WindowUnderTest(MainWindow::RandomSource random)
        : window(&boxes, std::move(random))
    {
        timer("Czas")->stop();
        timer("Ustaw_Ramkę")->stop();
    }

    QAction* action(const char* name) const { return window.findChild<QAction*>(QString::fromUtf8(name)); }
    QLabel* label(const char* name) const { return window.findChild<QLabel*>(QString::fromUtf8(name)); }
    QTimer* timer(const char* name) const { return window.findChild<QTimer*>(QString::fromUtf8(name)); }
    const GameState& state() const { return window.engine().State(); }
    int tickInterval() const { return timer("Czas")->interval(); }
};

// Lays the window out at `size` and shows it; false when it is not exposed.
inline bool showLaidOut(WindowUnderTest& w, QSize size = { 800, 700 })
{
    w.window.resize(size);
    w.window.layOut();
    w.window.show();
    return QTest::qWaitForWindowExposed(&w.window);
}

// The cells of a layer that hold a value, as (column, row) pairs in column-major order.
inline std::vector<std::pair<int, int>> occupied(const Layer& layer)
{
    std::vector<std::pair<int, int>> cells;
    for (int c = 1; c <= kWellColumns; ++c)
        for (int r = 1; r <= kWellRows; ++r)
            if (layer[c][r] != 0)
                cells.emplace_back(c, r);
    return cells;
}

// Counts the events of one type that reach the objects it watches.
class EventCounter : public QObject {
public:
    explicit EventCounter(QEvent::Type type)
        : m_type(type)
    {
    }

    int count { 0 };

    void watch(QObject& object) { object.installEventFilter(this); }

    // The widget and every widget inside it.
    void watchWithChildren(QWidget& widget)
    {
        watch(widget);
        for (QWidget* child : widget.findChildren<QWidget*>())
            watch(*child);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++count;
        return false;
    }

private:
    QEvent::Type m_type;
};

} // namespace spadorn::test

// A test's main(): the application set up as the game sets it up, then the test object's slots.
#define SPADORN_TEST_MAIN(TestObject)                                                                         \
    int main(int argc, char* argv[])                                                                           \
    {                                                                                                          \
        QApplication application(argc, argv);                                                                 \
        spadorn::setUpApplication(application);                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                             \
        TestObject test;                                                                                       \
        return QTest::qExec(&test, argc, argv);                                                                \
    }
