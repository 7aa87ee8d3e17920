/*
 * Keeps the printed puzzles in order and solves each one only when its answer is asked for. At
 * rebuilds the board in two forms, by column and row for the solution count and flat for the
 * conflict check. The count is run only when the flat board has no conflict.
 */
#include "print/AnswerKey.h"

#include "engine/SetSolver.h"
#include "engine/SuGrid.h"

#include <cstdint>

namespace malvor {

namespace {

// Ample for every puzzle with a solution; a board that needs more is left as printed.
constexpr int CountingBudget = 200000;

} // namespace

// Puzzles must be added in print order, because At(k) answers the k-th one added.
void AnswerKey::Add(const PuzzleDigits& puzzle, const QString& caption) {
    puzzles_.push_back({puzzle, caption});
}

AnswerKey::Answer AnswerKey::At(int k) const {
    // at() throws for any k outside 0..Count()-1.
    const Printed& printed = puzzles_.at(std::size_t(k));
    TGridData::CellArray cells{};
    TSetSolver::Board flat{};
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            const int d = printed.digits[c][r];
            // A digit outside 1..9 is left empty in both forms.
            if (d >= 1 && d <= 9) {
                cells[c][r] = d;
                // The flat index is column-major: column 2, row 5 goes to 2*9+5 = 23, and the
                // solution is read back the same way.
                flat[c * 9 + r] = static_cast<std::uint8_t>(d);
            }
        }
    std::uint8_t solution[81] = {};
    // Only a count of exactly one gives a solution; any other count, or a conflict, keeps the
    // printed digits.
    const bool solved = !TSetSolver::HasConflict(flat) &&
                        TGridData::CountSolutions(cells, solution, CountingBudget) == 1;
    Answer answer{printed.digits, SolutionCaption(printed.caption, solved), solved};
    if (solved)
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r)
                answer.digits[c][r] = solution[c * 9 + r];
    return answer;
}

QString AnswerKey::SolutionCaption(const QString& caption, bool solved) {
    const QString word =
        solved ? QString::fromUtf8("solução") : QString::fromUtf8("sem solução única");
    if (caption.isEmpty())
        return word.left(1).toUpper() + word.mid(1);
    return caption + QStringLiteral(" - ") + word;
}

QString AnswerKey::SolutionPageText(int page, int pages) {
    return QString::fromUtf8("Soluções - ") + PageText(page, pages);
}

} // namespace malvor
