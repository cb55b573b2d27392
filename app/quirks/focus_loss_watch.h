// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <functional>

class QMenu;
class QWidget;

namespace spadorn {

// Tells when a window stops receiving keys: it loses the keyboard focus, is deactivated or
// hidden, or one of its menus drops down. A key held at that moment sends no release to the
// window, so whoever holds keys must count them as released then.
//
// On X11 the window is deactivated only a while after the server has moved the keyboard
// focus away (Qt waits in case the focus comes straight back), and a held key would keep
// acting meanwhile; the server's own focus-out therefore counts at once. The server's events reach
// the watch under Qt's name for them; should they not, the first loss of focus on X11 says so.
// With spadorn.focus debug logging on, it logs the window's activations and deactivations.
// Guarded by main_window_focus_test, the real-window held_down.sh and desktop_matrix.sh.
class FocusLossWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    FocusLossWatch(QWidget& window, std::function<void()> lost);
    ~FocusLossWatch() override;

    void watchMenu(QMenu& menu);

    // Whether the server's events should reach nativeEventFilter(): on X11, unless told otherwise.
    void setExpectsX11Events(bool expects) { m_expectsX11Events = expects; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    std::function<void()> m_lost;
    bool m_expectsX11Events { false };
    bool m_sawX11Event { false };
    bool m_warned { false };
};

} // namespace spadorn
