#pragma once

// A small model of the game's rules for judging boards from outside the
// engine: which digits a cell may take, what naked and hidden singles force,
// and how many solutions a board has. Written from the rules alone; it shares
// nothing with the engine, so a fault there cannot make both agree.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace malvor::test::rules {

// Cell (col, row) is element row * 9 + col; 0 is an empty cell.
using Grid = std::array<int, 81>;

// The line form: 81 characters row by row, a digit or '.' (or '0') for empty.
inline Grid gridOf(std::string_view line) {
    if (line.size() != 81)
        throw std::invalid_argument("a board line holds 81 cells");
    Grid grid{};
    for (int i = 0; i < 81; ++i)
        grid[i] = line[i] >= '1' && line[i] <= '9' ? line[i] - '0' : 0;
    return grid;
}

inline std::string lineOf(const Grid& grid) {
    std::string line(81, '.');
    for (int i = 0; i < 81; ++i)
        if (grid[i] != 0)
            line[i] = static_cast<char>('0' + grid[i]);
    return line;
}

// The nine cells of unit u: rows 0..8, then columns 9..17, then boxes 18..26.
inline int unitCell(int u, int k) {
    if (u < 9)
        return u * 9 + k;
    if (u < 18)
        return k * 9 + (u - 9);
    const int box = u - 18;
    return (box / 3 * 3 + k / 3) * 9 + box % 3 * 3 + k % 3;
}

// Whether d may go in the empty cell i: not yet in its row, column or box.
inline bool allowed(const Grid& grid, int i, int d) {
    const int row = i / 9;
    const int col = i % 9;
    const int box = row / 3 * 3 + col / 3;
    for (const int u : {row, 9 + col, 18 + box})
        for (int k = 0; k < 9; ++k)
            if (grid[unitCell(u, k)] == d)
                return false;
    return true;
}

// Whether d is the one digit the rules leave for the empty cell i.
inline bool onlyCandidate(const Grid& grid, int i, int d) {
    if (grid[i] != 0 || !allowed(grid, i, d))
        return false;
    for (int other = 1; other <= 9; ++other)
        if (other != d && allowed(grid, i, other))
            return false;
    return true;
}

// Whether the empty cell i is the one place the rules leave for d in unit u,
// which does not hold d yet.
inline bool onlyPlace(const Grid& grid, int u, int i, int d) {
    bool found = false;
    for (int k = 0; k < 9; ++k) {
        const int cell = unitCell(u, k);
        if (grid[cell] == d)
            return false;
        if (grid[cell] == 0 && allowed(grid, cell, d)) {
            if (cell != i)
                return false;
            found = true;
        }
    }
    return found;
}

// No digit twice in any row, column or box.
inline bool breaksNoRule(const Grid& grid) {
    for (int u = 0; u < 27; ++u) {
        bool seen[10] = {};
        for (int k = 0; k < 9; ++k) {
            const int d = grid[unitCell(u, k)];
            if (d != 0 && seen[d])
                return false;
            seen[d] = true;
        }
    }
    return true;
}

// Places what naked singles (a cell with one digit left) and hidden singles
// (a digit with one cell left in a row, column or box) force, until neither
// finds anything; returns the board reached.
inline Grid fillBySingles(Grid grid) {
    for (bool placed = true; placed;) {
        placed = false;
        for (int i = 0; i < 81; ++i) {
            if (grid[i] != 0)
                continue;
            int only = 0;
            int options = 0;
            for (int d = 1; d <= 9; ++d)
                if (allowed(grid, i, d)) {
                    only = d;
                    ++options;
                }
            if (options == 1) {
                grid[i] = only;
                placed = true;
            }
        }
        for (int u = 0; u < 27; ++u)
            for (int d = 1; d <= 9; ++d) {
                int only = -1;
                int places = 0;
                for (int k = 0; k < 9; ++k) {
                    const int i = unitCell(u, k);
                    if (grid[i] == d)
                        places = 9; // already in the unit
                    else if (grid[i] == 0 && allowed(grid, i, d)) {
                        only = i;
                        ++places;
                    }
                }
                if (places == 1) {
                    grid[only] = d;
                    placed = true;
                }
            }
    }
    return grid;
}

// The solutions of the board, counted by plain backtracking up to `enough`.
inline int countSolutions(Grid grid, int enough = 2) {
    if (!breaksNoRule(grid))
        return 0;
    // The empty cell with the fewest digits left keeps the search small.
    int best = -1;
    int fewest = 10;
    for (int i = 0; i < 81; ++i) {
        if (grid[i] != 0)
            continue;
        int options = 0;
        for (int d = 1; d <= 9; ++d)
            options += allowed(grid, i, d);
        if (options < fewest) {
            fewest = options;
            best = i;
        }
    }
    if (best < 0)
        return 1;
    int found = 0;
    for (int d = 1; d <= 9 && found < enough; ++d)
        if (allowed(grid, best, d)) {
            grid[best] = d;
            found += countSolutions(grid, enough - found);
        }
    return found;
}

} // namespace malvor::test::rules
