// SPDX-License-Identifier: GPL-3.0-or-later
// A bare Qt window with one 1 ms precise timer whose handler only counts its events: the floor
// against which bench/measure_app.sh sets the game's own figures. With SPADORN_TICK_STATS=1 it
// prints every 250 ms, on stderr and in the game probe's format,
//   probe: ticks=N events=N cpu_us=C ms=M running_ms=M
// the running total of timer events (each one counts as a tick), the process's CPU time in µs
// (all threads) and the milliseconds since start, twice: its timer never stops, unlike a game.
// With SPADORN_KEY_REPAINT=1 every key press changes the colour of one cell-sized square and
// repaints just that (update(rect)), as the game's play area does for a moved piece: the floor
// for bench/key_latency.sh. With SPADORN_TICK_MS=N as well, its timer runs every N ms instead
// and each timeout repaints a second square, as a tick of the game does, so that keys can be
// sent a set delay after a tick's drawing and both programs wake from the same pauses.

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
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

        const int tickMs = qEnvironmentVariableIntValue("SPADORN_TICK_MS");
        m_tickTimer.setTimerType(Qt::PreciseTimer);
        m_tickTimer.setInterval(tickMs > 0 ? tickMs : 1);
        connect(&m_tickTimer, &QTimer::timeout, this, [this, drawTicks = m_keyRepaint && tickMs > 0] {
            ++m_ticks;
            if (drawTicks) {
                m_tickLit = !m_tickLit;
                update(kTickCell);
            }
        });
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

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!m_keyRepaint)
            return QWidget::keyPressEvent(event);
        m_lit = !m_lit;
        update(kCell);
    }

    void paintEvent(QPaintEvent* event) override
    {
        if (!m_keyRepaint)
            return;
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::black);
        painter.fillRect(kCell, m_lit ? Qt::yellow : Qt::darkBlue);
        painter.fillRect(kTickCell, m_tickLit ? Qt::red : Qt::darkGreen);
    }

private:
    static constexpr QRect kCell { 100, 100, 24, 24 };
    static constexpr QRect kTickCell { 200, 100, 24, 24 };
    const bool m_keyRepaint { qEnvironmentVariableIntValue("SPADORN_KEY_REPAINT") != 0 };
    bool m_lit { false };
    bool m_tickLit { false };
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
