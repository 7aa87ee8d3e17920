/*
 * Counts the solutions of a row-major board by depth-first search on one mutable board. The givens
 * go in through Counter::place, and each branch then sets a digit, searches and clears it again.
 * At each node the search branches on the empty cell with the fewest free digits, or on the places
 * that a missing digit still has in some row, column or box when that number is smaller. Each node
 * costs one unit of budget, and the search stops once `enough` solutions are found.
 */
#include "engine/SolutionCount.h"

#include <bit>

namespace malvor {

namespace {

constexpr std::uint16_t AllDigits = 0x3FE;

int boxOf(int i) {
    // Example: cell 40 (row 4, column 4) gives 1 * 3 + 1 = box 4.
    return i / 27 * 3 + i % 9 / 3;
}

// The nine cells of unit u: rows 0..8, then columns 9..17, then boxes 18..26.
int unitCell(int u, int k) {
    if (u < 9)
        return u * 9 + k;
    if (u < 18)
        return k * 9 + (u - 9);
    const int b = u - 18;
    // Example with u = 22 and k = 5: this is box 4, and the cell is (3 + 1) * 9 + 3 + 2 = 41,
    // which is row 4, column 5.
    return (b / 3 * 3 + k / 3) * 9 + b % 3 * 3 + k % 3;
}

class Counter {
public:
    Counter(int enough, long budget) : enough_(enough), budget_(budget) {}

    bool place(int i, int d) {
        // A given that repeats a digit already in its row, column or box is refused, and
        // CountSolutionsUpTo then reports 0.
        if (!(free(i) >> d & 1))
            return false;
        set(i, d);
        return true;
    }
    int count() {
        search();
        // Returns -1 when the budget ran out, even if some solutions had already been found.
        return outOfBudget_ ? -1 : found_;
    }

private:
    std::uint16_t used(int u) const {
        return u < 9 ? rows_[u] : u < 18 ? cols_[u - 9] : boxes_[u - 18];
    }
    std::uint16_t free(int i) const {
        return std::uint16_t(~(rows_[i / 9] | cols_[i % 9] | boxes_[boxOf(i)]) & AllDigits);
    }
    void set(int i, int d) {
        const auto bit = std::uint16_t(1u << d);
        cells_[i] = std::uint8_t(d);
        rows_[i / 9] |= bit;
        cols_[i % 9] |= bit;
        boxes_[boxOf(i)] |= bit;
    }
    void unset(int i, int d) {
        const auto keep = std::uint16_t(~(1u << d));
        cells_[i] = 0;
        rows_[i / 9] &= keep;
        cols_[i % 9] &= keep;
        boxes_[boxOf(i)] &= keep;
    }
    void tryAt(int i, int d) {
        set(i, d);
        search();
        unset(i, d);
    }

    void search() {
        if (found_ >= enough_ || outOfBudget_)
            return;
        // Every node entered counts against the budget, including the nodes that turn out to be
        // solutions.
        if (--budget_ < 0) {
            outOfBudget_ = true;
            return;
        }
        std::array<std::uint16_t, 81> frees{};
        int fewest = 10;
        int cell = -1;
        for (int i = 0; i < 81; ++i) {
            if (cells_[i] != 0)
                continue;
            frees[i] = free(i);
            if (const int n = std::popcount(frees[i]); n < fewest) {
                fewest = n;
                cell = i;
            }
        }
        if (cell < 0) {
            ++found_;
            return;
        }
        int unit = -1;
        int digit = 0;
        // A digit replaces the best cell only when it has fewer places than that cell has digits,
        // and the scan stops once one place or none is found.
        for (int u = 0; u < 27 && fewest > 1; ++u) {
            const auto missing = std::uint16_t(~used(u) & AllDigits);
            for (std::uint16_t m = missing; m != 0 && fewest > 1; m &= std::uint16_t(m - 1)) {
                const int d = std::countr_zero(m);
                int places = 0;
                for (int k = 0; k < 9; ++k) {
                    const int i = unitCell(u, k);
                    places += cells_[i] == 0 && (frees[i] >> d & 1);
                }
                if (places < fewest) {
                    fewest = places;
                    unit = u;
                    digit = d;
                }
            }
        }
        // Zero means an empty cell with no free digit, or a missing digit with no place left, so
        // this is a dead end.
        if (fewest == 0)
            return;
        if (unit < 0) {
            for (std::uint16_t f = frees[cell]; f != 0; f &= std::uint16_t(f - 1))
                tryAt(cell, std::countr_zero(f));
            return;
        }
        for (int k = 0; k < 9; ++k) {
            const int i = unitCell(unit, k);
            if (cells_[i] == 0 && (frees[i] >> digit & 1))
                tryAt(i, digit);
        }
    }

    std::array<std::uint8_t, 81> cells_{};
    std::uint16_t rows_[9]{};
    std::uint16_t cols_[9]{};
    std::uint16_t boxes_[9]{};
    int enough_;
    long budget_;
    int found_ = 0;
    bool outOfBudget_ = false;
};

} // namespace

int CountSolutionsUpTo(const std::array<std::uint8_t, 81>& cells, int enough, long budget) {
    Counter counter(enough, budget);
    for (int i = 0; i < 81; ++i)
        if (cells[i] >= 1 && cells[i] <= 9 && !counter.place(i, cells[i]))
            return 0;
    return counter.count();
}

} // namespace malvor
