// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/engine/random_player.h"

#include <gtest/gtest.h>

#include <string>

namespace spadorn::test {
namespace {

class RandomPlay : public ::testing::TestWithParam<std::uint64_t> { };

// Thousands of ticks of random keys and menu commands; the Referee checks the
// whole state and the invariants after every step.
TEST_P(RandomPlay, keeps_every_invariant_and_the_score_arithmetic)
{
    constexpr long long kTicks = 10000;
    const std::uint64_t seed = GetParam();
    RandomSession session(seed);
    ASSERT_EQ(session.start(), "");

    long long ticks = 0;
    while (ticks < kTicks) {
        const RandomPlayer::Step step = session.play();
        ASSERT_EQ(step.error, "") << "seed " << seed;
        ticks += step.wasTick ? 1 : 0;
    }

    const RefereeCounts& counts = session.counts();
    EXPECT_GT(counts.landings, 100);
    EXPECT_GT(counts.rowsRemoved, 0);
    EXPECT_GT(counts.gameOvers, 0);
    EXPECT_GT(counts.games, 1);
    EXPECT_GT(counts.speedUps, 0);
    RecordProperty("landings", std::to_string(counts.landings));
    RecordProperty("rows_removed", std::to_string(counts.rowsRemoved));
    RecordProperty("speed_ups", std::to_string(counts.speedUps));
    RecordProperty("game_overs", std::to_string(counts.gameOvers));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay, ::testing::Values(1U, 2U, 3U, 2024U));

} // namespace
} // namespace spadorn::test
