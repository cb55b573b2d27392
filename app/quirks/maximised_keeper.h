// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

namespace spadorn {

// Keeps a window maximised by the window manager's own state. Its size is never fixed: a
// window manager maximises only a window it may resize, and a maximised window follows the
// screen or work area when that changes. Whenever the window manager or the player takes the
// window out of the maximised state (a double-click on the title, a drag of the title or the
// border, a maximise button), it is maximised again at once; minimising is left alone.
class MaximisedKeeper : public QObject {
    Q_OBJECT
public:
    explicit MaximisedKeeper(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void maximiseAgain();

    QWidget& m_window;
    bool m_pending { false };
};

} // namespace spadorn
