// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screen/laid_out_label.h"

#include <QPainter>
#include <QStyleOption>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace spadorn {

namespace {

constexpr int kDigitCount = 10;

bool isNumber(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Every pair of digits side by side: "000102...9899".
QString allDigitPairs()
{
    QString pairs;
    for (int first = 0; first < kDigitCount; ++first) {
        for (int second = 0; second < kDigitCount; ++second)
            pairs += QString::number(first) + QString::number(second);
    }
    return pairs;
}

// Lays the layout's text out as one line of `width`, left to right, never wrapped.
void layOutLine(QTextLayout& layout, qreal width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(width);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
}

} // namespace

struct LaidOutLabel::Digits {
    QFont font;
    int dpiX { 0 };
    int dpiY { 0 };
    // Empty where the font sets a digit otherwise in some neighbourhood.
    std::optional<QGlyphRun> run;
    std::array<quint32, kDigitCount> glyphs {};
    QPointF origin;
    qreal advance { 0 };
    qreal ascent { 0 };
    qreal descent { 0 };
};

LaidOutLabel::~LaidOutLabel() = default;

bool LaidOutLabel::showsNumberFromDigitGlyphs() const { return m_number && m_laidOutText == text(); }

bool LaidOutLabel::isOneLineOfPlainText() const
{
    return textFormat() == Qt::PlainText && layoutDirection() == Qt::LeftToRight && !wordWrap()
        && frameShape() == QFrame::NoFrame && margin() == 0 && indent() <= 0 && pixmap().isNull()
        && !text().contains(QLatin1Char('\n'));
}

bool LaidOutLabel::isLaidOut() const
{
    return (m_number || m_layout) && m_laidOutText == text() && m_laidOutFont == font()
        && m_laidOutRect == contentsRect() && m_laidOutAlignment == alignment();
}

void LaidOutLabel::layOut()
{
    m_laidOutText = text();
    m_laidOutFont = font();
    m_laidOutRect = contentsRect();
    m_laidOutAlignment = alignment();
    m_number.reset();
    m_layout.reset();
    if (isNumber(m_laidOutText)) {
        const Digits& digits = digitsOfFont();
        if (digits.run) {
            layOutNumber(digits);
            return;
        }
    }
    layOutText();
}

// The digits are taken from one shaped line of every pair of digits, and used only where shaping
// gave each digit a glyph of its own, the same glyph everywhere, and the same advance everywhere:
// no kerning, ligature or contextual form that a number set from them would miss. The labels alive
// share them, so the first picture shapes that line once for the three value labels' font, not
// thrice; the list holds none of them, so no glyphs outlive the labels (and the application).
const LaidOutLabel::Digits& LaidOutLabel::digitsOfFont()
{
    const auto fits = [this](const Digits& digits) {
        return digits.font == m_laidOutFont && digits.dpiX == logicalDpiX() && digits.dpiY == logicalDpiY();
    };
    if (m_digits && fits(*m_digits))
        return *m_digits;
    static std::vector<std::weak_ptr<Digits>> shared;
    std::erase_if(shared, [](const std::weak_ptr<Digits>& digits) { return digits.expired(); });
    for (const std::weak_ptr<Digits>& known : shared) {
        std::shared_ptr<Digits> digits = known.lock();
        if (fits(*digits)) {
            m_digits = std::move(digits);
            return *m_digits;
        }
    }
    m_digits = std::make_shared<Digits>();
    shared.push_back(m_digits);
    Digits& digits = *m_digits;
    digits.font = m_laidOutFont;
    digits.dpiX = logicalDpiX();
    digits.dpiY = logicalDpiY();
    const QString pairs = allDigitPairs();
    QTextLayout layout(pairs, m_laidOutFont, this);
    layOutLine(layout, 1e6);
    const QTextLine line = layout.lineAt(0);
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1)
        return digits;
    const QList<quint32> glyphs = runs.front().glyphIndexes();
    const QList<QPointF> positions = runs.front().positions();
    if (glyphs.size() != pairs.size() || positions.size() != pairs.size())
        return digits;
    const qreal advance = line.horizontalAdvance() / pairs.size();
    std::array<bool, kDigitCount> seen {};
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const int digit = pairs[i].unicode() - u'0';
        if (!seen[digit]) {
            digits.glyphs[digit] = glyphs[i];
            seen[digit] = true;
        }
        if (glyphs[i] != digits.glyphs[digit] || positions[i] != positions.front() + QPointF(i * advance, 0))
            return digits;
    }
    digits.run = runs.front();
    digits.origin = positions.front();
    digits.advance = advance;
    digits.ascent = line.ascent();
    digits.descent = line.descent();
    return digits;
}

void LaidOutLabel::layOutNumber(const Digits& digits)
{
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(m_laidOutText.size());
    positions.reserve(m_laidOutText.size());
    for (qsizetype i = 0; i < m_laidOutText.size(); ++i) {
        glyphs.append(digits.glyphs[m_laidOutText[i].unicode() - u'0']);
        positions.append(digits.origin + QPointF(i * digits.advance, 0));
    }
    m_number = *digits.run;
    m_number->setGlyphIndexes(glyphs);
    m_number->setPositions(positions);
    m_number->setBoundingRect(QRectF());
    place(m_laidOutText.size() * digits.advance, digits.ascent, digits.descent);
    // QTextLayout::draw takes its position in 1/64 of a pixel, cutting off the rest; cut the same
    // way, the glyphs land where a QLabel puts them (a centred number at twice the scale fell
    // 1/64 of a pixel off, and some of its glyphs a pixel off).
    const auto cut = [](qreal value) { return std::trunc(value * 64) / 64; };
    m_position = QPointF(cut(m_position.x()), cut(m_position.y()));
}

void LaidOutLabel::layOutText()
{
    m_layout = std::make_unique<QTextLayout>(m_laidOutText, m_laidOutFont, this);
    layOutLine(*m_layout, m_laidOutRect.width());
    const QTextLine line = m_layout->lineAt(0);
    place(line.horizontalAdvance(), line.ascent(), line.descent());
}

// The line placed within the contents as QPainter::drawText places it for the label's
// alignment: centred vertically on the line's ascent and descent (not on QTextLine::height(),
// which rounds them up: with a face whose height is fractional the text then sat a fraction
// of a pixel higher, a pixel at twice the scale), and to the left, the centre or the right by
// the line's advance.
void LaidOutLabel::place(qreal advance, qreal ascent, qreal descent)
{
    const QRectF area(m_laidOutRect);
    qreal left = 0;
    if (m_laidOutAlignment & Qt::AlignRight)
        left = area.width() - advance;
    else if (m_laidOutAlignment & Qt::AlignHCenter)
        left = (area.width() - advance) / 2;
    const qreal height = ascent + descent;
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
    if (!isLaidOut())
        layOut();

    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
    if (m_number)
        painter.drawGlyphRun(m_position, *m_number);
    else
        m_layout->draw(&painter, m_position);
}

} // namespace spadorn
