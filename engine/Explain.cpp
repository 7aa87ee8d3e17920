#include "engine/SuGrid.h"
#include "engine/Technique.h"

#include <algorithm>

namespace malvor::technique {

namespace {

// Enough to count the solutions of any puzzle that has some; as the hint's own.
constexpr int CountingBudget = 200000;

} // namespace

Explanation explain(const Board& puzzle) {
    Explanation result;
    TGridData::CellArray cells{};
    for (int i = 0; i < 81; ++i) {
        if (puzzle[i] > 9)
            return result;
        cells[i % 9][i / 9] = puzzle[i];
    }
    std::uint8_t first[81] = {};
    // A clash leaves no solution; the counter expects a board without one.
    const Candidates seen = candidatesOf(puzzle);
    for (int i = 0; i < 81; ++i)
        if (puzzle[i] != 0) {
            for (int j = 0; j < 81; ++j)
                if (j != i && puzzle[j] == puzzle[i] &&
                    (i / 9 == j / 9 || i % 9 == j % 9 ||
                     (i / 27 == j / 27 && i % 9 / 3 == j % 9 / 3))) {
                    result.verdict = Verdict::NoSolution;
                    return result;
                }
        }
    const int solutions = TGridData::CountSolutions(cells, first, CountingBudget);
    if (solutions == 0) {
        result.verdict = Verdict::NoSolution;
        return result;
    }
    if (solutions != 1) {
        result.verdict = solutions < 0 ? Verdict::Stuck : Verdict::ManySolutions;
        return result;
    }

    Board board = puzzle;
    Candidates candidates = seen;
    // Each step places a digit or removes a candidate, so the loop ends.
    while (std::find(board.begin(), board.end(), 0) != board.end()) {
        std::optional<Step> step = nextStep(board, candidates, true);
        if (!step)
            return result;
        apply(*step, board, candidates);
        const TechniqueInfo& info = infoOf(step->technique);
        result.score += info.weight;
        if (step->technique > result.hardest)
            result.hardest = step->technique;
        result.steps.push_back(std::move(*step));
    }
    result.verdict = Verdict::Solved;
    return result;
}

} // namespace malvor::technique
