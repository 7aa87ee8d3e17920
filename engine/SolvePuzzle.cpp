/*
 * Runs the solve routine against a view. The loaded record's digits are copied into a set-solver
 * board for the conflict test, and then the engine search runs. Only when that search fails does a
 * fresh TSetSolver take over, reading the view itself.
 */
#include "engine/SolvePuzzle.h"

#include "engine/SetSolver.h"
#include "engine/SuGrid.h"

namespace malvor {

SolveOutcome SolvePuzzle(EngineView& view, bool& solveSucceeded) {
    std::int32_t counter = 0;
    TGridData record(2, counter, 5000);
    if (!record.LoadFromView(view))
        return SolveOutcome::Rejected;

    view.setStatusPanel(0, "a resolver...");

    // The engine search would complete a board around a clash and keep it,
    // so the set-based solver's conflict test comes first.
    TSetSolver::Board board{};
    // The index is c * 9 + r, column by column, the layout TSetSolver::Board uses.
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            board[c * 9 + r] = static_cast<std::uint8_t>(record.Cells[c][r]);
    SolveOutcome outcome;
    if (TSetSolver::HasConflict(board)) {
        solveSucceeded = false;
        view.showError("O puzzle tem erros!");
        view.setStatusPanel(1, " ");
        outcome = SolveOutcome::Conflict;
    } else if (record.Solve()) {
        view.setStatusPanel(1, "Resolvido");
        record.StoreToView(view);
        outcome = SolveOutcome::Solved;
    } else {
        TSetSolver solver;
        const TSetSolver::Result result = solver.Run(view);
        solveSucceeded = result == TSetSolver::Result::Solved;
        view.setStatusPanel(1, solveSucceeded ? "Resolvido" : " ");
        outcome = result == TSetSolver::Result::Solved     ? SolveOutcome::Solved
                  : result == TSetSolver::Result::Conflict ? SolveOutcome::Conflict
                                                           : SolveOutcome::NoSolution;
    }
    // Every path that gets past loading leaves panel 0 at "Pronto", whatever the outcome.
    view.setStatusPanel(0, "Pronto");
    return outcome;
}

} // namespace malvor
