// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a very long randomized session against the engine and checks every step.
//
//   engine_soak [total-ticks] [seed ...]
//
// The ticks are shared out evenly between the seeds. Exits with 1 at the first
// broken rule, naming the seed and the step; 2 on bad arguments.

#include "tests/engine/random_player.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace spadorn;
using namespace spadorn::test;

// Plays one random session per seed until that seed's share of the ticks is used up, then prints
// the summed counts. The arguments become a total and a list of seeds; each seed gets a session
// that is started once and then played step by step, and the first non-empty error string ends the
// program. A session's counts join the totals only after its share is finished. The report goes to
// stdout, while progress and violations go to stderr.
bool parseNumber(const char* text, unsigned long long& value)
{
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    // The first test refuses text without a number, such as "abc" or an empty argument; the second
    // refuses leftovers, such as "10x".
    return end != text && *end == '\0';
}

// Ticks are kept apart from counts.steps, because a step may also be a key or a menu command.
struct Totals {
    long long ticks { 0 };
    RefereeCounts counts;
};

void add(Totals& totals, long long ticks, const RefereeCounts& counts)
{
    totals.ticks += ticks;
    totals.counts.steps += counts.steps;
    totals.counts.statesChecked += counts.statesChecked;
    totals.counts.landings += counts.landings;
    totals.counts.rowsRemoved += counts.rowsRemoved;
    totals.counts.speedUps += counts.speedUps;
    totals.counts.games += counts.games;
    totals.counts.gameOvers += counts.gameOvers;
    // A maximum, not a sum: seeds with 2 and 4 rows at best give 4. Any new counter needs its own
    // line in this function, or the report misses it.
    if (counts.mostRowsInOneLanding > totals.counts.mostRowsInOneLanding)
        totals.counts.mostRowsInOneLanding = counts.mostRowsInOneLanding;
}

} // namespace

int main(int argc, char** argv)
{
    unsigned long long totalTicks = 100'000'000;
    std::vector<std::uint64_t> seeds;
    for (int i = 1; i < argc; ++i) {
        unsigned long long value = 0;
        // Zero is refused only as the total; a seed may be 0.
        if (!parseNumber(argv[i], value) || (i == 1 && value == 0)) {
            std::fprintf(stderr, "usage: %s [total-ticks] [seed ...]\n", argv[0]);
            return 2;
        }
        if (i == 1)
            totalTicks = value;
        else
            seeds.push_back(value);
    }
    // Also keeps the list non-empty, which the division by seeds.size() below relies on.
    if (seeds.empty())
        seeds = { 1, 2, 3, 5, 8, 13, 21, 34 };

    const auto started = std::chrono::steady_clock::now();
    Totals totals;
    for (std::size_t s = 0; s < seeds.size(); ++s) {
        const std::uint64_t seed = seeds[s];
        // The first seeds take one tick more when the total does not divide evenly: 10 ticks over
        // 8 seeds give 2, 2 and then 1 six times. With fewer ticks than seeds, the last ones are
        // started but not played.
        const long long ticksForSeed = static_cast<long long>(totalTicks / seeds.size() + (s < totalTicks % seeds.size() ? 1 : 0));
        RandomSession session(seed);
        if (std::string error = session.start(); !error.empty()) {
            std::fprintf(stderr, "VIOLATION seed %llu at start-up: %s\n", static_cast<unsigned long long>(seed), error.c_str());
            return 1;
        }
        long long ticks = 0;
        while (ticks < ticksForSeed) {
            const RandomPlayer::Step step = session.play();
            // Checked before the tick is counted, so the message gives the ticks completed before
            // the failing step.
            if (!step.error.empty()) {
                std::fprintf(stderr, "VIOLATION seed %llu after %lld ticks: %s\n", static_cast<unsigned long long>(seed), ticks,
                    step.error.c_str());
                return 1;
            }
            // Only ticks use up the share, one at most per step, so the loop stops exactly at
            // ticksForSeed however many keys and commands come between.
            ticks += step.wasTick ? 1 : 0;
        }
        add(totals, ticks, session.counts());
        std::fprintf(stderr, "seed %llu done: %lld ticks\n", static_cast<unsigned long long>(seed), ticks);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::string seedList;
    for (std::uint64_t seed : seeds)
        seedList += (seedList.empty() ? "" : " ") + std::to_string(seed);
    const RefereeCounts& c = totals.counts;
    std::printf("ticks run:          %lld\n", totals.ticks);
    std::printf("seeds:              %s\n", seedList.c_str());
    std::printf("steps:              %lld (ticks, keys and menu commands)\n", c.steps);
    std::printf("invariant checks:   %lld (whole state checked after every step)\n", c.statesChecked);
    std::printf("landings:           %lld\n", c.landings);
    std::printf("rows removed:       %lld (most in one landing: %d)\n", c.rowsRemoved, c.mostRowsInOneLanding);
    std::printf("speed-ups:          %lld\n", c.speedUps);
    std::printf("games:              %lld (%lld ended by the game-over box)\n", c.games, c.gameOvers);
    std::printf("seconds:            %.1f\n", seconds);
    // The test avoids dividing by zero when no time was measured.
    std::printf("ticks per second:   %.0f\n", seconds > 0 ? static_cast<double>(totals.ticks) / seconds : 0.0);
    return 0;
}
