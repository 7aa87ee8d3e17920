/*
 * Builds nine report lines from a column-first grid, and line k marks row k, column k and box k as
 * OK or X.
 */
#include "engine/SolutionCheck.h"

namespace malvor {
namespace {

// A unit is correct when each digit 1..9 occurs among its values.
bool complete(const int (&unit)[9]) {
    unsigned seen = 0;
    for (const int v : unit)
        if (v >= 1 && v <= 9)
            seen |= 1u << v;
    // Each digit v sets bit v, so only a unit holding all nine digits reaches bits 1 through 9 and
    // nothing else; a repeat or a zero leaves some bit unset.
    return seen == 0x3FE;
}

} // namespace

std::array<std::string, 9> CheckSolution(const CheckValues& values) {
    std::array<std::string, 9> lines;
    for (int k = 0; k < 9; ++k) {
        int row[9], column[9], box[9];
        for (int i = 0; i < 9; ++i) {
            row[i] = values[i][k];
            column[i] = values[k][i];
            // Box k spans columns from 3*(k%3) and rows from 3*(k/3); k = 5 covers columns 6..8
            // and rows 3..5.
            box[i] = values[3 * (k % 3) + i % 3][3 * (k / 3) + i / 3];
        }
        const std::string digit(1, static_cast<char>('1' + k));
        std::string& line = lines[k];
        line += "L" + digit + (complete(row) ? ": OK!    " : ":  X     ");
        line += "C" + digit + (complete(column) ? ": OK!    " : ":  X     ");
        line += "Q" + digit + (complete(box) ? ": OK!" : (k == 0 ? ":  X " : ":  X  "));
    }
    return lines;
}

} // namespace malvor
