/*
 * Helpers the engine tests share for moving between the 81-character line form, boards and
 * TGridData records, for comparing records and for judging a completed solution. Lines run row by
 * row, while TGridData's Cells are indexed column first, so lineOf and the loaders translate
 * between the two orders. A malformed line or a refused load throws, so a bad test constant stops
 * the test instead of yielding an empty record.
 */
#pragma once

#include "engine/MemoryBoard.h"
#include "engine/SuGrid.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace malvor::test {

// The line form: 81 characters row by row, '.' for an empty cell.
inline MemoryBoard boardOf(const std::string& line) {
    auto board = MemoryBoard::fromLine(line);
    if (!board)
        throw std::runtime_error("bad test line: " + line);
    return *board;
}

// Index i of the line is column i % 9, row i / 9 in Cells: i = 10 reads Cells[1][1] and i = 9
// reads Cells[0][1]. Zero cells stay '.'.
inline std::string lineOf(const TGridData::CellArray& cells) {
    std::string line(81, '.');
    for (int i = 0; i < 81; ++i)
        if (cells[i % 9][i / 9] != 0)
            line[i] = static_cast<char>('0' + cells[i % 9][i / 9]);
    return line;
}

// The record takes its bounds first and is then loaded, so a refused load throws rather than
// handing back a half-loaded record; the record holds a pointer to counter, which must outlive it.
inline TGridData recordOf(const std::string& line, std::int32_t& counter, int depth = 2,
                          int limit = 5000) {
    TGridData record(depth, counter, limit);
    MemoryBoard board = boardOf(line);
    if (!record.LoadFromView(board))
        throw std::runtime_error("loader refused: " + line);
    return record;
}

// Same filled marks and candidate flags in every cell.
inline bool sameFlags(const TGridData& a, const TGridData& b) {
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            if (a.Filled(c, r) != b.Filled(c, r))
                return false;
            for (int d = 1; d <= 9; ++d)
                if (a.Candidate(c, r, d) != b.Candidate(c, r, d))
                    return false;
        }
    return true;
}

// Same bounds, cells and flags (the block's tail padding is not compared).
inline bool sameRecord(const TGridData& a, const TGridData& b) {
    // Counter is compared as a pointer, so two records match only when they share one counter
    // variable.
    return a.Counter == b.Counter && a.Depth == b.Depth && a.Limit == b.Limit &&
           std::memcmp(a.Cells, b.Cells, sizeof a.Cells) == 0 && sameFlags(a, b);
}

// A full board that follows the rules and keeps every given of the puzzle.
inline ::testing::AssertionResult solves(const std::string& puzzle, const std::string& solution) {
    if (solution.size() != 81)
        return ::testing::AssertionFailure() << "not a full line: " << solution;
    for (int i = 0; i < 81; ++i) {
        if (solution[i] < '1' || solution[i] > '9')
            return ::testing::AssertionFailure() << "cell " << i << " empty in " << solution;
        if (puzzle[i] >= '1' && puzzle[i] <= '9' && puzzle[i] != solution[i])
            return ::testing::AssertionFailure() << "given " << i << " changed in " << solution;
    }
    // Each row, column and box must set exactly bits 1 through 9, which is 0x3FE; a repeated digit
    // leaves some bit clear. For k = 4 the box loop covers rows 3..5 and columns 3..5.
    for (int k = 0; k < 9; ++k) {
        unsigned row = 0, column = 0, box = 0;
        for (int i = 0; i < 9; ++i) {
            row |= 1u << (solution[k * 9 + i] - '0');
            column |= 1u << (solution[i * 9 + k] - '0');
            box |= 1u << (solution[(3 * (k / 3) + i / 3) * 9 + 3 * (k % 3) + i % 3] - '0');
        }
        if (row != 0x3FE || column != 0x3FE || box != 0x3FE)
            return ::testing::AssertionFailure() << "unit " << k << " broken in " << solution;
    }
    return ::testing::AssertionSuccess();
}

inline std::vector<std::string> hardPuzzles() {
    // A missing file gives an empty list, because the first getline already fails.
    std::ifstream in(MALVOR_SOURCE_DIR "/tests/data/hard-puzzles.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    return lines;
}

// A full grid that follows the rules, and the puzzle that needs a guess or two.
inline const std::string SolvedGrid =
    "812753649943682175675491283154237896369845721287169534521974368438526917796318452";
inline const std::string ArtoInkala =
    "8..........36......7..9.2...5...7.......457.....1...3...1....68..85...1..9....4..";

} // namespace malvor::test
