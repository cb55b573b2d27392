// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/cell_grid.h"
#include "engine/engine.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace spadorn {

// Describes the whole menu as one flat table fixed at compile time, where an entry's place in the
// tree follows from its level and the entries above it. What an entry does is a command plus one
// int, so enumerator values pass through small conversions to fit that int, and code that reads
// the table has to interpret it by the command. A constexpr check then walks the table, and a
// static_assert on its result stops the build when the nesting is broken.
enum class MenuCommand {
    Submenu,
    Separator,
    NewGame,
    Pause,
    Quit,
    Shape,    // argument: CellStyle
    PieceSet, // argument: PieceSet
    Speed,    // argument: speed level 1..10
    Debris,   // argument: debris rows 0..10
    About,
    Help,
};

// None means the entry carries no check state at all, which is not the same as Unchecked. In the
// table Pause and Advanced start Unchecked and Normal starts Checked, while the shape, speed and
// debris choices have None.
enum class CheckMark { None, Unchecked, Checked };

// The rows of kMenu fill these fields by position. The three texts share one type, so swapping two
// of them in a row still compiles. The views own nothing: their text must outlive the entry, as
// string literals do.
struct MenuEntry {
    int level;                 // 1 for the menu bar, 2 and 3 for submenus
    std::string_view name;     // object name
    // size() counts bytes, not letters: "Wyjście" has 7 letters but 8 bytes.
    std::string_view caption;  // UTF-8
    // Empty when the entry has no shortcut.
    std::string_view shortcut; // QKeySequence portable text
    CheckMark check;
    MenuCommand command;
    // Read it only together with the command: 0 fills the field where no argument is needed, but
    // it is also a real choice for Debris ("Lvl0").
    int argument;
};

// Both conversions are constexpr so that their results can stand in the constexpr table. The int
// is the enumerator's own value and casts back to the same enumerator.
constexpr int styleArgument(CellStyle value) { return static_cast<int>(value); }
constexpr int pieceSetArgument(PieceSet value) { return static_cast<int>(value); }

// The menu bar in display order; an entry belongs to the nearest entry above it one
// level higher.
inline constexpr std::array<MenuEntry, 40> kMenu {{
    { 1, "Game", "Gra", "", CheckMark::None, MenuCommand::Submenu, 0 },
    { 2, "NewGame", "Nowa Gra", "Ctrl+N", CheckMark::None, MenuCommand::NewGame, 0 },
    { 2, "Pause", "Pauza", "Ctrl+P", CheckMark::Unchecked, MenuCommand::Pause, 0 },
    { 2, "Krecha", "-", "", CheckMark::None, MenuCommand::Separator, 0 },
    { 2, "Quit", "Wyjście", "Ctrl+Q", CheckMark::None, MenuCommand::Quit, 0 },
    { 1, "Setings", "Ustawienia", "", CheckMark::None, MenuCommand::Submenu, 0 },
    { 2, "BlockShape", "Kształt klocków:", "", CheckMark::None, MenuCommand::Submenu, 0 },
    { 3, "Squares", "Kwadratowe", "F5", CheckMark::None, MenuCommand::Shape, styleArgument(CellStyle::Rectangle) },
    { 3, "Rounded_Squares", "Kwadratowe, zaokrąglone", "F6", CheckMark::None, MenuCommand::Shape, styleArgument(CellStyle::RoundedSquare) },
    { 3, "Round", "Okrągłe", "F7", CheckMark::None, MenuCommand::Shape, styleArgument(CellStyle::Circle) },
    { 1, "Version", "Wersja", "", CheckMark::None, MenuCommand::Submenu, 0 },
    { 2, "Normal", "Klocki zwykłe", "", CheckMark::Checked, MenuCommand::PieceSet, pieceSetArgument(PieceSet::Normal) },
    { 2, "Advanced", "Klocki zaawansowane", "", CheckMark::Unchecked, MenuCommand::PieceSet, pieceSetArgument(PieceSet::Advanced) },
    { 1, "Diff", "Poziom trudności", "", CheckMark::None, MenuCommand::Submenu, 0 },
    { 2, "Spd", "Prędkość gry", "", CheckMark::None, MenuCommand::Submenu, 0 },
    { 3, "Spd1", "1", "", CheckMark::None, MenuCommand::Speed, 1 },
    { 3, "Spd2", "2", "", CheckMark::None, MenuCommand::Speed, 2 },
    { 3, "Spd3", "3", "", CheckMark::None, MenuCommand::Speed, 3 },
    { 3, "Spd4", "4", "", CheckMark::None, MenuCommand::Speed, 4 },
    { 3, "Spd5", "5", "", CheckMark::None, MenuCommand::Speed, 5 },
    { 3, "Spd6", "6", "", CheckMark::None, MenuCommand::Speed, 6 },
    { 3, "Spd7", "7", "", CheckMark::None, MenuCommand::Speed, 7 },
    { 3, "Spd8", "8", "", CheckMark::None, MenuCommand::Speed, 8 },
    { 3, "Spd9", "9", "", CheckMark::None, MenuCommand::Speed, 9 },
    { 3, "Spd10", "10", "", CheckMark::None, MenuCommand::Speed, 10 },
    { 2, "Level", "Poziom klocków", "", CheckMark::None, MenuCommand::Submenu, 0 },
    { 3, "Lvl0", "0", "", CheckMark::None, MenuCommand::Debris, 0 },
    { 3, "Lvl1", "1", "", CheckMark::None, MenuCommand::Debris, 1 },
    { 3, "Lvl2", "2", "", CheckMark::None, MenuCommand::Debris, 2 },
    { 3, "Lvl3", "3", "", CheckMark::None, MenuCommand::Debris, 3 },
    { 3, "Lvl4", "4", "", CheckMark::None, MenuCommand::Debris, 4 },
    { 3, "Lvl5", "5", "", CheckMark::None, MenuCommand::Debris, 5 },
    { 3, "Lvl6", "6", "", CheckMark::None, MenuCommand::Debris, 6 },
    { 3, "Lvl7", "7", "", CheckMark::None, MenuCommand::Debris, 7 },
    { 3, "Lvl8", "8", "", CheckMark::None, MenuCommand::Debris, 8 },
    { 3, "Lvl9", "9", "", CheckMark::None, MenuCommand::Debris, 9 },
    { 3, "Lvl10", "10", "", CheckMark::None, MenuCommand::Debris, 10 },
    { 1, "Inf", "Informacje", "", CheckMark::None, MenuCommand::Submenu, 0 },
    { 2, "Info", "O programie", "", CheckMark::None, MenuCommand::About, 0 },
    { 2, "Else", "W przypadku problemów:", "", CheckMark::None, MenuCommand::Help, 0 },
}};

// The deepest level the check below accepts; a row with level 4 fails the build while this is 3.
inline constexpr int kMenuDepth = 3;

// The builder keeps one open menu per level, so an entry may go at most one level
// deeper than the one before it, and only below a submenu.
constexpr bool menuIsWellFormed()
{
    // Nothing stands above the first entry, so it can only be on the bar. This also lets the loop
    // start at 1, where kMenu[i - 1] always exists.
    if (kMenu.front().level != 1)
        return false;
    for (std::size_t i = 1; i < kMenu.size(); ++i) {
        const MenuEntry& previous = kMenu[i - 1];
        const MenuEntry& entry = kMenu[i];
        if (entry.level < 1 || entry.level > kMenuDepth)
            return false;
        // Only a step deeper is restricted. "Squares" (3) may follow "BlockShape" (2, a Submenu),
        // but not "Pause" (2, no Submenu) or "Setings" (1, two levels up). A step back may be of
        // any size, as from "Round" (3) to "Version" (1).
        if (entry.level > previous.level && (entry.level != previous.level + 1 || previous.command != MenuCommand::Submenu))
            return false;
        if (entry.level == 1 && entry.command != MenuCommand::Submenu)
            return false;
    }
    return true;
}
// Evaluated by the compiler, so a bad row shows up as a build error and costs nothing at run time.
static_assert(menuIsWellFormed());

} // namespace spadorn
