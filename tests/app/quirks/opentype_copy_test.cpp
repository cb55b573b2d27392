// SPDX-License-Identifier: GPL-3.0-or-later
// The labels' font is drawn from the OpenType copy of a face that is installed as Type 1 too.
#include "app/quirks/opentype_copy.h"
#include "app/screen/play_area.h"
#include "display/cell_grid.h"

#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QRawFont>
#include <QRegularExpression>
#include <QTest>

using namespace spadorn;

namespace {

// Checks which copy of a font Qt really draws with, by asking the raw font for a table that the
// Type 1 copy lacks. One test records what Qt does with the plain family name. The others pass
// family lists through preferOpenTypeCopy, directly or by way of the play area's labels, and check
// either the new name at the front or an unchanged list.
const QString kNarrow = QStringLiteral("Nimbus Sans Narrow");

// A Type 1 face has no OpenType tables; the OpenType copy of these faces keeps its outlines in
// the "CFF " table.
bool drawnFromOpenType(const QFont& font) { return !QRawFont::fromFont(font).fontTable("CFF ").isEmpty(); }

// Qt takes the first installed family of the list, so a missing name at the front falls through to
// the next one.
bool drawnFromOpenType(const QStringList& families, bool italic)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(13);
    font.setBold(true);
    font.setItalic(italic);
    return drawnFromOpenType(font);
}

} // namespace

class OpenTypeCopyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt adds the foundry in brackets only when several foundries supply the same family, so
        // this name shows that there is more than one copy. A skip here skips the whole class.
        if (!QFontDatabase::families().contains(kNarrow + QStringLiteral(" [urw]")))
            QSKIP("Nimbus Sans Narrow is not installed in more than one copy here (fonts-urw-base35)");
    }

    void qt_draws_the_type1_copy_of_a_plain_family()
    {
        QVERIFY(!drawnFromOpenType({ QStringLiteral("MS Sans Serif"), kNarrow }, false));
    }

    void first_installed_family_is_named_by_its_opentype_copy()
    {
        const QStringList families = preferOpenTypeCopy(
            { QStringLiteral("MS Sans Serif"), kNarrow, QStringLiteral("DejaVu Sans Condensed") });
        // Three names go in and three come out: the missing first one is dropped, and the
        // bracketed name is put in front of the plain one.
        QCOMPARE(families.size(), 3);
        QVERIFY2(families[0].startsWith(kNarrow + QStringLiteral(" [")), qPrintable(families[0]));
        QCOMPARE(families.mid(1), QStringList({ kNarrow, QStringLiteral("DejaVu Sans Condensed") }));
        QVERIFY(drawnFromOpenType(families, false));
        QVERIFY(drawnFromOpenType(families, true));
    }

    void every_label_of_the_play_area_is_drawn_from_opentype()
    {
        CellGrid grid;
        PlayArea area(grid);
        const QList<QLabel*> labels = area.findChildren<QLabel*>();
        // Without this check an empty list would let the loop pass with nothing tested.
        QVERIFY(!labels.isEmpty());
        for (const QLabel* label : labels)
            QVERIFY2(drawnFromOpenType(label->font()), qPrintable(label->objectName()));
    }

    void without_the_opentype_copy_in_qt_the_families_stay_and_a_warning_says_so()
    {
        const QStringList families { QStringLiteral("MS Sans Serif"), kNarrow };
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^Qt's font database has no Nimbus Sans Narrow \\[[^]]+\\]: the labels' "
                                              "text is drawn from the copy Qt meets first$")));
        // The second argument replaces Qt's own list of families, so the case can be tested on a
        // machine that does have both copies.
        QCOMPARE(preferOpenTypeCopy(families, [] { return QStringList { QStringLiteral("Nimbus Sans Narrow") }; }),
            families);
    }

    void families_without_a_type1_copy_stay_as_they_are_data()
    {
        QTest::addColumn<QStringList>("families");
        // The first installed family decides: DejaVu Sans comes before kNarrow, so kNarrow keeps
        // its plain name although it has a Type 1 copy.
        QTest::newRow("only an OpenType copy") << QStringList { QStringLiteral("DejaVu Sans"), kNarrow };
        QTest::newRow("nothing installed") << QStringList { QStringLiteral("MS Sans Serif"), QStringLiteral("No Such Face") };
        QTest::newRow("empty") << QStringList {};
    }

    void families_without_a_type1_copy_stay_as_they_are()
    {
        QFETCH(QStringList, families);
        QCOMPARE(preferOpenTypeCopy(families), families);
    }
};

QTEST_MAIN(OpenTypeCopyTest)
#include "opentype_copy_test.moc"
