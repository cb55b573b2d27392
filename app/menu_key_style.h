// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

namespace spadorn {

// The style of the menu bar. Alt+letter still drops a menu down, where it can be seen, but
// neither a lone Alt nor Escape out of a menu leaves the menu bar holding the keyboard with
// nothing on screen to show it: the arrow keys stay with the game. The captions are drawn
// without the underlined letter, exactly as they read.
class MenuKeyStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
        QStyleHintReturn* returnData = nullptr) const override;
};

} // namespace spadorn
