// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <chrono>
#include <functional>

class QTimer;

namespace spadorn {

// Keeps the game timer's ticks in time. The toolkit rounds a timer's waits to whole
// milliseconds and drops a timeout that is more than one interval late, so at 1 ms a
// plain timer ticks about 900 times a second. At an interval shorter than a display frame
// (kCatchUpSpan) each timeout runs every tick that has fallen due since the last one, each
// a whole tick in order: at least one, and at most a frame's worth (2 to kMaxTicksPerTimeout
// ticks); the screen is painted once a frame then, so moves made up within a frame never
// show as a burst. At a frame or longer every tick is painted on its own, so a timeout runs
// one tick. Time beyond the cap is let go, so that a machine that stalled does not flush
// moves afterwards, nor show a piece jump.
class TickCatchUp : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::nanoseconds()>;
    // Runs one whole tick; false when no further tick may follow in this timeout (a box
    // opened, the interval changed, or the tick could not run).
    using RunTick = std::function<bool()>;

    static constexpr int kMaxTicksPerTimeout = 16;
    static constexpr std::chrono::milliseconds kCatchUpSpan { 16 };

    // Listens to the timer's timeouts; the timer's interval is read at restart().
    TickCatchUp(QTimer* timer, RunTick runTick, QObject* parent = nullptr);

    // Tests measure time with a clock of their own; restart() should follow.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // The timer has been (re)started: ticks fall due one interval apart from now.
    void restart();

    // The ticks that fell due beyond the cap and were let go, since the start.
    long long ticksLetGo() const { return m_ticksLetGo; }

public slots:
    // Returns the number of ticks run.
    int onTimeout();

private:
    QTimer* m_timer;
    RunTick m_runTick;
    Clock m_clock;
    std::chrono::nanoseconds m_interval { 0 };
    long long m_cap { 1 };
    // The time up to which ticks have been run.
    std::chrono::nanoseconds m_ranUpTo { 0 };
    long long m_ticksLetGo { 0 };
};

} // namespace spadorn
