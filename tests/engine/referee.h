// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Watches an Engine from outside. Every step goes through the Referee, which
// predicts the whole resulting state with its own small model of the rules,
// compares, and then checks the invariants that must hold between any two steps.
// Shared by the randomized engine test and the soak program.

#include "display/cell_grid.h"
#include "engine/engine.h"
#include "tests/engine/fake_platform.h"
#include "tests/engine/rule_tables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace spadorn::test {

// The free functions restate falling, sideways moves, turning, row removal and colouring on
// 1-based cell layers, and the class at the end uses them to judge an Engine. A step takes a
// snapshot, calls the engine, turns the snapshot into an expectation, edits that by the rules and
// compares it with what the engine did; an empty string means agreement, other text describes the
// first difference. start() judges a freshly started engine, so it belongs before the first step.
// Preview and score bookkeeping are checked from the first newGame() on, and they rest on totals
// carried from step to step.
inline constexpr int kCounterMaximum = 32767;

inline std::string cellName(int column, int row)
{
    return "(" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

// left and top are 1-based well coordinates, and both are 0 when no falling cell was found, so
// test found before using them.
struct PieceBox {
    bool found { false };
    int left { 0 };
    int top { 0 };
};

// The leftmost column and the topmost row that hold a falling cell.
inline PieceBox findPiece(const Layer& falling)
{
    // Starting one past the far corner lets the first occupied cell win both minimums. With no
    // cell at all these values would remain, which is why the box is reset before it is returned.
    PieceBox box { false, kWellColumns + 1, kWellRows + 1 };
    for (int column = 1; column <= kWellColumns; ++column)
        for (int row = 1; row <= kWellRows; ++row)
            if (falling[column][row] != 0) {
                box.found = true;
                box.left = std::min(box.left, column);
                box.top = std::min(box.top, row);
            }
    if (!box.found)
        box = {};
    return box;
}

// Accepts only text that std::to_string would give for a number that is not negative, so a sign, a
// space or a leading zero is refused.
inline bool isCanonicalNumber(const std::string& text)
{
    // Eighteen digits fit in a long long, so std::stoll in numberOf() cannot overflow on text that
    // passes here.
    if (text.empty() || text.size() > 18)
        return false;
    if (!std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return false;
    // "0" passes, while "00" and "07" fail.
    return text == "0" || text.front() != '0';
}

// The result -1 marks malformed text; it cannot be mistaken for a real value, because the accepted
// form has no minus sign.
inline long long numberOf(const std::string& text) { return isCanonicalNumber(text) ? std::stoll(text) : -1; }

// Tests the cells one by one, so a piece may hang over a gap as long as none of its cells has the
// floor or a settled cell directly below. An empty falling layer gives true.
inline bool canFall(const Layer& falling, const Layer& settled)
{
    for (int column = 1; column <= kWellColumns; ++column) {
        if (falling[column][kWellRows] != 0)
            return false;
        // The loop stops one row short because the bottom row was tested above, and row + 1 must
        // stay inside the well.
        for (int row = 1; row < kWellRows; ++row)
            if (falling[column][row] != 0 && settled[column][row + 1] != 0)
                return false;
    }
    return true;
}

// Row 1 comes out empty and whatever was in the bottom row is dropped, so call it only after
// canFall() returned true.
inline Layer shiftedDown(const Layer& falling)
{
    Layer out {};
    for (int column = 1; column <= kWellColumns; ++column)
        for (int row = 2; row <= kWellRows; ++row)
            out[column][row] = falling[column][row - 1];
    return out;
}

// Shifts the well one column; the caller has checked that nothing leaves it.
inline Layer shiftedSideways(const Layer& falling, int step)
{
    Layer out {};
    for (int column = 1; column <= kWellColumns; ++column)
        for (int row = 1; row <= kWellRows; ++row) {
            // With step 1, column 5 takes its cells from column 4. The range test keeps border
            // columns out of the copy, so the column on the side the piece leaves becomes empty.
            const int from = column - step;
            if (from >= 1 && from <= kWellColumns)
                out[column][row] = falling[from][row];
        }
    return out;
}

// step must be -1 or 1, since only the outermost column on that side is treated as the wall.
inline bool sidewaysAllowed(const Layer& falling, const Layer& settled, int step)
{
    const int wall = step < 0 ? 1 : kWellColumns;
    for (int column = 1; column <= kWellColumns; ++column)
        for (int row = 1; row <= kWellRows; ++row) {
            if (falling[column][row] == 0)
                continue;
            // This must come before the settled lookup: it ensures that column + step is still a
            // well column.
            if (column == wall)
                return false;
            if (settled[column + step][row] != 0)
                return false;
        }
    return true;
}

// lastRow limits the test from below: a spawn is tested without the bottom row, a turn and the
// invariants with it.
inline bool overlaps(const Layer& falling, const Layer& settled, int lastRow)
{
    for (int column = 1; column <= kWellColumns; ++column)
        for (int row = 1; row <= lastRow; ++row)
            if (falling[column][row] != 0 && settled[column][row] != 0)
                return true;
    return false;
}

// A piece on its own: the occupied cells of its box, top-left corner at (1, 1).
struct Shape {
    Pattern cells {};
    int width { 0 };
    int height { 0 };
};

// Copies only the PartWidth by PartHeight corner of CurrentPart. Cells beyond it can be left over
// from an earlier turn and are not part of the piece.
inline Shape currentShape(const GameState& state)
{
    Shape shape { {}, state.PartWidth, state.PartHeight };
    for (int c = 1; c <= state.PartWidth; ++c)
        for (int r = 1; r <= state.PartHeight; ++r)
            shape.cells[c][r] = state.CurrentPart[c][r];
    return shape;
}

// A quarter turn counter-clockwise: the old top row becomes the new left column,
// its rightmost cell at the top.
inline Shape turnedShape(const Shape& shape)
{
    // Width and height change places. For a piece 3 wide and 2 high, cell (3, 1) goes to (1, 1)
    // and cell (1, 2) goes to (2, 3), the far corner of the new 2 by 3 box.
    Shape turned { {}, shape.height, shape.width };
    for (int c = 1; c <= shape.width; ++c)
        for (int r = 1; r <= shape.height; ++r)
            turned.cells[r][shape.width + 1 - c] = shape.cells[c][r];
    return turned;
}

struct RowRemoval {
    Layer settled {};
    int rows { 0 };
};

// Full-row removal seen as a list of rows, bottom row first: in each of the four
// passes a removed row lets the row above it drop into its place untested.
inline RowRemoval removeFullRows(const Layer& merged)
{
    using Row = std::array<CellValue, kWellColumns>;
    // Index 0 is the bottom row of the well, so "the row above" is the next index.
    std::vector<Row> rows;
    for (int row = kWellRows; row >= 1; --row) {
        Row cells {};
        for (int column = 1; column <= kWellColumns; ++column)
            cells[column - 1] = merged[column][row];
        rows.push_back(cells);
    }
    const auto isFull = [](const Row& cells) {
        return std::all_of(cells.begin(), cells.end(), [](CellValue v) { return v != 0; });
    };
    RowRemoval result;
    // One pass can leave full rows behind. With four full rows at indexes 0 to 3, the first pass
    // removes 0 and 2 and keeps 1 and 3 untested; the second removes one of those and the third
    // removes the last.
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<Row> kept;
        std::size_t i = 0;
        while (i < rows.size()) {
            if (isFull(rows[i])) {
                ++result.rows;
                // A full row at the top of the list has nothing above it to drop, so it is only
                // counted.
                if (i + 1 < rows.size())
                    kept.push_back(rows[i + 1]);
                // Skips the removed row and also the one just kept, which would otherwise be
                // tested in this pass or added twice.
                i += 2;
            } else {
                kept.push_back(rows[i]);
                ++i;
            }
        }
        rows = kept;
    }
    // The list is now shorter by the number of removed rows. The top rows of the well that get no
    // entry stay 0 from the initialisation of settled.
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int column = 1; column <= kWellColumns; ++column)
            result.settled[column][kWellRows - static_cast<int>(i)] = rows[i][column - 1];
    return result;
}

// The falling cell wins when both layers are occupied, which happens when a piece enters on top of
// settled cells at the end of a game.
inline Rgb expectedBoardColor(const GameState& state, int column, int row)
{
    const CellValue falling = state.FallingCells[column][row];
    const CellValue settled = state.SettledCells[column][row];
    if (falling != 0)
        return kExpectedColors[falling];
    if (settled != 0)
        return kExpectedColors[settled];
    return kBlack;
}

// What must hold between any two steps of the program.
inline std::string checkInvariants(const GameState& state, bool overlapAllowed)
{
    const auto inWell = [](int column, int row) {
        return column >= 1 && column <= kWellColumns && row >= 1 && row <= kWellRows;
    };
    for (int column = 0; column < kLayerColumns; ++column)
        for (int row = 0; row < kLayerRows; ++row) {
            if (!inWell(column, row) && state.FallingCells[column][row] != 0)
                return "FallingCells" + cellName(column, row) + " outside the well is not 0";
            if (!inWell(column, row) && state.SettledCells[column][row] != 0)
                return "SettledCells" + cellName(column, row) + " outside the well is not 0";
            // Columns beyond kWellColumns + 1 are exempt from row 1 down, because a turn may leave
            // values there. diffState() leaves the same columns out of its comparison.
            if ((column <= kWellColumns + 1 || row == 0) && state.RotateCells[column][row] != 0)
                return "RotateCells" + cellName(column, row) + " is not 0 outside BlockRotate";
            const CellValue settled = state.SettledCells[column][row];
            if (settled < 0 || settled > 16)
                return "SettledCells" + cellName(column, row) + " holds " + std::to_string(settled);
        }

    const PieceBox box = findPiece(state.FallingCells);
    if (box.found) {
        const int width = state.PartWidth;
        const int height = state.PartHeight;
        // These limits must be checked first: width and height index the five-element arrays
        // below, whose entry 0 is unused.
        if (width < 1 || width > 4 || height < 1 || height > 4)
            return "falling piece box is " + std::to_string(width) + " x " + std::to_string(height);
        if (box.left + width - 1 > kWellColumns || box.top + height - 1 > kWellRows)
            return "falling piece box at " + cellName(box.left, box.top) + " leaves the well";
        CellValue colour = 0;
        std::array<bool, 5> columnUsed {};
        std::array<bool, 5> rowUsed {};
        for (int c = 1; c <= width; ++c)
            for (int r = 1; r <= height; ++r) {
                const CellValue value = state.CurrentPart[c][r];
                if (value == 0)
                    continue;
                // colour stays 0 until the first occupied cell and then fixes the value that the
                // rest of the piece must share.
                if (value < 0 || value > 16 || (colour != 0 && value != colour))
                    return "CurrentPart holds mixed or invalid cell values";
                colour = value;
                columnUsed[c] = true;
                rowUsed[r] = true;
            }
        // An empty outer column or row would mean that column 1 and row 1 of the pattern no longer
        // line up with the box found in the well, and the cell comparison below depends on that.
        for (int c = 1; c <= width; ++c)
            if (!columnUsed[c])
                return "CurrentPart column " + std::to_string(c) + " of its box is empty";
        for (int r = 1; r <= height; ++r)
            if (!rowUsed[r])
                return "CurrentPart row " + std::to_string(r) + " of its box is empty";
        for (int column = 1; column <= kWellColumns; ++column)
            for (int row = 1; row <= kWellRows; ++row) {
                const int c = column - box.left + 1;
                const int r = row - box.top + 1;
                // Guards the lookup that follows: CurrentPart is read only for positions inside
                // the box, and well cells outside it must hold no falling cell.
                const bool inBox = c >= 1 && c <= width && r >= 1 && r <= height;
                const CellValue expected = inBox ? state.CurrentPart[c][r] : CellValue { 0 };
                if (state.FallingCells[column][row] != expected)
                    return "FallingCells" + cellName(column, row) + " is " + std::to_string(state.FallingCells[column][row])
                        + ", CurrentPart placed at " + cellName(box.left, box.top) + " gives " + std::to_string(expected);
            }
        // The exception is needed after a game over, when the piece that ended the game may remain
        // lying over settled cells.
        if (!overlapAllowed && overlaps(state.FallingCells, state.SettledCells, kWellRows))
            return "the falling piece shares a cell with SettledCells";
    }

    // Checked before the number is used to look up the expected piece and pattern.
    if (state.NextPartNo < 1 || state.NextPartNo > 20)
        return "NextPartNo is " + std::to_string(state.NextPartNo);
    const ExpectedPiece& next = expectedPiece(state.NextPartNo);
    if (state.NextWidth != next.width || state.NextHeight != next.height)
        return "NextWidth/NextHeight do not match kind " + std::to_string(state.NextPartNo);
    const Pattern nextPattern = expectedPattern(state.NextPartNo);
    for (int c = 0; c < kPatternSize; ++c)
        for (int r = 0; r < kPatternSize; ++r)
            if (state.NextPart[c][r] != nextPattern[c][r])
                return "NextPart" + cellName(c, r) + " does not match kind " + std::to_string(state.NextPartNo);
    return {};
}

// Totals over the whole session, not reset by a new game. They let a test show that its random
// play really reached landings, speed-ups and game overs.
struct RefereeCounts {
    long long steps { 0 };
    long long ticks { 0 };
    long long runningTicks { 0 };
    long long keys { 0 };
    long long landings { 0 };
    long long rowsRemoved { 0 };
    long long speedUps { 0 };
    long long games { 0 };
    long long gameOvers { 0 };
    long long statesChecked { 0 };
    int mostRowsInOneLanding { 0 };
};

// Holds references to the engine, grid and platform without owning them, so all three must outlive
// it. Call the engine only through these methods while checking: the score bookkeeping assumes
// that it has seen each landing.
class Referee {
public:
    Referee(Engine& engine, CellGrid& grid, FakePlatform& platform)
        : m_engine(engine)
        , m_grid(grid)
        , m_platform(platform)
    {
    }

    // Checks the state right after StartUp().
    std::string start()
    {
        const GameState& state = m_engine.State();
        if (state.Colors != kExpectedColors)
            return "Colors after start-up differ from the palette";
        for (int level = 1; level <= 10; ++level)
            if (state.SpeedTable[level] != kExpectedIntervals[level])
                return "SpeedTable(" + std::to_string(level) + ") is " + std::to_string(state.SpeedTable[level]);
        if (state.GameRunning || state.PartKinds != 7 || state.FirstKind != 1 || state.StartSpeed != 1 || state.StartLevel != 0)
            return "settings after start-up are not those of a fresh program";
        const StatusTexts& texts = m_engine.Texts();
        if (texts.score != "0" || texts.rows != "0" || texts.speed != "1")
            return "status texts after start-up are not \"0\", \"0\", \"1\"";
        if (m_platform.tickInterval() != 500)
            return "tick interval after start-up is " + std::to_string(m_platform.tickInterval());
        m_platform.clearDraws();
        return checkInvariants(state, false);
    }

    // Makes the game-over box deliver a tick and keys while it is open, and checks
    // that they change nothing.
    void probeGameOverBox()
    {
        // The box opens in the middle of an engine call, where nothing can be returned to the
        // test, so the probe stores its finding and verify() reports it. The callback keeps this,
        // so the Referee must stay alive and in place while the box can still open.
        m_platform.onGameOver([this] { probeInsideBox(); });
    }

    const RefereeCounts& counts() const { return m_counts; }

    // The engine moves first and the prediction follows, because the model needs the random
    // numbers the engine drew.
    std::string tick()
    {
        const Snapshot before = snapshot();
        m_engine.Tick();
        ++m_counts.ticks;

        Expectation expected = expectFrom(before);
        const GameState& old = before.state;
        if (m_platform.isPaused() || !old.GameRunning)
            return verify(before, expected, "idle or paused tick");

        ++m_counts.runningTicks;
        expected.repaint = Repaint::Board;
        GameState& state = expected.state;
        // Spawning and falling happen in the same tick: a piece entering with its top in row 1
        // already has it in row 2 afterwards if the way is free.
        if (old.NeedNewPart) {
            if (m_platform.draws().empty())
                return fail("spawning tick", "the spawn drew no random number");
            spawn(state, m_platform.draws()[0]);
            expected.draws = 1;
            // A collision in the bottom row alone does not end the game, hence one row fewer than
            // elsewhere.
            if (overlaps(state.FallingCells, state.SettledCells, kWellRows - 1)) {
                expected.boxes += 1;
                // The tick is not cut short here. The piece that ended the game still falls one
                // row or lands below, and a landing still scores.
                state.GameRunning = false;
                m_overlapAllowed = true;
                ++m_counts.gameOvers;
            }
        }
        state.CanFall = canFall(state.FallingCells, state.SettledCells);
        if (state.CanFall)
            state.FallingCells = shiftedDown(state.FallingCells);
        else
            land(expected);
        return verify(before, expected, "running tick");
    }

    std::string keyDown(Key key)
    {
        const Snapshot before = snapshot();
        m_engine.KeyDown(key);
        ++m_counts.keys;

        Expectation expected = expectFrom(before);
        if (m_platform.isPaused() || !before.state.GameRunning)
            return verify(before, expected, "ignored key press");

        // Set before the key is examined, so a blocked move, a refused turn and Key::Other are all
        // expected to repaint the board too.
        expected.repaint = Repaint::Board;
        GameState& state = expected.state;
        const PieceBox box = findPiece(state.FallingCells);
        // The move flags and PartLeft/PartTop are not compared by diffState(), so they are read
        // from the engine and checked here, for the key that uses them.
        const GameState& actual = m_engine.State();
        switch (key) {
        case Key::Left:
        case Key::Right: {
            const int step = key == Key::Left ? -1 : 1;
            if (!box.found)
                break;
            const bool allowed = sidewaysAllowed(state.FallingCells, state.SettledCells, step);
            if ((key == Key::Left ? actual.CanMoveLeft : actual.CanMoveRight) != allowed)
                return fail("sideways move", std::string("the move flag says ") + (allowed ? "blocked" : "free")
                        + " for a move that is " + (allowed ? "free" : "blocked"));
            if (allowed)
                state.FallingCells = shiftedSideways(state.FallingCells, step);
            break;
        }
        case Key::Up:
            if (!box.found)
                break;
            if (actual.PartLeft != box.left || actual.PartTop != box.top)
                return fail("turn", "PartLeft/PartTop are " + cellName(actual.PartLeft, actual.PartTop) + ", the piece's box starts at "
                        + cellName(box.left, box.top));
            turn(state, box);
            break;
        case Key::Down:
            // Each press counts as an interval change, even when the interval is 1 already, as
            // with a key that repeats while held down.
            expected.interval = 1;
            expected.intervalChanges += 1;
            break;
        case Key::Other:
            break;
        }
        return verify(before, expected, "key press");
    }

    // Unlike a press, a release is handled even when the game is paused or not running, and it
    // never repaints the board.
    std::string keyUp(Key key)
    {
        const Snapshot before = snapshot();
        m_engine.KeyUp(key);
        Expectation expected = expectFrom(before);
        if (key == Key::Down) {
            // The interval to return to comes from the speed text shown before the release: text
            // "3" selects entry 3 of the table. The range test protects that lookup.
            const long long level = numberOf(before.texts.speed);
            if (level < 1 || level > 10)
                return fail("Down release", "speed text \"" + before.texts.speed + "\" is not a level");
            expected.interval = kExpectedIntervals[static_cast<std::size_t>(level)];
            expected.intervalChanges += 1;
        }
        return verify(before, expected, "key release");
    }

    std::string newGame()
    {
        const Snapshot before = snapshot();
        m_engine.StartNewGame();
        ++m_counts.games;

        Expectation expected = expectFrom(before);
        GameState& state = expected.state;
        const std::vector<double>& draws = m_platform.draws();
        state.GameRunning = true;
        state.FallingCells = {};
        state.SettledCells = {};
        if (draws.empty())
            return fail("new game", "no random number was drawn for the next piece");
        // Both layers must be cleared before this, since spawn() only adds the cells of the piece.
        // The piece that enters is the one NextPartNo already named; the first draw picks its
        // successor.
        spawn(state, draws[0]);
        std::size_t used = 1;
        // Row i counts from the bottom, so i = 1 fills row kWellRows. With StartLevel 0 nothing is
        // drawn here.
        for (int i = 1; i <= state.StartLevel; ++i)
            for (int column = 1; column <= kWellColumns; ++column) {
                if (used >= draws.size())
                    return fail("new game", "debris drew only " + std::to_string(draws.size()) + " numbers");
                // A cell is filled when its draw is at least 0.5, and only then is a second number
                // used for its value. Draws 0.7 and 0.3 give 1 and then 2 + 1 = 3, so the cell
                // holds 3; a first draw of 0.4 leaves it empty and uses one number. The order of
                // draws must match the engine exactly.
                if (static_cast<int>(2 * draws[used++]) == 1) {
                    if (used >= draws.size())
                        return fail("new game", "debris drew only " + std::to_string(draws.size()) + " numbers");
                    state.SettledCells[column][kWellRows + 1 - i] = static_cast<CellValue>(static_cast<int>(7 * draws[used++]) + 1);
                }
            }
        expected.draws = used;
        state.SpeedUpCounter = 0;
        expected.texts = { "0", "0", std::to_string(state.StartSpeed) };
        expected.interval = kExpectedIntervals[static_cast<std::size_t>(state.StartSpeed)];
        expected.intervalChanges += 1;
        // The first piece and the debris are already in the state, but the board is expected to
        // stay black until a later step repaints it.
        expected.repaint = Repaint::Black;
        // The totals must restart before verify() runs, because it compares them with the score
        // and rows texts, which are back at "0".
        m_book = {};
        m_gameStarted = true;
        m_overlapAllowed = false;
        return verify(before, expected, "new game");
    }

    // Stops a running game without touching the board, the texts or the next piece. The kind
    // already chosen as next still enters first in the following game, even if it lies outside the
    // new set.
    std::string selectPieceSet(PieceSet set)
    {
        const Snapshot before = snapshot();
        m_engine.SelectPieceSet(set);
        Expectation expected = expectFrom(before);
        expected.state.PartKinds = set == PieceSet::Normal ? 7 : 20;
        expected.state.FirstKind = 1;
        expected.state.GameRunning = false;
        return verify(before, expected, "piece set command");
    }

    // level must be 1 to 10, or verify() rejects the speed text. The tick interval is expected to
    // stay as it is; a new game or a release of Down applies the new level.
    std::string selectSpeed(int level)
    {
        const Snapshot before = snapshot();
        m_engine.SelectSpeed(level);
        Expectation expected = expectFrom(before);
        expected.state.StartSpeed = level;
        expected.state.GameRunning = false;
        expected.texts.speed = std::to_string(level);
        return verify(before, expected, "speed command");
    }

    // Does not stop a running game, unlike the other two commands; the value takes effect in
    // newGame().
    std::string selectDebrisRows(int rows)
    {
        const Snapshot before = snapshot();
        m_engine.SelectDebrisRows(rows);
        Expectation expected = expectFrom(before);
        expected.state.StartLevel = rows;
        return verify(before, expected, "debris command");
    }

    // Verifies nothing by itself. tick() and keyDown() read the flag back from the platform to
    // decide whether the step should have had an effect.
    void setPaused(bool paused) { m_platform.setPaused(paused); }

private:
    // None requires the earlier colours to remain, Board requires the colours of the resulting
    // cells, and Black requires an empty-looking board whatever the cells hold.
    enum class Repaint { None, Board, Black };

    // Holds copies, not references, so it keeps the earlier values while the engine changes its
    // own.
    struct Snapshot {
        GameState state;
        StatusTexts texts;
        std::array<Rgb, CellGrid::kBoardCount> board;
        int interval;
        long long intervalChanges;
        int boxes;
    };

    // intervalChanges and boxes are running totals from the platform, so rules add to them. draws
    // counts this step alone, because the list is emptied when the snapshot is taken.
    struct Expectation {
        GameState state;
        StatusTexts texts;
        int interval;
        long long intervalChanges;
        int boxes;
        std::size_t draws { 0 };
        Repaint repaint { Repaint::None };
    };

    // Kept for the current game, apart from the texts. It lets verify() test the score as a sum
    // over all landings, not merely as a change from the previous text.
    struct Book {
        long long landings { 0 };
        long long bonuses { 0 };
        long long rows { 0 };
    };

    Snapshot snapshot()
    {
        // One board cell shows a colour no rule would set: a repaint must correct
        // it, and a step that must not repaint must leave it.
        m_grid.setBackColor(m_staleCell, { 1, 2, 3 });
        m_staleCell = (m_staleCell + 37) % CellGrid::kBoardCount;
        // After this, draws()[0] is the first number drawn by the coming step.
        m_platform.clearDraws();
        Snapshot s { m_engine.State(), m_engine.Texts(), {}, m_platform.tickInterval(), m_platform.intervalChanges(),
            m_platform.gameOverBoxes() };
        // The colours are read after the odd colour was set, so a step that must not repaint is
        // expected to keep that cell too.
        for (int i = 0; i < CellGrid::kBoardCount; ++i)
            s.board[static_cast<std::size_t>(i)] = m_grid.cell(i).back;
        return s;
    }

    static Expectation expectFrom(const Snapshot& before)
    {
        // The members not listed take their defaults, so an untouched expectation means no change,
        // no draw and no repaint.
        return { before.state, before.texts, before.interval, before.intervalChanges, before.boxes };
    }

    // The piece shown as the next one enters the well with its rightmost cell in column 7 and
    // its top cell in row 1, and the draw picks the piece shown next. Stated from the piece
    // tables and the cells, not from the engine's own width fields.
    static void spawn(GameState& state, double draw)
    {
        const int entering = state.NextPartNo;
        // Replaces the whole pattern, including cells that earlier turns left outside the box.
        state.CurrentPart = expectedPattern(entering);
        state.PartWidth = expectedPiece(entering).width;
        state.PartHeight = expectedPiece(entering).height;
        placeAtEntry(state.CurrentPart, state.FallingCells);

        // For draws from 0 up to but not including 1, seven kinds give 1 to 7: a draw of 0.5 gives
        // 1 + 3 = 4, and 0.99 gives 1 + 6 = 7.
        const int next = state.FirstKind + static_cast<int>(state.PartKinds * draw);
        state.NextPartNo = next;
        state.NextPart = expectedPattern(next);
        state.NextWidth = expectedPiece(next).width;
        state.NextHeight = expectedPiece(next).height;
        state.NeedNewPart = false;
        state.CanFall = true;
    }

    // Writes occupied cells only, so falling must be empty beforehand; land() and newGame() both
    // see to that.
    static void placeAtEntry(const Pattern& piece, Layer& falling)
    {
        constexpr int kEntryRightColumn = 7;
        int right = 0;
        int top = 5;
        for (int c = 1; c <= 4; ++c)
            for (int r = 1; r <= 4; ++r)
                if (piece[c][r] != 0) {
                    right = std::max(right, c);
                    top = std::min(top, r);
                }
        // For a piece in pattern columns 1 to 3, right is 3, so column 1 lands in well column 1 +
        // 7 - 3 = 5 and column 3 in column 7. Subtracting top moves the highest occupied cell to
        // row 1 in the same way.
        for (int c = 1; c <= 4; ++c)
            for (int r = 1; r <= 4; ++r)
                if (piece[c][r] != 0)
                    falling[c + kEntryRightColumn - right][r + 1 - top] = piece[c][r];
    }

    void land(Expectation& expected)
    {
        GameState& state = expected.state;
        // Where a piece overlaps settled cells, as it can at the end of a game, the falling value
        // replaces the settled one.
        Layer merged = state.SettledCells;
        for (int column = 1; column <= kWellColumns; ++column)
            for (int row = 1; row <= kWellRows; ++row)
                if (state.FallingCells[column][row] != 0)
                    merged[column][row] = state.FallingCells[column][row];
        state.FallingCells = {};
        const RowRemoval removal = removeFullRows(merged);
        state.SettledCells = removal.settled;

        long long speed = numberOf(expected.texts.speed);
        // Rows are counted singly because the counter can reach 25 partway through a landing. With
        // the counter at 24, speed 3 and two rows removed, the first row raises the speed to 4 and
        // resets the counter, and the second leaves it at 1.
        for (int i = 0; i < removal.rows; ++i) {
            // From speed 9 on the counter is no longer reset and climbs past 25, so it is held at
            // its maximum instead of growing further.
            if (state.SpeedUpCounter < kCounterMaximum)
                ++state.SpeedUpCounter;
            // Speed rises to 9 at most through play; level 10 is reached only by choosing it as
            // the starting speed.
            if (state.SpeedUpCounter == 25 && speed < 9) {
                state.SpeedUpCounter = 0;
                ++speed;
                // A speed-up sets the interval even while Down holds it at 1; without one, the
                // landing leaves the interval alone.
                expected.interval = kExpectedIntervals[static_cast<std::size_t>(speed)];
                expected.intervalChanges += 1;
                ++m_counts.speedUps;
            }
        }
        const int bonus = expectedBonus(removal.rows);
        expected.texts.speed = std::to_string(speed);
        expected.texts.rows = std::to_string(numberOf(expected.texts.rows) + removal.rows);
        // Each landing earns 4 points besides the bonus: with a bonus of 0, "12" becomes "16".
        expected.texts.score = std::to_string(numberOf(expected.texts.score) + bonus + 4);
        state.NeedNewPart = true;

        m_book.landings += 1;
        m_book.bonuses += bonus;
        m_book.rows += removal.rows;
        ++m_counts.landings;
        m_counts.rowsRemoved += removal.rows;
        m_counts.mostRowsInOneLanding = std::max(m_counts.mostRowsInOneLanding, removal.rows);
    }

    // The top-left corner of the box stays where it is. A refused turn returns before anything is
    // written, leaving the state as it was.
    static void turn(GameState& state, const PieceBox& box)
    {
        const Shape turned = turnedShape(currentShape(state));
        // Only the right and bottom edges can be crossed, because the corner does not move. An
        // upright 1 by 4 piece in the last column would need three more columns, so its turn is
        // refused.
        if (box.top + turned.height - 1 > kWellRows || box.left + turned.width - 1 > kWellColumns)
            return;
        Layer placed {};
        for (int c = 1; c <= turned.width; ++c)
            for (int r = 1; r <= turned.height; ++r)
                placed[box.left + c - 1][box.top + r - 1] = turned.cells[c][r];
        // Only settled cells can block a turn; the piece's own old cells are in the falling layer
        // and do not count.
        if (overlaps(placed, state.SettledCells, kWellRows))
            return;
        // Cells of the old pattern outside the new box keep their values.
        for (int c = 1; c <= turned.width; ++c)
            for (int r = 1; r <= turned.height; ++r)
                state.CurrentPart[c][r] = turned.cells[c][r];
        state.PartWidth = turned.width;
        state.PartHeight = turned.height;
        state.FallingCells = placed;
    }

    // The number counts calls of verify(), so a failure returned before reaching it shows how many
    // steps were verified until then.
    std::string fail(const char* step, const std::string& what)
    {
        return std::string(step) + " (step " + std::to_string(m_counts.steps) + "): " + what;
    }

    // Includes row 0 and the border columns, so a stray write just outside the well is found as
    // well. lastColumn is itself compared.
    static std::string diffLayer(const char* name, const Layer& expected, const Layer& actual, int lastColumn)
    {
        for (int column = 0; column <= lastColumn; ++column)
            for (int row = 0; row < kLayerRows; ++row)
                if (expected[column][row] != actual[column][row])
                    return std::string(name) + cellName(column, row) + " is " + std::to_string(actual[column][row]) + ", expected "
                        + std::to_string(expected[column][row]);
        return {};
    }

    // Returns the first difference only, cells before single fields, so one message names one
    // place. An empty string means equal.
    static std::string diffState(const GameState& expected, const GameState& actual)
    {
        std::string found = diffLayer("FallingCells", expected.FallingCells, actual.FallingCells, kLayerColumns - 1);
        if (found.empty())
            found = diffLayer("SettledCells", expected.SettledCells, actual.SettledCells, kLayerColumns - 1);
        if (found.empty())
            found = diffLayer("RotateCells", expected.RotateCells, actual.RotateCells, kWellColumns + 1);
        if (!found.empty())
            return found;
        const auto field = [](const char* name, long long expectedValue, long long actualValue) {
            return expectedValue == actualValue
                ? std::string {}
                : std::string(name) + " is " + std::to_string(actualValue) + ", expected " + std::to_string(expectedValue);
        };
        // Flags are widened to numbers here, so a differing flag is reported as 0 or 1.
        const std::array<std::string, 14> fields {
            field("NeedNewPart", expected.NeedNewPart, actual.NeedNewPart),
            field("CanFall", expected.CanFall, actual.CanFall),
            field("PartWidth", expected.PartWidth, actual.PartWidth),
            field("PartHeight", expected.PartHeight, actual.PartHeight),
            field("NextWidth", expected.NextWidth, actual.NextWidth),
            field("NextHeight", expected.NextHeight, actual.NextHeight),
            field("NextPartNo", expected.NextPartNo, actual.NextPartNo),
            field("SpeedUpCounter", expected.SpeedUpCounter, actual.SpeedUpCounter),
            field("GameRunning", expected.GameRunning, actual.GameRunning),
            field("PartKinds", expected.PartKinds, actual.PartKinds),
            field("FirstKind", expected.FirstKind, actual.FirstKind),
            field("StartSpeed", expected.StartSpeed, actual.StartSpeed),
            field("StartLevel", expected.StartLevel, actual.StartLevel),
            expected.Colors == actual.Colors && expected.SpeedTable == actual.SpeedTable ? std::string {}
                                                                                          : std::string("Colors or SpeedTable changed"),
        };
        for (const std::string& difference : fields)
            if (!difference.empty())
                return difference;
        for (int c = 0; c < kPatternSize; ++c)
            for (int r = 0; r < kPatternSize; ++r) {
                if (expected.CurrentPart[c][r] != actual.CurrentPart[c][r])
                    return "CurrentPart" + cellName(c, r) + " is " + std::to_string(actual.CurrentPart[c][r]) + ", expected "
                        + std::to_string(expected.CurrentPart[c][r]);
                if (expected.NextPart[c][r] != actual.NextPart[c][r])
                    return "NextPart" + cellName(c, r) + " is " + std::to_string(actual.NextPart[c][r]) + ", expected "
                        + std::to_string(expected.NextPart[c][r]);
            }
        return {};
    }

    // The state is compared before the texts, the platform and the colours, so a wrong rule is
    // reported at its source and not as a wrong colour that follows from it.
    std::string verify(const Snapshot& before, const Expectation& expected, const char* step)
    {
        ++m_counts.steps;
        ++m_counts.statesChecked;
        // The stored probe error is never cleared, so once set it makes every later step fail too.
        if (!m_probeError.empty())
            return fail(step, m_probeError);
        if (m_engine.isGameOverBoxOpen())
            return fail(step, "isGameOverBoxOpen() is still true");

        const GameState& state = m_engine.State();
        if (std::string difference = diffState(expected.state, state); !difference.empty())
            return fail(step, difference);

        const StatusTexts& texts = m_engine.Texts();
        const auto textDiff = [](const char* name, const std::string& want, const std::string& got) {
            return want == got ? std::string {} : std::string(name) + " text is \"" + got + "\", expected \"" + want + "\"";
        };
        for (const std::string& difference : { textDiff("score", expected.texts.score, texts.score),
                 textDiff("rows", expected.texts.rows, texts.rows), textDiff("speed", expected.texts.speed, texts.speed) })
            if (!difference.empty())
                return fail(step, difference);
        if (!isCanonicalNumber(texts.score) || !isCanonicalNumber(texts.rows) || !isCanonicalNumber(texts.speed))
            return fail(step, "a status text is not a plain decimal number");
        const long long speed = numberOf(texts.speed);
        if (speed < 1 || speed > 10)
            return fail(step, "speed text \"" + texts.speed + "\" is not a level 1 to 10");

        if (m_platform.gameOverBoxes() != expected.boxes)
            return fail(step, std::to_string(m_platform.gameOverBoxes() - before.boxes) + " game-over boxes shown, expected "
                    + std::to_string(expected.boxes - before.boxes));
        if (m_platform.intervalChanges() != expected.intervalChanges || m_platform.tickInterval() != expected.interval)
            return fail(step, "tick interval " + std::to_string(m_platform.tickInterval()) + " after "
                    + std::to_string(m_platform.intervalChanges() - before.intervalChanges) + " changes, expected "
                    + std::to_string(expected.interval) + " after " + std::to_string(expected.intervalChanges - before.intervalChanges));
        if (m_platform.draws().size() != expected.draws)
            return fail(step, std::to_string(m_platform.draws().size()) + " random numbers drawn, expected " + std::to_string(expected.draws));

        for (int column = 1; column <= kWellColumns; ++column)
            for (int row = 1; row <= kWellRows; ++row) {
                const int index = CellGrid::boardIndex(column, row);
                Rgb want = before.board[static_cast<std::size_t>(index)];
                // The colours may be taken from the actual state, because it has just been found
                // equal to the expected one.
                if (expected.repaint == Repaint::Board)
                    want = expectedBoardColor(state, column, row);
                else if (expected.repaint == Repaint::Black)
                    want = kBlack;
                if (m_grid.cell(index).back != want)
                    return fail(step, "board cell " + cellName(column, row) + " shows the wrong colour");
            }
        for (int column = 1; column <= CellGrid::kPreviewSide; ++column)
            for (int row = 1; row <= CellGrid::kPreviewSide; ++row) {
                // Until the first new game the preview must be black, although NextPart already
                // holds a piece.
                const CellValue value = m_gameStarted ? state.NextPart[column][row] : CellValue { 0 };
                const Rgb want = value != 0 ? kExpectedColors[value] : kBlack;
                if (m_grid.cell(CellGrid::previewIndex(column, row)).back != want)
                    return fail(step, "preview cell " + cellName(column, row) + " shows the wrong colour");
            }

        // Needed besides the comparison: a prediction carried over from a bad earlier state would
        // agree with the engine, while these rules do not depend on what came before.
        if (std::string broken = checkInvariants(state, m_overlapAllowed); !broken.empty())
            return fail(step, broken);
        if (m_gameStarted) {
            // Three landings with bonuses of 0 must show 12. The sum would expose an error that
            // single-step comparisons let through.
            if (numberOf(texts.score) != 4 * m_book.landings + m_book.bonuses)
                return fail(step, "score " + texts.score + " is not 4 x " + std::to_string(m_book.landings) + " landings + "
                        + std::to_string(m_book.bonuses) + " bonus");
            if (numberOf(texts.rows) != m_book.rows)
                return fail(step, "rows text " + texts.rows + " but " + std::to_string(m_book.rows) + " rows were removed");
        }
        return {};
    }

    void probeInsideBox()
    {
        // The tick sent below could open another box and bring control back here. Returning at
        // once prevents endless nesting, and the recorded error reaches the outer step.
        if (m_insideBox) {
            m_probeError = "a second game-over box opened while the first was open";
            return;
        }
        m_insideBox = true;
        if (!m_engine.isGameOverBoxOpen())
            m_probeError = "isGameOverBoxOpen() is false while the box is shown";
        else if (!m_engine.State().GameRunning)
            m_probeError = "GameRunning was cleared before the box was closed";
        // Copies are needed because the calls below could change the engine's own objects.
        const GameState state = m_engine.State();
        const StatusTexts texts = m_engine.Texts();
        const long long changes = m_platform.intervalChanges();
        // Compared with its value on entry and not with zero, since the tick that opened the box
        // may have drawn a number already.
        const std::size_t draws = m_platform.draws().size();
        m_engine.Tick();
        for (Key key : { Key::Left, Key::Right, Key::Up, Key::Down, Key::Other })
            m_engine.KeyDown(key);
        // An error found earlier is kept, so the first cause is the one reported.
        if (m_probeError.empty()) {
            if (std::string difference = diffState(state, m_engine.State()); !difference.empty())
                m_probeError = "a tick or key during the game-over box changed the state: " + difference;
            else if (texts.score != m_engine.Texts().score || texts.rows != m_engine.Texts().rows
                || texts.speed != m_engine.Texts().speed)
                m_probeError = "a tick during the game-over box changed a status text";
            else if (changes != m_platform.intervalChanges())
                m_probeError = "a key during the game-over box changed the tick interval";
            else if (draws != m_platform.draws().size())
                m_probeError = "a tick during the game-over box drew a random number";
        }
        m_insideBox = false;
    }

    Engine& m_engine;
    CellGrid& m_grid;
    FakePlatform& m_platform;
    RefereeCounts m_counts;
    Book m_book;
    bool m_gameStarted { false };
    // Set when a spawn ends the game and cleared only by a new game, because the overlapping piece
    // stays in the state in between.
    bool m_overlapAllowed { false };
    bool m_insideBox { false };
    // Board index that the next snapshot will recolour; it moves on by 37 with wrap-around, so
    // successive steps test different cells.
    int m_staleCell { 0 };
    std::string m_probeError;
};

} // namespace spadorn::test
