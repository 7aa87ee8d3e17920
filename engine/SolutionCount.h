#pragma once

#include <array>
#include <cstdint>

namespace malvor {

// The solutions of a board, row by row with 0 for an empty cell, counted up
// to `enough`; 0 also for givens that break a rule. -1 when `budget` steps of
// the search did not settle the count. Each step takes the cell with fewest
// digits left or the digit with fewest places left in a row, column or box,
// so a board with no solution is proved so in a few thousand steps, where a
// search by cells alone can take minutes.
int CountSolutionsUpTo(const std::array<std::uint8_t, 81>& cells, int enough, long budget);

} // namespace malvor
