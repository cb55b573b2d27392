// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/engine/engine_fixture.h"

#include <cmath>

namespace spadorn::test {
namespace {

// Checks how RandomBlock draws the next piece and how the selected piece set limits the draw.
// Random numbers are queued in the fake platform, and the kind becomes FirstKind plus the whole
// part of PartKinds times the number drawn. StartNewGame then makes the waiting piece the current
// one and draws another from the set selected by then.
class RandomBlockKind : public EngineTest, public ::testing::WithParamInterface<int> { };

TEST_P(RandomBlockKind, writes_size_value_and_only_the_occupied_cells)
{
    const int kind = GetParam();
    startUp();
    // startUp queues its draw for the 7 kinds of the normal set, so the set is changed only after
    // it.
    engine.SelectPieceSet(PieceSet::Advanced);
    constexpr CellValue untouched = 99;
    // A filler that shows which cells RandomBlock writes; those outside the piece must still hold
    // 99 afterwards.
    for (auto& column : state().NextPart)
        column.fill(untouched);
    platform.queueRandom(drawForKind(kind, 20));
    // Start-up has drawn already, so only the difference counts.
    const long long callsBefore = platform.randomCalls();

    engine.RandomBlock();

    EXPECT_EQ(platform.randomCalls() - callsBefore, 1);
    EXPECT_EQ(state().NextPartNo, kind);
    EXPECT_EQ(state().NextWidth, expectedPiece(kind).width);
    EXPECT_EQ(state().NextHeight, expectedPiece(kind).height);
    for (int column = 0; column < kPatternSize; ++column)
        for (int row = 0; row < kPatternSize; ++row) {
            const CellValue want = pieceOccupies(kind, column, row) ? expectedPiece(kind).value : untouched;
            EXPECT_EQ(state().NextPart[column][row], want) << "kind " << kind << " cell " << column << "," << row;
        }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, RandomBlockKind, ::testing::Range(1, 21));

TEST_F(EngineTest, random_block_of_kind_20_leaves_its_empty_corner_as_it_was)
{
    startUp();
    engine.SelectPieceSet(PieceSet::Advanced);
    state().NextPart = {};
    // Kind 20 fills three cells of a 2 x 2 square; the 7 sits in the fourth and must survive.
    state().NextPart[2][1] = 7;
    platform.queueRandom(drawForKind(20, 20));

    engine.RandomBlock();

    EXPECT_EQ(state().NextPart[1][1], 10);
    EXPECT_EQ(state().NextPart[1][2], 10);
    EXPECT_EQ(state().NextPart[2][2], 10);
    EXPECT_EQ(state().NextPart[2][1], 7);
}

struct KindDrawCase {
    PieceSet set;
    double draw;
    int kind;
};

class PieceSetRange : public EngineTest, public ::testing::WithParamInterface<KindDrawCase> { };

// Half of 20 kinds is 10, giving kind 11; half of 7 is 3.5, cut to 3, giving kind 4. 0.349 and
// 0.351 lie either side of a step, at 6.98 and 7.02.
TEST_P(PieceSetRange, kind_is_first_kind_plus_whole_part_of_kinds_times_draw)
{
    const KindDrawCase& c = GetParam();
    startUp();
    engine.SelectPieceSet(c.set);
    platform.queueRandom(c.draw);

    engine.RandomBlock();

    EXPECT_EQ(state().FirstKind, 1);
    EXPECT_EQ(state().PartKinds, c.set == PieceSet::Normal ? 7 : 20);
    EXPECT_EQ(state().NextPartNo, c.kind);
}

// The largest double below 1, which must still give the last kind and not one past it.
const double kJustBelowOne = std::nextafter(1.0, 0.0);

INSTANTIATE_TEST_SUITE_P(Draws, PieceSetRange,
    ::testing::Values(KindDrawCase { PieceSet::Normal, 0.0, 1 }, KindDrawCase { PieceSet::Normal, 0.5, 4 },
        KindDrawCase { PieceSet::Normal, kJustBelowOne, 7 }, KindDrawCase { PieceSet::Advanced, 0.0, 1 },
        KindDrawCase { PieceSet::Advanced, 0.5, 11 }, KindDrawCase { PieceSet::Advanced, 0.349, 7 },
        KindDrawCase { PieceSet::Advanced, 0.351, 8 }, KindDrawCase { PieceSet::Advanced, kJustBelowOne, 20 }));

TEST_F(EngineTest, a_piece_set_change_takes_effect_with_the_next_draw)
{
    startUp(7);
    const long long callsBefore = platform.randomCalls();

    engine.SelectPieceSet(PieceSet::Advanced);
    EXPECT_EQ(platform.randomCalls(), callsBefore) << "the waiting piece must not be drawn again";
    EXPECT_EQ(state().NextPartNo, 7);

    platform.queueRandom(drawForKind(15, 20));
    engine.StartNewGame();
    EXPECT_EQ(state().CurrentPart, expectedPattern(7)) << "the first piece comes from the old set";
    EXPECT_EQ(state().NextPartNo, 15);

    engine.SelectPieceSet(PieceSet::Normal);
    // The same draw would give kind 20 in the advanced set, so 7 shows that the normal set is back
    // in use.
    platform.queueRandom(kJustBelowOne);
    engine.StartNewGame();
    EXPECT_EQ(state().CurrentPart, expectedPattern(15));
    EXPECT_EQ(state().NextPartNo, 7);
}

} // namespace
} // namespace spadorn::test
