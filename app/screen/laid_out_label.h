// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QLabel>
#include <QRect>
#include <QTextLayout>

#include <memory>
#include <optional>

namespace spadorn {

// A QLabel of one line of plain text that lays its text out once, not at every paint. The
// play area's labels are repainted up to once a display frame while the score climbs (and a
// caption with them wherever it overlaps the score), and shaping the text again each time was
// the largest part of such a paint. The text is placed exactly where QLabel places it, so the
// pixels are the same; anything else a QLabel can show is painted by QLabel itself.
// A number is not even shaped: it is set from the glyphs of the ten digits, laid out once for the
// font, wherever the font gives every digit one glyph and one advance whichever digits stand
// beside it (checked once on a text holding every pair of digits). The score changes up to once a
// frame during a fast drop, and shaping each new number was about half of its label's paint.
class LaidOutLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    ~LaidOutLabel() override;

    // The text shown now is a number set from the digits' glyphs.
    bool showsNumberFromDigitGlyphs() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The ten digits of a font, as its shaping sets them in any number; shared by the labels.
    struct Digits;
    const Digits& digitsOfFont();

    bool isOneLineOfPlainText() const;
    bool isLaidOut() const;
    void layOut();
    void layOutText();
    void layOutNumber(const Digits& digits);
    void place(qreal advance, qreal ascent, qreal descent);

    // What the line was laid out for.
    QString m_laidOutText;
    QFont m_laidOutFont;
    QRect m_laidOutRect;
    Qt::Alignment m_laidOutAlignment;
    QPointF m_position;
    // The line: a number set from the digits, or else the text shaped.
    std::optional<QGlyphRun> m_number;
    std::unique_ptr<QTextLayout> m_layout;
    std::shared_ptr<Digits> m_digits;
};

} // namespace spadorn
