// SPDX-License-Identifier: GPL-3.0-or-later
// A bare Qt window that does with its timers what the game's window does and nothing more: the
// floor against which bench/measure_app.sh and bench/key_latency.sh set the game's figures.
//   - A 16 ms precise timer that only counts its events, as the game's layout timer.
//   - With SPADORN_TICK_MS=N, a timer every N ms that repaints one cell-sized square, as a tick
//     of the game at a level's speed does.
//   - While Down is held, a square falls one cell every 16 ms down a column of 20 cells and
//     starts at the top again after the last, as a piece in a fast drop; each step repaints the
//     cell it left and the cell it reached (update(rect)).
//   - Any other key press repaints one more square, as a piece moved sideways.
// With SPADORN_TICK_STATS=1 it prints every 250 ms, on stderr and in the game probe's format,
//   probe: ticks=N cpu_us=C ms=M
// the running total of its timers' events, the process's CPU time in µs (all threads) and the
// milliseconds since start. With SPADORN_PROBE_ROWS=FILE each step of the falling square adds
// "row_us=T" to FILE, and each start at the top "piece_us=T", T taken just before the repaint is
// asked for, in µs of the monotonic clock (std::chrono::steady_clock), as the probe does for the
// game's falling piece.

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "bench/tools/process_cpu.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr int kFloorMs = 16;
constexpr int kCell = 24;
constexpr int kColumnCells = 20;

long long steadyMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class BareWindow : public QWidget {
public:
    explicit BareWindow(const QElapsedTimer& sinceStart)
    {
        setWindowTitle(QStringLiteral("bare_qt_window"));
        const auto count = [this] { ++m_ticks; };

        m_layoutTimer.setTimerType(Qt::PreciseTimer);
        m_layoutTimer.setInterval(kFloorMs);
        connect(&m_layoutTimer, &QTimer::timeout, this, count);
        m_layoutTimer.start();

        if (const int tickMs = qEnvironmentVariableIntValue("SPADORN_TICK_MS"); tickMs > 0) {
            m_tickTimer.setTimerType(Qt::PreciseTimer);
            m_tickTimer.setInterval(tickMs);
            connect(&m_tickTimer, &QTimer::timeout, this, count);
            connect(&m_tickTimer, &QTimer::timeout, this, [this] {
                m_tickLit = !m_tickLit;
                update(kTickCell);
            });
            m_tickTimer.start();
        }

        m_dropTimer.setTimerType(Qt::PreciseTimer);
        m_dropTimer.setInterval(kFloorMs);
        connect(&m_dropTimer, &QTimer::timeout, this, count);
        connect(&m_dropTimer, &QTimer::timeout, this, [this] { fall(); });

        if (const QString rows = qEnvironmentVariable("SPADORN_PROBE_ROWS"); !rows.isEmpty())
            m_rows = std::fopen(rows.toLocal8Bit().constData(), "a");

        if (qEnvironmentVariableIntValue("SPADORN_TICK_STATS") != 0) {
            m_statsTimer.setInterval(250);
            connect(&m_statsTimer, &QTimer::timeout, this, [this, &sinceStart] {
                std::fprintf(stderr, "probe: ticks=%lld cpu_us=%lld ms=%lld\n", m_ticks, processCpuMicroseconds(),
                    static_cast<long long>(sinceStart.elapsed()));
                std::fflush(stderr);
            });
            m_statsTimer.start();
        }
    }
    ~BareWindow() override
    {
        if (m_rows)
            std::fclose(m_rows);
    }
    BareWindow(const BareWindow&) = delete;
    BareWindow& operator=(const BareWindow&) = delete;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Down) {
            if (!m_dropTimer.isActive())
                m_dropTimer.start();
            return;
        }
        m_lit = !m_lit;
        update(kKeyCell);
    }

    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Down && !event->isAutoRepeat())
            m_dropTimer.stop();
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::black);
        painter.fillRect(kKeyCell, m_lit ? Qt::yellow : Qt::darkBlue);
        painter.fillRect(kTickCell, m_tickLit ? Qt::red : Qt::darkGreen);
        painter.fillRect(fallingCell(m_fallen), Qt::cyan);
    }

private:
    static constexpr QRect kKeyCell { 100, 100, kCell, kCell };
    static constexpr QRect kTickCell { 200, 100, kCell, kCell };
    static QRect fallingCell(int row) { return { 300, 100 + row * kCell, kCell, kCell }; }

    void fall()
    {
        const int from = m_fallen;
        m_fallen = (m_fallen + 1) % kColumnCells;
        if (m_rows) {
            std::fprintf(m_rows, "%s_us=%lld\n", m_fallen == 0 ? "piece" : "row", steadyMicroseconds());
            std::fflush(m_rows);
        }
        update(fallingCell(from));
        update(fallingCell(m_fallen));
    }

    bool m_lit { false };
    bool m_tickLit { false };
    int m_fallen { 0 };
    QTimer m_layoutTimer;
    QTimer m_tickTimer;
    QTimer m_dropTimer;
    QTimer m_statsTimer;
    long long m_ticks { 0 };
    std::FILE* m_rows { nullptr };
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
