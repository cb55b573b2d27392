// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/menu_key_style.h"

namespace spadorn {

// Switches two hints off for whatever widget asks, the Alt navigation and the underlined
// shortcuts, and passes the others to the base style.
int MenuKeyStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
    QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_MenuBar_AltKeyNavigation:
    case SH_UnderlineShortcut:
        return 0;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

} // namespace spadorn
