// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/maximised_keeper.h"

#include "app/quirks/window_manager.h"

#include <QEvent>
#include <QWindowStateChangeEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace spadorn {

// Turns events of the window into requests to maximise it. A show made by the program sets the
// state and starts following the screen; a change of screen, or of the followed screen's geometry,
// leads to askOnce(), which leaves a hidden, maximised, minimised or full-screen window alone.
MaximisedKeeper::MaximisedKeeper(QWidget& window)
    : QObject(&window)
    , m_window(window)
{
    window.installEventFilter(this);
}

bool MaximisedKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_window)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        // Before the mapping: the state travels with it, so this is no extra request.
        const Qt::WindowStates state = m_window.windowState();
        if (!(state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
            m_window.setWindowState(state | Qt::WindowMaximized);
        followScreen();
        if (QWindow* window = m_window.windowHandle(); window && !m_followsWindow) {
            m_followsWindow = true;
            connect(window, &QWindow::screenChanged, this, [this] {
                followScreen();
                askOnce();
            });
        }
    } else if (event->type() == QEvent::WindowStateChange) {
        // Qt's own title bar on Wayland (weston, mutter) minimises a window by asking for the
        // minimised state alone, which unmaximises it on the way: the game came back small.
        // Once the compositor has unmaximised it (its new size comes), it is maximised again,
        // while still minimised, and comes back as it was.
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const Qt::WindowStates state = m_window.windowState();
        if (onWayland() && (change->oldState() & Qt::WindowMaximized) && (state & Qt::WindowMinimized)
            && !(state & Qt::WindowMaximized))
            m_maximiseAgain = true;
    } else if (event->type() == QEvent::Resize && m_maximiseAgain && !m_window.isMaximized()) {
        m_maximiseAgain = false;
        m_window.setWindowState((m_window.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    }
    return QObject::eventFilter(watched, event);
}

void MaximisedKeeper::followScreen()
{
    QScreen* screen = m_window.screen();
    if (screen == m_screen)
        return;
    // Otherwise the screen left behind would still trigger requests. A screen already destroyed
    // reads as null here and has no connections left.
    if (m_screen)
        disconnect(m_screen, nullptr, this, nullptr);
    m_screen = screen;
    if (!screen)
        return;
    // A screen that changes size sends both, often together: one request follows.
    connect(screen, &QScreen::geometryChanged, this, &MaximisedKeeper::askOnce, Qt::QueuedConnection);
    // Queued, so the slots run one after the other later: the first sets the maximised state, and
    // the second finds it set and returns.
    connect(screen, &QScreen::availableGeometryChanged, this, &MaximisedKeeper::askOnce, Qt::QueuedConnection);
}

void MaximisedKeeper::askOnce()
{
    const Qt::WindowStates state = m_window.windowState();
    if (!m_window.isVisible() || (state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    ++m_requestsAfterShow;
    m_window.setWindowState(state | Qt::WindowMaximized);
}

} // namespace spadorn
