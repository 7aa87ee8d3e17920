#pragma once

#include <string>

// Boards, row by row, each made so that one singles rule in one kind of unit
// decides one cell.
namespace malvor::test {

// (4, 4) sees 1 to 8 in its row, column and box: 9 is all it may take.
inline const std::string NakedSingleBoard = "....4...."
                                            "....5...."
                                            "....6...."
                                            "...7....."
                                            "123......"
                                            ".....8..."
                                            "........."
                                            "........."
                                            ".........";

// (0, 0) may take 1, 5, 6, 7, 8, 9; row 0 and box 0 leave 1 several cells,
// column 0 only this one.
inline const std::string ColumnSingleBoard = "........."
                                             "....1...."
                                             ".......1."
                                             "2........"
                                             "3........"
                                             "4........"
                                             "........."
                                             ".1......."
                                             ".........";

// The column board mirrored on the diagonal: now only row 0 decides 1 at (0, 0).
inline const std::string RowSingleBoard = "...234..."
                                          ".......1."
                                          "........."
                                          "........."
                                          ".1......."
                                          "........."
                                          "........."
                                          "..1......"
                                          ".........";

// (0, 0) may take 1, 8, 9; column 0 and row 0 leave 1 several cells, box 0
// only this one.
inline const std::string BoxSingleBoard = "..2......"
                                          ".45.1...."
                                          "367......"
                                          "........."
                                          ".1......."
                                          "........."
                                          "........."
                                          "........."
                                          ".........";

// Puzzles with one solution, Solution, for the hints, which place
// nothing on a board that has several. The first single of each is the one
// named; the boards that take only a digit in a unit have no cell that takes
// only one digit.
inline const std::string Solution =
    "812753649943682175675491283154237896369845721287169534521974368438526917796318452";

// Only (4, 4) and (5, 4) are empty; each may take only the digit its column lacks, 4 and 5.
inline const std::string UniqueNakedSingleBoard =
    Solution.substr(0, 40) + ".." + Solution.substr(42);

// 1 has one place left in column 3: (3, 5).
inline const std::string UniqueColumnSingleBoard = ".1.753..9"
                                                   "9.3...1.."
                                                   "67.4....."
                                                   "...2...9."
                                                   ".6..4.721"
                                                   ".8......4"
                                                   "....7..68"
                                                   "4.8..6..."
                                                   "...31.4..";

// 7 has one place left in row 2: (1, 2).
inline const std::string UniqueRowSingleBoard = "8.27...4."
                                                ".....2.7."
                                                "6.5....8."
                                                "..4......"
                                                "..9.4...1"
                                                "28.1.95.4"
                                                "...9....8"
                                                "43.5....7"
                                                "..6.1....";

// 1 has one place left in the middle left box: (0, 3).
inline const std::string UniqueBoxSingleBoard = "...7.3..."
                                                "..368...."
                                                "....9.28."
                                                ".542..8.6"
                                                "........1"
                                                "28....5.."
                                                "..19.43.."
                                                "4..5...1."
                                                "..6.1.45.";

} // namespace malvor::test
