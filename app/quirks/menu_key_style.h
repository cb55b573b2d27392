// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

namespace spadorn {

// The program's style: the application's own style, but for the menu bar. Alt+letter still
// drops a menu down, where it can be seen, but neither a lone Alt nor Escape out of a menu
// leaves the menu bar holding the keyboard with nothing on screen to show it: the arrow keys
// stay with the game. The menu captions are drawn without the underlined letter, exactly as
// they read. And the arrow of the menu bar's overflow button, which a window as wide as the
// game's never shows, is read from Qt's pictures only when it is first drawn: reading it when
// the menu bar is made had Qt load all its image plugins.
class MenuKeyStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    // Makes the application's style a MenuKeyStyle over a style of the same name, unless it is
    // one already. Must come before the menu bar is made.
    static void install();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
        QStyleHintReturn* returnData = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override;
};

} // namespace spadorn
