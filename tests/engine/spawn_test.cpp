// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/engine/engine_fixture.h"

namespace spadorn::test {
namespace {

// A running game with an empty well and the given kind waiting.
class SpawnTest : public EngineTest {
protected:
    // Two draws are queued at different moments. The first is used up by RandomBlock for the
    // waiting piece, and the second stays queued for the CreatePart call of the test, which draws
    // the piece after it. The advanced set must be selected before that, since the draws are
    // scaled for 20 kinds: kind 5 gives 4.5 / 20 = 0.225.
    void prepare(int waitingKind, int followingKind)
    {
        startUp();
        engine.SelectPieceSet(PieceSet::Advanced);
        state().NextPart = {};
        platform.queueRandom(drawForKind(waitingKind, 20));
        engine.RandomBlock();
        state().GameRunning = true;
        // Both flags are set to the opposite of what a spawn must leave behind, so the tests can
        // tell that CreatePart changed them.
        state().NeedNewPart = true;
        state().CanFall = false;
        platform.queueRandom(drawForKind(followingKind, 20));
    }
};

class SpawnKind : public SpawnTest, public ::testing::WithParamInterface<int> { };

// The left column is 8 minus the width: a piece 3 wide starts in column 5 and a bar 1 wide in
// column 7, and both end in column 7.
TEST_P(SpawnKind, places_the_waiting_piece_with_its_right_edge_in_column_7)
{
    const int kind = GetParam();
    // Kind 17 is a single cell, so anything left over from the larger waiting pattern would show
    // up in the preview. Its value is 3, which is the colour expected in the first preview cell,
    // with the other fifteen black.
    prepare(kind, 17);

    engine.CreatePart();

    const int width = expectedPiece(kind).width;
    EXPECT_EQ(state().FallingCells, placed(kind, 8 - width, 1)) << picture(state().FallingCells);
    EXPECT_EQ(state().CurrentPart, expectedPattern(kind));
    EXPECT_EQ(state().PartWidth, width);
    EXPECT_EQ(state().PartHeight, expectedPiece(kind).height);
    EXPECT_FALSE(state().NeedNewPart);
    EXPECT_TRUE(state().CanFall);
    EXPECT_TRUE(state().GameRunning);
    EXPECT_EQ(platform.gameOverBoxes(), 0);
    // The old pattern is cleared before the next piece is drawn into it.
    EXPECT_EQ(state().NextPartNo, 17);
    EXPECT_EQ(state().NextPart, expectedPattern(17));
    EXPECT_EQ(grid.Next_One(1).back, kExpectedColors[3]);
    for (int number = 2; number <= 16; ++number)
        EXPECT_EQ(grid.Next_One(number).back, kBlack) << "Next_One(" << number << ")";
}

INSTANTIATE_TEST_SUITE_P(AllKinds, SpawnKind, ::testing::Range(1, 21));

// The cells are given as literal (column, row) pairs, so the spawn position is also checked
// without the width formula used above.
struct SpawnCellsCase {
    int kind;
    CellList cells;
};

class SpawnCells : public SpawnTest, public ::testing::WithParamInterface<SpawnCellsCase> { };

TEST_P(SpawnCells, fills_exactly_these_cells)
{
    const SpawnCellsCase& c = GetParam();
    prepare(c.kind, 1);

    engine.CreatePart();

    EXPECT_EQ(state().FallingCells, layerWith(c.cells, expectedPiece(c.kind).value)) << picture(state().FallingCells);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpawnCells,
    ::testing::Values(SpawnCellsCase { 5, { { 7, 1 }, { 7, 2 }, { 7, 3 }, { 7, 4 } } },
        SpawnCellsCase { 9, { { 5, 1 }, { 7, 1 }, { 5, 2 }, { 6, 2 }, { 7, 2 } } },
        SpawnCellsCase { 4, { { 6, 1 }, { 7, 1 }, { 6, 2 }, { 7, 2 } } }, SpawnCellsCase { 17, { { 7, 1 } } }));

struct EndTestCase {
    const char* name;
    int kind;
    CellList settled;
    CellList fallingBefore; // stray falling cells, to probe the rows the end test reads
    bool gameOver;
};

class EndTest : public SpawnTest, public ::testing::WithParamInterface<EndTestCase> { };

// An overlap is judged by cells, not by the box. Kind 9 covers columns 5 to 7 with a hole at (6,
// 1), so a settled cell in the hole is harmless while one at (5, 1) ends the game. Kind 17 spawns
// at (7, 1), far from the stray pairs in rows 19 and 20, so those cases depend on the rows being
// read and not on the new piece.
TEST_P(EndTest, only_cells_occupied_in_both_layers_in_rows_1_to_19_end_the_game)
{
    const EndTestCase& c = GetParam();
    prepare(c.kind, 1);
    state().SettledCells = layerWith(c.settled, 2);
    for (auto [column, row] : c.fallingBefore)
        state().FallingCells[column][row] = 3;
    // The expected layer keeps the stray cells next to the new piece, because a spawn adds to the
    // falling layer without clearing it.
    Layer expectedFalling = placed(c.kind, 8 - expectedPiece(c.kind).width, 1);
    for (auto [column, row] : c.fallingBefore)
        expectedFalling[column][row] = 3;

    engine.CreatePart();

    EXPECT_EQ(platform.gameOverBoxes(), c.gameOver ? 1 : 0);
    EXPECT_EQ(state().GameRunning, !c.gameOver);
    EXPECT_FALSE(engine.isGameOverBoxOpen());
    EXPECT_EQ(state().FallingCells, expectedFalling) << "the piece stays where it was placed";
    EXPECT_EQ(state().SettledCells, layerWith(c.settled, 2));
}

INSTANTIATE_TEST_SUITE_P(Cases, EndTest,
    ::testing::Values(EndTestCase { "settled_cell_in_the_gap_of_the_box", 9, { { 6, 1 } }, {}, false },
        EndTestCase { "settled_cell_under_an_occupied_top_cell", 9, { { 5, 1 } }, {}, true },
        EndTestCase { "settled_cell_under_an_occupied_bottom_cell", 9, { { 7, 2 } }, {}, true },
        EndTestCase { "settled_cell_just_below_the_piece", 9, { { 6, 3 } }, {}, false },
        EndTestCase { "bar_overlaps_in_row_4", 5, { { 7, 4 } }, {}, true },
        EndTestCase { "bar_has_a_settled_cell_under_it", 5, { { 7, 5 }, { 1, 1 } }, {}, false },
        EndTestCase { "overlap_in_row_19_counts", 17, { { 2, 19 } }, { { 2, 19 } }, true },
        EndTestCase { "overlap_in_row_20_is_not_read", 17, { { 2, 20 } }, { { 2, 20 } }, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpawnTest, game_running_is_cleared_only_after_the_box_is_closed)
{
    prepare(5, 1);
    // The bar spawns in column 7, rows 1 to 4, so this one settled cell is enough to end the game.
    state().SettledCells[7][1] = 2;
    bool runningDuringBox = false;
    bool openDuringBox = false;
    // The callback runs inside CreatePart while the box is open, the one moment at which these two
    // values can be seen. It only records them, and the checks follow once the call has returned.
    platform.onGameOver([&] {
        runningDuringBox = state().GameRunning;
        openDuringBox = engine.isGameOverBoxOpen();
    });

    engine.CreatePart();

    EXPECT_TRUE(runningDuringBox);
    EXPECT_TRUE(openDuringBox);
    EXPECT_FALSE(engine.isGameOverBoxOpen());
    EXPECT_FALSE(state().GameRunning);
    // The spawn counts as done even when it ends the game, so no further piece is requested.
    EXPECT_FALSE(state().NeedNewPart);
}

} // namespace
} // namespace spadorn::test
