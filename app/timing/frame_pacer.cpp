// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/timing/frame_pacer.h"

#include "app/timing/steady_clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QScreen>
#include <QWidget>

namespace spadorn {

namespace {

constexpr double kFallbackRefreshRate = 60.0;

Q_LOGGING_CATEGORY(lcPacing, "spadorn.pacing", QtWarningMsg)

} // namespace

FramePacer::FramePacer(QWidget* window, QTimer* tickTimer)
    : QObject(window)
    , m_window(window)
    , m_tickTimer(tickTimer)
    , m_clock(steadyNow)
{
    m_frameEnd.setSingleShot(true);
    m_frameEnd.setTimerType(Qt::PreciseTimer);
    connect(&m_frameEnd, &QTimer::timeout, this, &FramePacer::onFrameEnd);
    // Releasing Down slows the timer down while a paint may be held back: it goes out now.
    m_intervalNotifier = tickTimer->bindableInterval().addNotifier([this] { onTickIntervalChanged(); });
    // Qt collects the dirty regions of all the window's widgets and asks the window to paint
    // them with one request; while a request is held back no further one is sent.
    window->installEventFilter(this);
}

std::chrono::nanoseconds FramePacer::frameInterval() const
{
    const QScreen* screen = m_window->screen();
    const double rate = screen && screen->refreshRate() >= 1.0 ? screen->refreshRate() : kFallbackRefreshRate;
    return std::chrono::nanoseconds(static_cast<long long>(1e9 / rate));
}

bool FramePacer::ticksFasterThanFrames(std::chrono::nanoseconds frame) const
{
    return std::chrono::milliseconds(m_tickTimer->interval()) < frame;
}

void FramePacer::beforePaint()
{
    if (m_beforePaint)
        m_beforePaint();
}

void FramePacer::paintNow()
{
    m_frameEnd.stop();
    m_holdingBack = false;
    m_lastPaint = m_clock();
    m_lastPaintPaced = ticksFasterThanFrames(frameInterval());
    beforePaint();
    m_delivering = true;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(m_window, &request);
    m_delivering = false;
}

void FramePacer::onFrameEnd()
{
    // The frame is over by the pacer's own clock, which tests move by hand.
    const std::chrono::nanoseconds frame = frameInterval();
    const std::chrono::nanoseconds left = m_lastPaint + frame - m_clock();
    if (ticksFasterThanFrames(frame) && left > std::chrono::nanoseconds::zero())
        m_frameEnd.start(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
    else
        paintNow();
}

void FramePacer::onTickIntervalChanged()
{
    // On the next turn of the event loop, after the change that set the interval is shown.
    if (m_holdingBack && !ticksFasterThanFrames(frameInterval()))
        m_frameEnd.start(0);
}

void FramePacer::checkRequestsArrive()
{
    if (m_requestsSeen == 0)
        qCWarning(lcPacing, "no request to paint has reached the window's frame pacer: paints are not paced");
}

bool FramePacer::eventFilter(QObject* watched, QEvent* event)
{
    // Showing a window asks for its first paint: the check needs no repaint of its own.
    if (watched == m_window && event->type() == QEvent::Show && !m_checkScheduled) {
        m_checkScheduled = true;
        QTimer::singleShot(kRequestCheckMs, this, &FramePacer::checkRequestsArrive);
    }
    if (watched != m_window || event->type() != QEvent::UpdateRequest || m_delivering)
        return false;
    ++m_requestsSeen;
    const std::chrono::nanoseconds now = m_clock();
    const std::chrono::nanoseconds frame = frameInterval();
    const bool paced = ticksFasterThanFrames(frame);
    if (!paced || !m_lastPaintPaced || now - m_lastPaint >= frame) {
        m_frameEnd.stop();
        m_holdingBack = false;
        m_lastPaint = now;
        m_lastPaintPaced = paced;
        // What is handed to Qt here is painted with this request.
        beforePaint();
        return false;
    }
    m_holdingBack = true;
    if (!m_frameEnd.isActive()) {
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(m_lastPaint + frame - now);
        m_frameEnd.start(static_cast<int>(wait.count()));
    }
    return true;
}

} // namespace spadorn
