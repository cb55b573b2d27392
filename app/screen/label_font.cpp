// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screen/label_font.h"

#include "app/screen/conversions.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>

namespace spadorn {

namespace {

constexpr int kPointsPerInch = 72;
constexpr int kLogicalDpi = 96;
// Never smaller than this: a text cut short reads better than one too small to read.
constexpr int kSmallestPixels = 8;

// The label centres its text vertically: what must fit is the text's ink, not the line spacing.
bool fits(const QFont& font, const QString& text, QSize box)
{
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(text) <= box.width() && metrics.tightBoundingRect(text).height() <= box.height();
}

// How wide the label's text may be: inside its box, and clear of the well's frame, which the
// boxes of the labels left of it reach into by a pixel.
int textRoom(const LabelSpec& spec)
{
    const QRect box = toPixels(spec.geometry);
    const int clear = twipsToPixels(kRamka.left) - box.left();
    switch (spec.align) {
    case TextAlign::Left:
        return std::min(box.width(), clear);
    case TextAlign::Center:
        return std::min(box.width(), 2 * clear - box.width());
    case TextAlign::Right:
        break;
    }
    return box.width();
}

// Qt names a face installed by more than one foundry "Family [foundry]".
QString familyOf(const QFont& font)
{
    const QString family = QFontInfo(font).family();
    const qsizetype foundry = family.indexOf(QLatin1String(" ["));
    return foundry < 0 ? family : family.left(foundry);
}

} // namespace

QStringList labelFamilies()
{
    return { QStringLiteral("MS Sans Serif"), QStringLiteral("Nimbus Sans Narrow"),
        QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans Condensed"),
        QStringLiteral("DejaVu Sans") };
}

QFont labelFont(const LabelSpec& spec, const QStringList& families)
{
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setItalic(spec.italic);
    // In pixels, so that the layout does not follow the screen's dpi.
    font.setPixelSize(spec.points * kLogicalDpi / kPointsPerInch);
    const QString widest = fromUtf8(spec.widest);
    const QSize box(textRoom(spec), toPixels(spec.geometry).height());
    while (font.pixelSize() > kSmallestPixels && !fits(font, widest, box))
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

QString standInFace(const QStringList& families)
{
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    const QString drawnIn = familyOf(font);
    return families.mid(0, 2).contains(drawnIn, Qt::CaseInsensitive) ? QString() : drawnIn;
}

} // namespace spadorn
