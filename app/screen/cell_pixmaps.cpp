// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screen/cell_pixmaps.h"

#include "app/screen/conversions.h"

#include <QPainter>

#include <algorithm>

namespace spadorn {

namespace {

// Corner radius of the rounded shapes as a fraction of the cell's side.
constexpr qreal kCornerFraction = 0.2;

} // namespace

const QPixmap& CellPixmaps::pixmap(const Cell& cell, QSize size, qreal devicePixelRatio)
{
    // Without a border its colour is never drawn, so kBlack stands in for it and cells differing
    // only there share one picture.
    const Key key { cell.style, cell.back, cell.hasBorder, cell.hasBorder ? cell.border : kBlack, size,
        devicePixelRatio };
    auto found = m_pixmaps.find(key);
    if (found != m_pixmaps.end())
        return *found;

    // Sized in device pixels but painted in logical ones: 20x16 at a ratio of 1.5 gives 30x24.
    QPixmap picture(size * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(cell.hasBorder ? Qt::transparent : Qt::black);
    {
        // The block ends the painter before the picture is copied into the hash.
        QPainter painter(&picture);
        paintCell(painter, cell, QRect(QPoint(0, 0), size));
    }
    // The reference points into the hash, and a later insertion may move the entries: use it
    // before asking for another picture.
    return *m_pixmaps.insert(key, picture);
}

void CellPixmaps::paintCell(QPainter& painter, const Cell& cell, const QRect& rect)
{
    const QColor back = toQColor(cell.back);
    if (cell.hasBorder)
        painter.setPen(QPen(toQColor(cell.border), 1));
    else
        painter.setPen(Qt::NoPen);
    painter.setBrush(back);

    // Outlines are drawn on the pixel centres so a 1-pixel line stays inside the cell.
    const int side = std::min(rect.width(), rect.height());
    QRectF square(0, 0, side, side);
    // In a 20x16 cell the side is 16, so the square runs from x = 2 to 18.
    square.moveCenter(QRectF(rect).center());
    const QRectF inset = cell.hasBorder ? QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5) : QRectF(rect);
    const QRectF squareInset = cell.hasBorder ? square.adjusted(0.5, 0.5, -0.5, -0.5) : square;
    const qreal radius = side * kCornerFraction;

    switch (cell.style) {
    case CellStyle::Rectangle:
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Without antialiasing, a 1-pixel outline covers one pixel more than the rectangle's width
        // and height: 19x15 fills a 20x16 cell.
        if (cell.hasBorder)
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        else
            painter.fillRect(rect, back);
        break;
    case CellStyle::RoundedRectangle:
        // Set in each case, since a caller's painter may carry the hint over from the previous
        // cell.
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawRoundedRect(inset, radius, radius);
        break;
    case CellStyle::RoundedSquare:
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawRoundedRect(squareInset, radius, radius);
        break;
    case CellStyle::Circle:
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawEllipse(squareInset);
        break;
    }
}

} // namespace spadorn
