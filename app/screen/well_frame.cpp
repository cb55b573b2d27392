// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screen/well_frame.h"

#include "app/screen/conversions.h"
#include "display/window_layout.h"

#include <QPaintEvent>
#include <QPainter>

namespace spadorn {

WellFrame::WellFrame(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Ramka"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(toPixels(kRamka));
    // The widget is only its line: repaints of the cells inside the well leave it alone.
    QRegion line;
    for (const QRect& band : bands())
        line += band;
    setMask(line);
}

std::array<QRect, 4> WellFrame::bands() const
{
    // Four bands instead of a wide pen: exact pixels, the same at every device pixel ratio.
    const int line = kRamkaPenPixels;
    const int w = width();
    const int h = height();
    return { {
        { 0, 0, w, line },
        { 0, h - line, w, line },
        { 0, line, line, h - 2 * line },
        { w - line, line, line, h - 2 * line },
    } };
}

void WellFrame::paintEvent(QPaintEvent* event)
{
    const QColor color = toQColor(kRamkaColor);
    QPainter painter(this);
    for (const QRect& band : bands()) {
        if (event->region().intersects(band))
            painter.fillRect(band, color);
    }
}

} // namespace spadorn
