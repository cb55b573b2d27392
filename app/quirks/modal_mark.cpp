// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/modal_mark.h"

#include "app/quirks/quirk_log.h"
#include "app/quirks/window_manager.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <cstring>
#include <wayland-client.h>

#include "gtk-shell-client-protocol.h"

namespace spadorn {

namespace {

// The program's own objects of GTK's protocol live on an event queue of their own, so that Qt's
// dispatching never meets them; their events (the capabilities, a surface's states) are read and
// dropped, as no listener wants them.
struct GtkShell {
    wl_display* display { nullptr };
    wl_event_queue* queue { nullptr };
    gtk_shell1* shell { nullptr };
};

void announce(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* found = static_cast<GtkShell*>(data);
    if (!found->shell && std::strcmp(interface, gtk_shell1_interface.name) == 0)
        found->shell = static_cast<gtk_shell1*>(wl_registry_bind(registry, name, &gtk_shell1_interface, 1));
}

void withdraw(void*, wl_registry*, uint32_t) { }

const wl_registry_listener kRegistryListener { announce, withdraw };

// Bound at the first box and kept for the rest of the run; its shell is null where the
// compositor offers none. Plain libwayland-client rather than Qt's client extensions: Qt's
// Wayland client library would be loaded on X11 too, for this alone.
GtkShell& gtkShell()
{
    static GtkShell found;
    static bool tried = false;
    if (tried)
        return found;
    tried = true;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    found.display = static_cast<wl_display*>(native ? native->nativeResourceForIntegration("wl_display") : nullptr);
    if (!found.display) {
        qCWarning(lcQuirks, "Qt names no Wayland display: the compositor places the boxes as it sees fit");
        return found;
    }
    found.queue = wl_display_create_queue(found.display);
    auto* display = static_cast<wl_display*>(wl_proxy_create_wrapper(found.display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(display), found.queue);
    wl_registry* registry = wl_display_get_registry(display);
    wl_proxy_wrapper_destroy(display);
    wl_registry_add_listener(registry, &kRegistryListener, &found);
    wl_display_roundtrip_queue(found.display, found.queue);
    wl_registry_destroy(registry);
    // Expected on every compositor but mutter, so not a warning.
    if (!found.shell)
        qCInfo(lcQuirks, "the Wayland compositor offers no gtk_shell1: it places the boxes as it sees fit");
    return found;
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
    // Hiding ends the surface; the next mapping's may be made at the same address, and must be
    // marked all the same.
    if (watched == &m_window && event->type() == QEvent::Hide)
        m_markedSurface = nullptr;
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
    GtkShell& shell = gtkShell();
    if (!shell.shell)
        return;
    // Drops what came for the marks so far.
    wl_display_dispatch_queue_pending(shell.display, shell.queue);
    if (m_mark)
        gtk_surface1_destroy(m_mark);
    // Sent before Qt's first commit of the surface, on the same connection.
    m_mark = gtk_shell1_get_gtk_surface(shell.shell, surface);
    gtk_surface1_set_modal(m_mark);
    m_markedSurface = surface;
}

} // namespace spadorn
