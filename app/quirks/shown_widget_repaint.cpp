// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/shown_widget_repaint.h"

#include "app/quirks/quirk_log.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSet>
#include <QWidget>

namespace spadorn {

namespace {

// Notes which widgets the delivered requests were for.
class RequestsSeen : public QObject {
public:
    QSet<QObject*> receivers;

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateLater)
            receivers.insert(receiver);
        return false;
    }
};

} // namespace

void paintShownWithTheNextPaint(std::initializer_list<QWidget*> shown)
{
    RequestsSeen seen;
    QCoreApplication::instance()->installEventFilter(&seen);
    // Every waiting request, the shown widgets' children's too; each marks its widget for the
    // next paint, as update() does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    QCoreApplication::instance()->removeEventFilter(&seen);
    for (QWidget* widget : shown) {
        if (widget->isVisible() && !seen.receivers.contains(widget))
            qCWarning(lcQuirks, "showing %s posted no request to repaint it", qPrintable(widget->objectName()));
    }
}

} // namespace spadorn
