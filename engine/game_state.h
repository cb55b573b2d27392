// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/board_types.h"

#include <array>
#include <cstdint>
#include <string>

namespace spadorn {

inline constexpr int kSpeedLevels = 10;

// Tick interval in milliseconds for each speed level 1..10; index 0 is unused.
using SpeedTableType = std::array<int, kSpeedLevels + 1>;
inline constexpr SpeedTableType kSpeedTable { 0, 500, 450, 400, 350, 300, 250, 200, 150, 100, 50 };

// The one record every rule works on. Field names are the game's own.
struct GameState {
    Layer FallingCells {};
    Layer SettledCells {};
    Layer RotateCells {};
    Palette Colors {};
    bool NeedNewPart { false };
    bool CanFall { false };
    bool CanMoveLeft { false };
    bool CanMoveRight { false };
    std::int16_t FullCount { 0 };
    int PartLeft { 0 };
    bool LeftFound { false };
    int PartTop { 0 };
    bool TopFound { false };
    int PartWidth { 0 };
    int PartHeight { 0 };
    int NextWidth { 0 };
    int NextHeight { 0 };
    Pattern CurrentPart {};
    SpeedTableType SpeedTable {};
    int NextPartNo { 0 };
    Pattern NextPart {};
    std::int16_t SpeedUpCounter { 0 };
    bool GameRunning { false };
    int PartKinds { 0 };
    int FirstKind { 0 };
    int StartSpeed { 0 };
    int StartLevel { 0 };
};

// The numbers the player sees live only as the decimal text of their labels.
struct StatusTexts {
    std::string score { "0" }; // label Punkty
    std::string rows { "0" };  // label Lines
    std::string speed { "1" }; // label GameSpeed
};

} // namespace spadorn
