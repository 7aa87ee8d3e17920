// The puzzle line the game's clipboard and the command-line tool share:
// what it reads, what it refuses and why, and what it writes.
#include "engine/PuzzleLine.h"

#include "tests/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

namespace malvor {
namespace {

// The digits a line means, worked out by hand: '.' and '0' empty, a digit itself.
PuzzleLine::Digits digitsOf(const std::string& line) {
    // The array starts zeroed, so any character other than 1 to 9 leaves its cell 0; exactly the
    // first 81 characters are read, so the line must hold at least 81.
    PuzzleLine::Digits digits{};
    for (int i = 0; i < 81; ++i)
        digits[i] = line[i] >= '1' && line[i] <= '9' ? std::uint8_t(line[i] - '0') : 0;
    return digits;
}

// Turns each '.' into '0' and leaves the digits alone, giving the same puzzle in the other
// empty-cell spelling.
std::string withZeros(std::string line) {
    for (char& ch : line)
        if (ch == '.')
            ch = '0';
    return line;
}

// Nine lines of nine, boxes drawn with the usual characters.
std::string drawnGrid(const std::string& line, const char* lineEnd) {
    // Each cell is followed by a space, "| " comes before columns 3 and 6, and a separator comes
    // before rows 3 and 6. A row is then 22 characters and a separator 21, so with an empty
    // lineEnd the whole text is 9 × 22 + 2 × 21 = 240 characters, the count the tool's line
    // reports for it.
    std::string grid;
    for (int row = 0; row < 9; ++row) {
        if (row == 3 || row == 6)
            grid += std::string("------+-------+------") + lineEnd;
        for (int col = 0; col < 9; ++col) {
            if (col == 3 || col == 6)
                grid += "| ";
            grid += line[row * 9 + col];
            grid += ' ';
        }
        grid += lineEnd;
    }
    return grid;
}

// Every row of nine is ended by "\n", so the text also ends in a line break that the reader must
// skip.
std::string nineLines(const std::string& line) {
    std::string lines;
    for (int row = 0; row < 9; ++row)
        lines += line.substr(row * 9, 9) + "\n";
    return lines;
}

// Each pasted form must give the very digits of the plain line; the problem's text is printed only
// to explain a refusal.
TEST(PuzzleLine, ReadsEveryFormAPuzzleIsPastedIn) {
    const std::string puzzle = test::ArtoInkala;
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"one line with dots", puzzle},
        {"one line with zeros", withZeros(puzzle)},
        {"a line ended as files end it", puzzle + "\r\n"},
        {"blanks around it", "  \t" + puzzle + " \n\n"},
        {"nine lines of nine", nineLines(puzzle)},
        {"a drawn grid with zeros", drawnGrid(withZeros(puzzle), "\n")},
        {"a drawn grid with CR LF", drawnGrid(puzzle, "\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleLine::Problem problem;
        const auto digits = PuzzleLine::readGrid(c.text, &problem);
        ASSERT_TRUE(digits.has_value()) << problem.text();
        EXPECT_EQ(*digits, digitsOf(puzzle));
    }
}

// The cell count ignores blanks, so two puzzles joined by a line break count 162. The place is
// counted from 1 over every character, blanks included: two blanks and forty cells put the 'a' at
// place 43. Bytes are judged one at a time, so a multi-byte character is refused at its first
// byte. A text one character longer than LongestText is refused for its length even though it
// holds 81 cells. The check after the loop shows that a text of exactly LongestText characters is
// still read.
TEST(PuzzleLine, RefusesWhatIsNoPuzzleAndSaysWhy) {
    using Kind = PuzzleLine::Problem::Kind;
    const std::string puzzle = test::ArtoInkala;
    const struct {
        const char* name;
        std::string text;
        Kind kind;
        std::size_t found;
        char character;
        std::size_t place;
    } cases[] = {
        {"nothing", "", Kind::CellCount, 0, 0, 0},
        {"only blanks", " \n\t ", Kind::CellCount, 0, 0, 0},
        {"a cell short", puzzle.substr(1), Kind::CellCount, 80, 0, 0},
        {"a cell over", puzzle + "5", Kind::CellCount, 82, 0, 0},
        {"two puzzles", puzzle + "\n" + puzzle, Kind::CellCount, 162, 0, 0},
        {"a letter", "x" + puzzle.substr(1), Kind::Character, 0, 'x', 1},
        {"a letter after blanks", "  " + puzzle.substr(0, 40) + "a" + puzzle.substr(41),
         Kind::Character, 0, 'a', 43},
        {"a grid of other characters", "\xE2\x94\x82" + puzzle, Kind::Character, 0, '\xE2', 1},
        {"a puzzle lost in a huge text",
         puzzle + std::string(PuzzleLine::LongestText - puzzle.size() + 1, ' '), Kind::TooLong,
         PuzzleLine::LongestText + 1, 0, 0},
    };
    // Fields that do not belong to a refusal's kind must stay 0: character and place for a count,
    // found for a character.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleLine::Problem problem;
        EXPECT_FALSE(PuzzleLine::readGrid(c.text, &problem).has_value());
        EXPECT_EQ(problem.kind, c.kind);
        EXPECT_EQ(problem.found, c.found);
        EXPECT_EQ(problem.character, c.character);
        EXPECT_EQ(problem.place, c.place);
    }
    // The longest text still read is read.
    EXPECT_TRUE(
        PuzzleLine::readGrid(puzzle + std::string(PuzzleLine::LongestText - 81, ' ')).has_value());
}

// The tool's line holds the cells alone: blanks or grid lines are errors there,
// in the tool's words.
TEST(PuzzleLine, TheToolsLineIsTheLineFormExactly) {
    // A single trailing "\r" is accepted. Any other length than 81 is reported as a count before
    // any character is judged: a trailing blank makes 82, and the drawn grid 240. A text of
    // exactly 81 is refused at its first bad character instead.
    const std::string puzzle = test::ArtoInkala;
    const struct {
        std::string line;
        const char* reason; // empty: read
    } cases[] = {
        {puzzle, ""},
        {withZeros(puzzle), ""},
        {puzzle + "\r", ""},
        {puzzle + " ", "expected 81 cells, found 82"},
        {puzzle.substr(0, 80), "expected 81 cells, found 80"},
        {" " + puzzle.substr(1), "unexpected character ' ' in cell 1"},
        {puzzle.substr(0, 80) + "|", "unexpected character '|' in cell 81"},
        {drawnGrid(puzzle, ""), "expected 81 cells, found 240"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        PuzzleLine::Problem problem;
        const auto digits = PuzzleLine::read(c.line, &problem);
        // An empty reason means the line must read; on success the problem's text must then be
        // empty as well.
        EXPECT_EQ(digits.has_value(), *c.reason == 0);
        if (digits) {
            EXPECT_EQ(*digits, digitsOf(puzzle));
        }
        EXPECT_EQ(problem.text(), c.reason);
    }
}

// Round trip: write turns every 0 into '.', so even 81 empty cells come back as 81 dots and read
// back to all zeros.
TEST(PuzzleLine, WritesDotsForEmptyCellsAndReadsItsOwnLineBack) {
    for (const std::string& line : {test::ArtoInkala, test::SolvedGrid, std::string(81, '.')}) {
        EXPECT_EQ(PuzzleLine::write(digitsOf(line)), line);
        EXPECT_EQ(PuzzleLine::read(PuzzleLine::write(digitsOf(line))), digitsOf(line));
    }
}

} // namespace
} // namespace malvor
