// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class QMenu;
class QWidget;

namespace spadorn {

// Tells when a window stops receiving keys: it loses the keyboard focus, is deactivated or
// hidden, or one of its menus drops down. A key held at that moment sends no release to the
// window, so whoever holds keys must count them as released then.
class FocusLossWatch : public QObject {
    Q_OBJECT
public:
    FocusLossWatch(QWidget& window, std::function<void()> lost);

    void watchMenu(QMenu& menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_lost;
};

} // namespace spadorn
