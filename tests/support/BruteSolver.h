#pragma once

#include <array>
#include <cstdint>
#include <string>

// A plain backtracking solver for the tests, sharing nothing with the
// engine: the independent judge of what a puzzle's solution is.
namespace malvor::test {

class BruteSolver {
public:
    // Row by row, 0 for an empty cell.
    using Grid = std::array<std::uint8_t, 81>;

    // The number of solutions, counted up to two; the first goes to `solution`.
    static int count(const Grid& puzzle, Grid& solution) {
        Grid work = puzzle;
        for (int i = 0; i < 81; ++i)
            if (work[i] != 0) {
                const int d = work[i];
                work[i] = 0;
                const bool fits = allowed(work, i, d);
                work[i] = static_cast<std::uint8_t>(d);
                if (!fits)
                    return 0;
            }
        int found = 0;
        search(work, solution, found);
        return found;
    }

    static Grid fromLine(const std::string& line) {
        Grid grid{};
        for (int i = 0; i < 81 && i < int(line.size()); ++i)
            grid[i] = line[i] >= '1' && line[i] <= '9' ? std::uint8_t(line[i] - '0') : 0;
        return grid;
    }

private:
    static bool allowed(const Grid& g, int cell, int d) {
        const int row = cell / 9, col = cell % 9;
        for (int k = 0; k < 9; ++k) {
            if (g[row * 9 + k] == d || g[k * 9 + col] == d)
                return false;
            const int r = row / 3 * 3 + k / 3, c = col / 3 * 3 + k % 3;
            if (g[r * 9 + c] == d)
                return false;
        }
        return true;
    }

    // The empty cell with the fewest digits allowed first, which keeps the
    // hardest puzzles within a fraction of a second.
    static void search(Grid& g, Grid& solution, int& found) {
        int best = -1, bestCount = 10;
        for (int i = 0; i < 81 && bestCount > 1; ++i) {
            if (g[i] != 0)
                continue;
            int n = 0;
            for (int d = 1; d <= 9; ++d)
                n += allowed(g, i, d);
            if (n < bestCount) {
                best = i;
                bestCount = n;
            }
        }
        if (best < 0) {
            if (found++ == 0)
                solution = g;
            return;
        }
        for (int d = 1; d <= 9 && found < 2; ++d)
            if (allowed(g, best, d)) {
                g[best] = static_cast<std::uint8_t>(d);
                search(g, solution, found);
                g[best] = 0;
            }
    }
};

} // namespace malvor::test
