#pragma once

#include <array>
#include <bit>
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
        State s;
        s.grid = puzzle;
        for (int i = 0; i < 81; ++i)
            if (const int d = puzzle[i]; d != 0) {
                if (s.used(i) & (1u << d))
                    return 0; // a digit twice in a unit
                s.mark(i, d);
            }
        int found = 0;
        search(s, solution, found);
        return found;
    }

    static Grid fromLine(const std::string& line) {
        Grid grid{};
        for (int i = 0; i < 81 && i < int(line.size()); ++i)
            grid[i] = line[i] >= '1' && line[i] <= '9' ? std::uint8_t(line[i] - '0') : 0;
        return grid;
    }

private:
    // The digits each row, column and box holds, as bits 1..9.
    struct State {
        Grid grid{};
        std::array<unsigned, 9> rows{}, cols{}, boxes{};
        static int box(int i) { return i / 27 * 3 + i % 9 / 3; }
        unsigned used(int i) const { return rows[i / 9] | cols[i % 9] | boxes[box(i)]; }
        void mark(int i, int d) {
            rows[i / 9] ^= 1u << d;
            cols[i % 9] ^= 1u << d;
            boxes[box(i)] ^= 1u << d;
        }
    };

    // The empty cell with the fewest digits allowed first.
    static void search(State& s, Grid& solution, int& found) {
        int best = -1, bestCount = 10;
        unsigned bestFree = 0;
        for (int i = 0; i < 81 && bestCount > 1; ++i) {
            if (s.grid[i] != 0)
                continue;
            const unsigned free = ~s.used(i) & 0x3FEu;
            const int n = std::popcount(free);
            if (n < bestCount) {
                best = i;
                bestCount = n;
                bestFree = free;
            }
        }
        if (best < 0) {
            if (found++ == 0)
                solution = s.grid;
            return;
        }
        for (int d = 1; d <= 9 && found < 2; ++d)
            if (bestFree & (1u << d)) {
                s.grid[best] = static_cast<std::uint8_t>(d);
                s.mark(best, d);
                search(s, solution, found);
                s.mark(best, d);
                s.grid[best] = 0;
            }
    }
};

// A grid as one line of 81 characters, '.' for an empty cell.
inline std::string lineOf(const BruteSolver::Grid& grid) {
    std::string line(81, '.');
    for (int i = 0; i < 81; ++i)
        if (grid[i] != 0)
            line[i] = char('0' + grid[i]);
    return line;
}

} // namespace malvor::test
