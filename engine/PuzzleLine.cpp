/*
 * Reads and writes the one-line puzzle form: read demands exactly 81 cell characters, while
 * readGrid skips blanks and grid characters and counts what remains.
 */
#include "engine/PuzzleLine.h"

namespace malvor {

namespace {

// The digit of a cell's character: 1..9, 0 for an empty cell, -1 when it is none.
int cellValue(char ch) {
    if (ch >= '1' && ch <= '9')
        return ch - '0';
    return ch == '.' || ch == '0' ? 0 : -1;
}

bool leftOut(char ch) {
    switch (ch) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '\f':
    case '\v':
    case '|':
    case '-':
    case '+':
        return true;
    default:
        return false;
    }
}

// Returns nullopt_t so a failed read can return it directly; the problem is written only when the
// caller passed one.
std::nullopt_t fail(PuzzleLine::Problem* problem, PuzzleLine::Problem found) {
    if (problem)
        *problem = found;
    return std::nullopt;
}

} // namespace

std::string PuzzleLine::Problem::text() const {
    switch (kind) {
    case Kind::CellCount:
    case Kind::TooLong:
        return "expected 81 cells, found " + std::to_string(found);
    case Kind::Character:
        return "unexpected character '" + std::string(1, character) + "' in cell " +
               std::to_string(place);
    case Kind::None:
        break;
    }
    return {};
}

std::optional<PuzzleLine::Digits> PuzzleLine::read(std::string_view line, Problem* problem) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // Length is checked before any character, so a line of the wrong length reports CellCount even
    // if it also holds a bad character.
    if (line.size() != Cells)
        return fail(problem, {Problem::Kind::CellCount, line.size()});
    Digits digits{};
    for (std::size_t i = 0; i < line.size(); ++i) {
        const int value = cellValue(line[i]);
        // The place counts from 1: a bad first character is reported at cell 1.
        if (value < 0)
            return fail(problem, {Problem::Kind::Character, 0, line[i], i + 1});
        digits[i] = static_cast<std::uint8_t>(value);
    }
    return digits;
}

std::optional<PuzzleLine::Digits> PuzzleLine::readGrid(std::string_view text, Problem* problem) {
    if (text.size() > LongestText)
        return fail(problem, {Problem::Kind::TooLong, text.size()});
    Digits digits{};
    std::size_t cells = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (leftOut(ch))
            continue;
        const int value = cellValue(ch);
        if (value < 0)
            return fail(problem, {Problem::Kind::Character, 0, ch, i + 1});
        // Cells past 81 are counted but not stored, so CellCount reports what the text really
        // held, such as 82 for one extra digit.
        if (cells < digits.size())
            digits[cells] = static_cast<std::uint8_t>(value);
        ++cells;
    }
    if (cells != Cells)
        return fail(problem, {Problem::Kind::CellCount, cells});
    return digits;
}

std::string PuzzleLine::write(const Digits& digits) {
    // Every cell starts as '.', so any value outside 1..9 is written as empty.
    std::string line(Cells, '.');
    for (int i = 0; i < Cells; ++i)
        if (digits[i] >= 1 && digits[i] <= 9)
            line[i] = static_cast<char>('0' + digits[i]);
    return line;
}

} // namespace malvor
