// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/message_boxes.h"

#include "app/quirks/modal_mark.h"
#include "app/quirks/quirk_log.h"
#include "app/quirks/window_manager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace spadorn {

namespace {

// Longer paragraphs wrap at about this many characters a line, a width that reads well.
constexpr int kReadableCharacters = 60;
// Room beside the title for the buttons and margins of a title bar, in average characters of
// the box's font: the window manager draws the title in a font of its own.
constexpr int kTitleBarCharacters = 24;
// Qt's own Wayland title bar (weston, mutter) centres the title across the whole bar in a
// 14-pixel font and cuts it where its three buttons begin, 80 pixels from the right edge with
// the border: the box leaves that much on both sides of the title, whatever its own font.
constexpr int kQtTitlePixels = 14;
constexpr int kQtTitleBarButtons = 80;
// What a window manager's border and title bar add around a box, at most.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;
// How long a box waits for the keyboard it asked a Wayland compositor for.
constexpr int kActivationWaitMs = 150;

// A message box sized to its whole text and title: QMessageBox alone lets a window manager
// cut a short box's title, and a box must never be wider or taller than the screen.
class FittedBox : public QMessageBox {
public:
    FittedBox(const QString& title, const QString& text, StandardButtons buttons, QWidget* parent)
        : QMessageBox(NoIcon, title, text, buttons, parent)
    {
        // A title, a close button and nothing else: a minimised box would go on blocking the
        // game unseen, and every button less leaves the title more room. xfwm4 and mutter on
        // X11 follow these hints; openbox, KWin and Qt's own Wayland title bar offer
        // minimising anyway (see showAgain()).
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        // QMessageBox gives no access to the label of its text: it is the one showing it.
        for (QLabel* label : findChildren<QLabel*>()) {
            if (label->text() == text)
                m_label = label;
        }
        if (!m_label)
            qCWarning(lcQuirks, "the message box shows its text in no label of its own: the box keeps Qt's own size");
        keepWordsWhole();
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        followWindow();
        fit();
        place();
    }

    bool event(QEvent* event) override
    {
        // Once the box is up, QMessageBox's own relayout would size it to its natural width and
        // fit() would widen it again: two resizes, which Qt's X11 plugin sends with the position
        // it last heard of. Just after mapping that may be a stale one (openbox's new frame still
        // at the screen's corner, or where QDialog first put the box), and openbox honours it:
        // the box lands at the corner with its title bar above the screen. A visible box is sized
        // by fit() alone, which sends nothing while its size stays. Guarded by
        // message_boxes_test (box_laid_out_again_keeps_its_size) and e2e_box_texts_800x600.
        const bool handled = event->type() == QEvent::LayoutRequest && isVisible() ? QDialog::event(event)
                                                                                   : QMessageBox::event(event);
        // QMessageBox sizes itself again on these; the fitted size must win.
        switch (event->type()) {
        case QEvent::LayoutRequest:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            if (isVisible())
                fit();
            break;
        case QEvent::WindowStateChange:
            // Qt's own Wayland title bar offers maximising whatever the box asks, and a
            // maximised box sat at the screen's corner, away from the game: it goes back.
            if (windowState() & Qt::WindowMaximized) {
                QTimer::singleShot(0, this, [this] {
                    setWindowState(windowState() & ~Qt::WindowMaximized);
                    fit();
                    place();
                });
            }
            break;
        case QEvent::WindowDeactivate:
            // A Wayland compositor hands the keyboard to the game window when it is clicked,
            // although the box blocks it: the game would then ignore every key. The box takes
            // the keyboard back; a window of another program keeps it. X11 window managers
            // keep it on the box themselves.
            if (!onWayland())
                break;
            QTimer::singleShot(0, this, [box = QPointer<FittedBox>(this)] {
                const QWindow* focus = QGuiApplication::focusWindow();
                if (box && box->isVisible() && focus && focus != box->windowHandle())
                    box->takeKeyboardBack();
            });
            break;
        case QEvent::Move:
            // Now and then the box is reported at the screen's corner, with its title bar above
            // the screen or (KWin on X11) inside it, although it asked for its place: openbox
            // reparents a new box into a frame that sits at the corner for a moment, and Qt may
            // read its position then. It is put back, at most twice: a window manager may pass
            // through both on the way. Guarded by message_boxes_test
            // (box_moved_off_the_screen_goes_back_inside) and e2e_box_texts_800x600.
            if (isVisible() && (!available().contains(frameGeometry()) || movedToTheCorner())) {
                if (m_placedAgain < 2) {
                    ++m_placedAgain;
                    qCDebug(lcQuirks, "a box was moved to %d,%d, not where it asked (%d,%d): placed again",
                        frameGeometry().x(), frameGeometry().y(), m_askedAt.x(), m_askedAt.y());
                    place();
                } else if (!m_warnedAtCorner) {
                    m_warnedAtCorner = true;
                    qCWarning(lcQuirks, "a box placed again twice is at %d,%d, not where it asked (%d,%d): it stays there",
                        frameGeometry().x(), frameGeometry().y(), m_askedAt.x(), m_askedAt.y());
                }
            }
            break;
        default:
            break;
        }
        return handled;
    }

private:
    QRect available() const { return screen()->availableGeometry(); }

    // Once the box has a window of its own: mutter is told it is a dialog, and a minimised box
    // comes back.
    void followWindow()
    {
        QWindow* window = windowHandle();
        if (m_followed || !window)
            return;
        m_followed = true;
        new ModalMark(*window);
        connect(window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            if (state == Qt::WindowMinimized && !onX11())
                QTimer::singleShot(0, this, [this] { showAgain(); });
        });
    }

    // A minimised box would go on blocking the game unseen. On X11 only the window manager
    // minimises a box, and those that do (openbox, KWin) minimise the game with its modal box
    // and bring both back together. Elsewhere the request comes from the program's own side
    // (on Wayland, Qt's title bar: weston and mutter leave the window's buttons to it, and it
    // always offers minimising), and a Wayland window cannot be brought back but by mapping it
    // anew.
    void showAgain()
    {
        if (!isVisible())
            return;
        qCDebug(lcQuirks, "a minimised box is mapped anew");
        // The window's state, not the widget's: Qt's title bar sets the window's alone.
        QWindow* window = windowHandle();
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        hide();
        show();
        activateWindow();
    }

    bool m_followed { false };

    void takeKeyboardBack()
    {
        qCDebug(lcQuirks, "a box takes the keyboard back from another window of the program");
        raise();
        activateWindow();
        // mutter and sway do not pass the keyboard on at a program's request; a window mapped
        // anew gets it. The box is mapped anew when the request has not helped.
        QTimer::singleShot(kActivationWaitMs, this, [this] {
            const QWindow* focus = QGuiApplication::focusWindow();
            if (!isVisible() || !focus || focus == windowHandle())
                return;
            hide();
            show();
        });
    }

    // A line wraps at a space, never after the hyphen inside a word such as
    // "GPL-3.0-or-later": a word joiner follows each such hyphen on the screen, and screen
    // readers get the text as it was given.
    void keepWordsWhole()
    {
        QLabel* label = m_label;
        if (!label)
            return;
        const QString given = label->text();
        QString shown;
        for (qsizetype i = 0; i < given.size(); ++i) {
            shown += given[i];
            if (given[i] == QLatin1Char('-') && i > 0 && i + 1 < given.size() && !given[i - 1].isSpace()
                && !given[i + 1].isSpace())
                shown += QChar(0x2060);
        }
        if (shown == given)
            return;
        label->setText(shown);
        label->setAccessibleName(given);
    }

    int m_placedAgain { 0 };
    bool m_warnedAtCorner { false };
    QPoint m_askedAt;

    bool movedToTheCorner() const
    {
        const QPoint corner = available().topLeft();
        return frameGeometry().topLeft() == corner && m_askedAt != corner;
    }
    QLabel* m_label { nullptr };

    void fit()
    {
        QLabel* label = m_label;
        if (!label || !layout())
            return;
        const QFontMetrics metrics = label->fontMetrics();
        int natural = 0;
        for (const QString& line : label->text().split(QLatin1Char('\n')))
            natural = std::max(natural, metrics.horizontalAdvance(line));
        int textWidth = std::min(natural, metrics.averageCharWidth() * kReadableCharacters);

        label->setWordWrap(true);
        label->setMinimumWidth(textWidth);
        const int around = layout()->totalMinimumSize().width() - textWidth;

        QFont titleFont = font();
        titleFont.setBold(true);
        const QFontMetrics titleMetrics(titleFont);
        QFont qtTitleFont = font();
        qtTitleFont.setPixelSize(kQtTitlePixels);
        const int titleWidth = std::max(
            titleMetrics.horizontalAdvance(windowTitle()) + titleMetrics.averageCharWidth() * kTitleBarCharacters,
            QFontMetrics(qtTitleFont).horizontalAdvance(windowTitle()) + 2 * kQtTitleBarButtons);

        const int widest = available().width() - kFrameWidth;
        const int width = std::min(std::max(textWidth + around, titleWidth), widest);
        if (textWidth + around > width) {
            textWidth = width - around;
            label->setMinimumWidth(textWidth);
        }
        const int height = std::min(layout()->totalHeightForWidth(width), available().height() - kFrameHeight);
        setFixedSize(width, height);
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    }

    // Centred over the window that opened it, and inside the screen with its frame.
    void place()
    {
        const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
        const QRect area = available();
        QPoint centre = over && over->isVisible() ? over->frameGeometry().center() : area.center();
        QRect box(QPoint(0, 0), size() + QSize(kFrameWidth, kFrameHeight));
        box.moveCenter(centre);
        box.moveLeft(std::clamp(box.left(), area.left(), std::max(area.left(), area.right() + 1 - box.width())));
        box.moveTop(std::clamp(box.top(), area.top(), std::max(area.top(), area.bottom() + 1 - box.height())));
        m_askedAt = box.topLeft();
        move(box.topLeft());
    }
};

int exec(QMessageBox& box)
{
    // The boxes show no icon, and their buttons none either.
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
    // A loop of its own rather than QDialog::exec(), which would end when the box is hidden
    // to be mapped anew.
    box.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::exit);
    box.show();
    const int answer = loop.exec(QEventLoop::DialogExec);
    // KWin on X11, when the game was clicked while the box was open, has the keyboard on the
    // game window already and tells nothing when the box goes: without an active window the
    // game's shortcuts would never fire again.
    QWidget* below = box.parentWidget() ? box.parentWidget()->window() : nullptr;
    if (below && !onWayland()) {
        QTimer::singleShot(kActivationWaitMs, below, [below] {
            if (!QApplication::activeWindow() && below->isVisible() && !QApplication::activeModalWidget())
                below->activateWindow();
        });
    }
    return answer;
}

} // namespace

MessageBoxes::MessageBoxes(QWidget* parent)
    : m_parent(parent)
{
}

bool MessageBoxes::askYesNo(const QString& title, const QString& text)
{
    FittedBox box(title, text, QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return exec(box) == QMessageBox::Yes;
}

void MessageBoxes::inform(const QString& title, const QString& text)
{
    FittedBox box(title, text, QMessageBox::Ok, m_parent);
    exec(box);
}

} // namespace spadorn
