// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/engine/engine_fixture.h"

namespace spadorn::test {
namespace {

// Puts a piece and some settled cells into the engine state and runs the three falling steps one
// at a time: the check that sets CanFall, the move down by one row, and the stop that merges the
// piece into the settled layer. Each step is called directly, so no test depends on a tick having
// run the others first.
struct FallCase {
    const char* name;
    int kind; // 0: no falling piece
    int left;
    int top;
    // May include cells inside the piece's box where the piece itself is empty.
    CellList settled;
    bool canFall;
};

class CheckFallDown : public EngineTest, public ::testing::WithParamInterface<FallCase> { };

TEST_P(CheckFallDown, tests_only_the_occupied_cells_of_the_piece)
{
    const FallCase& c = GetParam();
    startUp();
    // For kind 0 the falling layer stays empty, and left and top are unused.
    if (c.kind != 0)
        placePiece(c.kind, c.left, c.top);
    state().SettledCells = layerWith(c.settled);
    // Starts from the opposite of the expected answer, so the case passes only if CheckFallDown
    // writes the flag.
    state().CanFall = !c.canFall;
    const Layer falling = state().FallingCells;

    engine.CheckFallDown();

    EXPECT_EQ(state().CanFall, c.canFall);
    EXPECT_EQ(state().FallingCells, falling);
}

// Kind 6 at (4, 10) holds (5, 10), (4, 11), (5, 11), (4, 12); its box corner (5, 12) is empty.
INSTANTIATE_TEST_SUITE_P(Cases, CheckFallDown,
    ::testing::Values(FallCase { "bottom_cell_in_row_20", 5, 3, 17, {}, false },
        FallCase { "bottom_cell_in_row_19_over_empty_row_20", 5, 3, 16, {}, true },
        FallCase { "settled_cell_in_the_empty_corner_below_the_right_column", 6, 4, 10, { { 5, 12 } }, false },
        FallCase { "settled_cell_below_the_bottom_left_cell", 6, 4, 10, { { 4, 13 } }, false },
        FallCase { "settled_cell_below_the_empty_corner", 6, 4, 10, { { 5, 13 } }, true },
        FallCase { "settled_cell_diagonally_below", 6, 4, 10, { { 6, 12 }, { 3, 13 } }, true },
        FallCase { "no_falling_piece", 0, 0, 0, { { 4, 20 } }, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, block_down_moves_the_whole_layer_one_row)
{
    startUp();
    placePiece(9, 2, 1);

    engine.BlockDown();

    EXPECT_EQ(state().FallingCells, placed(9, 2, 2)) << picture(state().FallingCells);
}

// With no piece to move, the settled cell in the bottom row must not be dragged along.
TEST_F(EngineTest, block_down_on_an_empty_layer_changes_nothing)
{
    startUp();
    state().SettledCells = layerWith({ { 3, 20 } });

    engine.BlockDown();

    EXPECT_EQ(state().FallingCells, Layer {});
    EXPECT_EQ(state().SettledCells, layerWith({ { 3, 20 } }));
}

TEST_F(EngineTest, block_stop_merges_the_piece_over_the_settled_cells_and_scores_4)
{
    startUp();
    placePiece(6, 4, 18);
    // One settled cell under a piece cell: the falling colour wins.
    state().SettledCells = layerFrom(18, { "....2.....", "..........", "2........." });
    // 96 plus the 4 points for a landing gives 100, so the text also has to grow by a digit.
    texts().score = "96";
    texts().rows = "3";

    engine.BlockStop();

    EXPECT_EQ(state().FallingCells, Layer {});
    EXPECT_EQ(state().SettledCells, layerFrom(18, { "....6.....", "...66.....", "2..6......" }))
        << picture(state().SettledCells);
    EXPECT_TRUE(state().NeedNewPart);
    EXPECT_EQ(texts().score, "100");
    // No row is full after the merge, so the row count stays and no bonus is added.
    EXPECT_EQ(texts().rows, "3");
}

} // namespace
} // namespace spadorn::test
