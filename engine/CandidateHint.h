#pragma once

#include "engine/Technique.h"

#include <array>
#include <cstdint>
#include <optional>

namespace malvor {

// A board past the single rules, column first like HintBoard: each cell's
// digit (0 when empty) and the player's notes (bit d for digit d, as the
// board keeps them), which are the candidates the techniques work on.
struct CandidateBoard {
    std::array<std::array<int, 9>, 9> values{};
    std::array<std::array<std::uint16_t, 9>, 9> notes{};
};

enum class CandidateOutcome {
    Step,        // step says what to show and apply
    MissingNote, // col, row, digit: a note the solution needs is gone
    NoStep,      // nothing found, or the board has not exactly one solution
};

struct CandidateHint {
    CandidateOutcome outcome = CandidateOutcome::NoStep;
    int col = -1;
    int row = -1;
    int digit = 0;
    std::optional<technique::Step> step;
};

// The next technique's step on the player's notes, for a board whose digits
// agree with its one solution (as CheckedHint leaves it when no single is
// left). An empty cell's notes that lack its solution's digit are a mistake,
// named before any step: a step built on them could take a right digit away.
CandidateHint FindCandidateHint(const CandidateBoard& board);

// The notes "Preencher notas" would give an empty cell: the digits its row,
// column and box leave free (bit d for digit d).
std::uint16_t FreeNotes(const CandidateBoard& board, int col, int row);

} // namespace malvor
