// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QLabel>
#include <QRect>
#include <QTextLayout>

#include <memory>

namespace spadorn {

// A QLabel of one line of plain text that lays its text out once, not at every paint. The
// play area's labels are repainted up to once a display frame while the score climbs (and a
// caption with them wherever it overlaps the score), and shaping the text again each time was
// the largest part of such a paint. The text is placed exactly where QLabel places it, so the
// pixels are the same; anything else a QLabel can show is painted by QLabel itself.
class LaidOutLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    ~LaidOutLabel() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isOneLineOfPlainText() const;
    void layOutText();

    // The text it was made for is the layout's own.
    std::unique_ptr<QTextLayout> m_layout;
    QFont m_laidOutFont;
    QRect m_laidOutRect;
    Qt::Alignment m_laidOutAlignment;
    QPointF m_position;
};

} // namespace spadorn
