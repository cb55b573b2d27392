// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/cell_grid.h"
#include "engine/engine.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

using namespace spadorn;

// The same numbers on every run, so every run plays the same games.
class SeededPlatform final : public Platform {
public:
    explicit SeededPlatform(std::uint64_t seed)
        : m_generator(seed)
    {
    }
    double random() override { return static_cast<double>(m_generator() >> 11) * 0x1.0p-53; }
    void showGameOver() override { }
    void setTickInterval(int) override { }
    bool isPaused() const override { return false; }

private:
    std::mt19937_64 m_generator;
};

struct Game {
    explicit Game(std::uint64_t seed, int debrisRows)
        : platform(seed)
    {
        engine.StartUp();
        engine.SelectDebrisRows(debrisRows);
        engine.StartNewGame();
    }
    CellGrid grid;
    SeededPlatform platform;
    Engine engine { grid, platform };
};

// One tick of a running game, its repaint included. The view takes the change
// list after every tick, as the window does; a game that ends is restarted
// outside the measurement.
void BM_TickAndRepaint(benchmark::State& bench)
{
    Game game(1, static_cast<int>(bench.range(0)));
    long long restarts = 0;
    for (auto _ : bench) {
        game.engine.Tick();
        game.grid.clearChanged();
        if (!game.engine.State().GameRunning) {
            bench.PauseTiming();
            game.engine.StartNewGame();
            ++restarts;
            bench.ResumeTiming();
        }
    }
    bench.counters["restarts"] = static_cast<double>(restarts);
}
BENCHMARK(BM_TickAndRepaint)->Arg(0)->Arg(10)->ArgName("debris");

// A whole game of pieces dropped straight down: from the new game to the tick
// that ends it.
void BM_WholeGameOfFastDrops(benchmark::State& bench)
{
    Game game(2, static_cast<int>(bench.range(0)));
    long long ticks = 0;
    for (auto _ : bench) {
        game.engine.StartNewGame();
        while (game.engine.State().GameRunning) {
            game.engine.Tick();
            game.grid.clearChanged();
            ++ticks;
        }
    }
    bench.counters["ticks_per_game"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeGameOfFastDrops)->Arg(0)->Arg(10)->ArgName("debris");

// A sideways key press with its repaint.
void BM_KeyPressAndRepaint(benchmark::State& bench)
{
    Game game(3, 0);
    game.engine.Tick();
    bool left = true;
    for (auto _ : bench) {
        game.engine.KeyDown(left ? Key::Left : Key::Right);
        game.grid.clearChanged();
        left = !left;
    }
}
BENCHMARK(BM_KeyPressAndRepaint);

} // namespace
