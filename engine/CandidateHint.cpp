/*
 * Finds a hint on the player's notes. It first checks that the board has exactly one solution and
 * that no empty cell's notes have lost its solution's digit, and only then asks the techniques for
 * a step. FreeNotes also masks the notes, so a note for a digit already placed in the cell's units
 * never reaches the techniques.
 */
#include "engine/CandidateHint.h"

#include "engine/SuGrid.h"

namespace malvor {

namespace {

// As the hint's own count: enough for any board that has a solution.
constexpr int CountingBudget = 200000;

} // namespace

// The cell's own digit is counted too, so a filled cell gets none of it. With only 5 and 7 placed
// in its units, used is 0xA0 and the result is 0x3FE & ~0xA0 = 0x35E.
std::uint16_t FreeNotes(const CandidateBoard& board, int col, int row) {
    std::uint16_t used = 0;
    const int boxCol = col / 3 * 3, boxRow = row / 3 * 3;
    for (int i = 0; i < 9; ++i)
        for (const int d : {board.values[col][i], board.values[i][row],
                            board.values[boxCol + i % 3][boxRow + i / 3]})
            if (d >= 1 && d <= 9)
                used |= std::uint16_t(1u << d);
    return std::uint16_t(0x3FE & ~used);
}

CandidateHint FindCandidateHint(const CandidateBoard& board) {
    TGridData::CellArray cells{};
    technique::Board flat{};
    technique::Candidates candidates{};
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row) {
            const int d = board.values[col][row];
            // flat and candidates are row first, while cells and the board are column first.
            const int i = row * 9 + col;
            if (d >= 1 && d <= 9) {
                cells[col][row] = d;
                flat[i] = static_cast<std::uint8_t>(d);
            }
            // The engine's bit d - 1 for the board's bit d; a note a placed
            // digit rules out is no candidate.
            candidates[i] = static_cast<std::uint16_t>(
                (board.notes[col][row] & FreeNotes(board, col, row)) >> 1);
        }
    std::uint8_t solution[81] = {};
    // With no solution or more than one, the default NoStep hint is returned, since both checks
    // below need the one solution.
    if (TGridData::CountSolutions(cells, solution, CountingBudget) != 1)
        return {};
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9; ++col) {
            const int i = row * 9 + col;
            // solution is read at col * 9 + row, not at i.
            const int want = solution[col * 9 + row];
            // Only empty cells are checked, row by row, so the topmost and then leftmost missing
            // note is named. For want 4 the test is bit 3.
            if (flat[i] == 0 && (candidates[i] & (1u << (want - 1))) == 0)
                return {CandidateOutcome::MissingNote, col, row, want, std::nullopt};
        }
    CandidateHint hint;
    // When nextStep finds no step, the outcome stays NoStep.
    hint.step = technique::nextStep(flat, candidates, true);
    if (hint.step)
        hint.outcome = CandidateOutcome::Step;
    return hint;
}

} // namespace malvor
