#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace malvor {

// A puzzle as one line of text, the form Sudoku tools exchange: 81 cells row
// by row from the top-left one, a digit 1-9 or an empty cell each. Written
// with '.' for an empty cell; read with '.' or '0'.
class PuzzleLine {
public:
    static constexpr int Cells = 81;
    // More than a grid drawn with generous blanks and lines ever needs: a
    // longer text is refused without being looked at.
    static constexpr std::size_t LongestText = 4096;

    // Row by row from the top-left cell; 0 for an empty cell.
    using Digits = std::array<std::uint8_t, Cells>;

    // Why a text is not a puzzle.
    struct Problem {
        enum class Kind { None, CellCount, Character, TooLong };
        Kind kind = Kind::None;
        // CellCount: the cells found (counted no further than the text read);
        // TooLong: the text's length.
        std::size_t found = 0;
        // Character: the byte and its place, from 1 (the cell it would have
        // filled for a line, the byte in the text for a grid).
        char character = 0;
        std::size_t place = 0;
        // In the command-line tool's words.
        std::string text() const;
    };

    // The line form exactly: 81 cells and nothing else, but for one CR
    // left at its end by a file with DOS line ends.
    static std::optional<Digits> read(std::string_view line, Problem* problem = nullptr);

    // A puzzle as people copy it from a page or a message: the line form, or a
    // grid of 9 lines of 9, with blanks, line ends and the grid's own
    // characters '|', '-' and '+' left out. A text longer than LongestText
    // is refused.
    static std::optional<Digits> readGrid(std::string_view text, Problem* problem = nullptr);

    static std::string write(const Digits& digits);
};

} // namespace malvor
