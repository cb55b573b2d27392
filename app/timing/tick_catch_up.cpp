// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/timing/tick_catch_up.h"

#include "app/timing/steady_clock.h"

#include <QTimer>

#include <algorithm>

namespace spadorn {

TickCatchUp::TickCatchUp(QTimer* timer, RunTick runTick, QObject* parent)
    : QObject(parent)
    , m_timer(timer)
    , m_runTick(std::move(runTick))
    , m_clock(steadyNow)
{
    setObjectName(QStringLiteral("TickCatchUp"));
    connect(timer, &QTimer::timeout, this, &TickCatchUp::onTimeout);
    restart();
}

void TickCatchUp::restart()
{
    m_interval = std::chrono::milliseconds(std::max(1, m_timer->interval()));
    m_cap = m_interval >= kCatchUpSpan ? 1 : std::clamp<long long>(kCatchUpSpan / m_interval, 2, kMaxTicksPerTimeout);
    m_ranUpTo = m_clock();
}

int TickCatchUp::onTimeout()
{
    const std::chrono::nanoseconds now = m_clock();
    const auto due = std::clamp<long long>((now - m_ranUpTo) / m_interval, 1, m_cap);
    m_ranUpTo += due * m_interval;
    // A timeout that came early has run a tick ahead of time, which the next one makes up
    // for; one that came later than the cap lets the rest go.
    if (m_ranUpTo > now + m_interval) {
        m_ranUpTo = now + m_interval;
    } else if (now - m_ranUpTo >= m_interval) {
        m_ticksLetGo += (now - m_ranUpTo) / m_interval;
        m_ranUpTo = now;
    }

    int ran = 0;
    bool stopped = false;
    while (ran < due && !stopped) {
        ++ran;
        stopped = !m_runTick();
    }
    // A tick that stopped the catching up (a box that stood open a while, a new interval)
    // starts the schedule afresh.
    if (stopped)
        restart();
    return ran;
}

} // namespace spadorn
