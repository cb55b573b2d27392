// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class QScreen;
class QWidget;

namespace spadorn {

// Asks the window manager for the maximised state without fighting it: once each time the
// window is shown (the request goes out with the mapping), once after its screen changes size
// or the window moves to another screen, and once after Qt's own Wayland title bar unmaximised
// it to minimise it. Whatever the window manager or the player does
// with the window afterwards stands: a window restored, resized or tiled keeps that size and
// the layout follows it. Asking again on every state change made a tiling compositor answer
// each request with a new configure, endlessly, and fought a player's restore.
// Guarded by main_window_menu_test and the real-window desktop matrix (desktop_matrix.sh).
class MaximisedKeeper : public QObject {
    Q_OBJECT
public:
    explicit MaximisedKeeper(QWidget& window);

    // Requests made after the window was first shown, for tests.
    int requestsAfterShow() const { return m_requestsAfterShow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followScreen();
    void askOnce();

    QWidget& m_window;
    QPointer<QScreen> m_screen;
    int m_requestsAfterShow { 0 };
    bool m_followsWindow { false };
    bool m_maximiseAgain { false };
};

} // namespace spadorn
