// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

namespace spadorn {

// The application's own style, except that the menu bar keeps no hidden keyboard mode.
// Alt+letter still drops a menu down, where it can be seen, but neither a lone Alt nor Escape
// out of a menu leaves the menu bar holding the keyboard with nothing on screen to show it, so
// the arrow keys stay with the game; and the captions are drawn without the underlined letter,
// exactly as they read. Guarded by main_window_focus_test and e2e menu_keys.sh.
class ProgramStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    // Makes the application's style a ProgramStyle over a style of the same name, unless it is
    // one already. Must come before any menu bar is made.
    static void install();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
        QStyleHintReturn* returnData = nullptr) const override;
};

} // namespace spadorn
