// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/window_manager.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace spadorn {

namespace {

xcb_window_t checkWindowOf(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t check)
{
    // A window that is gone gives an error, taken here so that it reaches no one else.
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* property = xcb_get_property_reply(connection,
        xcb_get_property(connection, 0, window, check, XCB_ATOM_WINDOW, 0, 1), &error);
    std::free(error);
    xcb_window_t named = XCB_WINDOW_NONE;
    if (property && xcb_get_property_value_length(property) == sizeof(xcb_window_t))
        named = *static_cast<const xcb_window_t*>(xcb_get_property_value(property));
    std::free(property);
    return named;
}

} // namespace

bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

bool windowManagerRuns()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11)
        return true;
    xcb_connection_t* connection = x11->connection();
    constexpr const char* kCheck = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(kCheck)), kCheck), nullptr);
    if (!atom || atom->atom == XCB_ATOM_NONE) {
        std::free(atom);
        return false;
    }
    // The root names a window of the manager's that names itself the same way; a manager that
    // has ended leaves the root's property behind, naming a window that is gone.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_window_t check = checkWindowOf(connection, root, atom->atom);
    const bool runs = check != XCB_WINDOW_NONE && checkWindowOf(connection, check, atom->atom) == check;
    std::free(atom);
    return runs;
}

} // namespace spadorn
