// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/message_boxes.h"
#include "app/polish_translation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace spadorn;

namespace {

// Opens the real question and information boxes and checks their look and their answers. Each test
// first arms a zero-delay timer, then makes the call that blocks; the timer fires inside the box's
// own event loop, copies what the box shows into a record and closes it by key or click. Once the
// call returns, the test compares the record and the answer. The translation and the style are set
// once for the whole application before the first test.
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
    // Forces this one hint and passes the rest on, so a count of no icons comes from the box
    // itself and not from the desktop's style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// Drops the shortcut marker, so "&Tak" compares equal to "Tak".
QString plain(QString text) { return text.remove(QLatin1Char('&')); }

// Reads the box that opens next, then closes it with `answer`.
void whenBoxOpens(SeenBox& seen, std::function<void(QMessageBox&)> answer)
{
    // The lambda runs after this function has returned, so it holds its own copy of the answer;
    // the record is held by reference and must outlive the box.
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
        // Button order differs between desktops; sorting makes the list comparable, with "Nie"
        // before "Tak".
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
        // The application takes ownership of the style.
        QApplication::setStyle(new ButtonsWithIconsStyle);
    }

    // Qt Test runs the test of the same name once per row. Key 0 means that the named button is
    // clicked; otherwise the key is pressed and the button stays empty.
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
        // Blocks until the timer's lambda has answered, so the record is complete from here on.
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
        // A text of bare line breaks shows that the box passes it on untrimmed.
        boxes.inform(QStringLiteral("Informacje o programie."), QStringLiteral("\n\n\n\n"));

        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QCOMPARE(seen.title, QStringLiteral("Informacje o programie."));
        QCOMPARE(seen.text, QStringLiteral("\n\n\n\n"));
        QCOMPARE(seen.buttons, QStringList({ "OK" }));
        QCOMPARE(seen.buttonsWithIcon, 0);
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "message_boxes_test.moc"
