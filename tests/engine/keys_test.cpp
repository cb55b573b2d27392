// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/engine/engine_fixture.h"

namespace spadorn::test {
namespace {

// Sends key presses and releases to an engine that is paused, idle or running, and checks the
// falling layer, the tick interval and the repaint. A board cell marked stale beforehand shows
// whether a repaint took place, since a repaint would set it back to its real colour. Pressing
// Down only shortens the interval to 1 ms; releasing it brings back the interval of the level in
// the speed text.
struct GuardCase {
    const char* name;
    bool paused;
    bool running;
};

class KeyGuard : public EngineTest, public ::testing::WithParamInterface<GuardCase> { };

TEST_P(KeyGuard, key_presses_are_ignored_without_a_repaint_but_releasing_down_restores_the_interval)
{
    const GuardCase& c = GetParam();
    startGame(2, 1);
    // One tick first, so the guard is tested on a game already under way.
    engine.Tick();
    // The release at the end has to take its level from this text: level 7 gives 200 ms.
    texts().speed = "7";
    state().GameRunning = c.running;
    platform.setPaused(c.paused);
    staleBoardCell(1, 1);
    const GameState before = state();
    // Counting the calls also catches an interval that is set again to the same value.
    const long long changes = platform.intervalChanges();
    const int interval = platform.tickInterval();

    for (Key key : { Key::Left, Key::Right, Key::Up, Key::Down, Key::Other })
        engine.KeyDown(key);

    EXPECT_EQ(state().FallingCells, before.FallingCells);
    EXPECT_EQ(state().CurrentPart, before.CurrentPart);
    EXPECT_EQ(state().PartWidth, before.PartWidth);
    EXPECT_EQ(platform.intervalChanges(), changes);
    EXPECT_EQ(platform.tickInterval(), interval);
    EXPECT_TRUE(boardCellIsStale(1, 1)) << "an ignored key must not repaint";

    engine.KeyUp(Key::Down);
    EXPECT_EQ(platform.tickInterval(), 200) << "the level shown by the speed text";
}

INSTANTIATE_TEST_SUITE_P(States, KeyGuard,
    ::testing::Values(GuardCase { "paused_game", true, true }, GuardCase { "idle", false, false },
        GuardCase { "paused_and_idle", true, false }),
    [](const auto& info) { return std::string(info.param.name); });

// Start-up leaves no game running, so keys and ticks alike must leave the layer, the interval and
// the painted cells alone.
TEST_F(EngineTest, keys_are_ignored_right_after_start_up)
{
    startUp(1);
    staleBoardCell(5, 5);
    const long long changes = platform.intervalChanges();

    engine.KeyDown(Key::Down);
    engine.KeyDown(Key::Left);
    engine.Tick();

    EXPECT_EQ(platform.intervalChanges(), changes);
    EXPECT_EQ(state().FallingCells, Layer {});
    EXPECT_TRUE(boardCellIsStale(5, 5));
}

struct KeyCase {
    const char* name;
    Key key;
    Layer falling; // expected afterwards; the piece is kind 2 at (4, 5)
    // Only Down changes it, to 1; the other keys keep the 500 of level 1.
    int interval;  // expected afterwards
};

class RunningKey : public EngineTest, public ::testing::WithParamInterface<KeyCase> { };

TEST_P(RunningKey, acts_and_then_repaints)
{
    const KeyCase& c = GetParam();
    startGame(1, 1);
    placePiece(2, 4, 5);
    // Lies outside the piece in each case, so it turns black only if the whole board is repainted.
    staleBoardCell(1, 1);
    staleBoardCell(4, 5);

    engine.KeyDown(c.key);

    EXPECT_EQ(state().FallingCells, c.falling) << picture(state().FallingCells);
    EXPECT_EQ(platform.tickInterval(), c.interval);
    EXPECT_EQ(boardColor(1, 1), kBlack);
    // Nothing is settled here, so the board must show exactly the expected falling layer: the
    // piece's colour on its cells and black elsewhere.
    for (int column = 1; column <= kWellColumns; ++column)
        for (int row = 1; row <= kWellRows; ++row) {
            const CellValue value = c.falling[column][row];
            EXPECT_EQ(boardColor(column, row), value != 0 ? kExpectedColors[value] : kBlack) << column << "," << row;
        }
}

INSTANTIATE_TEST_SUITE_P(Keys, RunningKey,
    ::testing::Values(KeyCase { "left_moves_left", Key::Left, placed(2, 3, 5), 500 },
        KeyCase { "right_moves_right", Key::Right, placed(2, 5, 5), 500 },
        KeyCase { "up_turns", Key::Up, layerFrom(5, { ".....2....", "...222...." }), 500 },
        KeyCase { "down_sets_1_ms", Key::Down, placed(2, 4, 5), 1 },
        KeyCase { "other_key_only_repaints", Key::Other, placed(2, 4, 5), 500 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, keys_with_no_falling_piece_move_nothing_but_repaint)
{
    startGame(1, 1);
    // Mimics the moment after a landing, when the old piece is merged and the next one is not yet
    // placed.
    state().FallingCells = {};
    state().NeedNewPart = true;
    state().SettledCells = layerFrom(20, { "1.2.3....." });
    staleBoardCell(10, 1);

    for (Key key : { Key::Left, Key::Right, Key::Up })
        engine.KeyDown(key);

    EXPECT_EQ(state().FallingCells, Layer {});
    EXPECT_EQ(state().SettledCells, layerFrom(20, { "1.2.3....." }));
    EXPECT_EQ(boardColor(10, 1), kBlack);
    // Column 3 of the bottom row holds a 2, so the repaint must draw settled cells too.
    EXPECT_EQ(boardColor(3, 20), kExpectedColors[2]);
}

TEST_F(EngineTest, releasing_down_uses_the_speed_text_and_other_releases_do_nothing)
{
    startGame(1, 1);
    engine.KeyDown(Key::Down);
    ASSERT_EQ(platform.tickInterval(), 1);
    const long long changes = platform.intervalChanges();

    for (Key key : { Key::Left, Key::Right, Key::Up, Key::Other })
        engine.KeyUp(key);
    EXPECT_EQ(platform.tickInterval(), 1);
    EXPECT_EQ(platform.intervalChanges(), changes);

    // Differs from the level the game started with, so 50 ms can only come from the text.
    texts().speed = "10";
    engine.KeyUp(Key::Down);
    EXPECT_EQ(platform.tickInterval(), 50);
}

} // namespace
} // namespace spadorn::test
