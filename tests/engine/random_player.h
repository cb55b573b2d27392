// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A player that presses keys and picks menu commands at random. In some games it
// plays with skill (it picks the turn and column that leave the flattest stack),
// so that games run long, rows are removed and the speed goes up; in others it
// only has a loose aim. Every step goes through the Referee.

#include "tests/engine/referee.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace spadorn::test {

// Turns a stream of seeded random numbers into one action per play() call, chosen by whether the
// game is paused, idle or running. During a game it plans a turn count and a column once per
// piece, and aim() then works towards them one key at a time between ticks and random keys. Its
// generator is separate from the platform's, so its choices take no numbers away from the engine.
class RandomPlayer {
public:
    explicit RandomPlayer(std::uint64_t seed)
        : m_random(seed)
    {
    }

    struct Step {
        // Empty when the Referee found nothing wrong.
        std::string error;
        bool wasTick { false };
    };

    Step play(Referee& referee, Engine& engine, const FakePlatform& platform)
    {
        const long long ticksBefore = referee.counts().ticks;
        Step step;
        step.error = act(referee, engine, platform.isPaused());
        // Compared by count, because a tick can come from many branches, among them aim() with
        // nothing left to press.
        step.wasTick = referee.counts().ticks != ticksBefore;
        return step;
    }

private:
    std::string act(Referee& referee, Engine& engine, bool paused)
    {
        const GameState& state = engine.State();
        // The limits below are cumulative: while paused, 0.3 to 0.4 presses a key, which is a
        // chance of one in ten.
        double u = uniform();
        if (paused) {
            if (u < 0.3) {
                referee.setPaused(false);
                return {};
            }
            if (u < 0.4)
                return referee.keyDown(pickKey());
            if (u < 0.45)
                return referee.keyUp(Key::Down);
            if (u < 0.47)
                return newGame(referee, engine);
            return referee.tick();
        }
        if (!state.GameRunning) {
            if (u < 0.25)
                return newGame(referee, engine);
            if (u < 0.35)
                return referee.keyDown(pickKey());
            if (u < 0.38)
                return referee.keyUp(Key::Down);
            if (u < 0.42)
                return chooseSettings(referee);
            return referee.tick();
        }
        // The old plan ends with its piece; the next one is made once a new piece is falling.
        if (state.NeedNewPart) {
            m_planned = false;
        } else if (!m_planned) {
            plan(state);
            m_planned = true;
        }
        if (m_skilled) {
            if (u < 0.8)
                return aim(referee, state);
            // Drawn again because only values from 0.8 up get here, and with those the branches
            // below 0.8 could never be taken.
            u = uniform();
        }
        if (u < 0.55)
            return referee.tick();
        if (u < 0.75)
            return aim(referee, state);
        if (u < 0.83)
            return referee.keyDown(pickKey());
        if (u < 0.86)
            return referee.keyDown(Key::Down);
        if (u < 0.89)
            return referee.keyUp(Key::Down);
        if (u < 0.895)
            return referee.keyUp(pickKey());
        if (u < 0.898) {
            referee.setPaused(true);
            return {};
        }
        if (u < 0.9)
            return referee.selectDebrisRows(static_cast<int>(uniform() * 11));
        if (u < 0.9008)
            return chooseSettings(referee);
        if (u < 0.9015)
            return newGame(referee, engine);
        return referee.tick();
    }

    // Stays below 1.0, so the callers can scale and cut it: times 11 gives 0 to 10, and times 5 an
    // index from 0 to 4.
    double uniform() { return static_cast<double>(m_random() >> 11) * 0x1.0p-53; }

    Key pickKey()
    {
        constexpr std::array<Key, 5> keys { Key::Left, Key::Right, Key::Up, Key::Down, Key::Other };
        return keys[static_cast<std::size_t>(uniform() * keys.size())];
    }

    std::string newGame(Referee& referee, Engine& engine)
    {
        if (uniform() < 0.3) {
            // Done before the game starts, since the number of debris rows applies only to the
            // next game.
            if (std::string error = referee.selectDebrisRows(static_cast<int>(uniform() * 11)); !error.empty())
                return error;
        }
        m_skilled = uniform() < 0.6;
        m_planned = false;
        std::string error = referee.newGame();
        // Now and then start the game close to a speed-up or to the counter's
        // maximum, which a game would take long to reach.
        const double u = uniform();
        // Has to come after newGame(), which sets the counter to 0. The value is 15 to 24, so one
        // to ten more rows reach 25.
        if (error.empty() && u < 0.2)
            engine.State().SpeedUpCounter = static_cast<std::int16_t>(15 + static_cast<int>(uniform() * 10));
        else if (error.empty() && u < 0.25)
            engine.State().SpeedUpCounter = static_cast<std::int16_t>(32760 + static_cast<int>(uniform() * 8));
        return error;
    }

    std::string chooseSettings(Referee& referee)
    {
        const double u = uniform();
        if (u < 0.4)
            return referee.selectPieceSet(uniform() < 0.5 ? PieceSet::Normal : PieceSet::Advanced);
        if (u < 0.8)
            return referee.selectSpeed(1 + static_cast<int>(uniform() * 10));
        return referee.selectDebrisRows(static_cast<int>(uniform() * 11));
    }

    // Shape cells count from 1, so cell (1, 1) lies at (left, top). Empty shape cells are skipped
    // and may overlap settled cells or stick out of the well; the borders are tested before the
    // settled layer is read.
    static bool fits(const Shape& shape, const Layer& settled, int left, int top)
    {
        for (int c = 1; c <= shape.width; ++c)
            for (int r = 1; r <= shape.height; ++r) {
                if (shape.cells[c][r] == 0)
                    continue;
                const int column = left + c - 1;
                const int row = top + r - 1;
                if (column < 1 || column > kWellColumns || row < 1 || row > kWellRows || settled[column][row] != 0)
                    return false;
            }
        return true;
    }

    // Fewer holes, a lower and flatter stack and more removed rows are better.
    static double rate(const Layer& merged)
    {
        // Full rows go first, so holes and heights are measured on the stack that would really
        // remain.
        const RowRemoval removal = removeFullRows(merged);
        double holes = 0;
        double heights = 0;
        double bumps = 0;
        int previous = -1;
        for (int column = 1; column <= kWellColumns; ++column) {
            int height = 0;
            for (int row = 1; row <= kWellRows; ++row) {
                if (removal.settled[column][row] != 0) {
                    // Only the topmost filled cell sets the height: row 18 gives 21 - 18 = 3.
                    // Every empty cell below it counts as a hole.
                    if (height == 0)
                        height = kWellRows + 1 - row;
                } else if (height != 0) {
                    ++holes;
                }
            }
            heights += height;
            if (previous >= 0)
                bumps += std::abs(height - previous);
            previous = height;
        }
        // One removed row, two holes, heights adding up to 20 and bumps to 10 rate 8 - 8 - 10 - 3
        // = -13.
        return 8.0 * removal.rows - 4.0 * holes - 0.5 * heights - 0.3 * bumps;
    }

    void plan(const GameState& state)
    {
        // A random aim of 0 to 3 turns and any column; it stays in force for unskilled games and
        // when no placement fits.
        m_turnsLeft = static_cast<int>(uniform() * 4);
        m_targetColumn = 1 + static_cast<int>(uniform() * kWellColumns);
        const PieceBox box = findPiece(state.FallingCells);
        if (!m_skilled || !box.found)
            return;
        double best = -std::numeric_limits<double>::infinity();
        Shape shape = currentShape(state);
        // The shape is turned after each round, so turns equals the number of Up presses that lead
        // to it.
        for (int turns = 0; turns < 4; ++turns, shape = turnedShape(shape)) {
            for (int left = 1; left + shape.width - 1 <= kWellColumns; ++left) {
                int top = box.top;
                if (!fits(shape, state.SettledCells, left, top))
                    continue;
                // Drops the piece from its present row until the next row down no longer fits; the
                // floor ends the loop at the latest.
                while (fits(shape, state.SettledCells, left, top + 1))
                    ++top;
                Layer merged = state.SettledCells;
                for (int c = 1; c <= shape.width; ++c)
                    for (int r = 1; r <= shape.height; ++r)
                        if (shape.cells[c][r] != 0)
                            merged[left + c - 1][top + r - 1] = shape.cells[c][r];
                const double rating = rate(merged);
                // Equal ratings keep the earlier find, which has fewer turns or a column further
                // left.
                if (rating > best) {
                    best = rating;
                    m_turnsLeft = turns;
                    m_targetColumn = left;
                }
            }
        }
    }

    std::string aim(Referee& referee, const GameState& state)
    {
        // Turns come before sideways moves, because the target column is the left edge of the
        // turned piece. Each press counts, whether or not the piece could turn.
        if (m_turnsLeft > 0) {
            --m_turnsLeft;
            return referee.keyDown(Key::Up);
        }
        // Looks up the real position each time, so random keys pressed in between are corrected.
        const PieceBox box = findPiece(state.FallingCells);
        if (box.found && box.left > m_targetColumn)
            return referee.keyDown(Key::Left);
        if (box.found && box.left < m_targetColumn)
            return referee.keyDown(Key::Right);
        return referee.tick();
    }

    std::mt19937_64 m_random;
    bool m_planned { false };
    bool m_skilled { false };
    int m_turnsLeft { 0 };
    int m_targetColumn { 1 };
};

// One engine started up from a seed with its referee and random player, as the
// randomized test and the soak both play it.
class RandomSession {
public:
    // The player gets a different seed, so its choices do not simply repeat the platform's random
    // numbers.
    explicit RandomSession(std::uint64_t seed)
        : m_platform(seed)
        , m_player(seed * 7919 + 1)
    {
        m_engine.StartUp();
        m_referee.probeGameOverBox();
    }

    // Checks the state right after start-up; empty when it is right.
    std::string start() { return m_referee.start(); }

    // Plays one step and passes on its result; a caller stops at the first step whose error is not
    // empty.
    RandomPlayer::Step play()
    {
        RandomPlayer::Step step = m_player.play(m_referee, m_engine, m_platform);
        // The window takes the change list after every repaint.
        m_grid.clearChanged();
        return step;
    }

    const RefereeCounts& counts() const { return m_referee.counts(); }

private:
    // Members are built in the order they are declared, so the grid and the platform must stay
    // above the engine, and the engine above the referee that is given it.
    CellGrid m_grid;
    FakePlatform m_platform;
    Engine m_engine { m_grid, m_platform };
    Referee m_referee { m_engine, m_grid, m_platform };
    RandomPlayer m_player;
};

} // namespace spadorn::test
