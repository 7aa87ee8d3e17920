#include "engine/DigitSet.h"
#include "engine/SuGrid.h"

#include <algorithm>
#include <bit>

// The search: propagation, then trial placements on copies, bounded by depth
// and by the shared budget of runs.
namespace malvor {

// What the search knows of the board it started on. On a board without a
// clash a completed board is a solution, and singles are forced on the way to
// any solution: so a placement that left no completion on a board leaves none
// on a board holding more of the same placements, and a trial can complete
// only to a solution. The solutions are counted, up to two, by a search of its
// own; with one solution or none, the trials that cannot lead to it are known
// to fail before they run.
struct TGridData::Outlook {
    bool clashFree = false;
    enum class Solutions { Many, None, One };
    Solutions solutions = Solutions::Many;
    std::uint8_t solution[81] = {}; // cell c * 9 + r, when there is one

    // Whether a trial on `record` could complete it at all.
    bool reachable(const TGridData& record) const {
        if (solutions != Solutions::One)
            return solutions == Solutions::Many;
        for (int i = 0; i < 81; ++i)
            if (const int d = record.Cells[i / 9][i % 9]; d != 0 && d != solution[i])
                return false;
        return true;
    }
    bool allows(int i, int d) const { return solutions != Solutions::One || solution[i] == d; }
};

namespace {

// Placements the solution count may make before it gives up; a hard puzzle
// needs a few hundred.
constexpr int CountingBudget = 5000;

} // namespace

bool TGridData::Solve() {
    Outlook outlook;
    outlook.clashFree = !Clashing && !hasClash();
    return solve(nullptr, outlook, true);
}

// A run known to fail: it is counted, nothing else.
void TGridData::countRun() {
    if (*Counter <= Limit)
        ++*Counter;
}

// `known`: placements that left no completion on a board this one holds.
// A trial known to fail only counts its run.
bool TGridData::solve(const Placements* known, Outlook& outlook, bool outermost) {
    if (Propagate())
        return true;
    if (Depth <= 0)
        return false;
    if (HasDeadEnd())
        return false;
    if (outermost && outlook.clashFree)
        countSolutions(outlook);

    // Trial phase: one placement, then propagation, on a copy.
    const bool reachable = outlook.reachable(*this);
    Placements hopeless = known ? *known : Placements{};
    for (int i = 0; i < 81; ++i)
        for (unsigned rest = Candidates[i] & AllDigits; rest != 0; rest &= rest - 1) {
            const int d = std::countr_zero(rest);
            if (!reachable || !outlook.allows(i, d) || (known && known->contains(i, d))) {
                countRun();
            } else {
                TGridData trial = CreateCopy(*this);
                trial.place(i, d);
                const Run run = trial.runForResult();
                if (run == Run::Completed) {
                    CopyFrom(trial);
                    return true;
                }
                if (run == Run::Hopeless && outlook.clashFree)
                    hopeless.add(i, d);
            }
            if (*Counter > Limit)
                return false;
        }

    // Recursive phase: the same placements, each searched one level deeper.
    // A copy without depth left only propagates, and its propagation is the
    // one the trial phase has just seen fail: such a copy only counts its run.
    if (Depth == 1) {
        int placements = 0;
        for (const std::uint16_t flags : Candidates)
            placements += std::popcount(static_cast<unsigned>(flags & AllDigits));
        *Counter = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{*Counter} + placements, std::int64_t{Limit} + 1));
        return false;
    }
    for (int i = 0; i < 81; ++i)
        for (unsigned rest = Candidates[i] & AllDigits; rest != 0; rest &= rest - 1) {
            TGridData trial = CreateCopy(*this);
            trial.place(i, std::countr_zero(rest));
            if (trial.solve(&hopeless, outlook, false)) {
                CopyFrom(trial);
                return true;
            }
        }
    return false;
}

// Counts the solutions of this board, which has no clash, into `outlook`.
void TGridData::countSolutions(Outlook& outlook) const {
    TGridData board = *this;
    int budget = CountingBudget;
    const int found = countSolutions(board, outlook.solution, budget);
    if (found == 0)
        outlook.solutions = Outlook::Solutions::None;
    else if (found == 1)
        outlook.solutions = Outlook::Solutions::One;
}

bool TGridData::hasClash() const {
    std::uint16_t present[27] = {};
    for (int i = 0; i < 81; ++i) {
        const int d = Cells[i / 9][i % 9];
        if (d == 0)
            continue;
        for (const std::uint8_t unit : geometry::UnitsOfCell[i]) {
            if (present[unit] & (1u << d))
                return true;
            present[unit] = static_cast<std::uint16_t>(present[unit] | (1u << d));
        }
    }
    return false;
}

int TGridData::CountSolutions(const CellArray& cells, std::uint8_t (&solution)[81], int budget) {
    std::int32_t counter = 0;
    TGridData board(0, counter, 0);
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            if (const int d = cells[c][r]; d >= 1 && d <= 9) {
                board.Cells[c][r] = d;
                board.PlaceDigit(c, r, d);
            }
    return countSolutions(board, solution, budget);
}

// Counts the solutions of `board`, up to two: singles, then every candidate
// of the empty cell with the fewest, on copies. Touches no counter. The first
// solution found goes to `first`. -1 once the budget of placements is spent.
int TGridData::countSolutions(TGridData& board, std::uint8_t (&first)[81], int& budget) {
    const Run run = board.settle();
    if (run == Run::Hopeless)
        return 0;
    if (run == Run::Completed) {
        for (int i = 0; i < 81; ++i)
            first[i] = static_cast<std::uint8_t>(board.Cells[i / 9][i % 9]);
        return 1;
    }
    int cell = -1;
    int fewest = 10;
    for (int i = 0; i < 81 && fewest > 2; ++i) {
        const unsigned flags = board.Candidates[i];
        if ((flags & FilledMark) == 0 && DigitSet::CountTable[flags] < fewest) {
            fewest = DigitSet::CountTable[flags];
            cell = i;
        }
    }
    std::uint8_t other[81];
    int found = 0;
    for (unsigned rest = board.Candidates[cell]; rest != 0; rest &= rest - 1) {
        if (--budget < 0)
            return -1;
        TGridData branch = board;
        branch.place(cell, std::countr_zero(rest));
        const int solutions = countSolutions(branch, found == 0 ? first : other, budget);
        if (solutions < 0)
            return -1;
        found += solutions;
        if (found >= 2)
            return 2;
    }
    return found;
}

} // namespace malvor
