// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/engine/engine_fixture.h"

#include <cmath>

namespace spadorn::test {
namespace {

// Follows the engine from start-up into new games and through the menu commands. Start-up draws
// one waiting piece; StartNewGame makes it the falling piece, draws the next one and then fills
// the debris rows, so scripted random numbers must be queued in that order. Speed and piece set
// commands stop a running game, while a debris command leaves it running and waits for the next
// game.
TEST_F(EngineTest, start_up_prepares_an_idle_program_with_one_hidden_next_piece)
{
    startUp(6);

    EXPECT_EQ(platform.randomCalls(), 1);
    EXPECT_EQ(state().NextPartNo, 6);
    EXPECT_EQ(state().NextPart, expectedPattern(6));
    EXPECT_FALSE(state().GameRunning);
    EXPECT_EQ(state().PartKinds, 7);
    EXPECT_EQ(state().FirstKind, 1);
    EXPECT_EQ(state().StartSpeed, 1);
    EXPECT_EQ(state().StartLevel, 0);
    EXPECT_EQ(state().Colors, kExpectedColors);
    for (int level = 1; level <= 10; ++level)
        EXPECT_EQ(state().SpeedTable[level], kExpectedIntervals[level]) << "level " << level;
    EXPECT_EQ(platform.tickInterval(), 500);
    EXPECT_EQ(texts().score, "0");
    EXPECT_EQ(texts().rows, "0");
    EXPECT_EQ(texts().speed, "1");
    for (int number = 1; number <= 16; ++number)
        EXPECT_EQ(grid.Next_One(number).back, kBlack) << "the preview stays black until the first game";
    EXPECT_EQ(grid.Part(1).width, 360);
    // Cell 200 is in the last of ten columns, nine widths to the right of 2520: 2520 + 3240 =
    // 5760.
    EXPECT_EQ(grid.Part(200).left, 2520 + 360 * 9);
}

// Follows the waiting piece through two games: kind 3 from start-up falls first while 6 is drawn,
// then 6 falls while 2 is drawn.
TEST_F(EngineTest, a_new_game_takes_the_waiting_piece_and_draws_the_next_one)
{
    startUp(3);
    platform.queueRandom(drawForKind(6, 7));

    engine.StartNewGame();

    EXPECT_TRUE(state().GameRunning);
    EXPECT_EQ(state().CurrentPart, expectedPattern(3));
    EXPECT_EQ(state().FallingCells, placed(3, 6, 1)) << picture(state().FallingCells);
    EXPECT_EQ(state().NextPartNo, 6);
    EXPECT_EQ(platform.randomCalls(), 2) << "no debris: one draw for the next piece only";
    EXPECT_EQ(platform.tickInterval(), 500);
    EXPECT_EQ(grid.Next_One(2).back, kExpectedColors[6]);
    EXPECT_EQ(grid.Next_One(1).back, kBlack);

    platform.queueRandom(drawForKind(2, 7));
    engine.StartNewGame();
    EXPECT_EQ(state().CurrentPart, expectedPattern(6)) << "a game started during a game keeps the drawn piece";
    EXPECT_EQ(state().NextPartNo, 2);
}

TEST_F(EngineTest, a_new_game_resets_the_texts_speed_and_counter_and_clears_the_well)
{
    startGame(1, 2);
    for (int i = 0; i < 5; ++i)
        engine.Tick();
    state().SettledCells = layerFrom(15, { "X.X.X.X.X.", "XXXX.XXXXX", "1234567...", ".........X", "X........." });
    // Stops the game, so the tick that follows does nothing; level 4 takes effect only with the
    // new game, as 350 ms.
    engine.SelectSpeed(4);
    engine.Tick();
    // Values left over from a long game; the new game must replace all three, with the speed text
    // taken from the selected level.
    texts() = { "57", "12", "9" };
    state().SpeedUpCounter = 20;
    // Colours the whole board, so that any cell the new game fails to repaint stays visible.
    for (int index = 0; index < CellGrid::kBoardCount; ++index)
        grid.setBackColor(index, { 255, 0, 0 });
    platform.queueRandom(drawForKind(5, 7));

    engine.StartNewGame();

    EXPECT_EQ(texts().score, "0");
    EXPECT_EQ(texts().rows, "0");
    EXPECT_EQ(texts().speed, "4");
    EXPECT_EQ(state().SpeedUpCounter, 0);
    EXPECT_EQ(platform.tickInterval(), 350);
    EXPECT_EQ(state().SettledCells, Layer {}) << picture(state().SettledCells);
    EXPECT_EQ(state().FallingCells, placed(2, 6, 1)) << picture(state().FallingCells);
    EXPECT_TRUE(state().CanFall);
    EXPECT_FALSE(state().NeedNewPart);
    // Black everywhere, although the new piece is already in FallingCells: it is not painted yet
    // when StartNewGame returns.
    for (int index = 0; index < CellGrid::kBoardCount; ++index)
        ASSERT_EQ(grid.cell(index).back, kBlack) << "board cell " << index << " after the well was cleared";
}

class DebrisRows : public EngineTest, public ::testing::WithParamInterface<int> { };

TEST_P(DebrisRows, fill_the_bottom_rows_cell_by_cell_from_the_random_source)
{
    const int rows = GetParam();
    startUp(1);
    engine.SelectDebrisRows(rows);
    // Goes first in the script, because the next piece is drawn before the debris.
    platform.queueRandom(drawForKind(1, 7));
    // Rows 20, 19, ... upwards, columns left to right; a varied but known pattern.
    Layer expected {};
    // Counts the draw for the next piece; the one made by start-up is subtracted in the check
    // below.
    int draws = 1;
    for (int i = 1; i <= rows; ++i)
        for (int column = 1; column <= kWellColumns; ++column) {
            ++draws;
            // In row 20 (i = 1), column 1 gives 4 % 4 = 0 and is empty, while column 2 gives 7 % 4
            // = 3 and gets colour 4 % 7 + 1 = 5.
            if ((column * 3 + i) % 4 == 0) {
                platform.queueRandom(kDebrisEmpty);
                continue;
            }
            const int color = (column + 2 * i) % 7 + 1;
            // An occupied cell takes two draws, one for being filled and one for its colour; an
            // empty cell takes only one.
            platform.queueRandoms({ kDebrisOccupied, drawForDebrisColor(color) });
            ++draws;
            expected[column][kWellRows + 1 - i] = static_cast<CellValue>(color);
        }

    engine.StartNewGame();

    EXPECT_EQ(state().SettledCells, expected) << picture(state().SettledCells);
    EXPECT_EQ(platform.randomCalls() - 1, draws);
    // An empty script together with the matching count shows that the engine drew neither fewer
    // nor more numbers than planned.
    EXPECT_EQ(platform.queuedRandoms(), 0U);
}

INSTANTIATE_TEST_SUITE_P(Levels, DebrisRows, ::testing::Values(0, 1, 3, 10));

TEST_F(EngineTest, debris_cell_is_occupied_for_draws_of_one_half_and_more_with_colours_1_to_7)
{
    startUp(1);
    engine.SelectDebrisRows(1);
    // The largest double below one half, which must still give an empty cell.
    const double belowHalf = std::nextafter(0.5, 0.0);
    const double belowOne = std::nextafter(1.0, 0.0);
    platform.queueRandom(drawForKind(1, 7));
    // Read cell by cell: 0.0 and belowHalf are empty, then come the pairs 0.5 with 0.0 for colour
    // 1, belowOne with belowOne for 7, and so on. The tiny 1e-12 keeps a draw from rounding down
    // below the border between two colours.
    platform.queueRandoms({ 0.0, belowHalf, 0.5, 0.0, belowOne, belowOne, 0.5, 1.0 / 7.0 + 1e-12, 0.5, 6.0 / 7.0 + 1e-12,
        0.6, 0.3, 0.2, 0.9, 0.1, 0.0 });

    engine.StartNewGame();

    EXPECT_EQ(state().SettledCells, layerFrom(20, { "..17273.1." })) << picture(state().SettledCells);
    EXPECT_EQ(platform.queuedRandoms(), 0U);
}

TEST_F(EngineTest, a_full_debris_row_is_removed_by_the_first_landing)
{
    startUp(5);
    engine.SelectDebrisRows(1);
    platform.queueRandom(drawForKind(1, 7));
    for (int column = 1; column <= kWellColumns; ++column)
        platform.queueRandoms({ kDebrisOccupied, drawForDebrisColor(2) });
    engine.StartNewGame();
    // Filling the debris does not remove a full row; that waits for the first landing.
    ASSERT_EQ(state().SettledCells, layerFrom(20, { "2222222222" }));

    // The limit ends the loop even if the piece never lands, and the assertion below then reports
    // it.
    for (int tick = 0; tick < 30 && !state().NeedNewPart; ++tick)
        engine.Tick();

    ASSERT_TRUE(state().NeedNewPart);
    EXPECT_EQ(texts().rows, "1");
    EXPECT_EQ(texts().score, "14");
    EXPECT_EQ(state().SpeedUpCounter, 1);
    // The bar comes to rest on the debris in rows 16 to 19 and sinks by one when row 20 goes, so
    // its top is in row 17.
    EXPECT_EQ(state().SettledCells, placed(5, 7, 17)) << picture(state().SettledCells);
}

TEST_F(EngineTest, a_speed_command_stops_the_game_and_shows_the_level_without_touching_the_interval)
{
    startGame(1, 2);
    engine.Tick();
    const Layer falling = state().FallingCells;
    const long long changes = platform.intervalChanges();

    engine.SelectSpeed(7);

    EXPECT_FALSE(state().GameRunning);
    EXPECT_EQ(state().StartSpeed, 7);
    EXPECT_EQ(texts().speed, "7");
    // The new level reaches the timer only when the next game starts.
    EXPECT_EQ(platform.intervalChanges(), changes);
    engine.KeyDown(Key::Left);
    engine.Tick();
    EXPECT_EQ(state().FallingCells, falling) << "a stopped game stays frozen";
}

TEST_F(EngineTest, a_piece_set_command_stops_the_game_even_for_the_set_already_chosen)
{
    startGame(1, 2);
    const long long draws = platform.randomCalls();

    engine.SelectPieceSet(PieceSet::Normal);

    EXPECT_FALSE(state().GameRunning);
    EXPECT_EQ(state().PartKinds, 7);
    EXPECT_EQ(state().NextPartNo, 2);
    // Choosing a set draws no new piece, so the waiting kind 2 stays.
    EXPECT_EQ(platform.randomCalls(), draws);
}

TEST_F(EngineTest, a_debris_command_lets_the_game_go_on_and_applies_to_the_next_game)
{
    startGame(1, 2);
    const GameState before = state();

    engine.SelectDebrisRows(5);

    EXPECT_TRUE(state().GameRunning);
    EXPECT_EQ(state().StartLevel, 5);
    EXPECT_EQ(state().FallingCells, before.FallingCells);
    EXPECT_EQ(state().SettledCells, before.SettledCells);
}

} // namespace
} // namespace spadorn::test
