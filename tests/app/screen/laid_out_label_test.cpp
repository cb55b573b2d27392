// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screen/laid_out_label.h"
#include "app/screen/play_area.h"
#include "display/cell_grid.h"
#include "display/window_layout.h"

#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

using namespace spadorn;

namespace {

// The label painted on black, as the play area lies beneath it, at the given scale.
QImage painted(QLabel& label, qreal scale)
{
    QImage image(label.size() * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A plain QLabel set up as the play area's label is.
std::unique_ptr<QLabel> plainCopyOf(const QLabel& label)
{
    auto copy = std::make_unique<QLabel>();
    copy->setGeometry(label.geometry());
    copy->setAlignment(label.alignment());
    copy->setFont(label.font());
    copy->setPalette(label.palette());
    copy->setTextFormat(label.textFormat());
    return copy;
}

} // namespace

class LaidOutLabelTest : public QObject {
    Q_OBJECT

private slots:
    void paints_the_pixels_of_a_plain_label_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qreal>("scale");
        for (const LabelSpec& spec : kLabels) {
            for (qreal scale : { 1.0, 2.0 }) {
                const QByteArray row = QByteArray(spec.name.data(), qsizetype(spec.name.size())) + " x" + QByteArray::number(scale);
                QTest::newRow(row.constData()) << QString::fromUtf8(spec.name.data(), qsizetype(spec.name.size())) << scale;
            }
        }
    }

    // Each label in turn shows its caption and then numbers of every width it meets, so a
    // layout kept from the text before would show. The numbers are set from the digits' glyphs.
    void paints_the_pixels_of_a_plain_label()
    {
        QFETCH(QString, name);
        QFETCH(qreal, scale);
        CellGrid grid;
        PlayArea area(grid);
        auto* label = qobject_cast<LaidOutLabel*>(area.findChild<QLabel*>(name, Qt::FindDirectChildrenOnly));
        QVERIFY(label);
        std::unique_ptr<QLabel> plain = plainCopyOf(*label);
        QImage blank(label->size() * scale, QImage::Format_RGB32);
        blank.fill(Qt::black);

        const QString caption = label->text();
        for (const QString& text : { caption, QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("10"),
                 QStringLiteral("217"), QStringLiteral("3086"), QStringLiteral("12345"), QStringLiteral("999999"),
                 QStringLiteral("1000000"), caption }) {
            label->setText(text);
            plain->setText(text);
            const QImage expected = painted(*plain, scale);
            QVERIFY2(expected != blank, qPrintable(text));
            QVERIFY2(painted(*label, scale) == expected, qPrintable(text));
            static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
            QCOMPARE(label->showsNumberFromDigitGlyphs(), number.match(text).hasMatch());
        }
    }

    // Labels alive together share the digits of a font, and only of their own font: each of the
    // play area's labels in turn shows the same number, every label before it still showing it.
    void labels_of_different_fonts_keep_their_own_digits()
    {
        CellGrid grid;
        PlayArea area(grid);
        for (LaidOutLabel* label : area.findChildren<LaidOutLabel*>(Qt::FindDirectChildrenOnly)) {
            std::unique_ptr<QLabel> plain = plainCopyOf(*label);
            label->setText(QStringLiteral("8061"));
            plain->setText(label->text());
            QVERIFY2(painted(*label, 1.0) == painted(*plain, 1.0), qPrintable(label->objectName()));
            QVERIFY(label->showsNumberFromDigitGlyphs());
        }
    }

    // Digits of different widths (Z003's) are not set from single glyphs: the number is shaped.
    void a_number_in_proportional_digits_is_shaped()
    {
        LaidOutLabel label;
        QFont font(QStringLiteral("Z003"));
        font.setPixelSize(24);
        QVERIFY2(QFontInfo(font).family().startsWith(QStringLiteral("Z003")), "Z003 is not installed (bash scripts/setup.sh)");
        label.setFont(font);
        std::unique_ptr<QLabel> plain = plainCopyOf(label);
        label.setGeometry(0, 0, 160, 40);
        plain->setGeometry(label.geometry());
        for (QLabel* each : { static_cast<QLabel*>(&label), plain.get() })
            each->setText(QStringLiteral("1180"));
        QCOMPARE(painted(label, 1.0), painted(*plain, 1.0));
        QVERIFY(!label.showsNumberFromDigitGlyphs());
    }

    void a_label_with_several_lines_is_painted_by_qlabel()
    {
        LaidOutLabel label;
        QLabel plain;
        for (QLabel* each : { static_cast<QLabel*>(&label), &plain }) {
            each->setGeometry(0, 0, 120, 60);
            each->setAlignment(Qt::AlignCenter);
            each->setText(QStringLiteral("Punkty:\n12"));
        }
        QCOMPARE(painted(label, 1.0), painted(plain, 1.0));
    }
};

QTEST_MAIN(LaidOutLabelTest)
#include "laid_out_label_test.moc"
