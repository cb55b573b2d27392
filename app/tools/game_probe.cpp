// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own window with two counters around it, for bench/measure_app.sh. The game itself
// reads no environment; this probe does, and reports on stderr in the bare window's format:
//   SPADORN_TICK_STATS=1      "tick-stats: N ticks/s" every second, N the events of the game timer,
//                             and "running-ticks: G MS", the running totals of the gaps between two
//                             events that both came while a game ran, and of their lengths in ms:
//                             G * 1000 / MS is the tick rate the game kept while it was playing
//   SPADORN_REPORT_STARTUP=1  "startup-ms: N" once, N the milliseconds from the start of main()
//                             until the first paint of the play area has been handled

#include "app/main_window.h"
#include "app/polish_translation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <utility>

namespace {

bool envFlag(const char* name)
{
    return qEnvironmentVariableIntValue(name) != 0;
}

// Counts the timer events the game timer receives, whatever the game does with them, and
// times those that follow one another while a game runs: a game under a held Down key lasts
// well under a second, so the rate while playing has to be told apart from the pauses between games.
class TickCounter : public QObject {
public:
    explicit TickCounter(const spadorn::Engine& engine)
        : m_engine(engine)
    {
        m_clock.start();
    }
    long long takeCount() { return std::exchange(m_count, 0); }
    long long runningGaps() const { return m_runningGaps; }
    double runningMilliseconds() const { return static_cast<double>(m_runningNanoseconds) / 1e6; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer) {
            ++m_count;
            const qint64 now = m_clock.nsecsElapsed();
            const bool running = m_engine.State().GameRunning && !m_engine.isGameOverBoxOpen();
            if (running && m_lastRunning >= 0) {
                ++m_runningGaps;
                m_runningNanoseconds += now - m_lastRunning;
            }
            m_lastRunning = running ? now : -1;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const spadorn::Engine& m_engine;
    QElapsedTimer m_clock;
    long long m_count { 0 };
    long long m_runningGaps { 0 };
    qint64 m_runningNanoseconds { 0 };
    qint64 m_lastRunning { -1 };
};

class FirstPaintReporter : public QObject {
public:
    explicit FirstPaintReporter(const QElapsedTimer& sinceStart, QObject* parent)
        : QObject(parent)
        , m_sinceStart(sinceStart)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_reported) {
            m_reported = true;
            // Reported on the next turn of the event loop, once the painted picture has been flushed.
            QTimer::singleShot(0, this, [this] {
                std::fprintf(stderr, "startup-ms: %lld\n", m_sinceStart.elapsed());
                std::fflush(stderr);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& m_sinceStart;
    bool m_reported { false };
};

} // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();

    QApplication application(argc, argv);
    spadorn::installPolishTranslation(application);
    spadorn::MainWindow window;

    QTimer statsTimer;
    TickCounter counter(window.engine());
    if (envFlag("SPADORN_TICK_STATS")) {
        window.findChild<QTimer*>(QStringLiteral("Czas"))->installEventFilter(&counter);
        statsTimer.setInterval(1000);
        QObject::connect(&statsTimer, &QTimer::timeout, &counter, [&counter] {
            std::fprintf(stderr, "tick-stats: %lld ticks/s\n", counter.takeCount());
            std::fprintf(stderr, "running-ticks: %lld %.3f\n", counter.runningGaps(), counter.runningMilliseconds());
            std::fflush(stderr);
        });
        statsTimer.start();
    }
    if (envFlag("SPADORN_REPORT_STARTUP"))
        window.findChild<QWidget*>(QStringLiteral("Ekran"))->installEventFilter(new FirstPaintReporter(sinceStart, &window));

    window.showMaximized();
    return QApplication::exec();
}
