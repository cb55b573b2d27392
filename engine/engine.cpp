// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/engine.h"

#include "display/cell_grid.h"
#include "display/palette.h"
#include "display/repaint.h"
#include "engine/piece_catalogue.h"

#include <charconv>
#include <limits>
#include <string>
#include <utility>

namespace spadorn {

namespace {

// The piece's right edge always lands in this column; its top row is row 1.
constexpr int kSpawnRightColumn = 7;
constexpr int kDebrisColors = 7;
constexpr int kFullRowPasses = 4;
constexpr int kLandingScore = 4;
constexpr int kRowsPerSpeedUp = 25;
// Row removals raise the speed no further than this; level 10 has to be picked with SelectSpeed.
constexpr int kHighestAutomaticSpeed = 9;
constexpr int kFastDropInterval = 1;

// Bonus for the rows removed by one landing; five or more earn nothing.
constexpr std::array<int, 5> kRowBonus { 0, 10, 30, 60, 100 };

// Scales a draw to 0 .. count - 1: count 7 and a draw of 0.5 give 3.5, cut to 3. A count of 0
// would yield -1.
int drawBelow(Platform& platform, int count)
{
    // Guards against a source that returns exactly 1.0 through rounding.
    const int drawn = static_cast<int>(count * platform.random());
    return drawn < count ? drawn : count - 1;
}

// Text that does not start with a number, or holds one too large, leaves the preset 0.
long long readNumber(const std::string& text)
{
    long long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// From BlockStop to the next CreatePart the layer is empty, and CheckX and CheckY would then keep
// the last piece's position.
bool fallingPiecePresent(const Layer& falling)
{
    for (int c = 1; c <= kWellColumns; ++c)
        for (int r = 1; r <= kWellRows; ++r)
            if (falling[c][r] != 0)
                return true;
    return false;
}

} // namespace

Engine::Engine(CellGrid& grid, Platform& platform)
    : m_grid(grid)
    , m_platform(platform)
{
}

void Engine::StartUp()
{
    m_grid.LayOutBoard();
    m_state.Colors = kPalette;
    m_state.FirstKind = 1;
    m_state.PartKinds = kNormalPieceKinds;
    m_state.SpeedTable = kSpeedTable;
    m_platform.setTickInterval(kSpeedTable[1]);
    m_state.StartSpeed = 1;
    m_state.StartLevel = 0;
    // Needs FirstKind and PartKinds set first: with PartKinds still 0 the index would fall before
    // the catalogue's first entry.
    RandomBlock();
}

// Clamps the label's number to 1..10 so that it can index SpeedTable; unreadable text counts as
// level 1.
int Engine::speedLevel() const
{
    const long long level = readNumber(m_texts.speed);
    if (level < 1)
        return 1;
    return level > kSpeedLevels ? kSpeedLevels : static_cast<int>(level);
}

void Engine::addToText(std::string& text, long long amount)
{
    text = std::to_string(readNumber(text) + amount);
}

// Draws a kind, then walks its row text with a column and a row counter. Kind 2, "X./X./XX", fills
// (1,1), (1,2), (1,3) and (2,3) as (column, row).
void Engine::RandomBlock()
{
    m_state.NextPartNo = m_state.FirstKind + drawBelow(m_platform, m_state.PartKinds);
    const PieceKind& kind = kPieceCatalogue[m_state.NextPartNo - 1];
    m_state.NextWidth = kind.width;
    m_state.NextHeight = kind.height;
    // Only occupied cells are written; the caller clears the pattern when it must.
    int column = 1;
    int row = 1;
    for (const char mark : kind.rows) {
        if (mark == '/') {
            ++row;
            column = 1;
            continue;
        }
        if (mark == 'X')
            m_state.NextPart[column][row] = static_cast<CellValue>(kind.cellValue);
        ++column;
    }
}

// Puts the previewed piece into play and draws its successor. The order matters: NextPart is
// copied, then emptied, then refilled. The game ends if the new piece overlaps settled cells.
void Engine::CreatePart()
{
    GameState& s = m_state;
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 4; ++r)
            s.CurrentPart[c][r] = s.NextPart[c][r];
    s.PartWidth = s.NextWidth;
    s.PartHeight = s.NextHeight;

    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 4; ++r)
            s.NextPart[c][r] = 0;
    RandomBlock();

    for (int r = 1; r <= s.PartHeight; ++r)
        for (int c = 1; c <= s.PartWidth; ++c)
            s.FallingCells[c + kSpawnRightColumn - s.PartWidth][r] = s.CurrentPart[c][r];

    s.NeedNewPart = false;
    s.CanFall = true;
    PaintPreview();

    for (int c = 1; c <= kWellColumns; ++c) {
        for (int r = 1; r < kWellRows; ++r) {
            if (s.FallingCells[c][r] != 0 && s.SettledCells[c][r] != 0) {
                // Ticks that arrive while the box is open must not move the game on
                // behind it, nor open a second box.
                m_gameOverBoxOpen = true;
                m_platform.showGameOver();
                m_gameOverBoxOpen = false;
                s.GameRunning = false;
                return;
            }
        }
    }
}

// Sets CanFall and moves nothing. The floor test covers the bottom row, so the second loop can
// stop one row higher and still look at the cell below.
void Engine::CheckFallDown()
{
    GameState& s = m_state;
    s.CanFall = true;
    for (int c = 1; c <= kWellColumns; ++c)
        if (s.FallingCells[c][kWellRows] != 0)
            s.CanFall = false;
    for (int c = 1; c <= kWellColumns; ++c)
        for (int r = 1; r < kWellRows; ++r)
            if (s.FallingCells[c][r] != 0 && s.SettledCells[c][r + 1] != 0)
                s.CanFall = false;
}

void Engine::BlockDown()
{
    Layer& falling = m_state.FallingCells;
    // Bottom up, each cell takes the one above before that is overwritten. Top down, the empty row
    // 0 would be copied through the whole column and erase the piece.
    for (int c = 1; c <= kWellColumns; ++c)
        for (int r = kWellRows; r >= 1; --r)
            falling[c][r] = falling[c][r - 1];
}

// The piece must be in the settled layer before CheckLine, which looks at settled cells alone.
// NeedNewPart makes the next Tick call CreatePart. A landing that removes two rows scores 30 + 4 =
// 34.
void Engine::BlockStop()
{
    GameState& s = m_state;
    for (int c = 1; c <= kWellColumns; ++c) {
        for (int r = 1; r <= kWellRows; ++r) {
            if (s.FallingCells[c][r] != 0)
                s.SettledCells[c][r] = s.FallingCells[c][r];
            s.FallingCells[c][r] = 0;
        }
    }
    CheckLine();
    s.NeedNewPart = true;
    addToText(m_texts.score, kLandingScore);
}

// With rows 19 and 20 full, the first pass removes row 20, old row 19 drops into its place behind
// the upward scan, and the second pass removes it. m_rowsCleared adds up over the passes, so the
// two earn 30 once, not 10 twice.
void Engine::CheckLine()
{
    GameState& s = m_state;
    Layer& settled = s.SettledCells;
    // A pass skips the row that drops into a removed row's place, so adjacent full
    // rows need further passes; four passes are what the scoring is built on.
    for (int pass = 0; pass < kFullRowPasses; ++pass) {
        for (int r = kWellRows; r >= 1; --r) {
            s.FullCount = 0;
            for (int c = 1; c <= kWellColumns; ++c) {
                if (settled[c][r] != 0)
                    ++s.FullCount;
                // The count can reach the full width only at the last column, so the removal below
                // runs at most once per row and pass.
                if (s.FullCount != kWellColumns)
                    continue;

                ++m_rowsCleared;
                addToText(m_texts.rows, 1);
                // From speed 9 up nothing resets the counter until StartNewGame, so it stops at
                // the type's largest value.
                if (s.SpeedUpCounter < std::numeric_limits<std::int16_t>::max())
                    ++s.SpeedUpCounter;
                const int level = speedLevel();
                if (s.SpeedUpCounter == kRowsPerSpeedUp && level < kHighestAutomaticSpeed) {
                    s.SpeedUpCounter = 0;
                    m_texts.speed = std::to_string(level + 1);
                    m_platform.setTickInterval(s.SpeedTable[level + 1]);
                }
                for (int c2 = 1; c2 <= kWellColumns; ++c2)
                    settled[c2][r] = 0;
                for (int r2 = r; r2 >= 1; --r2)
                    for (int c2 = 1; c2 <= kWellColumns; ++c2)
                        settled[c2][r2] = settled[c2][r2 - 1];
            }
        }
    }
    if (m_rowsCleared < static_cast<int>(kRowBonus.size()))
        addToText(m_texts.score, kRowBonus[m_rowsCleared]);
    m_rowsCleared = 0;
}

// Both tests run before anything moves, so a refused move leaves the layer as it was. At c = 1 the
// neighbour read is the border column 0, which stays empty.
void Engine::MoveLeft()
{
    GameState& s = m_state;
    s.CanMoveLeft = true;
    for (int r = 1; r <= kWellRows; ++r)
        if (s.FallingCells[1][r] != 0)
            s.CanMoveLeft = false;
    for (int r = 1; r <= kWellRows; ++r)
        for (int c = 1; c <= kWellColumns; ++c)
            if (s.FallingCells[c][r] != 0 && s.SettledCells[c - 1][r] != 0)
                s.CanMoveLeft = false;
    if (!s.CanMoveLeft)
        return;
    // Column 11 takes column 12, which is always empty.
    for (int c = 1; c <= kWellColumns + 1; ++c)
        for (int r = 1; r <= kWellRows; ++r)
            s.FallingCells[c][r] = s.FallingCells[c + 1][r];
}

void Engine::MoveRight()
{
    GameState& s = m_state;
    s.CanMoveRight = true;
    for (int r = 1; r <= kWellRows; ++r)
        if (s.FallingCells[kWellColumns][r] != 0)
            s.CanMoveRight = false;
    for (int r = 1; r <= kWellRows; ++r)
        for (int c = 1; c <= kWellColumns; ++c)
            if (s.FallingCells[c][r] != 0 && s.SettledCells[c + 1][r] != 0)
                s.CanMoveRight = false;
    if (!s.CanMoveRight)
        return;
    // Right to left, so each column is copied before it is overwritten; column 1 takes the empty
    // column 0.
    for (int c = kWellColumns; c >= 1; --c)
        for (int r = 1; r <= kWellRows; ++r)
            s.FallingCells[c][r] = s.FallingCells[c - 1][r];
}

// Finds the leftmost occupied column. With an empty layer PartLeft keeps its old value.
void Engine::CheckX()
{
    GameState& s = m_state;
    s.LeftFound = false;
    for (int c = 1; c <= kWellColumns && !s.LeftFound; ++c) {
        for (int r = 1; r <= kWellRows; ++r) {
            if (s.FallingCells[c][r] != 0) {
                s.LeftFound = true;
                s.PartLeft = c;
            }
        }
    }
}

void Engine::CheckY()
{
    GameState& s = m_state;
    s.TopFound = false;
    for (int r = 1; r <= kWellRows && !s.TopFound; ++r) {
        for (int c = 1; c <= kWellColumns; ++c) {
            if (s.FallingCells[c][r] != 0) {
                s.TopFound = true;
                s.PartTop = r;
            }
        }
    }
}

// Turns the piece a quarter anticlockwise, keeping the top-left corner of its box in place. The
// result is built in a local pattern, tried in RotateCells and copied to the falling layer only if
// allowed.
void Engine::BlockRotate()
{
    GameState& s = m_state;
    if (!fallingPiecePresent(s.FallingCells))
        return;
    CheckX();
    CheckY();

    const int oldWidth = s.PartWidth;
    const int oldHeight = s.PartHeight;
    std::swap(s.PartWidth, s.PartHeight);
    // The turned piece is as tall as the old one was wide: top row 19 and width 3 would end at row
    // 21. The later tests cover rows of the well alone and would miss that.
    if (s.PartTop + oldWidth - 1 > kWellRows) {
        std::swap(s.PartWidth, s.PartHeight);
        return;
    }

    // The old top row becomes the new left column, its rightmost cell at the top.
    Pattern turned {};
    // Kind 1, ".X./XXX", becomes ".X/XX/.X": its top cell (2,1) goes to column 1, row 3 + 1 - 2 =
    // 2.
    for (int r = 1; r <= oldHeight; ++r)
        for (int c = 1; c <= oldWidth; ++c)
            turned[r][oldWidth + 1 - c] = s.CurrentPart[c][r];

    // Columns 12 and 13 can only be reached by a turn that also fills column 11,
    // which is refused; the layer is wide enough to take them.
    static_assert(kWellColumns + 4 < kLayerColumns);
    for (int c = 1; c <= oldHeight; ++c)
        for (int r = 1; r <= oldWidth; ++r)
            s.RotateCells[s.PartLeft + c - 1][s.PartTop + r - 1] = turned[c][r];

    bool allowed = true;
    for (int r = 1; r <= kWellRows; ++r)
        if (s.RotateCells[kWellColumns + 1][r] != 0)
            allowed = false;
    for (int c = 1; c <= kWellColumns; ++c)
        for (int r = 1; r <= kWellRows; ++r)
            if (s.RotateCells[c][r] != 0 && s.SettledCells[c][r] != 0)
                allowed = false;

    // Emptied even when the turn is refused, or the next turn would be tested against leftovers.
    // The tests read no column beyond these.
    for (int c = 1; c <= kWellColumns + 1; ++c)
        for (int r = 1; r <= kWellRows; ++r)
            s.RotateCells[c][r] = 0;

    if (!allowed) {
        std::swap(s.PartWidth, s.PartHeight);
        return;
    }
    for (int c = 1; c <= kWellColumns + 1; ++c)
        for (int r = 1; r <= kWellRows; ++r)
            s.FallingCells[c][r] = 0;
    for (int c = 1; c <= oldHeight; ++c) {
        for (int r = 1; r <= oldWidth; ++r) {
            // Cells outside the new box keep old values; CurrentPart is read only within PartWidth
            // by PartHeight.
            s.CurrentPart[c][r] = turned[c][r];
            s.FallingCells[s.PartLeft + c - 1][s.PartTop + r - 1] = s.CurrentPart[c][r];
        }
    }
}

void Engine::StartNewGame()
{
    GameState& s = m_state;
    s.GameRunning = true;
    for (int c = 1; c <= kWellColumns + 1; ++c) {
        for (int r = 1; r <= kWellRows; ++r) {
            s.FallingCells[c][r] = 0;
            s.SettledCells[c][r] = 0;
        }
    }
    RefreshScreen();
    s.CanFall = true;
    // Runs before the debris is laid, so its overlap test sees an empty well. It also clears a
    // NeedNewPart left over from the last game.
    CreatePart();
    m_texts.score = std::to_string(0);
    m_texts.rows = std::to_string(0);
    // Do not leak the speed of the last game into this one.
    m_texts.speed = std::to_string(s.StartSpeed);
    s.SpeedUpCounter = 0;
    MakeBlocksOnStart(s.StartLevel);
    m_platform.setTickInterval(s.SpeedTable[s.StartSpeed]);
}

// Works up from the bottom: 3 rows fill rows 20, 19 and 18. One draw decides with even odds
// whether a cell is filled, a second gives its colour. The count must not exceed the well's
// height.
void Engine::MakeBlocksOnStart(int rows)
{
    for (int i = 1; i <= rows; ++i) {
        for (int c = 1; c <= kWellColumns; ++c) {
            if (drawBelow(m_platform, 2) == 1)
                m_state.SettledCells[c][kWellRows + 1 - i] = static_cast<CellValue>(drawBelow(m_platform, kDebrisColors) + 1);
        }
    }
}

// A piece that reaches the floor or the stack in one tick lands in the next, which leaves the
// player one interval to slide or turn it.
void Engine::Tick()
{
    GameState& s = m_state;
    if (m_gameOverBoxOpen || m_platform.isPaused() || !s.GameRunning)
        return;
    if (s.NeedNewPart)
        CreatePart();
    // The game may have ended in CreatePart; the piece still drops or lands once.
    CheckFallDown();
    if (s.CanFall)
        BlockDown();
    else
        BlockStop();
    RefreshScreen();
}

void Engine::RefreshScreen()
{
    spadorn::RefreshScreen(m_grid, m_state.SettledCells, m_state.FallingCells, m_state.Colors);
}

void Engine::PaintPreview()
{
    spadorn::PaintPreview(m_grid, m_state.NextPart, m_state.Colors);
}

void Engine::KeyDown(Key key)
{
    if (m_gameOverBoxOpen || m_platform.isPaused() || !m_state.GameRunning)
        return;
    switch (key) {
    case Key::Left:
        MoveLeft();
        break;
    case Key::Right:
        MoveRight();
        break;
    case Key::Up:
        BlockRotate();
        break;
    case Key::Down:
        // Holding Down just shortens the tick; Tick still does the falling, so landing and scoring
        // take their usual path.
        m_platform.setTickInterval(kFastDropInterval);
        break;
    case Key::Other:
        break;
    }
    RefreshScreen();
}

// Not tied to pause or game end: a Down key released then must still bring back the normal
// interval. The level is read afresh, so a rise made while the key was held counts.
void Engine::KeyUp(Key key)
{
    if (key == Key::Down)
        m_platform.setTickInterval(m_state.SpeedTable[speedLevel()]);
}

// The piece in the preview stays, so the next game can still open with a kind from the old set.
void Engine::SelectPieceSet(PieceSet set)
{
    m_state.PartKinds = set == PieceSet::Normal ? kNormalPieceKinds : kPieceKindCount;
    m_state.FirstKind = 1;
    m_state.GameRunning = false;
}

// The level must be 1 to 10, since StartNewGame uses it unclamped as an index. The tick interval
// changes there, not here.
void Engine::SelectSpeed(int level)
{
    m_state.StartSpeed = level;
    m_state.GameRunning = false;
    m_texts.speed = std::to_string(level);
}

// A running game goes on; the number takes effect at the next StartNewGame.
void Engine::SelectDebrisRows(int rows)
{
    m_state.StartLevel = rows;
}

} // namespace spadorn
