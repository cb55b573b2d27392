// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/engine/engine_fixture.h"

namespace spadorn::test {
namespace {

// Shifts a piece one column to the left or right and checks that only a wall or a settled cell
// directly beside one of its occupied cells stops it. Each case builds its own falling and settled
// layers, calls MoveLeft or MoveRight once and compares the outcome with a copy of the earlier
// state. The flag for the chosen side has to agree with whether the piece moved.
enum class Side { Left, Right };

struct MoveCase {
    const char* name;
    Side side;
    int kind;
    int left;
    int top;
    // Can lie in an empty cell of the piece's box: kind 1 at (4, 5) has its top cell at (5, 5), so
    // a settled cell at (4, 5) blocks it on the left although it is inside the box.
    CellList settled;
    // Expected both as a shifted layer and as the value of CanMoveLeft or CanMoveRight.
    bool moves;
};

class SidewaysMove : public EngineTest, public ::testing::WithParamInterface<MoveCase> { };

TEST_P(SidewaysMove, shifts_the_piece_one_column_unless_a_wall_or_a_cell_beside_it_blocks)
{
    const MoveCase& c = GetParam();
    startUp();
    placePiece(c.kind, c.left, c.top);
    state().SettledCells = layerWith(c.settled);
    state().CanFall = false; // moves do not look at it
    const GameState before = state();

    if (c.side == Side::Left)
        engine.MoveLeft();
    else
        engine.MoveRight();

    const int step = c.side == Side::Left ? -1 : 1;
    // A blocked piece must stay whole: no cell may move, not even one with free space beside it.
    const Layer expected = c.moves ? placed(c.kind, c.left + step, c.top) : before.FallingCells;
    EXPECT_EQ(state().FallingCells, expected) << picture(state().FallingCells);
    EXPECT_EQ(c.side == Side::Left ? state().CanMoveLeft : state().CanMoveRight, c.moves);
    EXPECT_EQ(state().SettledCells, before.SettledCells);
    // A move changes only the position, so the pattern and its size must stay as they were for
    // later turns.
    EXPECT_EQ(state().CurrentPart, before.CurrentPart);
    EXPECT_EQ(state().PartWidth, before.PartWidth);
    EXPECT_EQ(state().PartHeight, before.PartHeight);
}

// Kind 1 at (4, 5) holds (5, 5) and (4..6, 6); its box cells (4, 5) and (6, 5) are empty.
INSTANTIATE_TEST_SUITE_P(Cases, SidewaysMove,
    ::testing::Values(MoveCase { "left_into_free_space", Side::Left, 1, 4, 5, {}, true },
        MoveCase { "left_against_the_wall", Side::Left, 5, 1, 5, {}, false },
        MoveCase { "left_next_to_the_wall", Side::Left, 5, 2, 5, {}, true },
        MoveCase { "left_blocked_beside_the_bottom_row", Side::Left, 1, 4, 5, { { 3, 6 } }, false },
        MoveCase { "left_blocked_beside_the_top_cell", Side::Left, 1, 4, 5, { { 4, 5 } }, false },
        MoveCase { "left_not_blocked_diagonally", Side::Left, 1, 4, 5, { { 3, 5 }, { 3, 7 } }, true },
        MoveCase { "left_while_resting_on_the_floor", Side::Left, 4, 3, 19, { { 5, 19 } }, true },
        MoveCase { "right_into_free_space", Side::Right, 1, 4, 5, {}, true },
        MoveCase { "right_against_the_wall", Side::Right, 1, 8, 5, {}, false },
        MoveCase { "right_next_to_the_wall", Side::Right, 1, 7, 5, {}, true },
        MoveCase { "right_blocked_beside_the_bottom_row", Side::Right, 1, 4, 5, { { 7, 6 } }, false },
        MoveCase { "right_blocked_beside_the_top_cell", Side::Right, 1, 4, 5, { { 6, 5 } }, false },
        MoveCase { "right_not_blocked_diagonally", Side::Right, 1, 4, 5, { { 7, 5 }, { 7, 7 } }, true },
        MoveCase { "right_while_resting_on_the_stack", Side::Right, 2, 3, 10, { { 3, 13 } }, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, moves_without_a_falling_piece_change_nothing)
{
    startUp();
    // Gaps on both sides of the filled cells would show at once if a move shifted the settled
    // layer.
    state().SettledCells = layerFrom(20, { "X.X.X.X.X." });
    const GameState before = state();

    engine.MoveLeft();
    engine.MoveRight();

    EXPECT_EQ(state().FallingCells, before.FallingCells);
    EXPECT_EQ(state().SettledCells, before.SettledCells);
}

} // namespace
} // namespace spadorn::test
