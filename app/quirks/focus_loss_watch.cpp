// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/focus_loss_watch.h"

#include "app/quirks/quirk_log.h"
#include "app/quirks/window_manager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMenu>
#include <QWidget>

#include <xcb/xcb.h>

namespace spadorn {

namespace {

// QT_LOGGING_RULES="spadorn.focus.debug=true" logs each activation and deactivation of the
// window: the real-window tests wait for them instead of waiting a while.
Q_LOGGING_CATEGORY(lcFocus, "spadorn.focus", QtWarningMsg)

// The X server reports the keyboard focus leaving the window itself: not a move to one of its
// own child windows, and not the pointer-only focus that some window managers report.
bool isFocusLeaving(const xcb_generic_event_t& event, WId window)
{
    if ((event.response_type & ~0x80) != XCB_FOCUS_OUT)
        return false;
    const auto& focusOut = reinterpret_cast<const xcb_focus_out_event_t&>(event);
    return focusOut.event == window && focusOut.detail != XCB_NOTIFY_DETAIL_INFERIOR
        && focusOut.detail != XCB_NOTIFY_DETAIL_POINTER;
}

} // namespace

FocusLossWatch::FocusLossWatch(QWidget& window, std::function<void()> lost)
    : QObject(&window)
    , m_window(window)
    , m_lost(std::move(lost))
    , m_expectsX11Events(onX11())
{
    window.installEventFilter(this);
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installNativeEventFilter(this);
}

FocusLossWatch::~FocusLossWatch()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

void FocusLossWatch::watchMenu(QMenu& menu) { connect(&menu, &QMenu::aboutToShow, this, [this] { m_lost(); }); }

bool FocusLossWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    m_sawX11Event = true;
    // Only a window that has been shown has a native handle to compare with.
    if (m_window.internalWinId() != 0
        && isFocusLeaving(*static_cast<const xcb_generic_event_t*>(message), m_window.internalWinId()))
        m_lost();
    return false;
}

bool FocusLossWatch::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        qCDebug(lcFocus, "window active");
        break;
    case QEvent::WindowDeactivate:
        qCDebug(lcFocus, "window inactive");
        Q_FALLTHROUGH();
    case QEvent::FocusOut:
        if (m_expectsX11Events && !m_sawX11Event && !m_warned) {
            m_warned = true;
            qCWarning(lcQuirks, "no X11 event has reached the focus watch: a held key ends only when Qt deactivates the window");
        }
        m_lost();
        break;
    case QEvent::Hide:
        m_lost();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace spadorn
