// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/focus_loss_watch.h"

#include <QEvent>
#include <QMenu>
#include <QWidget>

namespace spadorn {

// Turns each sign that the window stops taking keys into a call of one callback. The watch is the
// window's child and filters its events without consuming them; one loss may bring several calls,
// so the callback must bear repeats.
FocusLossWatch::FocusLossWatch(QWidget& window, std::function<void()> lost)
    : QObject(&window)
    , m_lost(std::move(lost))
{
    window.installEventFilter(this);
}

void FocusLossWatch::watchMenu(QMenu& menu) { connect(&menu, &QMenu::aboutToShow, this, [this] { m_lost(); }); }

bool FocusLossWatch::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        m_lost();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace spadorn
