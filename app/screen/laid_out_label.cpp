// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screen/laid_out_label.h"

#include <QPainter>
#include <QStyleOption>
#include <QTextLine>
#include <QTextOption>

namespace spadorn {

LaidOutLabel::~LaidOutLabel() = default;

bool LaidOutLabel::isOneLineOfPlainText() const
{
    return textFormat() == Qt::PlainText && layoutDirection() == Qt::LeftToRight && !wordWrap()
        && frameShape() == QFrame::NoFrame && margin() == 0 && indent() <= 0 && pixmap().isNull()
        && !text().contains(QLatin1Char('\n'));
}

// One line placed within the contents as QPainter::drawText places it for the label's
// alignment: centred vertically on the line's ascent and descent (not on QTextLine::height(),
// which rounds them up: with a face whose height is fractional the text then sat a fraction
// of a pixel higher, a pixel at twice the scale), and to the left, the centre or the right by
// the line's advance.
void LaidOutLabel::layOutText()
{
    m_laidOutFont = font();
    m_laidOutRect = contentsRect();
    m_laidOutAlignment = alignment();

    m_layout = std::make_unique<QTextLayout>(text(), m_laidOutFont, this);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(Qt::LeftToRight);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);
    m_layout->beginLayout();
    QTextLine line = m_layout->createLine();
    line.setLineWidth(m_laidOutRect.width());
    line.setPosition(QPointF(0, 0));
    m_layout->endLayout();

    const QRectF area(m_laidOutRect);
    qreal left = 0;
    if (m_laidOutAlignment & Qt::AlignRight)
        left = area.width() - line.horizontalAdvance();
    else if (m_laidOutAlignment & Qt::AlignHCenter)
        left = (area.width() - line.horizontalAdvance()) / 2;
    const qreal height = line.ascent() + line.descent();
    qreal top = 0;
    if (m_laidOutAlignment & Qt::AlignBottom)
        top = area.height() - height;
    else if (m_laidOutAlignment & Qt::AlignVCenter)
        top = (area.height() - height) / 2;
    m_position = QPointF(area.x() + left, area.y() + top);
}

void LaidOutLabel::paintEvent(QPaintEvent* event)
{
    if (!isOneLineOfPlainText()) {
        QLabel::paintEvent(event);
        return;
    }
    if (text().isEmpty())
        return;
    if (!m_layout || m_layout->text() != text() || m_laidOutFont != font() || m_laidOutRect != contentsRect()
        || m_laidOutAlignment != alignment())
        layOutText();

    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
    m_layout->draw(&painter, m_position);
}

} // namespace spadorn
