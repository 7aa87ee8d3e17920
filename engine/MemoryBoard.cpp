/*
 * Converts a memory board to and from the one-line puzzle form, mapping the line's row-by-row
 * order onto the column-first cell texts.
 */
#include "engine/MemoryBoard.h"

#include "engine/PuzzleLine.h"

namespace malvor {

MemoryBoard::MemoryBoard() {
    cells_.fill(" ");
}

std::optional<MemoryBoard> MemoryBoard::fromLine(std::string_view line, std::string* error) {
    PuzzleLine::Problem problem;
    const std::optional<PuzzleLine::Digits> digits = PuzzleLine::read(line, &problem);
    if (!digits) {
        if (error)
            *error = problem.text();
        return std::nullopt;
    }
    MemoryBoard board;
    for (int i = 0; i < PuzzleLine::Cells; ++i)
        if (const int d = (*digits)[i]; d > 0)
            board.cells_[(i % 9) * 9 + i / 9] = std::string(1, static_cast<char>('0' + d));
    return board;
}

std::string MemoryBoard::toLine() const {
    PuzzleLine::Digits digits{};
    for (int i = 0; i < PuzzleLine::Cells; ++i) {
        const std::string& text = cells_[(i % 9) * 9 + i / 9];
        if (text.size() == 1 && text[0] >= '1' && text[0] <= '9')
            digits[i] = static_cast<std::uint8_t>(text[0] - '0');
    }
    return PuzzleLine::write(digits);
}

} // namespace malvor
