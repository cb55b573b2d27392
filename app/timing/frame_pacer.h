// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPropertyNotifier>
#include <QTimer>

#include <chrono>
#include <functional>

class QWidget;

namespace spadorn {

// Paints the window the moment it asks, except while the game timer ticks faster than the
// screen refreshes: then a paint that follows such a tick's paint within one display frame
// is held back until that frame is over, so that one paint a frame shows all that changed in
// it, whatever changed it (a key during a fast drop shows at the next frame at the latest).
// A widget's repaint() is held back the same way; paintNow() brings the screen up to date at once.
// What the window holds back itself while a paint is held back (isHoldingBack()) it hands to Qt in
// the hook set by setBeforePaint(), which runs right before every paint that the pacer lets through
// or makes.
// The pacer sees Qt's requests to paint as the window's QEvent::UpdateRequest; once the window is
// shown it checks that one comes through (the showing itself asks for the first paint), and warns
// when none does (Qt asking some other way would leave the fast drop unpaced). Guarded by
// frame_pacer_test.
class FramePacer : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::nanoseconds()>;

    // The game timer's interval is read at each paint; the pacer never starts or stops it.
    FramePacer(QWidget* window, QTimer* tickTimer);

    // Tests measure time with a clock of their own.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Runs right before each paint that the pacer lets through or makes.
    void setBeforePaint(std::function<void()> beforePaint) { m_beforePaint = std::move(beforePaint); }

    // Paints all that is pending before returning, whenever the last paint was.
    void paintNow();

    // The screen's refresh period; 60 Hz where the screen does not say.
    std::chrono::nanoseconds frameInterval() const;

    // A paint is being held back until the frame is over.
    bool isHoldingBack() const { return m_holdingBack; }

    // Warns when no request to paint has reached the pacer since the window was first shown.
    // Runs kRequestCheckMs after that showing; tests call it themselves.
    void checkRequestsArrive();
    static constexpr int kRequestCheckMs = 1000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ticksFasterThanFrames(std::chrono::nanoseconds frame) const;
    void beforePaint();
    void onFrameEnd();
    void onTickIntervalChanged();

    QWidget* m_window;
    QTimer* m_tickTimer;
    Clock m_clock;
    std::function<void()> m_beforePaint;
    QTimer m_frameEnd;
    QPropertyNotifier m_intervalNotifier;
    std::chrono::nanoseconds m_lastPaint { 0 };
    // The last paint came while ticks came faster than frames: the next one may have to wait.
    bool m_lastPaintPaced { false };
    bool m_holdingBack { false };
    bool m_delivering { false };
    bool m_checkScheduled { false };
    long long m_requestsSeen { 0 };
};

} // namespace spadorn
