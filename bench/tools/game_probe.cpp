// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own window set up for bench/measure_app.sh: a game that never ends (whenever a piece
// has landed and the stack reaches the upper half of the well, the well is emptied before the next
// piece comes, as if its rows had vanished; should a game end all the same, it is answered without
// a box and a new one starts at once, Down still held), and every 250 ms a line on stderr in the
// bare window's format:
//   probe: ticks=T events=E cpu_us=C ms=M running_ms=R games=G let_go=L
// running totals of the whole ticks of the rules that ran (T), of the game timer's events (E),
// of the process's CPU time in µs, all threads (C), the milliseconds since start (M) and those
// between two timer events that both found a game running (R), which leave out the moments in
// which one game ends and the next begins; the games that ended (G, 0 while the emptying keeps
// the one game going) and the ticks that fell due beyond the game timer's catch-up cap (L).
// With SPADORN_PROBE_SPEED=N (1 to 10) the games are played at that speed and Down is left to the
// keyboard. With SPADORN_PROBE_KEYS=FILE every key press that changed nothing in the well (such
// as one that came just as a piece had landed, before the next one appeared) adds a line to FILE,
//   changed_nothing_us=T
// T the moment the window got the key, in µs of the monotonic clock (std::chrono::steady_clock):
// bench/key_latency.sh then leaves that key out of its timings instead of timing it to the next
// tick's drawing. The game binary itself reads no environment and prints nothing; this probe is
// for measuring only.

#include "app/startup/application_setup.h"
#include "app/window/main_window.h"
#include "app/window/message_boxes.h"
#include "bench/tools/process_cpu.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Every box is answered at once; the end of a game starts the next one on the next turn of the
// event loop, so that no box ever stands in the way of the timer.
class AnsweringBoxes : public spadorn::MessageBoxes {
public:
    std::function<void()> onGameOver;
    long long gamesEnded { 0 };

    bool askYesNo(const QString&, const QString&) override { return false; }
    void inform(const QString&, const QString& text) override
    {
        if (onGameOver && text == QString::fromUtf8("Gra skończona!")) {
            ++gamesEnded;
            QTimer::singleShot(0, onGameOver);
        }
    }
};

// Empties the well between two pieces once the stack has reached the upper half.
void keepGameGoing(spadorn::GameState& state)
{
    if (!state.GameRunning || !state.NeedNewPart)
        return;
    bool high = false;
    for (int c = 1; c <= spadorn::kWellColumns; ++c)
        high = high || state.SettledCells[c][spadorn::kWellRows / 2] != 0;
    if (!high)
        return;
    for (int c = 1; c <= spadorn::kWellColumns; ++c) {
        for (int r = 1; r <= spadorn::kWellRows; ++r)
            state.SettledCells[c][r] = 0;
    }
}

// Counts the events the game timer receives, whatever the game does with them, and times
// those that follow one another while a game runs. Before each event the well is emptied
// where the stack has grown high.
class EventCounter : public QObject {
public:
    explicit EventCounter(spadorn::Engine& engine)
        : m_engine(engine)
    {
        m_clock.start();
    }

    long long count { 0 };
    long long runningMs() const { return m_runningNs / 1000000; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer) {
            ++count;
            keepGameGoing(m_engine.State());
            const qint64 now = m_clock.nsecsElapsed();
            const bool running = m_engine.State().GameRunning && !m_engine.isGameOverBoxOpen();
            if (running && m_lastRunning >= 0)
                m_runningNs += now - m_lastRunning;
            m_lastRunning = running ? now : -1;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    spadorn::Engine& m_engine;
    QElapsedTimer m_clock;
    qint64 m_lastRunning { -1 };
    qint64 m_runningNs { 0 };
};

// Notes the key presses that left the falling piece where it was: the piece is compared once
// the window has handled the key, on the next turn of the event loop.
class KeyWatch : public QObject {
public:
    KeyWatch(spadorn::Engine& engine, const QString& path)
        : m_engine(engine)
        , m_file(std::fopen(path.toLocal8Bit().constData(), "a"))
    {
        if (!m_file)
            std::fprintf(stderr, "probe: cannot write %s\n", qPrintable(path));
    }
    ~KeyWatch() override
    {
        if (m_file)
            std::fclose(m_file);
    }
    KeyWatch(const KeyWatch&) = delete;
    KeyWatch& operator=(const KeyWatch&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_file && event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            const auto came = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
            QTimer::singleShot(0, this, [this, before = m_engine.State().FallingCells, came] {
                if (m_engine.State().FallingCells != before)
                    return;
                std::fprintf(m_file, "changed_nothing_us=%lld\n", static_cast<long long>(came.count()));
                std::fflush(m_file);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    spadorn::Engine& m_engine;
    std::FILE* m_file;
};

} // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();

    if (!spadorn::prepareToolkit())
        return 1;
    QApplication application(argc, argv);
    spadorn::setUpApplication(application);
    AnsweringBoxes boxes;
    spadorn::MainWindow window(&boxes);

    auto* newGame = window.findChild<QAction*>(QStringLiteral("NewGame"));
    const int speed = qEnvironmentVariableIntValue("SPADORN_PROBE_SPEED");
    auto* speedAction = window.findChild<QAction*>(QStringLiteral("Spd%1").arg(speed));
    auto startGame = [&window, newGame, speedAction] {
        if (speedAction) {
            speedAction->trigger();
            newGame->trigger();
            return;
        }
        newGame->trigger();
        // As a held key's next repeat would, but at once: the new game has set a slow interval.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(&window, &down);
    };
    boxes.onGameOver = startGame;

    EventCounter events(window.engine());
    window.findChild<QTimer*>(QStringLiteral("Czas"))->installEventFilter(&events);
    QTimer report;
    report.setInterval(250);
    QObject::connect(&report, &QTimer::timeout, &events, [&] {
        std::fprintf(stderr, "probe: ticks=%lld events=%lld cpu_us=%lld ms=%lld running_ms=%lld games=%lld\n",
            window.ticksRun(), events.count, processCpuMicroseconds(), sinceStart.elapsed(), events.runningMs(),
            boxes.gamesEnded);
        std::fflush(stderr);
    });
    report.start();

    window.showMaximized();
    std::unique_ptr<KeyWatch> keyWatch;
    if (const QString keys = qEnvironmentVariable("SPADORN_PROBE_KEYS"); !keys.isEmpty()) {
        // The window's native side gets each key once, before any widget.
        keyWatch = std::make_unique<KeyWatch>(window.engine(), keys);
        window.windowHandle()->installEventFilter(keyWatch.get());
    }
    QTimer::singleShot(500, &window, startGame);
    return QApplication::exec();
}
