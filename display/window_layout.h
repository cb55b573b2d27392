// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/board_types.h"

#include <array>
#include <string_view>

namespace spadorn {

// Lengths on screen are in twips: 1/1440 inch, 15 to a logical pixel at 96 dpi.
inline constexpr int kTwipsPerPixel = 15;

struct TwipRect {
    int left { 0 };
    int top { 0 };
    int width { 0 };
    int height { 0 };
};

// The play area and what it holds, relative to its top-left corner.
inline constexpr int kEkranWidth = 6375;
inline constexpr int kEkranHeight = 7815;
inline constexpr TwipRect kRamka { 2400, 240, 3855, 7455 };
inline constexpr int kRamkaPenPixels = 7;
// Cells of the well and of the next-piece preview stand one pitch apart. The well's first column
// is at kBoardLeft and its row r at kCellPitch * r; the preview's first cell is at kPreviewLeft,
// kPreviewTop.
inline constexpr int kCellPitch = 360;
inline constexpr int kBoardLeft = 2520;
inline constexpr int kPreviewLeft = 540;
inline constexpr int kPreviewTop = 2040;
inline constexpr Rgb kLabelColor { 0, 255, 255 };
inline constexpr Rgb kRamkaColor { 0, 255, 255 };

enum class TextAlign { Left, Center, Right };

struct LabelSpec {
    std::string_view name;    // object name
    std::string_view caption; // UTF-8
    TwipRect geometry;
    TextAlign align;
    int points;
    bool italic;
    // The widest text the label is to show whole: its caption, or for a value the widest
    // value a game reaches.
    std::string_view widest;
};

// All bold, cyan, on a transparent background. "Pauza" is hidden except while paused.
inline constexpr std::array<LabelSpec, 8> kLabels {{
    { "Label1", "Punkty:", { 360, 240, 1815, 615 }, TextAlign::Left, 24, false, "Punkty:" },
    { "Punkty", "0", { 240, 720, 1695, 495 }, TextAlign::Right, 24, false, "99999" },
    { "Label3", "Następny klocek:", { 120, 1320, 2295, 375 }, TextAlign::Center, 12, false, "Następny klocek:" },
    { "Pauza", "Pauza", { 120, 4200, 2295, 615 }, TextAlign::Center, 24, true, "Pauza" },
    { "Speed_Text", "Prędkość:", { 120, 4920, 2295, 615 }, TextAlign::Left, 24, false, "Prędkość:" },
    { "GameSpeed", "1", { 960, 5520, 495, 495 }, TextAlign::Center, 24, false, "10" },
    { "Lines_Text", "Linie:", { 120, 6360, 2175, 615 }, TextAlign::Center, 24, false, "Linie:" },
    { "Lines", "0", { 120, 6840, 2295, 615 }, TextAlign::Center, 24, false, "9999" },
}};

// Where the layout timer puts the play area and how large it makes the background, for the
// window's outer size (frame, title bar and menu bar included) and the size of the client area
// below the menu bar, which the background covers. The background keeps 700 twips of the outer
// height for the window's bars; where the real bars take more than that, it still reaches the
// client area's bottom and right edges, so no strip of the window's black shows below it.
struct WindowLayout {
    int ekranLeft { 0 };
    int ekranTop { 0 };
    int backgroundWidth { 0 };
    int backgroundHeight { 0 };
};

WindowLayout LayOutWindow(int outerWidthTwips, int outerHeightTwips, int clientWidthTwips, int clientHeightTwips);

constexpr int twipsToPixels(int twips) { return twips / kTwipsPerPixel; }
constexpr int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

} // namespace spadorn
