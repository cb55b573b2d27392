// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/main_window.h"

#include "app/quirks/focus_loss_watch.h"
#include "app/quirks/maximised_keeper.h"
#include "app/quirks/window_manager.h"
#include "app/screen/background_picture.h"
#include "app/screen/conversions.h"
#include "app/screen/play_area.h"
#include "app/timing/timer_floor.h"
#include "app/version.h"
#include "app/window/menu_table.h"
#include "app/window/message_boxes.h"
#include "display/window_layout.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <array>
#include <cstdlib>

namespace spadorn {

namespace {

// QT_LOGGING_RULES="spadorn.layout.debug=true" shows each layout with the window's size.
Q_LOGGING_CATEGORY(lcLayout, "spadorn.layout", QtWarningMsg)
// QT_LOGGING_RULES="spadorn.game.debug=true" shows each pause and resume, and why the window
// paused by itself.
Q_LOGGING_CATEGORY(lcGame, "spadorn.game", QtWarningMsg)

const QString kCaption = QStringLiteral("Vorlen`s Spadorn");
// The title of every box that sets none of its own.
const QString kProgramTitle = QStringLiteral("SPADORN");
const QString kQuitQuestion = QStringLiteral("Czy na pewno chcesz wyjść?");
const QString kGameOverText = QStringLiteral("Gra skończona!");
const QString kAboutTitle = QStringLiteral("Informacje o programie.");
const QString kHelpTitle = QStringLiteral("W przypadku problemów...");

// Each box text is a list of paragraphs separated by an empty line.
constexpr std::array<const char*, 3> kAboutLines {
    "Vorlen`s Spadorn",
    "Wersja " SPADORN_VERSION,
    "Licencja: GNU GPL w wersji 3 lub późniejszej (GPL-3.0-or-later)",
};
constexpr std::array<const char*, 2> kHelpParagraphs {
    "Czasami pod Windows 98 (ewentualnie Windows 95 z zainstalowanym Internet Explorer`em 4.0) zdają się "
    "występować pewne problemy, tzn. mimo rozdzielczości 800x600 na ekranie nie mieści się cały ''obszar gry'' "
    "Należy wtedy grę uruchomić w rozdzielczości wyższej niż 800x600",
    "Jeżeli uważasz że komputer ze zbyt dużym opóźnieniem reaguje na naciskane klawisze zmniejsz "
    "''Opóźnianie powtarzania'' w ustawieniach klawiatury w Panelu Sterowania.",
};

constexpr int kStartTickInterval = 500;
// The client area in twips for the moments the window is not maximised.
constexpr TwipRect kRestoredClientArea { 135, 1095, 11970, 8340 };
constexpr int kLayoutInterval = 1;
constexpr std::array kIconSizes { 16, 24, 32, 48, 64, 128, 256 };

template <std::size_t N>
QString paragraphs(const std::array<const char*, N>& lines)
{
    QStringList list;
    for (const char* line : lines)
        list << QString::fromUtf8(line);
    return list.join(QStringLiteral("\n\n"));
}

Key toKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Right:
        return Key::Right;
    case Qt::Key_Down:
        return Key::Down;
    default:
        return Key::Other;
    }
}

QTimer* createTimer(const QString& name, int interval, QObject* parent)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(name);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(flooredInterval(interval));
    return timer;
}

// Every size the icon is drawn in, so that each place a desktop shows it gets a picture made
// for its size.
QIcon programIcon()
{
    QIcon icon;
    for (int size : kIconSizes)
        icon.addFile(QStringLiteral(":/spadorn/icons/spadorn-%1.png").arg(size), QSize(size, size));
    return icon;
}

std::mt19937_64 seededGenerator()
{
    std::random_device device;
    std::seed_seq seed { device(), device(), device(), device() };
    return std::mt19937_64(seed);
}

} // namespace

MainWindow::MainWindow(MessageBoxes* boxes, RandomSource random, QWidget* parent)
    : QMainWindow(parent)
    , m_generator(seededGenerator())
    , m_random(std::move(random))
    , m_boxes(boxes)
{
    if (!m_boxes) {
        m_ownBoxes = std::make_unique<MessageBoxes>(this);
        m_boxes = m_ownBoxes.get();
    }

    setWindowTitle(kCaption);
    // A window manager maximises only a window that offers it (xfwm4 and mutter read the
    // offer from the maximise button), and then the player may restore it too.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(programIcon());
    setGeometry(toPixels(kRestoredClientArea));
    if (onX11())
        m_firstLayoutWait = FirstLayoutWait::Frame;
    else if (onWayland())
        m_firstLayoutWait = FirstLayoutWait::Configure;
    // Keys belong to the window itself: nothing inside it takes the focus.
    setFocusPolicy(Qt::StrongFocus);
    // Before any showing: it asks for the maximised state as the window is shown.
    new MaximisedKeeper(*this);

    auto* client = new QWidget(this);
    client->setFocusPolicy(Qt::NoFocus);
    client->setAutoFillBackground(true);
    QPalette black = client->palette();
    black.setColor(QPalette::Window, Qt::black);
    client->setPalette(black);
    setCentralWidget(client);

    m_background = new BackgroundPicture(QPixmap(QStringLiteral(":/spadorn/background.png"), "PNG"), client);
    m_background->setObjectName(QStringLiteral("Tło"));
    m_background->setFocusPolicy(Qt::NoFocus);
    m_background->hide();

    m_ekran = new PlayArea(m_grid, client);
    m_ekran->hide();
    m_ekran->raise();

    m_tickTimer = createTimer(QStringLiteral("Czas"), kStartTickInterval, this);
    m_layoutTimer = createTimer(QStringLiteral("Ustaw_Ramkę"), kLayoutInterval, this);
    connect(m_tickTimer, &QTimer::timeout, this, &MainWindow::tick);
    connect(m_layoutTimer, &QTimer::timeout, this, &MainWindow::layOut);

    m_focusWatch = new FocusLossWatch(*this, [this] { releaseHeldKeys(); });
    createMenus();
    menuBar()->setFocusPolicy(Qt::NoFocus);

    m_engine.StartUp();
    // Start-up lays out every cell: one full repaint instead of 216 small ones.
    m_grid.clearChanged();
    m_ekran->update();
    showChanges();

    m_tickTimer->start();
    m_layoutTimer->start();
}

MainWindow::~MainWindow()
{
    // QWidget's destructor hides the window after the engine is gone: nothing may answer that.
    delete m_focusWatch;
}

void MainWindow::focusInEvent(QFocusEvent*) { }

void MainWindow::focusOutEvent(QFocusEvent*) { }

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        pauseWhileAway();
    } else if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        // Looked at once the activation has settled: a box or a menu of the program's own may
        // have the keys then (a menu just closed may still count as the active window), and
        // holds the game itself.
        QTimer::singleShot(0, this, [this] {
            const bool ownHolds = m_boxOpen || m_engine.isGameOverBoxOpen() || QApplication::activePopupWidget()
                || qobject_cast<const QMenu*>(QApplication::activeWindow());
            if (!isActiveWindow() && !ownHolds)
                pauseWhileAway();
        });
    }
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Taken as the window is shown: by the time the first layout looks, a window manager may
    // have reported the restored size it frames the window at before it maximises it.
    if (!m_visibleFor.isValid()) {
        m_visibleFor.start();
        m_shownMaximised = isMaximized();
    }
}

void MainWindow::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    pauseWhileAway();
}

void MainWindow::createMenus()
{
    std::array<QMenu*, kMenuDepth + 1> open {};
    for (const MenuEntry& entry : kMenu) {
        const QString name = fromUtf8(entry.name);
        const QString caption = fromUtf8(entry.caption);
        if (entry.command == MenuCommand::Submenu) {
            // Alt and the first letter of a title drops its menu down; the titles begin
            // with five different letters.
            QMenu* menu = entry.level == 1 ? menuBar()->addMenu(QLatin1Char('&') + caption)
                                           : open[entry.level - 1]->addMenu(caption);
            menu->setObjectName(name);
            m_focusWatch->watchMenu(*menu);
            open[entry.level] = menu;
            continue;
        }
        QMenu* parentMenu = open[entry.level - 1];
        if (entry.command == MenuCommand::Separator) {
            parentMenu->addSeparator()->setObjectName(name);
            continue;
        }
        QAction* action = parentMenu->addAction(caption);
        action->setObjectName(name);
        if (!entry.shortcut.empty())
            action->setShortcut(QKeySequence(fromUtf8(entry.shortcut), QKeySequence::PortableText));
        if (entry.check != CheckMark::None) {
            action->setCheckable(true);
            action->setChecked(entry.check == CheckMark::Checked);
        }
        connect(action, &QAction::triggered, this, [this, &entry] { runCommand(entry); });

        if (entry.command == MenuCommand::Pause)
            m_pauseAction = action;
        else if (entry.command == MenuCommand::PieceSet && entry.argument == static_cast<int>(PieceSet::Normal))
            m_normalAction = action;
        else if (entry.command == MenuCommand::PieceSet && entry.argument == static_cast<int>(PieceSet::Advanced))
            m_advancedAction = action;
    }
}

void MainWindow::runCommand(const MenuEntry& entry)
{
    switch (entry.command) {
    case MenuCommand::Submenu:
    case MenuCommand::Separator:
        break;
    case MenuCommand::NewGame:
        m_engine.StartNewGame();
        showChanges();
        break;
    case MenuCommand::Pause:
        togglePause();
        break;
    case MenuCommand::Quit:
        askToQuit();
        break;
    case MenuCommand::Shape:
        selectShape(static_cast<CellStyle>(entry.argument));
        break;
    case MenuCommand::PieceSet:
        selectPieceSet(static_cast<PieceSet>(entry.argument));
        break;
    case MenuCommand::Speed:
        m_engine.SelectSpeed(entry.argument);
        showChanges();
        break;
    case MenuCommand::Debris:
        m_engine.SelectDebrisRows(entry.argument);
        showChanges();
        break;
    case MenuCommand::About:
        inform(kAboutTitle, paragraphs(kAboutLines));
        break;
    case MenuCommand::Help:
        inform(kHelpTitle, paragraphs(kHelpParagraphs));
        break;
    }
}

void MainWindow::togglePause()
{
    // The action is checkable: Qt has already moved the check mark.
    m_ekran->setPauseNoticeVisible(m_pauseAction->isChecked());
    qCDebug(lcGame, "pause %s", m_pauseAction->isChecked() ? "on" : "off");
}

void MainWindow::pauseWhileAway()
{
    if (!m_engine.State().GameRunning || m_pauseAction->isChecked())
        return;
    qCDebug(lcGame, "paused: the player looked away");
    m_pauseAction->setChecked(true);
    togglePause();
}

void MainWindow::selectPieceSet(PieceSet set)
{
    m_engine.SelectPieceSet(set);
    // Choosing the checked item again keeps its mark.
    m_normalAction->setChecked(set == PieceSet::Normal);
    m_advancedAction->setChecked(set == PieceSet::Advanced);
    showChanges();
}

void MainWindow::selectShape(CellStyle style)
{
    m_grid.setAllStyles(style);
    m_grid.clearChanged();
    m_ekran->update();
}

void MainWindow::askToQuit()
{
    bool yes = false;
    openBox([this, &yes] { yes = m_boxes->askYesNo(kProgramTitle, kQuitQuestion); });
    if (yes)
        QCoreApplication::exit(0);
}

void MainWindow::inform(const QString& title, const QString& text)
{
    openBox([this, &title, &text] { m_boxes->inform(title, text); });
}

void MainWindow::openBox(const std::function<void()>& show)
{
    if (m_boxOpen)
        return;
    // The window gets no keys while the box is open, and the box covers the play area.
    releaseHeldKeys();
    flushScreen();
    m_boxOpen = true;
    show();
    m_boxOpen = false;
}

double MainWindow::EnginePlatform::random()
{
    if (m_window.m_random)
        return m_window.m_random();
    return m_window.m_uniform(m_window.m_generator);
}

void MainWindow::EnginePlatform::showGameOver() { m_window.inform(kProgramTitle, kGameOverText); }

void MainWindow::EnginePlatform::setTickInterval(int milliseconds)
{
    // Down held asks for 1 ms, which the floor makes one row a frame. The same interval again
    // (each repeat of a held key) leaves the running timer alone.
    QTimer* timer = m_window.m_tickTimer;
    const int interval = flooredInterval(milliseconds);
    if (timer->interval() != interval)
        timer->setInterval(interval);
}

bool MainWindow::EnginePlatform::isPaused() const { return m_window.m_pauseAction->isChecked(); }

void MainWindow::tick()
{
    // A message box runs its own event loop, which keeps delivering timer events; while a box
    // is open or a menu dropped down, the game holds, and goes on when it closes.
    if (m_boxOpen || m_engine.isGameOverBoxOpen() || QApplication::activePopupWidget())
        return;
    m_engine.Tick();
    ++m_ticksRun;
    showChanges();
}

bool MainWindow::mayLayOutFirst()
{
    if (m_firstLayoutWait == FirstLayoutWait::None)
        return true;
    if (!isVisible())
        return false;
    if (m_firstLayoutWait == FirstLayoutWait::Configure) {
        // A Wayland compositor gives the size with its first configure, before the window is
        // exposed: the first paint then already shows the final layout. One that leaves the
        // size to the program at first (sway) gives it once the window is mapped.
        const QWindow* handle = windowHandle();
        const bool exposed = handle && handle->isExposed();
        return m_resizedWhileVisible || (exposed && (isMaximized() || m_visibleFor.elapsed() >= kFrameWaitMs));
    }
    // A window manager that has put its frame round the window has usually also given it
    // its size; one that maps the window first and maximises it a moment later would
    // otherwise have the picture painted twice, once at the size it is about to leave.
    // mutter frames and reports the restored size first, then maximises: a window shown
    // maximised waits until it fills the work area.
    const bool framed = frameGeometry() != geometry();
    // Scaled, the frame's size may be rounded a pixel off the work area's.
    const QSize missing = screen()->availableGeometry().size() - frameGeometry().size();
    const bool filled = isMaximized() && std::abs(missing.width()) <= 1 && std::abs(missing.height()) <= 1;
    if (framed && (!m_shownMaximised || filled))
        return true;
    return m_visibleFor.elapsed() >= kFrameWaitMs;
}

void MainWindow::layOut()
{
    if (!m_laidOut && !mayLayOutFirst())
        return;
    const QSize outer = frameGeometry().size();
    const QSize client = centralWidget()->size();
    // The timer's event while nothing changed: all its work is this comparison.
    if (m_laidOut && outer == m_laidOutFor && client == m_clientLaidOutFor)
        return;
    m_laidOut = true;
    const WindowLayout layout = LayOutWindow(pixelsToTwips(outer.width()), pixelsToTwips(outer.height()),
        pixelsToTwips(client.width()), pixelsToTwips(client.height()));
    const QPoint ekranPosition(twipsToPixels(layout.ekranLeft), twipsToPixels(layout.ekranTop));
    if (m_ekran->pos() != ekranPosition)
        m_ekran->move(ekranPosition);
    const QSize backgroundSize(twipsToPixels(layout.backgroundWidth), twipsToPixels(layout.backgroundHeight));
    if (m_background->size() != backgroundSize)
        m_background->resize(backgroundSize);
    qCDebug(lcLayout, "laid out for %dx%d%s", outer.width(), outer.height(), isMaximized() ? " maximised" : "");
    m_laidOutFor = outer;
    m_clientLaidOutFor = client;
    m_background->setVisible(true);
    m_ekran->setVisible(true);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The paint that follows a resize shows the layout for the new size, not the old one.
    if (isVisible()) {
        m_resizedWhileVisible = true;
        layOut();
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // F10 drops the first menu down, as on the common desktops; Escape closes it again.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
        menuBar()->setActiveAction(menuBar()->actions().value(0));
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Down)
        m_downHeld = true;
    // Auto-repeat arrives as more key-downs, as the player expects from a held key.
    m_engine.KeyDown(toKey(event->key()));
    showChanges();
    event->accept();
}

void MainWindow::keyReleaseEvent(QKeyEvent* event)
{
    // X11 reports each repeat as a release and a press; only the final release is a key up.
    if (!event->isAutoRepeat()) {
        if (event->key() == Qt::Key_Down)
            m_downHeld = false;
        m_engine.KeyUp(toKey(event->key()));
        showChanges();
    }
    event->accept();
}

void MainWindow::releaseHeldKeys()
{
    if (!m_downHeld)
        return;
    m_downHeld = false;
    m_engine.KeyUp(Key::Down);
    showChanges();
}

void MainWindow::flushScreen()
{
    showChanges();
    // A box runs its own event loop and would cover the play area before the pending paint
    // reached the screen.
    m_ekran->repaint();
}

void MainWindow::showChanges()
{
    const StatusTexts& texts = m_engine.Texts();
    m_ekran->showStatus(PlayArea::Status::Score, texts.score);
    m_ekran->showStatus(PlayArea::Status::Rows, texts.rows);
    m_ekran->showStatus(PlayArea::Status::Speed, texts.speed);

    m_ekran->updateCells(m_grid.changed());
    m_grid.clearChanged();
}

} // namespace spadorn
