// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/repaint.h"
#include "display/palette.h"
#include "display_printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace spadorn {
namespace {

// Checks the two functions that turn game data into cell colours: RefreshScreen for the board and
// PaintPreview for the next piece. The tests fill layers or a pattern, make the call, then compare
// cell colours and, for the board, the list of changed cells. A falling value wins over a settled
// one, and a board cell with neither turns black. Layers and patterns are indexed [column][row]
// from 1; what lies outside the visible cells must not show.
constexpr Rgb kRed { 255, 0, 0 };
constexpr Rgb kYellow { 255, 255, 0 };
constexpr Rgb kBlue { 0, 0, 255 };
constexpr Rgb kMagenta { 255, 0, 255 };

class RefreshScreenTest : public testing::Test {
protected:
    // LayOutBoard lists all 200 board cells, so the list is emptied for a test to see only what
    // its refresh changes.
    RefreshScreenTest() { grid.LayOutBoard(); grid.clearChanged(); }

    // Clearing the list makes the painted colour the one later changes are measured against, so a
    // cell that a refresh leaves in that colour is not listed.
    void paintWholeBoard(Rgb color)
    {
        for (int index = 0; index < CellGrid::kBoardCount; ++index)
            grid.setBackColor(index, color);
        grid.clearChanged();
    }

    void refresh() { RefreshScreen(grid, settled, falling, kPalette); }

    CellGrid grid;
    // Zero means an empty cell, so both layers start without any piece.
    Layer settled {};
    Layer falling {};
};

struct CellCase {
    std::string name;
    int column;
    int row;
    CellValue settled;
    CellValue falling;
    Rgb shownBefore;
    Rgb expected;
    // True just when shownBefore and expected differ, since a cell that ends in the colour it had
    // is not listed.
    bool listed;
};

class RefreshOneCell : public testing::TestWithParam<CellCase> { };

TEST_P(RefreshOneCell, cell_shows_falling_then_settled_colour_else_black)
{
    const CellCase& c = GetParam();
    CellGrid grid;
    const int index = CellGrid::boardIndex(c.column, c.row);
    grid.setBackColor(index, c.shownBefore);
    // Without this the change to shownBefore would still be on the list and be taken for the work
    // of the refresh.
    grid.clearChanged();
    Layer settled {};
    Layer falling {};
    settled[c.column][c.row] = c.settled;
    falling[c.column][c.row] = c.falling;

    RefreshScreen(grid, settled, falling, kPalette);

    // The cell is set by index but read by game number: column 3 of row 5 is index 42 and
    // Part(43).
    EXPECT_EQ(grid.Part((c.row - 1) * 10 + c.column).back, c.expected);
    EXPECT_EQ(grid.changed(), c.listed ? std::vector<int> { index } : std::vector<int> {});
}

INSTANTIATE_TEST_SUITE_P(RefreshScreen, RefreshOneCell, testing::Values(
    CellCase { "settled_colour", 3, 5, 2, 0, kBlack, { 255, 128, 0 }, true },
    CellCase { "falling_colour", 3, 5, 0, 7, kBlack, kMagenta, true },
    CellCase { "falling_wins_over_settled", 3, 5, 1, 6, kBlack, kBlue, true },
    CellCase { "falling_wins_over_settled_already_shown", 3, 5, 1, 6, kRed, kBlue, true },
    // The settled pass runs first, so a cell held by both layers passes through the
    // settled colour on every refresh; it ends in the falling colour, which it showed
    // already, so it is not listed for a repaint.
    CellCase { "both_layers_pass_through_settled_colour", 3, 5, 1, 6, kBlue, kBlue, false },
    CellCase { "both_layers_same_colour_is_not_set", 3, 5, 6, 6, kBlue, kBlue, false },
    CellCase { "empty_turns_black", 7, 12, 0, 0, kYellow, kBlack, true },
    CellCase { "empty_and_black_is_not_set", 7, 12, 0, 0, kBlack, kBlack, false },
    CellCase { "top_left_corner", 1, 1, 16, 0, kBlack, { 255, 255, 192 }, true },
    CellCase { "bottom_right_corner", 10, 20, 0, 13, kBlack, { 0, 0, 192 }, true },
    CellCase { "same_colour_is_not_set", 10, 20, 3, 0, kYellow, kYellow, false }),
    [](const auto& info) { return info.param.name; });

TEST_F(RefreshScreenTest, empty_well_blacks_every_board_cell_and_leaves_the_preview)
{
    paintWholeBoard(kMagenta);
    // A preview cell in a colour of its own shows whether the refresh goes past the 200 board
    // cells.
    grid.setBackColor(CellGrid::previewIndex(1, 1), kYellow);
    grid.clearChanged();

    refresh();

    for (int number = 1; number <= CellGrid::kBoardCount; ++number)
        EXPECT_EQ(grid.Part(number).back, kBlack) << "Part " << number;
    EXPECT_EQ(grid.changed().size(), std::size_t(CellGrid::kBoardCount));
    EXPECT_EQ(grid.Next_One(1).back, kYellow);
}

// Rows 3, 6 and so on up to 18 hold falling cells, the other rows settled ones. (column + row) %
// 17 stays within 0 to 16 and is 0 at column 7 of row 10, so an empty cell takes part too.
TEST_F(RefreshScreenTest, second_identical_refresh_changes_nothing)
{
    for (int column = 1; column <= kWellColumns; ++column) {
        for (int row = 1; row <= kWellRows; ++row) {
            // A falling cell never lies on a settled one while a game runs.
            if (row % 3 == 0)
                falling[column][row] = CellValue(column);
            else
                settled[column][row] = CellValue((column + row) % 17);
        }
    }
    refresh();
    // If the first refresh changed nothing, the final check would pass without proving anything.
    ASSERT_FALSE(grid.changed().empty());
    grid.clearChanged();

    refresh();

    EXPECT_TRUE(grid.changed().empty());
}

TEST_F(RefreshScreenTest, only_cells_whose_colour_differs_are_listed)
{
    paintWholeBoard(kBlack);
    grid.setBackColor(CellGrid::boardIndex(2, 20), kRed);
    grid.setBackColor(CellGrid::boardIndex(9, 1), kBlue);
    grid.clearChanged();
    settled[2][20] = 1; // already red
    settled[3][20] = 1; // black -> red
    falling[9][1] = 0;  // blue -> black

    refresh();

    // The cell turned red has index 192 and the one turned black index 8, so the list follows the
    // order of writing, not of indexes: the settled colour goes in before the empty cell is
    // blacked.
    EXPECT_EQ(grid.changed(), (std::vector<int> { CellGrid::boardIndex(3, 20), CellGrid::boardIndex(9, 1) }));
}

// Fills column 0, the columns past 10 and row 0 of both layers and leaves the well empty. By the
// board's numbering, column 0 of row 5 would come out as Part(40), the last cell of row 4, so a
// margin that was read could colour a real cell.
TEST_F(RefreshScreenTest, margins_outside_the_well_are_never_shown)
{
    for (int row = 0; row < kLayerRows; ++row) {
        settled[0][row] = 1;
        falling[0][row] = 1;
        for (int column = kWellColumns + 1; column < kLayerColumns; ++column) {
            settled[column][row] = 2;
            falling[column][row] = 2;
        }
    }
    for (int column = 0; column < kLayerColumns; ++column) {
        settled[column][0] = 4;
        falling[column][0] = 4;
    }

    refresh();

    EXPECT_TRUE(grid.changed().empty());
    for (int number = 1; number <= CellGrid::kBoardCount; ++number)
        EXPECT_EQ(grid.Part(number).back, kBlack) << "Part " << number;
}

TEST_F(RefreshScreenTest, colours_come_from_the_palette_given)
{
    Palette colors {};
    colors[5] = { 1, 2, 3 };
    settled[4][4] = 5;

    RefreshScreen(grid, settled, falling, colors);

    // Column 4 of row 4 is (4 - 1) * 10 + 4 = 34.
    EXPECT_EQ(grid.Part(34).back, (Rgb { 1, 2, 3 }));
}

struct PreviewCase {
    std::string name;
    std::vector<std::pair<int, int>> cells; // (column, row) of NextPart
    CellValue value;
    std::vector<int> colouredNumbers;       // Next_One numbers expected in the piece's colour
};

class PaintPreviewTest : public testing::TestWithParam<PreviewCase> { };

TEST_P(PaintPreviewTest, piece_shown_from_the_top_left_and_the_rest_black)
{
    const PreviewCase& c = GetParam();
    CellGrid grid;
    // Blue beforehand means that a cell which should turn black but is never written is noticed.
    for (int number = 1; number <= CellGrid::kPreviewCount; ++number)
        grid.setBackColor(CellGrid::kBoardCount + number - 1, kBlue);
    // Marks a board cell, which painting the preview must leave alone.
    grid.setBackColor(CellGrid::boardIndex(1, 1), kRed);
    Pattern next {};
    for (auto [column, row] : c.cells)
        next[column][row] = c.value;
    next[0][0] = 9; // the pattern's margin row and column are never shown
    next[0][2] = 9;
    next[2][0] = 9;

    PaintPreview(grid, next, kPalette);

    for (int number = 1; number <= CellGrid::kPreviewCount; ++number) {
        const bool coloured = std::find(c.colouredNumbers.begin(), c.colouredNumbers.end(), number) != c.colouredNumbers.end();
        EXPECT_EQ(grid.Next_One(number).back, coloured ? kPalette[c.value] : kBlack) << "Next_One " << number;
    }
    EXPECT_EQ(grid.Part(1).back, kRed);
}

// Pattern cell (column, row) belongs to number (row - 1) * 4 + column. The foot of the ell at (2,
// 3) gives 10; with column and row swapped it would be 7, which the symmetrical corners could not
// reveal.
INSTANTIATE_TEST_SUITE_P(PaintPreview, PaintPreviewTest, testing::Values(
    PreviewCase { "single_yellow_cell", { { 1, 1 } }, 3, { 1 } },
    PreviewCase { "tee", { { 2, 1 }, { 1, 2 }, { 2, 2 }, { 3, 2 } }, 1, { 2, 5, 6, 7 } },
    PreviewCase { "tall_ell_keeps_column_and_row_apart", { { 1, 1 }, { 1, 2 }, { 1, 3 }, { 2, 3 } }, 2, { 1, 5, 9, 10 } },
    PreviewCase { "four_tall_bar", { { 1, 1 }, { 1, 2 }, { 1, 3 }, { 1, 4 } }, 5, { 1, 5, 9, 13 } },
    PreviewCase { "far_corners", { { 4, 1 }, { 1, 4 }, { 4, 4 } }, 7, { 4, 13, 16 } }),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace spadorn
