// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/engine/engine_fixture.h"

namespace spadorn::test {
namespace {

// Fills rows of the well and checks what their removal does to the settled cells, the score, the
// row count and the speed. CheckLine is called directly for the removal and speed cases, while the
// landing cases go through BlockStop, which merges the piece, scores 4 and then removes rows. The
// texts and SpeedUpCounter are set before the call because the results are added to them.
constexpr std::string_view kFull = "XXXXXXXXXX";

// The rows in before start at firstRow and those in after at firstRowAfter. A partly filled marker
// row above the full ones shows how far the stack sank: with 16 full rows it moves from row 4 to
// row 19, because 15 go and one stays full in row 20.
struct LinesCase {
    const char* name;
    int firstRow;
    std::vector<std::string_view> before;
    int firstRowAfter;
    std::vector<std::string_view> after;
    int rowsRemoved;
    // Depends on how many rows go in one call: 10, 30, 60 and 100 for one to four rows, and 0 for
    // five or more.
    int bonus;
};

class CheckLine : public EngineTest, public ::testing::WithParamInterface<LinesCase> { };

TEST_P(CheckLine, removes_full_rows_in_four_passes_and_adds_the_bonus)
{
    const LinesCase& c = GetParam();
    startUp();
    state().SettledCells = layerFrom(c.firstRow, c.before);
    texts().score = "0";
    texts().rows = "0";

    engine.CheckLine();

    EXPECT_EQ(state().SettledCells, layerFrom(c.firstRowAfter, c.after)) << picture(state().SettledCells);
    EXPECT_EQ(texts().rows, std::to_string(c.rowsRemoved));
    EXPECT_EQ(texts().score, std::to_string(c.bonus));
    // No case removes more than 15 rows, so the counter stays below 25 and simply equals the rows
    // removed.
    EXPECT_EQ(state().SpeedUpCounter, c.rowsRemoved);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckLine,
    ::testing::Values(LinesCase { "no_full_row", 19, { "X.........", "XXXXXXXXX." }, 19, { "X.........", "XXXXXXXXX." }, 0, 0 },
        LinesCase { "one_row", 19, { "2.3.......", kFull }, 20, { "2.3......." }, 1, 10 },
        LinesCase { "two_adjacent_rows", 18, { ".4........", kFull, kFull }, 20, { ".4........" }, 2, 30 },
        LinesCase { "rows_18_and_20_with_19_between", 17, { "...5......", kFull, "..6.......", kFull }, 19,
            { "...5......", "..6......." }, 2, 30 },
        LinesCase { "three_rows", 17, { "7.........", kFull, kFull, kFull }, 20, { "7........." }, 3, 60 },
        LinesCase { "four_bottom_rows", 16, { ".X........", kFull, kFull, kFull, kFull }, 20, { ".X........" }, 4, 100 },
        LinesCase { "five_rows_earn_no_bonus", 15, { "........8.", kFull, kFull, kFull, kFull, kFull }, 20, { "........8." }, 5,
            0 },
        LinesCase { "sixteen_rows_leave_one_after_four_passes", 4,
            { "9.........", kFull, kFull, kFull, kFull, kFull, kFull, kFull, kFull, kFull, kFull, kFull, kFull, kFull, kFull,
                kFull, kFull },
            19, { "9.........", kFull }, 15, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

// The bar fills column 10 only, so a stack row is completed when its first nine cells are filled.
struct LandingCase {
    const char* name;
    std::vector<std::string_view> stack; // rows 17 to 20
    std::vector<std::string_view> after; // rows 17 to 20
    const char* score;
    const char* rows;
};

class LandingScore : public EngineTest, public ::testing::WithParamInterface<LandingCase> { };

// The upright bar of four lands in column 10, rows 17 to 20.
TEST_P(LandingScore, is_4_plus_the_bonus_written_without_leading_zeros)
{
    const LandingCase& c = GetParam();
    startUp();
    placePiece(5, 10, 17);
    state().SettledCells = layerFrom(17, c.stack);
    texts().score = "0";
    // Nine makes the row count gain a digit as soon as one row goes: 9 + 1 is written as 10, and 9
    // + 4 as 13.
    texts().rows = "9";

    engine.BlockStop();

    EXPECT_EQ(state().SettledCells, layerFrom(17, c.after)) << picture(state().SettledCells);
    // With one row the score is 4 + 10 = 14, with four rows 4 + 100 = 104.
    EXPECT_EQ(texts().score, c.score);
    EXPECT_EQ(texts().rows, c.rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, LandingScore,
    ::testing::Values(LandingCase { "no_row", { "", "", "", "XXXXXXXX.." }, { ".........5", ".........5", ".........5", "XXXXXXXX.5" }, "4", "9" },
        LandingCase { "one_row", { "", "", "", "XXXXXXXXX." }, { "", ".........5", ".........5", ".........5" }, "14", "10" },
        LandingCase { "four_rows", { "XXXXXXXXX.", "XXXXXXXXX.", "XXXXXXXXX.", "XXXXXXXXX." }, { "", "", "", "" }, "104", "13" }),
    [](const auto& info) { return std::string(info.param.name); });

// Rows count one by one, so the speed can go up in the middle of a call: from 22, the third of
// four rows reaches 25, raises the level and resets the counter, and the fourth leaves it at 1.
struct SpeedUpCase {
    const char* name;
    const char* speedBefore;
    // The same 16-bit width as the state's counter, which stops at 32767 instead of wrapping to a
    // negative number.
    std::int16_t counterBefore;
    int rows;
    const char* speedAfter;
    std::int16_t counterAfter;
    int interval; // 0: the interval is not touched
};

class SpeedUp : public EngineTest, public ::testing::WithParamInterface<SpeedUpCase> { };

TEST_P(SpeedUp, happens_when_the_counter_reaches_exactly_25_below_level_9)
{
    const SpeedUpCase& c = GetParam();
    startUp();
    std::vector<std::string_view> rows(static_cast<std::size_t>(c.rows), kFull);
    // Puts the full rows at the bottom: two rows start at 19 and end at 20.
    state().SettledCells = layerFrom(kWellRows + 1 - c.rows, rows);
    texts().speed = c.speedBefore;
    state().SpeedUpCounter = c.counterBefore;
    const long long changesBefore = platform.intervalChanges();
    const int intervalBefore = platform.tickInterval();

    engine.CheckLine();

    EXPECT_EQ(texts().rows, std::to_string(c.rows));
    EXPECT_EQ(texts().speed, c.speedAfter);
    EXPECT_EQ(state().SpeedUpCounter, c.counterAfter);
    if (c.interval == 0) {
        EXPECT_EQ(platform.intervalChanges(), changesBefore);
        EXPECT_EQ(platform.tickInterval(), intervalBefore);
    } else {
        // One speed-up sets the interval exactly once, even when more rows follow it.
        EXPECT_EQ(platform.intervalChanges(), changesBefore + 1);
        EXPECT_EQ(platform.tickInterval(), c.interval);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SpeedUp,
    ::testing::Values(SpeedUpCase { "level_8_to_9", "8", 24, 1, "9", 0, 100 },
        SpeedUpCase { "level_1_to_2", "1", 24, 1, "2", 0, 450 },
        SpeedUpCase { "level_9_keeps_counting", "9", 24, 1, "9", 25, 0 },
        SpeedUpCase { "level_10_keeps_counting", "10", 24, 1, "10", 25, 0 },
        SpeedUpCase { "second_of_two_rows_reaches_25", "8", 23, 2, "9", 0, 100 },
        SpeedUpCase { "row_after_the_speed_up_counts_again", "8", 24, 2, "9", 1, 100 },
        SpeedUpCase { "four_rows_speed_up_once", "3", 22, 4, "4", 1, 350 },
        SpeedUpCase { "counter_past_25_never_triggers", "1", 30, 1, "1", 31, 0 },
        SpeedUpCase { "counter_below_25", "5", 0, 4, "5", 4, 0 },
        SpeedUpCase { "counter_stops_at_its_maximum", "1", 32767, 1, "1", 32767, 0 },
        SpeedUpCase { "counter_reaches_its_maximum", "1", 32766, 2, "1", 32767, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace spadorn::test
