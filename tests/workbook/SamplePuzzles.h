#pragma once

#include "workbook/PuzzleWorkbookBuilder.h"

#include <vector>

namespace malvor::test {

// A solved puzzle and its givens, in reading order.
inline constexpr char SampleSolution[] = "534678912"
                                         "672195348"
                                         "198342567"
                                         "859761423"
                                         "426853791"
                                         "713924856"
                                         "961537284"
                                         "287419635"
                                         "345286179";
inline constexpr char SampleGivens[] = "53..7...."
                                       "6..195..."
                                       ".98....6."
                                       "8...6...3"
                                       "4..8.3..1"
                                       "7...2...6"
                                       ".6....28."
                                       "...419..5"
                                       "....8..79";

// count puzzles: the sample with its digits relabelled per puzzle (still a
// valid solution), and the levels 0..3 in turn.
inline std::vector<TExportPuzzle> SamplePuzzles(int count) {
    std::vector<TExportPuzzle> puzzles;
    for (int n = 0; n < count; ++n) {
        char digits[82] = {};
        for (int i = 0; i < 81; ++i) {
            digits[i] = char('1' + (SampleSolution[i] - '1' + n) % 9);
        }
        puzzles.push_back(TExportPuzzle::FromRows(digits, SampleGivens, n % 4));
    }
    return puzzles;
}

} // namespace malvor::test
