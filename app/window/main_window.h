// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/cell_grid.h"
#include "engine/engine.h"
#include "engine/platform.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <random>

class QAction;
class QTimer;

namespace spadorn {

class BackgroundPicture;
class FocusLossWatch;
class MessageBoxes;
class PlayArea;
struct MenuEntry;

// The game's one window. It owns the cells, the rules and the two timers, turns menu
// commands, keys and timer events into engine calls and shows what they changed.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // A uniform number in [0, 1) for every draw of the rules.
    using RandomSource = std::function<double()>;

    // Without arguments the window shows real message boxes and draws from a generator
    // seeded once from the system; tests pass their own of either.
    explicit MainWindow(MessageBoxes* boxes = nullptr, RandomSource random = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    const Engine& engine() const { return m_engine; }
    Engine& engine() { return m_engine; }
    // What the first layout waits for: the window manager's frame on X11, the compositor's
    // first configure on Wayland, nothing elsewhere.
    enum class FirstLayoutWait { None, Frame, Configure };
    void setFirstLayoutWait(FirstLayoutWait wait) { m_firstLayoutWait = wait; }
    static constexpr int kFrameWaitMs = 200;
    const CellGrid& grid() const { return m_grid; }
    // The ticks of the rules run so far.
    long long ticksRun() const { return m_ticksRun; }

public slots:
    // The event of the game timer `Czas`: one tick of the rules and the repaint of what it
    // changed. After a stall of the program the timer fires once, not once for each interval
    // missed, so the piece moves one step.
    void tick();
    // The event of the layout timer `Ustaw_Ramkę`: centres the play area and fits the
    // background to the window's outer size. Until the first layout the play area and the
    // background stay hidden; on X11 the first waits for the window manager's frame and, for
    // a window shown maximised, its maximised size (kFrameWaitMs at most), on Wayland for the
    // compositor's size, so that they are not painted once at a size about to change. A
    // resize lays out at once. An event that finds the outer size as last laid out only
    // compares it.
    void layOut();

protected:
    // The window draws no mark of the keyboard focus; Qt's default repaints it at each change
    // of focus, which is the menu bar's strip since the rest lies under opaque children.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // A running game pauses, as the command "Pauza" pauses it, when the window is minimised or
    // hidden or another program's window takes the keyboard: a player who looks away loses
    // nothing. The game's own boxes and menus hold the game themselves and do not pause it.
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the rules ask of the window: random draws, the game-over box, the tick interval
    // and the pause mark.
    class EnginePlatform : public Platform {
    public:
        explicit EnginePlatform(MainWindow& window)
            : m_window(window)
        {
        }
        double random() override;
        void showGameOver() override;
        void setTickInterval(int milliseconds) override;
        bool isPaused() const override;

    private:
        MainWindow& m_window;
    };

    void createMenus();
    void runCommand(const MenuEntry& entry);
    void togglePause();
    void pauseWhileAway();
    void selectPieceSet(PieceSet set);
    void selectShape(CellStyle style);
    void askToQuit();
    void inform(const QString& title, const QString& text);
    bool mayLayOutFirst();
    // After every engine call: the changed status texts and the changed cells, handed to Qt,
    // which paints them when the event loop comes round to it.
    void showChanges();
    // showChanges(), painted at once rather than when the event loop comes round to it.
    void flushScreen();
    // The window no longer receives keys: Down, if held, counts as released.
    void releaseHeldKeys();
    // Opens a box through `show` unless one is open already: the screen is brought up to date
    // and held keys are released first, and the game stands still while it is open.
    void openBox(const std::function<void()>& show);

    CellGrid m_grid;
    std::mt19937_64 m_generator;
    std::uniform_real_distribution<double> m_uniform { 0.0, 1.0 };
    RandomSource m_random;
    EnginePlatform m_platform { *this };
    Engine m_engine { m_grid, m_platform };

    std::unique_ptr<MessageBoxes> m_ownBoxes;
    MessageBoxes* m_boxes { nullptr };
    // Any of the program's message boxes is open: the game stands still meanwhile.
    bool m_boxOpen { false };
    bool m_downHeld { false };
    FocusLossWatch* m_focusWatch { nullptr };
    long long m_ticksRun { 0 };
    bool m_laidOut { false };
    FirstLayoutWait m_firstLayoutWait { FirstLayoutWait::None };
    bool m_resizedWhileVisible { false };
    QSize m_laidOutFor;
    QSize m_clientLaidOutFor;
    QElapsedTimer m_visibleFor;
    bool m_shownMaximised { false };

    QTimer* m_tickTimer { nullptr };
    QTimer* m_layoutTimer { nullptr };
    PlayArea* m_ekran { nullptr };
    BackgroundPicture* m_background { nullptr };
    QAction* m_pauseAction { nullptr };
    QAction* m_normalAction { nullptr };
    QAction* m_advancedAction { nullptr };
};

} // namespace spadorn
