#pragma once

#include "engine/EngineView.h"

namespace malvor {

enum class SolveOutcome {
    Rejected,   // the loader refused a cell text (its message was shown)
    Conflict,   // a digit twice in a unit: "O puzzle tem erros!"
    Solved,     // by the engine search or the set-based solver
    NoSolution, // "Não consigo encontrar uma solução!"
};

// The solve routine: the conflict test, the engine search with a budget of
// 5000 propagation runs, then the set-based solver. Writes the solution to
// the view and the status panels as it goes. solveSucceeded is the set-based
// solver's result flag, written only when that solver (or its conflict test) runs.
SolveOutcome SolvePuzzle(EngineView& view, bool& solveSucceeded);

} // namespace malvor
