// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/maximised_keeper.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace spadorn {

MaximisedKeeper::MaximisedKeeper(QWidget& window)
    : QObject(&window)
    , m_window(window)
{
    window.installEventFilter(this);
}

bool MaximisedKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::WindowStateChange && !m_pending) {
        const Qt::WindowStates state = m_window.windowState();
        const bool leftAlone = state & (Qt::WindowMinimized | Qt::WindowFullScreen);
        if (m_window.isVisible() && !(state & Qt::WindowMaximized) && !leftAlone) {
            // Not from inside the window manager's own notification: ask once it is handled.
            m_pending = true;
            QTimer::singleShot(0, this, &MaximisedKeeper::maximiseAgain);
        }
    }
    return QObject::eventFilter(watched, event);
}

void MaximisedKeeper::maximiseAgain()
{
    m_pending = false;
    const Qt::WindowStates state = m_window.windowState();
    if (!m_window.isVisible() || (state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    m_window.setWindowState(state | Qt::WindowMaximized);
}

} // namespace spadorn
