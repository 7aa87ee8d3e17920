#pragma once

#include "engine/BoardGeometry.h"
#include "engine/Technique.h"

#include <bit>

// Shared by the technique finders and the forcing chain that builds on them.
namespace malvor::technique {

// The board's shape, row by row.
namespace shape {

using geometry::CellSet;

constexpr int rowOf(int i) {
    return i / 9;
}
constexpr int colOf(int i) {
    return i % 9;
}
constexpr int boxOf(int i) {
    return i / 27 * 3 + i % 9 / 3;
}
constexpr int cellAt(int row, int col) {
    return row * 9 + col;
}
constexpr std::uint16_t bit(int d) {
    return static_cast<std::uint16_t>(1u << (d - 1));
}
// Counted through a table, as DigitSet does: a load on any CPU.
inline constexpr auto DigitCounts = [] {
    std::array<std::uint8_t, 512> table{};
    for (unsigned m = 0; m < 512; ++m)
        table[m] = static_cast<std::uint8_t>(std::popcount(m));
    return table;
}();
inline int count(unsigned mask) {
    return DigitCounts[mask & 0x1FF];
}
// The smallest digit of a mask.
inline int firstDigit(unsigned mask) {
    return std::countr_zero(mask) + 1;
}

inline constexpr int RowUnit = 0;
inline constexpr int ColUnit = 9;
inline constexpr int BoxUnit = 18;

inline constexpr auto UnitCells = [] {
    std::array<std::array<std::uint8_t, 9>, 27> table{};
    for (int u = 0; u < 9; ++u)
        for (int k = 0; k < 9; ++k) {
            table[RowUnit + u][k] = static_cast<std::uint8_t>(cellAt(u, k));
            table[ColUnit + u][k] = static_cast<std::uint8_t>(cellAt(k, u));
            table[BoxUnit + u][k] =
                static_cast<std::uint8_t>(cellAt(u / 3 * 3 + k / 3, u % 3 * 3 + k % 3));
        }
    return table;
}();

inline constexpr auto UnitsOf = [] {
    std::array<std::array<std::uint8_t, 3>, 81> table{};
    for (int i = 0; i < 81; ++i)
        table[i] = {static_cast<std::uint8_t>(RowUnit + rowOf(i)),
                    static_cast<std::uint8_t>(ColUnit + colOf(i)),
                    static_cast<std::uint8_t>(BoxUnit + boxOf(i))};
    return table;
}();

inline constexpr auto UnitSets = [] {
    std::array<CellSet, 27> table{};
    for (int u = 0; u < 27; ++u)
        for (const int i : UnitCells[u])
            table[u].add(i);
    return table;
}();

// The 20 cells that share a unit with a cell, the cell left out.
inline constexpr auto Peers = [] {
    std::array<CellSet, 81> table{};
    for (int i = 0; i < 81; ++i) {
        for (const int u : UnitsOf[i])
            table[i] |= UnitSets[u];
        table[i].remove(i);
    }
    return table;
}();

template <typename F> void forEach(CellSet set, F f) {
    for (int i = set.first(); i >= 0; i = set.firstFrom(i + 1))
        f(i);
}

} // namespace shape

// The easiest step of every technique up to `hardest`, the forcing chain left
// out; within a forcing chain's trial, the costly ones too.
std::optional<Step> patternStep(const Board& board, const Candidates& candidates,
                                bool knownUniqueSolution, Technique hardest, bool inTrial = false);

// A candidate whose truth leads to a contradiction, shown as the chain of
// digits it forces.
std::optional<Step> forcingChain(const Board& board, const Candidates& candidates,
                                 bool knownUniqueSolution);

} // namespace malvor::technique
