// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace spadorn {

// Paints a window at most once per display frame. Its widgets go on asking for repaints as
// the model changes; the window's requests to paint are held back until a frame has passed
// since its last paint, so that everything that changed meanwhile is painted together. The
// first change after a quiet spell is painted at once. A widget's repaint() is held back the
// same way; paintNow() is the way to bring the screen up to date at once.
class FramePacer : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::nanoseconds()>;

    explicit FramePacer(QWidget* window);

    // Tests measure time with a clock of their own.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Paints all that is pending before returning, whenever the last paint was.
    void paintNow();

    // The screen's refresh period; 60 Hz where the screen does not say.
    std::chrono::nanoseconds frameInterval() const;

    // A paint is being held back until the frame is over.
    bool isHoldingBack() const { return m_holdingBack; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    Clock m_clock;
    QTimer m_frameEnd;
    std::optional<std::chrono::nanoseconds> m_lastPaint;
    bool m_holdingBack { false };
    bool m_delivering { false };
};

} // namespace spadorn
