#pragma once

#include <array>
#include <bit>
#include <cstdint>

// The board's fixed shape as tables, shared by the engine record and the
// set-based solver.
//
// Cells are numbered i = column * 9 + row: column by column, the order in
// which every sweep of the engine visits them. Units are numbered in the order
// the hidden-singles scan visits them: columns 0..8, rows 9..17, then boxes
// 18..26 with the box column outer and the box row inner.
namespace malvor::geometry {

inline constexpr int RowUnits = 9;
inline constexpr int BoxUnits = 18;

constexpr int boxUnitOf(int i) {
    return BoxUnits + 3 * (i / 27) + (i % 9) / 3;
}

// A set of cells: bit i % 64 of word i / 64.
struct CellSet {
    std::uint64_t words[2] = {0, 0};

    static constexpr std::uint64_t HighCells = (1ull << 17) - 1;

    static constexpr CellSet of(int i) {
        CellSet set;
        set.words[i >> 6] = 1ull << (i & 63);
        return set;
    }
    static constexpr CellSet all() { return {{~0ull, HighCells}}; }

    constexpr bool contains(int i) const { return ((words[i >> 6] >> (i & 63)) & 1u) != 0; }
    constexpr void add(int i) { words[i >> 6] |= 1ull << (i & 63); }
    constexpr void remove(int i) { words[i >> 6] &= ~(1ull << (i & 63)); }
    constexpr void assign(int i, bool member) {
        std::uint64_t& word = words[i >> 6];
        const std::uint64_t bit = 1ull << (i & 63);
        word = (word & ~bit) | (member ? bit : 0);
    }

    constexpr bool empty() const { return (words[0] | words[1]) == 0; }
    // The lowest cell, or -1 for an empty set.
    constexpr int first() const { return firstFrom(0); }
    // The lowest cell at or after `from`, or -1.
    constexpr int firstFrom(int from) const {
        if (from < 64) {
            const std::uint64_t rest = words[0] & (~0ull << from);
            if (rest != 0)
                return std::countr_zero(rest);
            from = 64;
        }
        const std::uint64_t rest = from < 81 ? words[1] & (~0ull << (from - 64)) : 0;
        return rest != 0 ? 64 + std::countr_zero(rest) : -1;
    }
    // The cells from `from` on.
    constexpr CellSet from(int i) const {
        if (i < 64)
            return {{words[0] & (~0ull << i), words[1]}};
        return {{0, i < 81 ? words[1] & (~0ull << (i - 64)) : 0}};
    }

    constexpr CellSet operator|(CellSet o) const {
        return {{words[0] | o.words[0], words[1] | o.words[1]}};
    }
    constexpr CellSet operator&(CellSet o) const {
        return {{words[0] & o.words[0], words[1] & o.words[1]}};
    }
    constexpr CellSet operator^(CellSet o) const {
        return {{words[0] ^ o.words[0], words[1] ^ o.words[1]}};
    }
    // The cells of this set that are not in o: cheaper than & ~o, which must
    // keep the complement within the board.
    constexpr CellSet without(CellSet o) const {
        return {{words[0] & ~o.words[0], words[1] & ~o.words[1]}};
    }
    // The complement within the 81 cells.
    constexpr CellSet operator~() const { return {{~words[0], ~words[1] & HighCells}}; }
    constexpr CellSet& operator|=(CellSet o) { return *this = *this | o; }
    constexpr CellSet& operator&=(CellSet o) { return *this = *this & o; }
    constexpr bool operator==(const CellSet&) const = default;
};

constexpr bool sharesUnit(int i, int j) {
    return i / 9 == j / 9 || i % 9 == j % 9 || boxUnitOf(i) == boxUnitOf(j);
}

// The column, row and box of every cell.
inline constexpr auto UnitsOfCell = [] {
    std::array<std::array<std::uint8_t, 3>, 81> table{};
    for (int i = 0; i < 81; ++i)
        table[i] = {static_cast<std::uint8_t>(i / 9), static_cast<std::uint8_t>(RowUnits + i % 9),
                    static_cast<std::uint8_t>(boxUnitOf(i))};
    return table;
}();

// The nine cells of every unit, in sweep order.
inline constexpr auto CellsOfUnit = [] {
    std::array<std::array<std::uint8_t, 9>, 27> table{};
    std::array<int, 27> filled{};
    for (int i = 0; i < 81; ++i)
        for (const std::uint8_t unit : UnitsOfCell[i])
            table[unit][filled[unit]++] = static_cast<std::uint8_t>(i);
    return table;
}();

// The 20 other cells of a cell's column, row and box.
inline constexpr auto PeersOfCell = [] {
    std::array<std::array<std::uint8_t, 20>, 81> table{};
    for (int i = 0; i < 81; ++i) {
        int n = 0;
        for (int j = 0; j < 81; ++j)
            if (j != i && sharesUnit(i, j))
                table[i][n++] = static_cast<std::uint8_t>(j);
    }
    return table;
}();

// A cell with its 20 peers: the cells that see a digit placed there.
inline constexpr auto SightOfCell = [] {
    std::array<CellSet, 81> table{};
    for (int i = 0; i < 81; ++i)
        for (int j = 0; j < 81; ++j)
            if (sharesUnit(i, j))
                table[i] |= CellSet::of(j);
    return table;
}();

} // namespace malvor::geometry
