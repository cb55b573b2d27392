// SPDX-License-Identifier: GPL-3.0-or-later
// Widgets shown while their window handles a resize are painted once, by the paint that follows.
#include "app_test_support.h"

#include "app/quirks/shown_widget_repaint.h"

#include <QResizeEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

using namespace spadorn;
using spadorn::test::EventCounter;

namespace {

// A window that shows its hidden child when it is resized, as the game's window lays out its
// background and play area when it gets its size.
class ShowsOnResize : public QWidget {
public:
    explicit ShowsOnResize(bool answered)
        : m_answered(answered)
    {
        child = new QWidget(this);
        child->setObjectName(QStringLiteral("child"));
        child->setAutoFillBackground(true);
        child->setGeometry(10, 10, 100, 100);
        child->hide();
    }

    QWidget* child;
    bool showOnResize { false };

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (showOnResize && child->isHidden()) {
            child->show();
            if (m_answered)
                paintShownWithTheNextPaint({ child });
        }
    }

private:
    const bool m_answered;
};

} // namespace

class ShownWidgetRepaintTest : public QObject {
    Q_OBJECT

private slots:
    void shown_during_a_resize_paints_once_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("paints");
        // What the answer leans on, and the fault it is for: a second paint after the first.
        QTest::newRow("as Qt does it") << false << 2;
        QTest::newRow("answered") << true << 1;
    }

    void shown_during_a_resize_paints_once()
    {
        QFETCH(bool, answered);
        QFETCH(int, paints);
        ShowsOnResize window(answered);
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();

        EventCounter painted(QEvent::Paint);
        painted.watch(*window.child);
        window.showOnResize = true;
        // The window system's resize: Qt paints the window at once after the widget's handling.
        window.windowHandle()->resize(320, 220);
        QTRY_VERIFY(window.child->isVisible());
        QTRY_VERIFY(painted.count >= 1);
        // What was posted: the requests to repaint, then the window's own request to paint.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(painted.count, paints);
    }

    // A widget with no request waiting, as where Qt no longer posts one: the answer says so.
    void a_shown_widget_without_a_request_is_reported()
    {
        QWidget window;
        auto* child = new QWidget(&window);
        child->setObjectName(QStringLiteral("child"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::sendPostedEvents();
        QTest::ignoreMessage(QtWarningMsg, "showing child posted no request to repaint it");
        paintShownWithTheNextPaint({ child });
    }
};

QTEST_MAIN(ShownWidgetRepaintTest)
#include "shown_widget_repaint_test.moc"
