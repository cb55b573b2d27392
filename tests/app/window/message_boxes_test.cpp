// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/message_boxes.h"
#include "app/quirks/polish_translation.h"
#include "app_test_support.h"
#include "box_texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QProxyStyle>
#include <QPushButton>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace spadorn;
using spadorn::test::kHelpText;

namespace {

struct SeenBox {
    QMessageBox::Icon icon { QMessageBox::Information };
    QString title;
    QString text;
    QStringList buttons;
    QString defaultButton;
    int buttonsWithIcon { 0 };
};

// Desktops differ in whether dialog buttons carry icons; the test takes the case where they do.
class ButtonsWithIconsStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

QString plain(QString text) { return text.remove(QLatin1Char('&')); }

// The label that shows the box's text.
const QLabel* textLabel(const QMessageBox* box)
{
    for (const QLabel* label : box->findChildren<QLabel*>()) {
        if (label->text() == box->text())
            return label;
    }
    return nullptr;
}

// How an open box laid out its text, measured independently of how the box sized itself.
struct BoxFit {
    QString text;
    QRect labelArea;   // the label's contents, in the box's coordinates
    QRect textNeeded;  // the text laid out word-wrapped at the label's width
    QRect box;         // the box on the screen
    QRect screen;      // the screen's available area
    int titleAdvance { 0 };
    int averageCharacter { 0 };
};

void measureBoxThatOpensNext(BoxFit& fit)
{
    QTimer::singleShot(0, [&fit] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        const auto* label = textLabel(box);
        if (label) {
            const QRect area = label->contentsRect();
            fit.text = label->text();
            fit.labelArea = QRect(label->mapTo(box, area.topLeft()), area.size());
            fit.textNeeded = label->fontMetrics().boundingRect(
                area, int(label->alignment()) | Qt::TextWordWrap | Qt::TextExpandTabs, label->text());
            fit.averageCharacter = label->fontMetrics().averageCharWidth();
        }
        fit.box = box->geometry();
        fit.screen = box->screen()->availableGeometry();
        fit.titleAdvance = box->fontMetrics().horizontalAdvance(box->windowTitle());
        box->close();
    });
}

// Reads the box that opens next, then closes it with `answer`.
void whenBoxOpens(SeenBox& seen, std::function<void(QMessageBox&)> answer)
{
    QTimer::singleShot(0, [&seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen.icon = box->icon();
        seen.title = box->windowTitle();
        seen.text = box->text();
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << plain(button->text());
            seen.buttonsWithIcon += button->icon().isNull() ? 0 : 1;
        }
        seen.buttons.sort();
        if (box->defaultButton())
            seen.defaultButton = plain(box->defaultButton()->text());
        answer(*box);
    });
}

} // namespace

class MessageBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(installPolishTranslation(*QCoreApplication::instance()));
        QApplication::setStyle(new ButtonsWithIconsStyle);
    }

    void question_has_no_icon_polish_buttons_and_yes_as_default_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Return takes the default") << int(Qt::Key_Return) << QString() << true;
        QTest::newRow("Escape means no") << int(Qt::Key_Escape) << QString() << false;
        QTest::newRow("Tak") << 0 << QStringLiteral("Tak") << true;
        QTest::newRow("Nie") << 0 << QStringLiteral("Nie") << false;
    }

    void question_has_no_icon_polish_buttons_and_yes_as_default()
    {
        QFETCH(int, key);
        QFETCH(QString, button);
        QFETCH(bool, yes);
        SeenBox seen;
        whenBoxOpens(seen, [key, button](QMessageBox& box) {
            if (key != 0) {
                QTest::keyClick(&box, Qt::Key(key));
                return;
            }
            for (QAbstractButton* candidate : box.buttons())
                if (plain(candidate->text()) == button)
                    candidate->click();
        });
        MessageBoxes boxes;
        const bool answer = boxes.askYesNo(QStringLiteral("SPADORN"), QString::fromUtf8("Czy na pewno chcesz wyjść?"));

        QCOMPARE(answer, yes);
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QCOMPARE(seen.title, QStringLiteral("SPADORN"));
        QCOMPARE(seen.text, QString::fromUtf8("Czy na pewno chcesz wyjść?"));
        QCOMPARE(seen.buttons, QStringList({ "Nie", "Tak" }));
        QCOMPARE(seen.defaultButton, QStringLiteral("Tak"));
        QCOMPARE(seen.buttonsWithIcon, 0);
    }

    void information_has_no_icon_and_an_ok_button_only()
    {
        SeenBox seen;
        whenBoxOpens(seen, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
        MessageBoxes boxes;
        boxes.inform(QStringLiteral("Informacje o programie."), QStringLiteral("\n\n\n\n"));

        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QCOMPARE(seen.title, QStringLiteral("Informacje o programie."));
        QCOMPARE(seen.text, QStringLiteral("\n\n\n\n"));
        QCOMPARE(seen.buttons, QStringList({ "OK" }));
        QCOMPARE(seen.buttonsWithIcon, 0);
    }

    void every_box_shows_its_whole_text_inside_the_screen_data()
    {
        QTest::addColumn<bool>("question");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("about") << false << QStringLiteral("Informacje o programie.") << QStringLiteral("\n\n\n\n");
        QTest::newRow("help") << false << QString::fromUtf8("W przypadku problemów...") << kHelpText;
        QTest::newRow("quit") << true << QStringLiteral("SPADORN") << QString::fromUtf8("Czy na pewno chcesz wyjść?");
        QTest::newRow("game over") << false << QStringLiteral("SPADORN") << QString::fromUtf8("Gra skończona!");
    }

    void every_box_shows_its_whole_text_inside_the_screen()
    {
        QFETCH(bool, question);
        QFETCH(QString, title);
        QFETCH(QString, text);
        BoxFit fit;
        measureBoxThatOpensNext(fit);
        MessageBoxes boxes;
        if (question)
            boxes.askYesNo(title, text);
        else
            boxes.inform(title, text);

        QCOMPARE(fit.text, text);
        const QString where = QStringLiteral("text needs %1x%2, label has %3x%4 in a %5x%6 box")
                                  .arg(fit.textNeeded.width()).arg(fit.textNeeded.height())
                                  .arg(fit.labelArea.width()).arg(fit.labelArea.height())
                                  .arg(fit.box.width()).arg(fit.box.height());
        QVERIFY2(fit.textNeeded.width() <= fit.labelArea.width(), qPrintable(where));
        QVERIFY2(fit.textNeeded.height() <= fit.labelArea.height(), qPrintable(where));
        QVERIFY2(QRect(QPoint(0, 0), fit.box.size()).contains(fit.labelArea), qPrintable(where));
        QVERIFY2(fit.screen.contains(fit.box), qPrintable(where));
        // Room for the title beside a title bar's buttons.
        QVERIFY2(fit.box.width() >= fit.titleAdvance + 8 * fit.averageCharacter, qPrintable(where));
        // Long paragraphs wrap at a width that reads well, short texts keep one line.
        QVERIFY2(fit.labelArea.width() <= 75 * fit.averageCharacter, qPrintable(where));
        const int lineHeight = QFontMetrics(QApplication::font()).lineSpacing();
        if (text.size() < 40 && !text.startsWith(QLatin1Char('\n')))
            QVERIFY2(fit.textNeeded.height() < 2 * lineHeight, qPrintable(where));
    }
    // Lines break at spaces: a hyphenated word such as "GPL-3.0-or-later" stays on one line,
    // and screen readers get the text as given.
    void hyphenated_word_stays_whole_on_a_wrapped_line()
    {
        const QString given = QString::fromUtf8("Licencja: GNU GPL w wersji 3 lub późniejszej (GPL-3.0-or-later)");
        QString heard;
        QStringList lines;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            const auto* label = textLabel(box);
            heard = label->accessibleName();
            // Laid out as the label's word wrap does, a little narrower than the whole line:
            // "(GPL-3.0-or-" would still fit on the first line.
            const QFontMetrics metrics = label->fontMetrics();
            const int width = metrics.horizontalAdvance(given) - metrics.horizontalAdvance(QStringLiteral("ter)"));
            QTextLayout layout(label->text(), label->font());
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                lines << label->text().mid(line.textStart(), line.textLength()).remove(QChar(0x2060)).trimmed();
            }
            layout.endLayout();
            box->close();
        });
        MessageBoxes boxes;
        boxes.inform(QStringLiteral("Informacje o programie."), given);

        QCOMPARE(heard, given);
        QCOMPARE(lines, QStringList({ QString::fromUtf8("Licencja: GNU GPL w wersji 3 lub późniejszej"),
                            QStringLiteral("(GPL-3.0-or-later)") }));
    }

    // A box laid out again once it is up (as Qt does just after mapping it) keeps its size
    // without passing through another: every resize goes to the window system with the
    // position Qt last heard of, which may then be a stale one.
    void box_laid_out_again_keeps_its_size_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("short text, the title sets the width") << QStringLiteral("SPADORN") << QString::fromUtf8("Czy na pewno chcesz wyjść?");
        QTest::newRow("long text, wrapped") << QString::fromUtf8("W przypadku problemów...") << kHelpText;
    }

    void box_laid_out_again_keeps_its_size()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        bool found = false;
        test::EventCounter resizes(QEvent::Resize);
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            found = true;
            resizes.watch(*box);
            QEvent relayout(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(box, &relayout);
            QCoreApplication::processEvents();
            box->removeEventFilter(&resizes);
            box->close();
        });
        MessageBoxes boxes;
        boxes.inform(title, text);

        QVERIFY(found);
        QCOMPARE(resizes.count, 0);
    }

    // A box that lands partly off the screen once it is up (as a window manager now and then
    // maps it at the corner) goes back inside; a box moved within the screen stays where it is.
    // A box maximised through a title bar that offers it goes back to its size and place.
    void maximised_box_goes_back_to_its_size_and_place()
    {
        QRect fitted;
        QRect afterwards;
        bool wasMaximised = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            fitted = box->geometry();
            box->setWindowState(Qt::WindowMaximized);
            wasMaximised = box->isMaximized();
            QTRY_VERIFY(!box->isMaximized());
            afterwards = box->geometry();
            box->close();
        });
        MessageBoxes boxes;
        boxes.inform(QStringLiteral("SPADORN"), QString::fromUtf8("Gra skończona!"));
        QVERIFY(wasMaximised);
        QVERIFY(fitted.isValid());
        QCOMPARE(afterwards, fitted);
    }

    void box_moved_off_the_screen_goes_back_inside_data()
    {
        QTest::addColumn<QPoint>("movedTo");
        QTest::addColumn<bool>("staysThere");
        QTest::newRow("title above the screen") << QPoint(-1, -20) << false;
        QTest::newRow("off the right edge") << QPoint(10000, 100) << false;
        QTest::newRow("the screen's corner, not where it asked") << QPoint(0, 0) << false;
        QTest::newRow("inside the screen") << QPoint(30, 40) << true;
    }

    void box_moved_off_the_screen_goes_back_inside()
    {
        QFETCH(QPoint, movedTo);
        QFETCH(bool, staysThere);
        QRect screen;
        QPoint settled;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            screen = box->screen()->availableGeometry();
            box->move(movedTo);
            QCoreApplication::processEvents();
            settled = box->frameGeometry().topLeft();
            QTest::keyClick(box, Qt::Key_Return);
        });
        MessageBoxes boxes;
        boxes.inform(QStringLiteral("SPADORN"), QString::fromUtf8("Gra skończona!"));

        QVERIFY(!screen.isEmpty());
        if (staysThere)
            QCOMPARE(settled, movedTo);
        else
            QVERIFY2(screen.contains(QRect(settled, QSize(1, 1))) && settled != movedTo,
                qPrintable(QStringLiteral("box at %1,%2").arg(settled.x()).arg(settled.y())));
    }

    // Qt's own Wayland title bar (weston, mutter) centres the title across the whole bar, a
    // 3-pixel border on each side, in a 14-pixel font, and cuts it 5 pixels before its three
    // buttons (18 pixels wide, 5 apart, 8 from the right edge): whatever the box's own font,
    // the box is wide enough for the whole title there.
    void title_stays_whole_in_qt_own_title_bar_data()
    {
        QTest::addColumn<int>("fontPixels");
        QTest::addColumn<QString>("title");
        QTest::newRow("small font, short title") << 9 << QStringLiteral("SPADORN");
        QTest::newRow("usual font, short title") << 13 << QStringLiteral("SPADORN");
        QTest::newRow("small font, longer title") << 9 << QStringLiteral("Informacje o programie.");
    }

    void title_stays_whole_in_qt_own_title_bar()
    {
        QFETCH(int, fontPixels);
        QFETCH(QString, title);
        const QFont usual = QApplication::font();
        QFont font = usual;
        font.setPixelSize(fontPixels);
        QApplication::setFont(font);
        BoxFit fit;
        measureBoxThatOpensNext(fit);
        MessageBoxes boxes;
        boxes.inform(title, QString::fromUtf8("Gra skończona!"));
        QApplication::setFont(usual);

        QFont barFont = font;
        barFont.setPixelSize(14);
        const int titleWidth = QFontMetrics(barFont).horizontalAdvance(title);
        const int bar = fit.box.width() + 2 * 3;
        const int cut = bar - 3 * 18 - 2 * 5 - 8 - 5;
        QVERIFY2((bar + titleWidth) / 2 <= cut,
            qPrintable(QStringLiteral("a %1 px title centred on a %2 px bar ends at %3, cut at %4")
                           .arg(titleWidth).arg(bar).arg((bar + titleWidth) / 2).arg(cut)));
    }

    // A box minimised from the program's side (on Wayland, Qt's own title bar does it; the
    // offscreen platform, like Wayland, reports no minimised state of its own) is shown anew
    // at once and still answers; any other state leaves the box as it is.
    void minimised_box_is_shown_anew_and_answers_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("shownAnew");
        QTest::newRow("minimised") << int(Qt::WindowMinimized) << true;
        QTest::newRow("maximised") << int(Qt::WindowMaximized) << false;
    }

    void minimised_box_is_shown_anew_and_answers()
    {
        QFETCH(int, state);
        QFETCH(bool, shownAnew);
        test::EventCounter shown(QEvent::Show);
        bool minimisedAfter = true;
        bool visibleAfter = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            shown.watch(*box);
            box->windowHandle()->setWindowState(Qt::WindowState(state));
            // Shown anew on the next pass of the event loop, or never.
            if (!QTest::qWaitFor([&] { return shown.count > 0; }, shownAnew ? 5000 : 0))
                QCoreApplication::processEvents();
            minimisedAfter = box->windowHandle()->windowState() & Qt::WindowMinimized;
            visibleAfter = box->isVisible();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        MessageBoxes boxes;
        const bool yes = boxes.askYesNo(QStringLiteral("SPADORN"), QString::fromUtf8("Czy na pewno chcesz wyjść?"));

        QVERIFY(!yes);
        QCOMPARE(shown.count > 0, shownAnew);
        QVERIFY(!minimisedAfter);
        QVERIFY(visibleAfter);
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "message_boxes_test.moc"
