#pragma once

#include <array>
#include <string>

namespace malvor {

// The board's values for the check, values[c][r] (column first), 0 when empty.
using CheckValues = std::array<std::array<int, 9>, 9>;

// Checks every row, column and box for the digits 1 to 9; line k (0-based
// here) reports row k+1, column k+1 and box k+1.
std::array<std::string, 9> CheckSolution(const CheckValues& values);

} // namespace malvor
