#include "engine/SetSolver.h"

#include "engine/SuGrid.h"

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

void TSetSolver::rebuildUnits() {
    std::uint16_t boxes[10] = {};
    std::uint16_t columns[9] = {};
    std::uint16_t rows[9] = {};
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            const std::uint16_t bit = static_cast<std::uint16_t>((1u << board_[c * 9 + r]) & ~1u);
            boxes[BoxNumber(c, r)] |= bit;
            columns[c] |= bit;
            rows[r] |= bit;
        }
    for (int b = 1; b <= 9; ++b)
        boxes_[b] = DigitSet::of(boxes[b]);
    for (int i = 0; i < 9; ++i) {
        columns_[i] = DigitSet::of(columns[i]);
        rows_[i] = DigitSet::of(rows[i]);
    }
}

bool TSetSolver::sweep() {
    bool placed = false;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            const int i = c * 9 + r;
            const int b = BoxNumber(c, r);
            DigitSet& record = records_[i];
            record = DigitSet::of(DigitSet::AllDigits &
                                  ~(columns_[c].Bits | rows_[r].Bits | boxes_[b].Bits));
            if (board_[i] != 0 || record.Count != 1)
                continue;
            const int d = record.takeSmallest();
            board_[i] = static_cast<std::uint8_t>(d);
            // The digit was in none of the three units, so including it
            // rebuilds them exactly.
            boxes_[b].include(d);
            columns_[c].include(d);
            rows_[r].include(d);
            placed = true;
        }
    return placed;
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

void TSetSolver::writeBoard(EngineView& view, const Board& board) {
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            const std::uint8_t value = board[c * 9 + r];
            const char digit = static_cast<char>('0' + value);
            view.setText(c, r, value == 0 ? std::string_view() : std::string_view(&digit, 1));
        }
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
    int top = 1;
    bool succeeded = false;
    // The unit sets always hold the digits of their units: the sweep and a
    // guess add digits that were in none of the three, and only a restored
    // board needs them built afresh.
    rebuildUnits();
    while (!succeeded) {
        const bool placed = sweep();
        succeeded = IsSolved(records_, board_);

        if (!placed && !succeeded) {
            int chosen = -1;
            int fewest = 9;
            for (int i = 0; i < 81; ++i)
                if (board_[i] == 0 && records_[i].Count < fewest) {
                    chosen = i;
                    fewest = records_[i].Count;
                }
            int digit = 0;
            DigitSet untried;
            if (chosen >= 0) {
                digit = records_[chosen].takeSmallest();
                untried = records_[chosen];
            }
            bool resumed = false;
            while (digit == 0 && top > 1) {
                --top;
                GuessFrame& frame = stack_[top];
                board_ = frame.Saved;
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
            if (top < StackSize)
                ++top;
            if (trace_)
                trace_->guessed(chosen / 9, chosen % 9, digit, resumed, board_);
            if (resumed)
                rebuildUnits();
            board_[chosen] = static_cast<std::uint8_t>(digit);
            const int c = chosen / 9;
            const int r = chosen % 9;
            boxes_[BoxNumber(c, r)].include(digit);
            columns_[c].include(digit);
            rows_[r].include(digit);
        }

        if (iterations_ % RepaintEvery == 0) {
            writeBoard(view, board_);
            view.processEvents();
        }
        ++iterations_;
    }
    writeBoard(view, board_);
    view.processEvents();
    return Result::Solved;
}

} // namespace malvor
