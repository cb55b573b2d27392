// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/cell_grid.h"
#include "display_printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace spadorn {
namespace {

// Checks how a CellGrid of 200 board cells and 16 preview cells places, numbers, styles and tracks
// its cells. Geometry tables cover a new grid and one after LayOutBoard, which shrinks board cells
// from 375 to 360 and takes off their borders. The numbering tests tie the 1-based Part and
// Next_One numbers to the indexes that the setters take. The rest compares changed(), which holds
// the cells that differ from their state at the last clearChanged(), or at creation if there was
// none.
enum class Grid { Board, Preview };

struct GeometryCase {
    std::string name;
    Grid grid;
    int number;
    int left;
    int top;
    // One value serves for width and height, as the cells in the tables are square.
    int size;
    bool hasBorder;
    CellStyle style;
};

// Both accessors count from 1, so number 1 is the top left cell of either grid and the Grid value
// decides which one is meant.
const Cell& numbered(const CellGrid& grid, Grid which, int number)
{
    return which == Grid::Board ? grid.Part(number) : grid.Next_One(number);
}

void expectGeometry(const Cell& cell, const GeometryCase& expected)
{
    EXPECT_EQ(cell.left, expected.left);
    EXPECT_EQ(cell.top, expected.top);
    EXPECT_EQ(cell.width, expected.size);
    EXPECT_EQ(cell.height, expected.size);
    EXPECT_EQ(cell.hasBorder, expected.hasBorder);
    // The border colour is compared only where a border is expected; a case without one leaves
    // cell.border unchecked.
    if (expected.hasBorder) {
        EXPECT_EQ(cell.border, kBlack);
    }
    EXPECT_EQ(cell.style, expected.style);
    // Neither creation nor the board layout may paint a cell, so black is expected in every case.
    EXPECT_EQ(cell.back, kBlack);
}

class CreatedCellGeometry : public testing::TestWithParam<GeometryCase> { };

TEST_P(CreatedCellGeometry, cell_stands_where_it_was_created)
{
    const CellGrid grid;
    expectGeometry(numbered(grid, GetParam().grid, GetParam().number), GetParam());
}

// Part n is column (n - 1) % 10 + 1 of row (n - 1) / 10 + 1; Next_One likewise on a 4 x 4 grid.
INSTANTIATE_TEST_SUITE_P(Cells, CreatedCellGeometry, testing::Values(
    GeometryCase { "Part1_top_left", Grid::Board, 1, 2520, 360, 375, true, CellStyle::RoundedSquare },
    GeometryCase { "Part10_top_right", Grid::Board, 10, 5760, 360, 375, true, CellStyle::RoundedSquare },
    GeometryCase { "Part11_second_row", Grid::Board, 11, 2520, 720, 375, true, CellStyle::RoundedSquare },
    GeometryCase { "Part200_bottom_right", Grid::Board, 200, 5760, 7200, 375, true, CellStyle::RoundedSquare },
    GeometryCase { "Next_One1", Grid::Preview, 1, 540, 2040, 375, true, CellStyle::RoundedRectangle },
    GeometryCase { "Next_One4", Grid::Preview, 4, 1620, 2040, 375, true, CellStyle::RoundedRectangle },
    GeometryCase { "Next_One5", Grid::Preview, 5, 540, 2400, 375, true, CellStyle::RoundedRectangle },
    GeometryCase { "Next_One16", Grid::Preview, 16, 1620, 3120, 375, true, CellStyle::RoundedRectangle }),
    [](const auto& info) { return info.param.name; });

class LaidOutCellGeometry : public testing::TestWithParam<GeometryCase> { };

// Positions stay as created: Part(1) keeps left 2520 and top 360 while its size drops from 375 to
// 360. The preview rows of the table repeat the created values, border included.
TEST_P(LaidOutCellGeometry, start_up_layout_shrinks_only_the_board)
{
    CellGrid grid;
    grid.LayOutBoard();
    expectGeometry(numbered(grid, GetParam().grid, GetParam().number), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cells, LaidOutCellGeometry, testing::Values(
    GeometryCase { "Part1_top_left", Grid::Board, 1, 2520, 360, 360, false, CellStyle::RoundedSquare },
    GeometryCase { "Part10_top_right", Grid::Board, 10, 5760, 360, 360, false, CellStyle::RoundedSquare },
    GeometryCase { "Part191_bottom_left", Grid::Board, 191, 2520, 7200, 360, false, CellStyle::RoundedSquare },
    GeometryCase { "Part200_bottom_right", Grid::Board, 200, 5760, 7200, 360, false, CellStyle::RoundedSquare },
    GeometryCase { "Next_One1_unchanged", Grid::Preview, 1, 540, 2040, 375, true, CellStyle::RoundedRectangle },
    GeometryCase { "Next_One16_unchanged", Grid::Preview, 16, 1620, 3120, 375, true, CellStyle::RoundedRectangle }),
    [](const auto& info) { return info.param.name; });

// Addresses are compared rather than values, because two different cells can hold equal data.
// Column 4 of row 17, for example, is Part(164).
TEST(CellGridNumbering, game_numbers_and_indexes_name_the_same_cells)
{
    const CellGrid grid;
    for (int row = 1; row <= kWellRows; ++row) {
        for (int column = 1; column <= kWellColumns; ++column) {
            const int number = (row - 1) * 10 + column;
            EXPECT_EQ(&grid.Part(number), &grid.cell(CellGrid::boardIndex(column, row))) << "Part " << number;
        }
    }
    // A preview row has 4 cells, so column 2 of row 3 is Next_One(10).
    for (int row = 1; row <= 4; ++row) {
        for (int column = 1; column <= 4; ++column) {
            const int number = (row - 1) * 4 + column;
            EXPECT_EQ(&grid.Next_One(number), &grid.cell(CellGrid::previewIndex(column, row))) << "Next_One " << number;
        }
    }
}

// Columns start 360 apart in both grids. A laid out board cell is 360 wide and ends where the next
// begins, Part(1) running from 2520 to 2880. A preview cell keeps its 375, so Next_One(1) reaches
// 540 + 375 = 915, which is 15 past the 900 where Next_One(2) starts.
TEST(CellGridNumbering, laid_out_board_cells_tile_the_well_and_preview_cells_overlap_by_15)
{
    CellGrid grid;
    grid.LayOutBoard();
    for (int row = 1; row <= kWellRows; ++row) {
        for (int column = 1; column <= kWellColumns; ++column) {
            const Cell& cell = grid.cell(CellGrid::boardIndex(column, row));
            // The last column and the last row have no neighbour to compare with; without these
            // guards the loop would ask for column 11 or row 21.
            if (column < kWellColumns) {
                EXPECT_EQ(cell.left + cell.width, grid.cell(CellGrid::boardIndex(column + 1, row)).left);
            }
            if (row < kWellRows) {
                EXPECT_EQ(cell.top + cell.height, grid.cell(CellGrid::boardIndex(column, row + 1)).top);
            }
        }
    }
    for (int row = 1; row <= 4; ++row) {
        for (int column = 1; column <= 4; ++column) {
            const Cell& cell = grid.cell(CellGrid::previewIndex(column, row));
            if (column < 4) {
                EXPECT_EQ(cell.left + cell.width - grid.cell(CellGrid::previewIndex(column + 1, row)).left, 15);
            }
            if (row < 4) {
                EXPECT_EQ(cell.top + cell.height - grid.cell(CellGrid::previewIndex(column, row + 1)).top, 15);
            }
        }
    }
}

constexpr Rgb kRed { 255, 0, 0 };
constexpr Rgb kBlue { 0, 0, 255 };
// Board cells take indexes 0 to 199, so Next_One(1) is index 200.
constexpr int kFirstPreview = CellGrid::kBoardCount;

struct ChangeCase {
    std::string name;
    // Runs on a new grid, so its changes are measured against the created state until it calls
    // clearChanged() itself.
    std::function<void(CellGrid&)> act;
    // Indexes, not game numbers. Whole vectors are compared, so both the order and a cell listed
    // twice would matter.
    std::vector<int> expected;
};

class ChangeList : public testing::TestWithParam<ChangeCase> { };

TEST_P(ChangeList, lists_each_really_changed_cell_once_in_order_of_first_change)
{
    CellGrid grid;
    // Creating the grid must not count as a change, or the expected lists below would not hold.
    ASSERT_TRUE(grid.changed().empty());
    GetParam().act(grid);
    EXPECT_EQ(grid.changed(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(CellGrid, ChangeList, testing::Values(
    ChangeCase { "same_colour_is_no_change", [](CellGrid& g) { g.setBackColor(0, kBlack); }, {} },
    ChangeCase { "colour_changes_listed_once",
        [](CellGrid& g) { g.setBackColor(7, kRed); g.setBackColor(3, kRed); g.setBackColor(7, kBlue); g.setBackColor(7, kRed); },
        { 7, 3 } },
    ChangeCase { "colour_changed_and_back_is_no_change",
        [](CellGrid& g) { g.setBackColor(5, kRed); g.setBackColor(6, kRed); g.setBackColor(5, kBlack); }, { 6 } },
    ChangeCase { "changed_back_after_the_list_was_taken_is_a_change",
        [](CellGrid& g) { g.setBackColor(5, kRed); g.clearChanged(); g.setBackColor(5, kBlack); }, { 5 } },
    ChangeCase { "style_and_geometry_changed_and_back_is_no_change",
        [](CellGrid& g) {
            // Index 8 is column 9 of row 1, created at left 2520 + 8 * 360 = 5400, so the last two
            // calls restore exactly what a new grid holds. Style and geometry must both match
            // again before the cell drops off the list.
            g.setStyle(8, CellStyle::Circle);
            g.setGeometry(8, 0, 0, 1, 1, false);
            g.setStyle(8, CellStyle::RoundedSquare);
            g.setGeometry(8, 5400, 360, 375, 375, true);
        },
        {} },
    ChangeCase { "same_style_is_no_change",
        [](CellGrid& g) { g.setStyle(0, CellStyle::RoundedSquare); g.setStyle(kFirstPreview, CellStyle::RoundedRectangle); }, {} },
    ChangeCase { "style_change_listed",
        [](CellGrid& g) { g.setStyle(kFirstPreview, CellStyle::Circle); g.setStyle(199, CellStyle::Rectangle); },
        { kFirstPreview, 199 } },
    ChangeCase { "same_geometry_is_no_change",
        [](CellGrid& g) { g.setGeometry(0, 2520, 360, 375, 375, true); }, {} },
    ChangeCase { "border_alone_is_a_change",
        [](CellGrid& g) { g.setGeometry(0, 2520, 360, 375, 375, false); }, { 0 } },
    ChangeCase { "each_geometry_field_is_a_change",
        [](CellGrid& g) {
            // Each call departs from the created geometry in a single field and by one: left 2881
            // instead of 2880 for index 1, then top, width and height for indexes 2 to 4.
            g.setGeometry(1, 2881, 360, 375, 375, true);
            g.setGeometry(2, 3240, 361, 375, 375, true);
            g.setGeometry(3, 3600, 360, 374, 375, true);
            g.setGeometry(4, 3960, 360, 375, 374, true);
        },
        { 1, 2, 3, 4 } },
    ChangeCase { "colour_style_and_geometry_of_one_cell_listed_once",
        [](CellGrid& g) {
            g.setBackColor(42, kRed);
            g.setStyle(42, CellStyle::Circle);
            g.setGeometry(42, 0, 0, 1, 1, false);
        },
        { 42 } },
    ChangeCase { "cleared_list_takes_new_changes_again",
        [](CellGrid& g) {
            // Clearing makes red the state to compare with, so setting cell 10 to red again is no
            // change, while cell 9 turns blue and is listed.
            g.setBackColor(9, kRed);
            g.setBackColor(10, kRed);
            g.clearChanged();
            g.setBackColor(10, kRed);
            g.setBackColor(9, kBlue);
        },
        { 9 } },
    ChangeCase { "second_board_layout_changes_nothing",
        [](CellGrid& g) { g.LayOutBoard(); g.clearChanged(); g.LayOutBoard(); }, {} }),
    [](const auto& info) { return info.param.name; });

// Counts up from first: indexRange(200, 16) gives 200 to 215, and a count of 0 gives an empty
// list.
std::vector<int> indexRange(int first, int count)
{
    std::vector<int> indexes;
    for (int index = first; index < first + count; ++index)
        indexes.push_back(index);
    return indexes;
}

TEST(CellGridLayout, board_layout_lists_the_200_board_cells_in_number_order)
{
    CellGrid grid;
    grid.LayOutBoard();
    // Size and border change for each board cell, so all 200 are listed. As the list keeps the
    // order of first change, this also fixes that the layout runs from index 0 up to 199.
    EXPECT_EQ(grid.changed(), indexRange(0, CellGrid::kBoardCount));
    grid.clearChanged();
    EXPECT_TRUE(grid.changed().empty());
}

class AllStyles : public testing::TestWithParam<CellStyle> { };

TEST_P(AllStyles, shape_command_reshapes_all_216_cells_and_keeps_their_colours)
{
    CellGrid grid;
    grid.LayOutBoard();
    // These two cells are Part(164) and Next_One(10), which are read back by number below.
    grid.setBackColor(CellGrid::boardIndex(4, 17), kRed);
    grid.setBackColor(CellGrid::previewIndex(2, 3), kBlue);
    grid.setAllStyles(CellStyle::RoundedRectangle); // a style neither grid had for all its cells
    // Drops the layout, colour and style changes made so far, so the list afterwards comes from
    // the second setAllStyles alone.
    grid.clearChanged();

    grid.setAllStyles(GetParam());

    EXPECT_EQ(grid.changed(), indexRange(0, CellGrid::kCount)) << "Part(1..200), then Next_One(1..16)";
    for (int index = 0; index < CellGrid::kCount; ++index)
        EXPECT_EQ(grid.cell(index).style, GetParam()) << "cell " << index;
    EXPECT_EQ(grid.Part(164).back, kRed);
    EXPECT_EQ(grid.Next_One(10).back, kBlue);
    EXPECT_EQ(grid.Part(1).back, kBlack);
    EXPECT_EQ(grid.Part(1).width, 360);
    EXPECT_EQ(grid.Next_One(1).width, 375);
}

// RoundedRectangle is left out because the test sets it beforehand; with it no cell would change
// and the list would stay empty.
INSTANTIATE_TEST_SUITE_P(CellGrid, AllStyles,
    testing::Values(CellStyle::Rectangle, CellStyle::Circle, CellStyle::RoundedSquare));

TEST(CellGridStyles, rounded_square_on_a_new_grid_changes_only_the_preview)
{
    CellGrid grid;
    // A new board already has RoundedSquare while the preview starts as RoundedRectangle, so only
    // indexes 200 to 215 differ.
    grid.setAllStyles(CellStyle::RoundedSquare);
    EXPECT_EQ(grid.changed(), indexRange(kFirstPreview, CellGrid::kPreviewCount));
    EXPECT_EQ(grid.Next_One(16).style, CellStyle::RoundedSquare);
}

} // namespace
} // namespace spadorn
