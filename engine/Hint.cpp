/*
 * Finds the next hint from the single rules alone, and in CheckedHint first compares the player's
 * digits with the one solution of the givens. FindHint copies the board into a flat array for the
 * clash test and into a TGridData whose candidates drive every rule. It tests in a fixed order:
 * clash, full board, cell dead end, unit dead end, naked singles, hidden singles. CheckedHint
 * counts solutions within a budget and then calls FindHint.
 */
#include "engine/Hint.h"

#include "engine/SetSolver.h"
#include "engine/SuGrid.h"

namespace malvor {

namespace {

struct Cell {
    int col;
    int row;
};

// Cell k of unit u: columns 0..8, then rows 9..17, then boxes 18..26 (box
// columns outer, box rows inner, as the sweep visits them).
Cell unitCell(int u, int k) {
    // Box units go three by three: u = 22 is box 4, and k = 5 lands on column 3 + 1 = 4, row 3 + 2
    // = 5.
    if (u < 9)
        return {u, k};
    if (u < 18)
        return {k, u - 9};
    const int box = u - 18;
    return {box / 3 * 3 + k / 3, box % 3 * 3 + k % 3};
}

constexpr HintRule UnitRules[] = {HintRule::OnlyPlaceInColumn, HintRule::OnlyPlaceInRow,
                                  HintRule::OnlyPlaceInBox};

} // namespace

Hint FindHint(const HintBoard& board) {
    TSetSolver::Board flat{};
    std::int32_t counter = 0;
    TGridData grid(0, counter, 0);
    bool full = true;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            const int d = board.values[c][r];
            // Anything outside 1..9 counts as empty, enters neither the flat board nor the grid,
            // and keeps the board from being Full.
            if (d < 1 || d > 9) {
                full = false;
                continue;
            }
            flat[c * 9 + r] = static_cast<std::uint8_t>(d);
            grid.Cells[c][r] = d;
            grid.PlaceDigit(c, r, d);
        }
    if (TSetSolver::HasConflict(flat))
        return {HintOutcome::Clash};
    if (full)
        return {HintOutcome::Full};

    const auto candidates = [&](int c, int r) {
        int count = 0, last = 0;
        for (int d = 1; d <= 9; ++d)
            if (grid.Candidate(c, r, d)) {
                ++count;
                last = d;
            }
        return std::pair{count, last};
    };
    // Cells are searched only when the grid reports a dead end; if no cell without candidates
    // turns up, the unit test below still runs.
    if (grid.HasDeadEnd()) {
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r)
                if (!grid.Filled(c, r) && candidates(c, r).first == 0)
                    return {HintOutcome::DeadEnd, c, r};
    }
    for (int u = 0; u < 27; ++u)
        for (int d = 1; d <= 9; ++d) {
            bool placeLeft = false;
            for (int k = 0; k < 9 && !placeLeft; ++k) {
                const Cell cell = unitCell(u, k);
                placeLeft =
                    grid.Cells[cell.col][cell.row] == d || grid.Candidate(cell.col, cell.row, d);
            }
            // No cell holds d or allows it, so the result keeps col and row at their default -1.
            if (!placeLeft)
                return {HintOutcome::DeadEnd};
        }

    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            // Closed cells are never hint targets, but their digits still limit the other cells'
            // candidates.
            if (grid.Filled(c, r) || board.closed[c][r])
                continue;
            if (const auto [count, digit] = candidates(c, r); count == 1)
                return {HintOutcome::Found, c, r, digit, HintRule::OnlyCandidate};
        }
    for (int d = 1; d <= 9; ++d)
        for (int u = 0; u < 27; ++u) {
            int places = 0;
            Cell only{};
            for (int k = 0; k < 9; ++k) {
                const Cell cell = unitCell(u, k);
                if (grid.Candidate(cell.col, cell.row, d)) {
                    ++places;
                    only = cell;
                }
            }
            // A lone place in a closed cell is passed over and the sweep moves on to the next
            // unit.
            if (places == 1 && !board.closed[only.col][only.row])
                return {HintOutcome::Found, only.col, only.row, d, UnitRules[u / 9]};
        }
    return {HintOutcome::NoSingle};
}

namespace {

// Enough for any puzzle that has a solution; a board that has none may need
// more, and is then left unchecked.
constexpr int CountingBudget = 200000;

} // namespace

Hint CheckedHint(const HintBoard& board) {
    // A closed cell counts only while it holds a digit: if every closed cell is empty, all digits
    // on the board become givens.
    bool anyClosed = false;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            anyClosed = anyClosed || (board.closed[c][r] && board.values[c][r] != 0);
    const auto given = [&](int c, int r) {
        const int d = board.values[c][r];
        return d >= 1 && d <= 9 && (!anyClosed || board.closed[c][r]);
    };
    TGridData::CellArray givens{};
    TSetSolver::Board flat{};
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            if (given(c, r)) {
                givens[c][r] = board.values[c][r];
                flat[c * 9 + r] = static_cast<std::uint8_t>(board.values[c][r]);
            }
    int solutions = 0;
    std::uint8_t solution[81] = {};
    // Givens are board digits in place, so a clash among them leaves solutions at 0 and FindHint
    // below returns Clash.
    if (!TSetSolver::HasConflict(flat))
        solutions = TGridData::CountSolutions(givens, solution, CountingBudget);
    if (solutions == 1) {
        // Rows outer, so the first Wrong digit is the top-most, then left-most; the solution
        // itself is indexed column first.
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) {
                const int d = board.values[c][r];
                if (d >= 1 && d <= 9 && !given(c, r) && d != solution[c * 9 + r])
                    return {HintOutcome::Wrong, c, r, d};
            }
        return FindHint(board);
    }
    const Hint found = FindHint(board);
    if (found.outcome == HintOutcome::Clash || found.outcome == HintOutcome::DeadEnd)
        return found;
    if (solutions == 0)
        return {HintOutcome::NoSolution};
    // A negative count means the budget ran out.
    return {solutions < 0 ? HintOutcome::Unchecked : HintOutcome::ManySolutions};
}

} // namespace malvor
