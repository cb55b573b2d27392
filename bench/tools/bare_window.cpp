// SPDX-License-Identifier: GPL-3.0-or-later
// A bare Qt window with one 1 ms precise timer whose handler only counts its events: the floor
// against which bench/measure_app.sh sets the game's own figures. With SPADORN_TICK_STATS=1 it
// prints every 250 ms, on stderr and in the game probe's format,
//   probe: ticks=N events=N cpu_us=C ms=M running_ms=M
// the running total of timer events (each one counts as a tick), the process's CPU time in µs
// (all threads) and the milliseconds since start, twice: its timer never stops, unlike a game.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include "bench/tools/process_cpu.h"

#include <cstdio>

namespace {

class BareWindow : public QWidget {
public:
    explicit BareWindow(const QElapsedTimer& sinceStart)
    {
        setWindowTitle(QStringLiteral("bare_qt_window"));

        m_tickTimer.setTimerType(Qt::PreciseTimer);
        m_tickTimer.setInterval(1);
        connect(&m_tickTimer, &QTimer::timeout, this, [this] { ++m_ticks; });
        m_tickTimer.start();

        if (qEnvironmentVariableIntValue("SPADORN_TICK_STATS") != 0) {
            m_statsTimer.setInterval(250);
            connect(&m_statsTimer, &QTimer::timeout, this, [this, &sinceStart] {
                const long long ms = sinceStart.elapsed();
                std::fprintf(stderr, "probe: ticks=%lld events=%lld cpu_us=%lld ms=%lld running_ms=%lld\n", m_ticks,
                    m_ticks, processCpuMicroseconds(), ms, ms);
                std::fflush(stderr);
            });
            m_statsTimer.start();
        }
    }

private:
    QTimer m_tickTimer;
    QTimer m_statsTimer;
    long long m_ticks { 0 };
};

} // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();

    QApplication application(argc, argv);
    BareWindow window(sinceStart);
    window.showMaximized();
    return application.exec();
}
