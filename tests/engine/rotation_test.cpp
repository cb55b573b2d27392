// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/engine/engine_fixture.h"

#include <algorithm>

namespace spadorn::test {
namespace {

// Puts a pattern given as rows (top first, 'X' occupied) in the well as the falling piece.
void placeShape(GameState& state, const std::vector<std::string_view>& rows, CellValue value, int left, int top)
{
    // Both layers are emptied first because the loop below writes occupied cells only, so cells of
    // an earlier piece would otherwise remain. PartLeft and PartTop are not written here.
    state.CurrentPart = {};
    state.FallingCells = {};
    state.PartHeight = static_cast<int>(rows.size());
    // The width comes from the first row, so the list needs at least one row and the other rows
    // must be no shorter than it.
    state.PartWidth = static_cast<int>(rows.front().size());
    for (int r = 1; r <= state.PartHeight; ++r)
        for (int c = 1; c <= state.PartWidth; ++c)
            if (rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] == 'X') {
                state.CurrentPart[c][r] = value;
                // The corner counts as the first cell, hence the minus one: with left 4 and top 5,
                // pattern cell (3, 2) goes to column 6, row 6.
                state.FallingCells[left + c - 1][top + r - 1] = value;
            }
}

// Kinds with fewer than four rows leave empty strings at the end of the table entry, and those add
// nothing to the count. Kind 2 gives 1 + 1 + 2 = 4.
int occupiedCells(int kind)
{
    int cells = 0;
    for (std::string_view row : expectedPiece(kind).rows)
        cells += static_cast<int>(std::count(row.begin(), row.end(), 'X'));
    return cells;
}

// The scan takes in the columns on both sides of the well, 0 and kWellColumns + 1, because a turn
// near a wall could leave cells there. The assertion returns from this helper at the first
// leftover cell, but the calling test carries on.
void expectRotateCellsClear(const GameState& state)
{
    for (int column = 0; column <= kWellColumns + 1; ++column)
        for (int row = 0; row < kLayerRows; ++row)
            ASSERT_EQ(state.RotateCells[column][row], 0) << "RotateCells(" << column << ", " << row << ")";
}

// A pattern cell (c, r) of a piece w wide moves to (r, w + 1 - c). Kind 2 is 2 wide, so its foot
// at (2, 3) goes to (3, 1) and its top cell (1, 1) goes to (1, 2), which gives the rows "..X" and
// "XXX".
TEST_F(EngineTest, kind_2_turns_counter_clockwise_about_its_top_left_corner)
{
    startUp();
    placePiece(2, 4, 5);
    state().CanFall = false; // a turn does not look at it

    engine.BlockRotate();

    // The expectation starts as a copy of the state after the turn, so fields that placeShape
    // leaves alone would match by themselves. That is why the corner is checked against the
    // literals 4 and 5 further down.
    GameState expected = state();
    placeShape(expected, { "..X", "XXX" }, 2, 4, 5);
    EXPECT_EQ(state().FallingCells, expected.FallingCells) << picture(state().FallingCells);
    EXPECT_EQ(state().PartWidth, 3);
    EXPECT_EQ(state().PartHeight, 2);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 2; ++r)
            EXPECT_EQ(state().CurrentPart[c][r], expected.CurrentPart[c][r]) << c << "," << r;
    EXPECT_EQ(state().PartLeft, 4);
    EXPECT_EQ(state().PartTop, 5);
    expectRotateCellsClear(state());
}

class UprightBarColumn : public EngineTest, public ::testing::WithParamInterface<int> { };

// The turned bar is four wide and keeps its left column: from column 7 it ends in column 10, the
// last one, while from column 8 it would need column 11. The range runs over columns 1 to 10, so
// both sides of the limit are covered.
TEST_P(UprightBarColumn, turns_into_its_top_row_only_from_column_7_or_further_left)
{
    const int column = GetParam();
    startUp();
    placePiece(5, column, 5);
    const GameState before = state();

    engine.BlockRotate();

    if (column <= 7) {
        GameState expected = before;
        placeShape(expected, { "XXXX" }, 5, column, 5);
        EXPECT_EQ(state().FallingCells, expected.FallingCells) << picture(state().FallingCells);
        EXPECT_EQ(state().PartWidth, 4);
        EXPECT_EQ(state().PartHeight, 1);
    } else {
        EXPECT_EQ(state().FallingCells, before.FallingCells);
        EXPECT_EQ(state().CurrentPart, before.CurrentPart);
        EXPECT_EQ(state().PartWidth, 1);
        EXPECT_EQ(state().PartHeight, 4);
    }
    expectRotateCellsClear(state());
}

INSTANTIATE_TEST_SUITE_P(Columns, UprightBarColumn, ::testing::Range(1, 11));

class LyingBarRow : public EngineTest, public ::testing::WithParamInterface<int> { };

// An upright bar needs rows row to row + 3. From row 17 it ends in row 20, the floor, and from row
// 18 it would end in row 21. Rows 14 to 20 are tried.
TEST_P(LyingBarRow, turns_upright_only_from_row_17_or_higher)
{
    const int row = GetParam();
    startUp();
    // The table lists the bar upright only, so the lying one is written out by hand. After an
    // accepted turn it must match the table's kind 5 at the same corner.
    placeShape(state(), { "XXXX" }, 5, 3, row);
    const GameState before = state();

    engine.BlockRotate();

    if (row <= 17) {
        EXPECT_EQ(state().FallingCells, placed(5, 3, row)) << picture(state().FallingCells);
        EXPECT_EQ(state().PartWidth, 1);
        EXPECT_EQ(state().PartHeight, 4);
    } else {
        EXPECT_EQ(state().FallingCells, before.FallingCells);
        EXPECT_EQ(state().CurrentPart, before.CurrentPart);
        EXPECT_EQ(state().PartWidth, 4);
        EXPECT_EQ(state().PartHeight, 1);
    }
    expectRotateCellsClear(state());
}

INSTANTIATE_TEST_SUITE_P(Rows, LyingBarRow, ::testing::Range(14, 21));

class FourTurns : public EngineTest, public ::testing::WithParamInterface<int> { };

TEST_P(FourTurns, bring_every_kind_back_and_keep_the_corner)
{
    const int kind = GetParam();
    startUp();
    placePiece(kind, 3, 5);
    // Boxes are at most four cells high and start in row 5, so they reach row 8 at the lowest. The
    // settled row is far below and must not hinder a turn.
    state().SettledCells = layerFrom(20, { "XXXXXXXXX." });

    for (int turn = 1; turn <= 4; ++turn) {
        engine.BlockRotate();
        // Odd turns swap the sides and even turns restore them: the bar of four is 4, 1, 4 and 1
        // wide after turns 1 to 4.
        const int width = turn % 2 == 0 ? expectedPiece(kind).width : expectedPiece(kind).height;
        ASSERT_EQ(state().PartWidth, width) << "after turn " << turn;
        int cells = 0;
        // Starting at the far edges lets std::min pull the values in. If the piece vanished, they
        // would stay there and the corner checks below would fail.
        int leftmost = kWellColumns;
        int topmost = kWellRows;
        for (int column = 1; column <= kWellColumns; ++column)
            for (int row = 1; row <= kWellRows; ++row)
                if (state().FallingCells[column][row] != 0) {
                    ++cells;
                    leftmost = std::min(leftmost, column);
                    topmost = std::min(topmost, row);
                }
        // The outermost occupied cells can stand for the corner of the box because each pattern in
        // the table touches all four sides of its box.
        EXPECT_EQ(leftmost, 3) << "after turn " << turn;
        EXPECT_EQ(topmost, 5) << "after turn " << turn;
        EXPECT_EQ(cells, occupiedCells(kind)) << "after turn " << turn;
    }

    EXPECT_EQ(state().FallingCells, placed(kind, 3, 5)) << picture(state().FallingCells);
    EXPECT_EQ(state().PartWidth, expectedPiece(kind).width);
    EXPECT_EQ(state().PartHeight, expectedPiece(kind).height);
    for (int c = 1; c <= expectedPiece(kind).width; ++c)
        for (int r = 1; r <= expectedPiece(kind).height; ++r)
            EXPECT_EQ(state().CurrentPart[c][r], expectedPattern(kind)[c][r]);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, FourTurns, ::testing::Range(1, 21));

TEST_F(EngineTest, the_square_turns_into_itself)
{
    startUp();
    // A 2 x 2 box at (9, 19) fills columns 9 and 10 and rows 19 and 20, so the turn is tried in
    // the bottom right corner with no room to spare.
    placePiece(4, 9, 19);
    const GameState before = state();

    engine.BlockRotate();

    EXPECT_EQ(state().FallingCells, before.FallingCells);
    EXPECT_EQ(state().CurrentPart, before.CurrentPart);
    EXPECT_EQ(state().PartWidth, 2);
    EXPECT_EQ(state().PartHeight, 2);
}

struct TurnCase {
    const char* name;
    int kind;
    int left;
    int top;
    CellList settled;
    bool turns;
};

class TurnTest : public EngineTest, public ::testing::WithParamInterface<TurnCase> { };

// Walls and floor are judged by the turned box. Kind 2 at column 9 becomes 3 wide and would reach
// column 11, so it is refused, while kind 1 at column 8 becomes 2 wide and ends in column 9. Kind
// 1 in row 19 becomes 3 high and would reach row 21, while kind 9 from row 18 ends in row 20.
TEST_P(TurnTest, a_refused_turn_leaves_the_state_as_it_was)
{
    const TurnCase& c = GetParam();
    startUp();
    placePiece(c.kind, c.left, c.top);
    state().SettledCells = layerWith(c.settled);
    const GameState before = state();

    engine.BlockRotate();

    expectRotateCellsClear(state());
    EXPECT_EQ(state().PartLeft, c.left);
    EXPECT_EQ(state().PartTop, c.top);
    EXPECT_EQ(state().SettledCells, before.SettledCells);
    if (c.turns) {
        // Inequality is enough to show that a turn took place here, since no case uses a piece
        // that looks the same after turning. The exact cells are checked by the tests above.
        EXPECT_NE(state().FallingCells, before.FallingCells);
        EXPECT_EQ(state().PartWidth, before.PartHeight);
    } else {
        EXPECT_EQ(state().FallingCells, before.FallingCells) << picture(state().FallingCells);
        EXPECT_EQ(state().CurrentPart, before.CurrentPart);
        EXPECT_EQ(state().PartWidth, before.PartWidth);
        EXPECT_EQ(state().PartHeight, before.PartHeight);
        EXPECT_EQ(state().NeedNewPart, before.NeedNewPart);
        EXPECT_EQ(state().CanFall, before.CanFall);
    }
}

// Kind 2 at (4, 5) turns into (6, 5) and (4..6, 6).
INSTANTIATE_TEST_SUITE_P(Cases, TurnTest,
    ::testing::Values(TurnCase { "free", 2, 4, 5, {}, true },
        TurnCase { "end_position_overlaps_the_stack", 2, 4, 5, { { 6, 5 } }, false },
        TurnCase { "cells_swept_on_the_way_are_not_tested", 2, 4, 5, { { 5, 5 }, { 6, 7 } }, true },
        TurnCase { "across_the_right_wall", 2, 9, 5, {}, false },
        TurnCase { "bar_of_three_across_the_right_wall", 19, 9, 5, {}, false },
        TurnCase { "wide_piece_at_the_right_wall", 1, 8, 5, {}, true },
        TurnCase { "turned_box_would_end_in_row_21", 1, 3, 19, {}, false },
        TurnCase { "turned_box_ends_in_row_20", 9, 3, 18, {}, true },
        TurnCase { "tall_piece_on_the_floor", 2, 4, 18, {}, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, a_turn_without_a_falling_piece_changes_nothing)
{
    startUp();
    state().SettledCells = layerFrom(20, { "X.X.X.X.X." });
    // The size of an upright bar is set although no falling cell exists. A turn that went by the
    // size alone would swap it to 4 x 1, which the checks below would catch.
    state().PartWidth = 1;
    state().PartHeight = 4;
    const GameState before = state();

    engine.BlockRotate();

    EXPECT_EQ(state().FallingCells, before.FallingCells);
    EXPECT_EQ(state().SettledCells, before.SettledCells);
    EXPECT_EQ(state().PartWidth, 1);
    EXPECT_EQ(state().PartHeight, 4);
    expectRotateCellsClear(state());
}

} // namespace
} // namespace spadorn::test
