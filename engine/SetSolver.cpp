#include "engine/SetSolver.h"

#include "engine/SuGrid.h"

#include <bit>
#include <string>

namespace malvor {

TSetSolver::Board TSetSolver::ReadBoard(const EngineView& view) {
    Board board{};
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            int value = 0;
            // The engine's loader has vetted every text before this solver runs.
            if (ParseCellText(view.text(c, r), &value) == CellTextKind::Digit)
                board[c * 9 + r] = static_cast<std::uint8_t>(value);
        }
    return board;
}

bool TSetSolver::HasConflict(const Board& board) {
    DigitSet columns[9], rows[9], boxes[10];
    bool conflict = false;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            const int d = board[c * 9 + r];
            if (d == 0)
                continue;
            for (DigitSet* unit : {&rows[r], &columns[c], &boxes[BoxNumber(c, r)]}) {
                if (unit->contains(d))
                    conflict = true;
                else
                    unit->include(d);
            }
        }
    return conflict;
}

using geometry::CellSet;

TSetSolver::Sight TSetSolver::Sight::Of(const Board& board) {
    Sight sight;
    sight.Empty = CellSet::all();
    // Nine candidates everywhere: 9 = 8 + 1.
    sight.Count[0] = CellSet::all();
    sight.Count[3] = CellSet::all();
    for (int i = 0; i < 81; ++i)
        if (board[i] != 0)
            sight.place(i, board[i]);
    return sight;
}

CellSet TSetSolver::Sight::withCount(int count) const {
    CellSet match = CellSet::all();
    for (int k = 0; k < 4; ++k)
        match = (count >> k) & 1 ? match & Count[k] : match.without(Count[k]);
    return match;
}

unsigned TSetSolver::Sight::seenDigits(int i) const {
    const int word = i >> 6;
    const int bit = i & 63;
    unsigned seen = 0;
    for (int d = 1; d <= 9; ++d)
        seen |= static_cast<unsigned>((Seen[d - 1].words[word] >> bit) & 1u) << d;
    return seen;
}

DigitSet TSetSolver::Sight::candidates(int i) const {
    return DigitSet::of(static_cast<std::uint16_t>(DigitSet::AllDigits & ~seenDigits(i)));
}

int TSetSolver::Sight::onlyCandidate(int i) const {
    // Stops at the digit: cheaper than gathering all nine.
    const int word = i >> 6;
    const std::uint64_t cell = 1ull << (i & 63);
    int d = 1;
    while (d < 9 && (Seen[d - 1].words[word] & cell) != 0)
        ++d;
    return d;
}

// One singles sweep, column by column. Every cell's record (its candidates)
// is taken on the board as it stands when the sweep reaches the cell, so the
// sweep goes in stretches: the first empty cell from here on with exactly one
// candidate gets it, and the next stretch starts after that cell on the new
// board. `solved`: every record came out empty and no cell is empty.
bool TSetSolver::sweep(bool& solved) {
    bool placed = false;
    bool noCandidates = true;
    int from = 0;
    for (;;) {
        const CellSet single =
            sight_.Count[0].without(sight_.Count[1] | sight_.Count[2] | sight_.Count[3]);
        const int cell = (single & sight_.Empty).firstFrom(from);
        // The records before `cell`; that cell's own one is emptied by taking its digit.
        if (noCandidates) {
            const int counted =
                (sight_.Count[0] | sight_.Count[1] | sight_.Count[2] | sight_.Count[3])
                    .firstFrom(from);
            noCandidates = counted < 0 || (cell >= 0 && counted >= cell);
        }
        if (cell < 0)
            break;
        const int d = sight_.onlyCandidate(cell);
        board_[cell] = static_cast<std::uint8_t>(d);
        sight_.place(cell, d);
        placed = true;
        from = cell + 1;
    }
    solved = noCandidates && sight_.Empty.empty();
    return placed;
}

// The first empty cell in sweep order with the fewest candidates, fewer than
// nine; -1 when there is none.
int TSetSolver::chooseCell() const {
    const CellSet* count = sight_.Count;
    // Counts up to three first, read off the two low bits: a guess mostly
    // goes to a cell with two.
    const CellSet low = sight_.Empty.without(count[2] | count[3]);
    if (!low.empty()) {
        const CellSet byCount[4] = {low.without(count[0] | count[1]),
                                    (low & count[0]).without(count[1]),
                                    (low & count[1]).without(count[0]), low & count[0] & count[1]};
        for (const CellSet& match : byCount)
            if (!match.empty())
                return match.first();
    }
    for (int n = 4; n < 9; ++n) {
        const CellSet match = sight_.withCount(n) & sight_.Empty;
        if (!match.empty())
            return match.first();
    }
    return -1;
}

bool TSetSolver::IsSolved(const std::array<DigitSet, 81>& records, const Board& board) {
    for (const DigitSet& record : records)
        if (record.Count != 0)
            return false;
    for (const std::uint8_t value : board)
        if (value == 0)
            return false;
    return true;
}

// Writes the board to the view. The solver alone writes the view while it
// runs, so after the first write only the cells that changed need a new text.
void TSetSolver::show(EngineView& view) {
    for (int i = 0; i < 81; ++i) {
        const std::uint8_t value = board_[i];
        if (shownOnce_ && shown_[i] == value)
            continue;
        const char digit = static_cast<char>('0' + value);
        view.setText(i / 9, i % 9, value == 0 ? std::string_view() : std::string_view(&digit, 1));
    }
    shown_ = board_;
    shownOnce_ = true;
    view.processEvents();
}

TSetSolver::Result TSetSolver::Run(EngineView& view) {
    board_ = ReadBoard(view);
    if (HasConflict(board_)) {
        view.showError("O puzzle tem erros!");
        return Result::Conflict;
    }

    // What the player had, to put back when the search finds nothing.
    std::string original[81];
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            original[c * 9 + r] = view.text(c, r);

    iterations_ = 0;
    shownOnce_ = false;
    int top = 1;
    bool succeeded = false;
    sight_ = Sight::Of(board_);
    while (!succeeded) {
        const bool placed = sweep(succeeded);

        if (!placed && !succeeded) {
            int chosen = chooseCell();
            int digit = 0;
            DigitSet untried;
            if (chosen >= 0) {
                untried = sight_.candidates(chosen);
                digit = untried.takeSmallest();
            }
            bool resumed = false;
            while (digit == 0 && top > 1) {
                --top;
                GuessFrame& frame = stack_[top];
                board_ = frame.Saved;
                sight_ = frame.SavedSight;
                chosen = frame.Col * 9 + frame.Row;
                digit = frame.Untried.takeSmallest();
                untried = frame.Untried;
                resumed = true;
            }
            if (digit == 0) {
                for (int c = 0; c < 9; ++c)
                    for (int r = 0; r < 9; ++r)
                        view.setText(c, r, original[c * 9 + r]);
                view.processEvents();
                view.showError("Não consigo encontrar uma solução!");
                return Result::NoSolution;
            }
            GuessFrame& frame = stack_[top];
            frame.Col = static_cast<std::uint8_t>(chosen / 9);
            frame.Row = static_cast<std::uint8_t>(chosen % 9);
            frame.Untried = untried;
            frame.Saved = board_;
            frame.SavedSight = sight_;
            if (top < StackSize)
                ++top;
            if (trace_)
                trace_->guessed(chosen / 9, chosen % 9, digit, resumed, board_);
            board_[chosen] = static_cast<std::uint8_t>(digit);
            sight_.place(chosen, digit);
        }

        if (iterations_ % RepaintEvery == 0) {
            show(view);
        }
        ++iterations_;
    }
    show(view);
    return Result::Solved;
}

} // namespace malvor
