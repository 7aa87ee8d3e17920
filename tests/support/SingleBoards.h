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

} // namespace malvor::test
