// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/game_state.h"
#include "engine/platform.h"

namespace spadorn {

class CellGrid;

enum class Key { Left, Up, Right, Down, Other };
enum class PieceSet { Normal, Advanced };

// The rules of the game on one GameState. Every operation works on the shared
// state and takes no arguments, as the rules are written; the menu and keyboard
// entry points at the bottom are what the window calls.
class Engine {
public:
    Engine(CellGrid& grid, Platform& platform);

    GameState& State() { return m_state; }
    const GameState& State() const { return m_state; }
    StatusTexts& Texts() { return m_texts; }
    const StatusTexts& Texts() const { return m_texts; }

    // Fills the settings and tables, lays out the board cells and draws the first
    // next piece. Does not start a game.
    void StartUp();

    void RandomBlock();
    void CreatePart();
    void CheckFallDown();
    void BlockDown();
    void BlockStop();
    void CheckLine();
    void MoveLeft();
    void MoveRight();
    void CheckX();
    void CheckY();
    void BlockRotate();
    void StartNewGame();
    void MakeBlocksOnStart(int rows);
    void Tick();
    void RefreshScreen();
    void PaintPreview();

    // Keyboard.
    void KeyDown(Key key);
    void KeyUp(Key key);

    // Menu commands.
    void SelectPieceSet(PieceSet set);
    void SelectSpeed(int level);
    void SelectDebrisRows(int rows);

    // True while the game-over box is open; ticks and keys then do nothing.
    bool isGameOverBoxOpen() const { return m_gameOverBoxOpen; }

private:
    int speedLevel() const;
    void addToText(std::string& text, long long amount);

    CellGrid& m_grid;
    Platform& m_platform;
    GameState m_state;
    StatusTexts m_texts;
    std::int16_t m_rowsCleared { 0 };
    bool m_gameOverBoxOpen { false };
};

} // namespace spadorn
