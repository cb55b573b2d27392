// SPDX-License-Identifier: GPL-3.0-or-later
// A bare Qt window with one 1 ms precise timer whose handler only counts its events: the floor
// against which bench/measure_app.sh sets the game's own figures. It honours the same
// environment variables as the game, with the same output on stderr:
//   SPADORN_TICK_STATS=1      "tick-stats: N ticks/s" every second, N the timer events of that second
//   SPADORN_REPORT_STARTUP=1  "startup-ms: N" once, N the milliseconds from the start of main()
//                             until the first paint of the window has been handled
//   BARE_WINDOW_NO_TIMER=1    leaves the 1 ms timer out (an idle window with no timer at all)

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

bool envFlag(const char* name)
{
    return qEnvironmentVariableIntValue(name) != 0;
}

class BareWindow : public QWidget {
public:
    explicit BareWindow(const QElapsedTimer& sinceStart)
        : m_sinceStart(sinceStart)
    {
        setWindowTitle(QStringLiteral("bare_qt_window"));

        if (!envFlag("BARE_WINDOW_NO_TIMER")) {
            m_tickTimer.setTimerType(Qt::PreciseTimer);
            m_tickTimer.setInterval(1);
            connect(&m_tickTimer, &QTimer::timeout, this, [this] { ++m_ticks; });
            m_tickTimer.start();
        }

        if (envFlag("SPADORN_TICK_STATS")) {
            m_statsTimer.setInterval(1000);
            connect(&m_statsTimer, &QTimer::timeout, this, [this] {
                std::fprintf(stderr, "tick-stats: %lld ticks/s\n", m_ticks);
                std::fflush(stderr);
                m_ticks = 0;
            });
            m_statsTimer.start();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_painted)
            return;
        m_painted = true;
        if (envFlag("SPADORN_REPORT_STARTUP")) {
            // Reported on the next turn of the event loop, once the painted picture has been flushed.
            QTimer::singleShot(0, this, [this] {
                std::fprintf(stderr, "startup-ms: %lld\n", m_sinceStart.elapsed());
                std::fflush(stderr);
            });
        }
    }

private:
    const QElapsedTimer& m_sinceStart;
    QTimer m_tickTimer;
    QTimer m_statsTimer;
    long long m_ticks { 0 };
    bool m_painted { false };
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
