#pragma once

#include <array>

namespace malvor {

// What decided a hint: the only digit left for its cell, or the only cell left
// for its digit in a column, a row or a box.
enum class HintRule { OnlyCandidate, OnlyPlaceInColumn, OnlyPlaceInRow, OnlyPlaceInBox };

enum class HintOutcome {
    Found,         // col, row, digit and rule say which
    Clash,         // a digit twice in a column, row or box
    DeadEnd,       // an empty cell with no digit left (col and row say which), or a
                   // unit with no cell left for a digit (col and row are -1)
    NoSingle,      // no single rule decides an open cell
    Full,          // no empty cell
    Wrong,         // col, row and digit: an open cell's digit that the one solution lacks
    NoSolution,    // the givens leave no solution
    ManySolutions, // the givens leave more than one
    Unchecked,     // the solutions could not be counted in time
};

struct Hint {
    HintOutcome outcome = HintOutcome::NoSingle;
    int col = -1;
    int row = -1;
    int digit = 0;
    HintRule rule = HintRule::OnlyCandidate;
};

// A board to find a hint on, column first like the board view: each cell's
// digit (0 when empty) and whether the hint may fill it. A closed cell (a
// locked one, which the player cannot fill either) still counts for the rules.
struct HintBoard {
    std::array<std::array<int, 9>, 9> values{};
    std::array<std::array<bool, 9>, 9> closed{};
};

// One step the engine's single rules take on the board, never read from a
// solution. Clashes come first, then dead ends; then the first open cell that
// a rule decides, in the order of the engine's own sweep: naked singles
// column by column (top to bottom in each), then for each digit 1 to 9 its
// hidden singles in the columns 0..8, the rows 0..8, and the boxes (box
// columns outer, box rows inner).
Hint FindHint(const HintBoard& board);

// The hint the player gets, which never builds on a mistake. The givens are
// the closed cells' digits (every digit when no cell is closed). When they
// have one solution, the first open cell, row by row, whose digit differs
// from it is Wrong; otherwise the single rules go on as FindHint, which then
// cannot meet a clash or a dead end. Givens without one solution: a clash or
// a dead end on the board is named; else the count of solutions is.
Hint CheckedHint(const HintBoard& board);

} // namespace malvor
