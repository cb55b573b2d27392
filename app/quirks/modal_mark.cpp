// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/modal_mark.h"

#include "app/quirks/quirk_log.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QtWaylandClient/QWaylandClientExtensionTemplate>
#include <qpa/qplatformnativeinterface.h>

#include "qwayland-gtk-shell.h"

namespace spadorn {

namespace {

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

class GtkShell : public QWaylandClientExtensionTemplate<GtkShell>, public QtWayland::gtk_shell1 {
public:
    GtkShell()
        : QWaylandClientExtensionTemplate<GtkShell>(1)
    {
        // Binds at once from the globals Qt has already seen, rather than on the next pass of
        // the event loop: the first box needs it now.
        initialize();
    }
};

// Bound at the first box and kept for the rest of the run; null where the compositor offers none.
GtkShell* gtkShell()
{
    static QPointer<GtkShell> shell;
    static bool tried = false;
    if (!tried) {
        tried = true;
        shell = new GtkShell;
        shell->setParent(QCoreApplication::instance());
        // Expected on every compositor but mutter, so not a warning.
        if (!shell->isActive())
            qCInfo(lcQuirks, "the Wayland compositor offers no gtk_shell1: it places the boxes as it sees fit");
    }
    return shell && shell->isActive() ? shell.data() : nullptr;
}

} // namespace

ModalMark::ModalMark(QWindow& window)
    : QObject(&window)
    , m_window(window)
{
    if (onWayland())
        window.installEventFilter(this);
}

ModalMark::~ModalMark()
{
    if (m_mark)
        gtk_surface1_destroy(m_mark);
}

bool ModalMark::eventFilter(QObject* watched, QEvent* event)
{
    // The first picture goes out when the window is exposed, and mutter places the window when
    // it gets its first picture: the mark must come before. Qt makes a new surface for every
    // mapping.
    if (watched == &m_window && event->type() == QEvent::Expose && m_window.isVisible())
        mark();
    return QObject::eventFilter(watched, event);
}

void ModalMark::mark()
{
    static bool warnedNoSurface = false;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* surface = static_cast<wl_surface*>(native ? native->nativeResourceForWindow("surface", &m_window) : nullptr);
    if (!surface) {
        if (!warnedNoSurface)
            qCWarning(lcQuirks, "Qt names no Wayland surface for a box: the compositor places it as it sees fit");
        warnedNoSurface = true;
        return;
    }
    if (surface == m_markedSurface)
        return;
    GtkShell* shell = gtkShell();
    if (!shell)
        return;
    if (m_mark)
        gtk_surface1_destroy(m_mark);
    m_mark = shell->get_gtk_surface(surface);
    gtk_surface1_set_modal(m_mark);
    m_markedSurface = surface;
}

} // namespace spadorn
