// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/engine/engine_fixture.h"

namespace spadorn::test {
namespace {

// The layer is taken by value, so the caller's copy stays as it was. The tests use it to add a
// settled cell of another colour to a layer made by placed().
Layer withCell(Layer layer, int column, int row, CellValue value)
{
    layer[column][row] = value;
    return layer;
}

// The start puts the bar in rows 1 to 4 without painting it. The tick moves it first and paints
// afterwards, so row 1 is never coloured and the bar first appears in rows 2 to 5.
TEST_F(EngineTest, the_first_tick_moves_the_new_piece_down_before_it_is_shown)
{
    startGame(5, 1);
    EXPECT_EQ(boardColor(7, 1), kBlack) << "a new game shows an empty well";

    engine.Tick();

    EXPECT_EQ(state().FallingCells, placed(5, 7, 2)) << picture(state().FallingCells);
    EXPECT_EQ(boardColor(7, 1), kBlack);
    for (int row = 2; row <= 5; ++row)
        EXPECT_EQ(boardColor(7, row), kExpectedColors[5]) << "row " << row;
}

TEST_F(EngineTest, a_tick_after_a_landing_spawns_and_moves_the_piece_down)
{
    startGame(4, 1);
    // An empty falling layer together with NeedNewPart is the state a landing leaves behind. The
    // waiting kind 1 is then the piece that spawns, and the queued draw supplies the one after it.
    state().FallingCells = {};
    state().NeedNewPart = true;
    platform.queueRandom(drawForKind(2, 7));

    engine.Tick();

    // Kind 1 is 3 wide, so it spawns at column 5, row 1, and the same tick takes it to row 2. Its
    // single top cell is in column 6, which is why that column is looked at below.
    EXPECT_EQ(state().FallingCells, placed(1, 5, 2)) << picture(state().FallingCells);
    EXPECT_FALSE(state().NeedNewPart);
    EXPECT_TRUE(state().CanFall);
    EXPECT_EQ(state().NextPartNo, 2);
    EXPECT_EQ(boardColor(6, 1), kBlack);
    EXPECT_EQ(boardColor(6, 2), kExpectedColors[1]);
}

TEST_F(EngineTest, a_piece_landing_in_its_spawning_tick_scores_4_and_is_never_shown_falling)
{
    startGame(4, 5);
    state().FallingCells = {};
    state().NeedNewPart = true;
    // The bar fills rows 1 to 4 of column 7, directly above this cell. It overlaps nothing, so the
    // game goes on, but it cannot move down and lands at once.
    state().SettledCells = layerWith({ { 7, 5 } }, 2);
    platform.queueRandom(drawForKind(1, 7));

    engine.Tick();

    EXPECT_EQ(state().FallingCells, Layer {});
    // The landed cells carry the bar's value 5 while the old cell in row 5 keeps its 2, so the
    // landing must not recolour the stack.
    EXPECT_EQ(state().SettledCells, withCell(placed(5, 7, 1), 7, 5, 2))
        << picture(state().SettledCells);
    EXPECT_TRUE(state().NeedNewPart);
    EXPECT_TRUE(state().GameRunning);
    EXPECT_EQ(texts().score, "4");
    EXPECT_EQ(platform.gameOverBoxes(), 0);
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(boardColor(7, row), kExpectedColors[5]) << "landed cell in row " << row;
}

struct IdleCase {
    const char* name;
    bool paused;
    bool running;
};

class IdleTick : public EngineTest, public ::testing::WithParamInterface<IdleCase> { };

// Being paused and not running are tried separately and together, as either one alone must stop a
// tick.
TEST_P(IdleTick, does_nothing_and_does_not_repaint)
{
    const IdleCase& c = GetParam();
    startGame(5, 1);
    engine.Tick();
    state().GameRunning = c.running;
    platform.setPaused(c.paused);
    // One marked cell is in an empty corner and the other is the top of the bar, which the first
    // tick moved to row 2. A repaint would overwrite the marks even if the layers had not changed.
    staleBoardCell(1, 1);
    staleBoardCell(7, 2);
    const GameState before = state();
    const long long drawsBefore = platform.randomCalls();

    // Thirty ticks are more than the well has rows, so a piece that still fell would reach the
    // floor, land and call for a new one.
    for (int i = 0; i < 30; ++i)
        engine.Tick();

    EXPECT_EQ(state().FallingCells, before.FallingCells);
    EXPECT_EQ(state().SettledCells, before.SettledCells);
    EXPECT_EQ(state().NeedNewPart, before.NeedNewPart);
    EXPECT_EQ(texts().score, "0");
    EXPECT_EQ(platform.randomCalls(), drawsBefore);
    EXPECT_TRUE(boardCellIsStale(1, 1));
    EXPECT_TRUE(boardCellIsStale(7, 2));
}

INSTANTIATE_TEST_SUITE_P(States, IdleTick,
    ::testing::Values(IdleCase { "paused_game", true, true }, IdleCase { "idle", false, false },
        IdleCase { "paused_and_idle", true, false }),
    [](const auto& info) { return std::string(info.param.name); });

// Ticks during the pause are dropped and not made up for later: the bar is in row 2 after the
// first tick, stays there for two, and reaches row 3 with the next.
TEST_F(EngineTest, after_a_pause_the_next_tick_goes_on_where_the_game_stopped)
{
    startGame(5, 1);
    engine.Tick();
    platform.setPaused(true);
    engine.Tick();
    engine.Tick();
    platform.setPaused(false);

    engine.Tick();

    EXPECT_EQ(state().FallingCells, placed(5, 7, 3)) << picture(state().FallingCells);
}

struct GameOverCase {
    const char* name;
    CellList settled;
    Layer fallingAfter;
    Layer settledAfter;
    const char* score;
};

class GameOverTick : public EngineTest, public ::testing::WithParamInterface<GameOverCase> { };

// The box opens in the middle of a tick, and the callback calls the engine again from inside it.
// Those nested calls must do nothing although GameRunning is still true at that point. Once the
// box closes, the outer tick finishes its move: with (7, 5) free the bar drops to row 2, and with
// it settled the bar lands in rows 1 to 4 and scores 4.
TEST_P(GameOverTick, ticks_and_keys_during_the_box_change_nothing_and_the_tick_goes_on_after_it)
{
    const GameOverCase& c = GetParam();
    startGame(4, 5);
    state().FallingCells = {};
    state().NeedNewPart = true;
    state().SettledCells = layerWith(c.settled, 2);
    platform.queueRandom(drawForKind(1, 7));
    // The starting values are ones the checks reject, so the test also fails if the callback never
    // runs.
    int boxesSeenInside = -1;
    bool unchangedInside = false;
    platform.onGameOver([&] {
        const GameState inside = state();
        const StatusTexts textsInside = texts();
        // The interval count is compared as well, because a key handled during the box could
        // change the timer without touching the layers.
        const long long changes = platform.intervalChanges();
        engine.Tick();
        engine.KeyDown(Key::Left);
        engine.KeyDown(Key::Down);
        unchangedInside = state().FallingCells == inside.FallingCells && state().SettledCells == inside.SettledCells
            && state().NeedNewPart == inside.NeedNewPart && state().GameRunning && texts().score == textsInside.score
            && platform.intervalChanges() == changes;
        boxesSeenInside = platform.gameOverBoxes();
    });

    engine.Tick();

    EXPECT_TRUE(unchangedInside);
    EXPECT_EQ(boxesSeenInside, 1);
    EXPECT_EQ(platform.gameOverBoxes(), 1);
    EXPECT_FALSE(engine.isGameOverBoxOpen());
    EXPECT_FALSE(state().GameRunning);
    EXPECT_EQ(state().FallingCells, c.fallingAfter) << picture(state().FallingCells);
    EXPECT_EQ(state().SettledCells, c.settledAfter) << picture(state().SettledCells);
    EXPECT_EQ(texts().score, c.score);

    // GameRunning is now false, so a further tick must neither move the bar that is still falling
    // nor open a second box.
    engine.Tick();
    EXPECT_EQ(platform.gameOverBoxes(), 1) << "an ended game does not tick";
    EXPECT_EQ(state().FallingCells, c.fallingAfter);
}

// The waiting bar of four spawns in column 7, rows 1 to 4, onto a settled cell in row 1.
INSTANTIATE_TEST_SUITE_P(Cases, GameOverTick,
    ::testing::Values(GameOverCase { "overlapping_piece_drops_a_row", { { 7, 1 } }, placed(5, 7, 2), layerWith({ { 7, 1 } }, 2), "0" },
        GameOverCase { "overlapping_piece_lands", { { 7, 1 }, { 7, 5 } }, Layer {},
            withCell(placed(5, 7, 1), 7, 5, 2), "4" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace spadorn::test
