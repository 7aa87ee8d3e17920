// The techniques, one function each, and the table that orders them. Every
// function looks at a copy of the candidates and never changes it: the step it
// returns says what to change.
#include "engine/BoardGeometry.h"
#include "engine/Technique.h"
#include "engine/TechniqueSteps.h"

#include <algorithm>
#include <bit>

namespace malvor::technique {

namespace {

using namespace shape;

// Counts the members of a set by visiting each one, for the places where only the number of cells
// matters.
int size(CellSet set) {
    int n = 0;
    forEach(set, [&](int) { ++n; });
    return n;
}

// Calls f with every choice of n of the items 0..total-1, in order, until
// f returns true; true when one did. A partial choice that `keep` refuses is
// not grown further.
template <typename Keep, typename F> bool forCombinations(int total, int n, Keep keep, F f) {
    // Holds the indices picked so far. Nine slots are enough because every caller here chooses
    // from at most nine items.
    std::array<int, 9> pick{};
    const auto grow = [&](const auto& self, int depth, int from) -> bool {
        if (depth == n)
            return f(std::span<const int>(pick.data(), std::size_t(n)));
        // The upper bound leaves room for the picks still to come. With total 5 and n 3, depth 0
        // tries k from 0 to 2 only: starting at 3 would leave just item 4 for the last two slots.
        for (int k = from; k <= total - (n - depth); ++k) {
            pick[std::size_t(depth)] = k;
            // keep sees the prefix with the new item included, so a partial choice that already
            // fails is never extended. A true from deeper in the recursion ends the whole walk at
            // once.
            if (keep(std::span<const int>(pick.data(), std::size_t(depth + 1))) &&
                self(self, depth + 1, k + 1))
                return true;
        }
        return false;
    };
    // When n is larger than total there is no choice and f is never called. When n is 0, f is
    // called once with an empty span.
    return n <= total && grow(grow, 0, 0);
}

// Overload that keeps every partial choice, for callers with no early test to prune with.
template <typename F> bool forCombinations(int total, int n, F f) {
    return forCombinations(
        total, n, [](std::span<const int>) { return true; }, f);
}

// The board read once: every digit's cells, and where in each unit it may go.
struct Grid {
    // A copy of the board. Any nonzero value counts as filled.
    Board board{};
    // Filled cells keep the zero mask from initialisation, so every count and place below ignores
    // them.
    Candidates cand{};
    // Indexed by digit, and the loops in this file read slots 1 to 9.
    std::array<CellSet, 10> cellsOf{}; // by digit
    // Bit k: cell k of the unit (UnitCells order) has the digit.
    std::array<std::array<std::uint16_t, 10>, 27> places{};

    // The candidates passed in are trimmed against the digits already placed among each empty
    // cell's peers. Because of this, a caller's stale marks never reach the technique functions,
    // and the other tables are built from the trimmed masks only.
    Grid(const Board& b, const Candidates& c) : board(b) {
        for (int i = 0; i < 81; ++i) {
            if (board[i] != 0)
                continue;
            // Only the nine digit bits are kept, and any higher bits are dropped here.
            std::uint16_t mask = c[i] & 0x1FF;
            // Only peer values from 1 to 9 strike a candidate, so an out-of-range value removes
            // nothing.
            forEach(Peers[i], [&](int j) {
                if (board[j] >= 1 && board[j] <= 9)
                    mask = static_cast<std::uint16_t>(mask & ~bit(board[j]));
            });
            cand[i] = mask;
        }
        // Second pass: with cand final, each candidate is indexed by its digit.
        for (int i = 0; i < 81; ++i)
            for (unsigned m = cand[i]; m != 0; m &= m - 1)
                cellsOf[firstDigit(m)].add(i);
        // Third pass: places[u][d] gets bit k when the k-th cell of unit u holds d. If digit 5
        // fits only cells 0 and 4 of a unit, places[u][5] is 0b10001.
        for (int u = 0; u < 27; ++u)
            for (int k = 0; k < 9; ++k)
                for (unsigned m = cand[UnitCells[u][k]]; m != 0; m &= m - 1)
                    places[u][firstDigit(m)] |= static_cast<std::uint16_t>(1u << k);
    }

    // Always false for filled cells, because their mask is zero.
    bool has(int i, int d) const { return (cand[i] & bit(d)) != 0; }
    // The cells of a set that hold candidate d.
    CellSet with(CellSet set, int d) const { return set & cellsOf[d]; }
    // The cells of unit u at the places of a mask.
    CellSet cellsAt(int u, unsigned mask) const {
        // Turns a place mask back into board cells through UnitCells order. Mask 0b101 in unit u
        // gives UnitCells[u][0] and UnitCells[u][2].
        CellSet set;
        for (; mask != 0; mask &= mask - 1)
            set.add(UnitCells[u][std::countr_zero(mask)]);
        return set;
    }
};

// Gathers one step through chained calls. The cell, unit, digit and removal adders skip values
// already present, so the same thing can be added twice without duplicates.
struct StepBuilder {
    // The step being built, returned by done.
    Step step;
    // The technique is fixed here. Everything else starts empty.
    explicit StepBuilder(Technique t) { step.technique = t; }
    // Cells stay in the order they were first added.
    StepBuilder& cell(int i) {
        if (std::find(step.cells.begin(), step.cells.end(), i) == step.cells.end())
            step.cells.push_back(static_cast<std::uint8_t>(i));
        return *this;
    }
    // Adds each member of the set through cell, so repeats are dropped there.
    StepBuilder& cells(CellSet set) {
        forEach(set, [&](int i) { cell(i); });
        return *this;
    }
    // The pattern's candidates: every digit of mask that cell i holds.
    StepBuilder& pattern(const Grid& g, int i, unsigned mask) {
        // The cell is listed even when it holds no digit of the mask.
        cell(i);
        for (unsigned m = g.cand[i] & mask; m != 0; m &= m - 1)
            step.pattern.push_back(
                {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(firstDigit(m))});
        return *this;
    }
    // Calls the single-cell pattern for each member of the set.
    StepBuilder& pattern(const Grid& g, CellSet set, unsigned mask) {
        forEach(set, [&](int i) { pattern(g, i, mask); });
        return *this;
    }
    // Units keep their first-added order, and a repeated unit is skipped.
    StepBuilder& unit(int u) {
        if (std::find(step.units.begin(), step.units.end(), u) == step.units.end())
            step.units.push_back(static_cast<std::uint8_t>(u));
        return *this;
    }
    // A repeated digit is skipped, so a chain that crosses one digit many times lists it once.
    StepBuilder& digit(int d) {
        if (std::find(step.digits.begin(), step.digits.end(), d) == step.digits.end())
            step.digits.push_back(static_cast<std::uint8_t>(d));
        return *this;
    }
    // Adds each digit of the mask, lowest bit first.
    StepBuilder& digits(unsigned mask) {
        for (; mask != 0; mask &= mask - 1)
            digit(firstDigit(mask));
        return *this;
    }
    // Placements are appended as given. Unlike the other adders, this one does not check for
    // repeats.
    StepBuilder& place(int i, int d) {
        step.placements.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(d)});
        return *this;
    }
    // Removes every digit of mask that each cell of the set holds.
    StepBuilder& remove(const Grid& g, CellSet set, unsigned mask) {
        // Only candidates the Grid still holds are removed, so targets that are already gone never
        // make a step look useful.
        forEach(set, [&](int i) {
            for (unsigned m = g.cand[i] & mask; m != 0; m &= m - 1) {
                const CellDigit cd{static_cast<std::uint8_t>(i),
                                   static_cast<std::uint8_t>(firstDigit(m))};
                // Linear search keeps each cell and digit pair from being listed twice when sets
                // overlap across calls.
                if (std::find(step.removals.begin(), step.removals.end(), cd) ==
                    step.removals.end())
                    step.removals.push_back(cd);
            }
        });
        return *this;
    }
    // Lets a technique function test its removals before it spends time filling in the pattern,
    // and drop a pattern that would change nothing.
    bool removes() const { return !step.removals.empty(); }
    // Turns the builder into the finished step and moves the step out. A step that neither places
    // nor removes is reported as no step.
    std::optional<Step> done() {
        // An empty result means the pattern changes nothing, so callers simply move on.
        if (step.removals.empty() && step.placements.empty())
            return std::nullopt;
        // Removals are sorted by cell, then digit, so their order does not depend on the order the
        // search added them.
        std::sort(step.removals.begin(), step.removals.end(), [](CellDigit a, CellDigit b) {
            return a.cell != b.cell ? a.cell < b.cell : a.digit < b.digit;
        });
        return std::move(step);
    }
};

// The order a player scans units in: boxes, rows, then columns.
constexpr std::array<int, 27> ScanOrder = [] {
    // Fills in a fixed order: first the nine boxes, then the nine rows, then the nine columns,
    // each counted from its own base unit.
    std::array<int, 27> order{};
    for (int k = 0; k < 9; ++k) {
        order[k] = BoxUnit + k;
        order[9 + k] = RowUnit + k;
        order[18 + k] = ColUnit + k;
    }
    return order;
}();

// --- Singles -------------------------------------------------------------

std::optional<Step> nakedSingle(const Grid& g) {
    // Finds the first empty cell, in index order, whose trimmed candidates hold exactly one digit,
    // and places that digit.
    for (int i = 0; i < 81; ++i)
        if (g.board[i] == 0 && count(g.cand[i]) == 1) {
            // With one bit set, firstDigit gives the only digit.
            const int d = firstDigit(g.cand[i]);
            return StepBuilder(Technique::NakedSingle)
                .pattern(g, i, bit(d))
                .digit(d)
                .place(i, d)
                .done();
        }
    return std::nullopt;
}

// Checks units in ScanOrder, and digits from 1 up within each unit. The first unit where a digit
// has exactly one place wins.
std::optional<Step> hiddenSingle(const Grid& g) {
    for (const int u : ScanOrder)
        for (int d = 1; d <= 9; ++d)
            if (count(g.places[u][d]) == 1) {
                // With exactly one place bit, countr_zero gives its position inside the unit.
                const int i = UnitCells[u][std::countr_zero(unsigned(g.places[u][d]))];
                return StepBuilder(Technique::HiddenSingle)
                    .pattern(g, i, bit(d))
                    .unit(u)
                    .digit(d)
                    .place(i, d)
                    .done();
            }
    return std::nullopt;
}

// --- Locked candidates ---------------------------------------------------

// A digit whose cells in unit `inside` all lie in unit `line` leaves the
// rest of `line`.
std::optional<Step> locked(const Grid& g, Technique t, int inside, int d, int line) {
    // The cells of inside that hold d. Callers pass only cases where all of them lie in line.
    const CellSet here = g.with(UnitSets[inside], d);
    StepBuilder b(t);
    // Targets are the cells of line outside inside. They are computed first so a pattern that
    // removes nothing is dropped before it is built.
    b.remove(g, UnitSets[line].without(UnitSets[inside]), bit(d));
    if (!b.removes())
        return std::nullopt;
    // Both units are listed, inside first.
    return b.pattern(g, here, bit(d)).unit(inside).unit(line).digit(d).done();
}

// The line (row or column) that holds every cell of a set, or -1.
int commonLine(CellSet set, bool rows) {
    // line stays -1 until the first cell is seen. An empty set therefore gives -1, and any second
    // line clears one.
    int line = -1;
    bool one = true;
    forEach(set, [&](int i) {
        // Gives the unit index of the cell's row or its column.
        const int l = rows ? RowUnit + rowOf(i) : ColUnit + colOf(i);
        if (line < 0)
            line = l;
        else if (line != l)
            one = false;
    });
    return one ? line : -1;
}

// For each digit and box, tries a common row first and then a common column. The first that
// removes anything is returned.
std::optional<Step> lockedPointing(const Grid& g) {
    for (int d = 1; d <= 9; ++d)
        for (int b = 0; b < 9; ++b) {
            const CellSet here = g.with(UnitSets[BoxUnit + b], d);
            // One place would be a hidden single, and none means nothing to lock, so at least two
            // cells are needed.
            if (size(here) < 2)
                continue;
            for (const bool rows : {true, false})
                if (const int line = commonLine(here, rows); line >= 0)
                    if (auto step = locked(g, Technique::LockedPointing, BoxUnit + b, d, line))
                        return step;
        }
    return std::nullopt;
}

// Walks the first eighteen units as lines. When a digit's cells in one of them all share a box,
// the rest of that box loses the digit.
std::optional<Step> lockedClaiming(const Grid& g) {
    for (int d = 1; d <= 9; ++d)
        for (int line = 0; line < 18; ++line) {
            const CellSet here = g.with(UnitSets[line], d);
            if (size(here) < 2)
                continue;
            // here has at least two cells here, so first() is a real cell. Every other cell must
            // match its box.
            const int box = boxOf(here.first());
            bool oneBox = true;
            forEach(here, [&](int i) { oneBox = oneBox && boxOf(i) == box; });
            if (oneBox)
                if (auto step = locked(g, Technique::LockedClaiming, line, d, BoxUnit + box))
                    return step;
        }
    return std::nullopt;
}

// --- Subsets -------------------------------------------------------------

// n cells of a unit that hold only n digits between them keep those digits.
std::optional<Step> nakedSubset(const Grid& g, int n, Technique t) {
    // Looks for n cells of one unit whose candidates together cover exactly n digits. Units are
    // taken in ScanOrder, and the first subset that removes anything is returned.
    for (const int u : ScanOrder) {
        // Only empty cells with 2 to n candidates can belong to such a subset. Cells with one
        // candidate are left to the single techniques.
        std::array<int, 9> open{};
        int total = 0;
        for (const int i : UnitCells[u])
            if (g.board[i] == 0 && count(g.cand[i]) >= 2 && count(g.cand[i]) <= n)
                open[total++] = i;
        // Prunes early: once a partial pick already covers more than n digits, adding cells cannot
        // shrink the union.
        const auto fewDigits = [&](std::span<const int> pick) {
            unsigned mask = 0;
            for (const int k : pick)
                mask |= g.cand[open[k]];
            return count(mask) <= n;
        };
        std::optional<Step> found;
        forCombinations(total, n, fewDigits, [&](std::span<const int> pick) {
            unsigned mask = 0;
            CellSet set;
            for (const int k : pick) {
                mask |= g.cand[open[k]];
                set.add(open[k]);
            }
            // Only exactly n digits counts. With cells {1,2}, {2,3} and {1,3} and n 3, the union
            // {1,2,3} has 3 digits and passes.
            if (count(mask) != n)
                return false;
            StepBuilder b(t);
            // Those n digits must fill the chosen cells, so the rest of the unit loses them.
            b.remove(g, UnitSets[u].without(set), mask);
            if (!b.removes())
                return false;
            // Listing the digits at the end lets the lambda report a hit, which stops the walk.
            found = b.pattern(g, set, mask).unit(u).digits(mask).done();
            return true;
        });
        if (found)
            return found;
    }
    return std::nullopt;
}

// n digits that have only n cells of a unit between them fill those cells.
std::optional<Step> hiddenSubset(const Grid& g, int n, Technique t) {
    // The mirror of the naked subset: picks n digits of one unit whose places together cover
    // exactly n cells.
    for (const int u : ScanOrder) {
        std::array<int, 9> open{};
        int total = 0;
        // Only digits with 2 to n places qualify. A digit with one place is a hidden single, and a
        // digit with none has no cells.
        for (int d = 1; d <= 9; ++d)
            if (count(g.places[u][d]) >= 2 && count(g.places[u][d]) <= n)
                open[total++] = d;
        // Prunes any partial pick whose places already cover more than n cells.
        const auto fewCells = [&](std::span<const int> pick) {
            unsigned where = 0;
            for (const int k : pick)
                where |= g.places[u][open[k]];
            return count(where) <= n;
        };
        std::optional<Step> found;
        forCombinations(total, n, fewCells, [&](std::span<const int> pick) {
            unsigned where = 0, mask = 0;
            for (const int k : pick) {
                where |= g.places[u][open[k]];
                mask |= bit(open[k]);
            }
            // If digits 4 and 7 both fit only at places 2 and 6, where is 0b1000100 with count 2,
            // which matches n 2.
            if (count(where) != n)
                return false;
            const CellSet set = g.cellsAt(u, where);
            StepBuilder b(t);
            // The chosen cells must hold those n digits, so every other digit leaves them.
            b.remove(g, set, 0x1FF & ~mask);
            if (!b.removes())
                return false;
            found = b.pattern(g, set, mask).unit(u).digits(mask).done();
            return true;
        });
        if (found)
            return found;
    }
    return std::nullopt;
}

// --- Fish ----------------------------------------------------------------

// Digit d in n base lines (rows, or columns) that lies within n cover lines
// across them leaves the cover lines' other cells. Finned: the cells outside
// the cover lines (the fins) share one box, and only cells of the cover lines
// in that box lose the digit.
std::optional<Step> fish(const Grid& g, int n, bool finned, Technique t) {
    // For each digit, tries rows as base lines with columns as cover lines, then the reverse. The
    // digit's places in a base line are indexed by the crossing cover line.
    for (int d = 1; d <= 9; ++d)
        for (const bool rows : {true, false}) {
            const int base = rows ? RowUnit : ColUnit;
            const int cover = rows ? ColUnit : RowUnit;
            std::array<int, 9> lines{};
            int total = 0;
            for (int k = 0; k < 9; ++k) {
                const int places = count(g.places[base + k][d]);
                // A plain fish line needs 2 to n places. A finned line may have as few as 1 or as
                // many as n + 2, since fins add extra places.
                if (places >= (finned ? 1 : 2) && places <= (finned ? n + 2 : n))
                    lines[total++] = k;
            }
            // A fish has no more cover lines than base lines, and at most two
            // more crossings with its fins.
            const auto fewCrossings = [&](std::span<const int> pick) {
                unsigned across = 0;
                for (const int k : pick)
                    across |= g.places[base + lines[k]][d];
                return count(across) <= (finned ? n + 2 : n);
            };
            std::optional<Step> found;
            forCombinations(total, n, fewCrossings, [&](std::span<const int> pick) {
                unsigned across = 0;
                // baseCells are the pattern's candidates. baseLines are the whole lines, which are
                // never targets because d stays in them.
                CellSet baseCells, baseLines;
                for (const int k : pick) {
                    across |= g.places[base + lines[k]][d];
                    baseCells |= g.with(UnitSets[base + lines[k]], d);
                    baseLines |= UnitSets[base + lines[k]];
                }
                // Plain fish: the union of crossings must name exactly n cover lines.
                if (!finned) {
                    if (count(across) != n)
                        return false;
                    CellSet coverLines;
                    for (unsigned m = across; m != 0; m &= m - 1)
                        coverLines |= UnitSets[cover + std::countr_zero(m)];
                    StepBuilder b(t);
                    // d must sit where base and cover lines meet, so the cover lines' cells
                    // outside the base lines lose it.
                    b.remove(g, coverLines.without(baseLines), bit(d));
                    if (!b.removes())
                        return false;
                    for (const int k : pick)
                        b.unit(base + lines[k]);
                    for (unsigned m = across; m != 0; m &= m - 1)
                        b.unit(cover + std::countr_zero(m));
                    found = b.pattern(g, baseCells, bit(d)).digit(d).done();
                    return true;
                }
                // A finned fish needs more than n crossings, so that some base cells fall outside
                // the cover lines, and at most n + 2.
                if (count(across) <= n || count(across) > n + 2)
                    return false;
                std::array<int, 9> crossing{};
                int crossTotal = 0;
                for (unsigned m = across; m != 0; m &= m - 1)
                    crossing[crossTotal++] = std::countr_zero(m);
                // Tries every n of the crossings as the cover lines. The base cells left outside
                // them are the fins. The inner result passes up, so a hit here also ends the outer
                // walk.
                return forCombinations(crossTotal, n, [&](std::span<const int> coverPick) {
                    CellSet coverLines;
                    for (const int k : coverPick)
                        coverLines |= UnitSets[cover + crossing[k]];
                    // fins cannot be empty: across has more than n crossings and only n are
                    // picked, so some base cell lies in an unpicked crossing line.
                    const CellSet fins = baseCells.without(coverLines);
                    const int box = boxOf(fins.first());
                    bool oneBox = true;
                    forEach(fins, [&](int i) { oneBox = oneBox && boxOf(i) == box; });
                    if (!oneBox)
                        return false;
                    StepBuilder b(t);
                    // Either the fish holds or a fin holds d. Only cells that are on the cover
                    // lines, in the fin box and outside the base lines lose it in both cases.
                    b.remove(g, (coverLines & UnitSets[BoxUnit + box]).without(baseLines), bit(d));
                    if (!b.removes())
                        return false;
                    for (const int k : pick)
                        b.unit(base + lines[k]);
                    for (const int k : coverPick)
                        b.unit(cover + crossing[k]);
                    // The fin box is listed after the base and cover lines.
                    b.unit(BoxUnit + box);
                    found = b.pattern(g, baseCells, bit(d)).digit(d).done();
                    return true;
                });
            });
            if (found)
                return found;
        }
    return std::nullopt;
}

// --- Single-digit patterns -------------------------------------------------

// Two lines of one direction with digit d twice each, one end of each in a
// common cross line: one of the two other ends holds d.
std::optional<Step> skyscraper(const Grid& g) {
    // Two parallel lines, each with exactly two places for d, sharing exactly one crossing. If
    // rows 1 and 5 hold d in columns {2,7} and {2,4}, they share column 2, so the ends are the
    // cells in column 7 of row 1 and column 4 of row 5.
    for (int d = 1; d <= 9; ++d)
        for (const int base : {RowUnit, ColUnit})
            for (int a = 0; a < 9; ++a) {
                const unsigned pa = g.places[base + a][d];
                if (count(pa) != 2)
                    continue;
                for (int b = a + 1; b < 9; ++b) {
                    const unsigned pb = g.places[base + b][d];
                    if (count(pb) != 2 || count(pa & pb) != 1)
                        continue;
                    // pa & ~pb leaves the one place of line a that is not shared, which is its
                    // free end.
                    const int endA = UnitCells[base + a][std::countr_zero(pa & ~pb)];
                    const int endB = UnitCells[base + b][std::countr_zero(pb & ~pa)];
                    StepBuilder s(Technique::Skyscraper);
                    // One of the two free ends holds d, so any cell that sees both ends loses it.
                    s.remove(g, Peers[endA] & Peers[endB], bit(d));
                    if (!s.removes())
                        continue;
                    return s.pattern(g, g.cellsAt(base + a, pa) | g.cellsAt(base + b, pb), bit(d))
                        .unit(base + a)
                        .unit(base + b)
                        // The cross line through the shared end: place k of
                        // a row is column k, of a column row k.
                        .unit((base == RowUnit ? ColUnit : RowUnit) + std::countr_zero(pa & pb))
                        .digit(d)
                        .done();
                }
            }
    return std::nullopt;
}

// A row and a column with digit d twice each, one end of each in one box:
// one of the other two ends holds d.
std::optional<Step> twoStringKite(const Grid& g) {
    // Pairs a row and a column, each with exactly two cells for d.
    for (int d = 1; d <= 9; ++d)
        for (int r = 0; r < 9; ++r) {
            const CellSet row = g.with(UnitSets[RowUnit + r], d);
            if (size(row) != 2)
                continue;
            for (int c = 0; c < 9; ++c) {
                const CellSet col = g.with(UnitSets[ColUnit + c], d);
                // Skips the case where a row cell lies in column c or a column cell lies in row r,
                // so the four cells are distinct.
                if (size(col) != 2 || !(row & UnitSets[ColUnit + c]).empty() ||
                    !(col & UnitSets[RowUnit + r]).empty())
                    continue;
                // Tries all four pairings of one row end with one column end. The pairing that
                // shares a box is the link.
                for (const int rowEnd : {row.first(), row.firstFrom(row.first() + 1)})
                    for (const int colEnd : {col.first(), col.firstFrom(col.first() + 1)}) {
                        if (boxOf(rowEnd) != boxOf(colEnd))
                            continue;
                        // Removing the linked ends from copies leaves the free end of each line.
                        CellSet otherRow = row, otherCol = col;
                        otherRow.remove(rowEnd);
                        otherCol.remove(colEnd);
                        const int a = otherRow.first(), b = otherCol.first();
                        StepBuilder s(Technique::TwoStringKite);
                        // One of the two free ends holds d, so any cell that sees both loses d.
                        s.remove(g, Peers[a] & Peers[b], bit(d));
                        if (!s.removes())
                            continue;
                        return s.pattern(g, row | col, bit(d))
                            .unit(RowUnit + r)
                            .unit(ColUnit + c)
                            .unit(BoxUnit + boxOf(rowEnd))
                            .digit(d)
                            .done();
                    }
            }
        }
    return std::nullopt;
}

// --- Wings ---------------------------------------------------------------

std::optional<Step> xyWing(const Grid& g) {
    // The pivot p is any cell with exactly two candidates. Filled cells have none, so they never
    // qualify.
    for (int p = 0; p < 81; ++p) {
        if (count(g.cand[p]) != 2)
            continue;
        const unsigned xy = g.cand[p];
        std::optional<Step> found;
        forEach(Peers[p], [&](int a) {
            // A pincer a is a two-candidate peer that shares exactly one digit with the pivot.
            // found stops both walks once a step exists, because forEach cannot break.
            if (found || count(g.cand[a]) != 2 || count(g.cand[a] & xy) != 1)
                return;
            // If the pivot is {1,2} and a is {1,3}, z is the bit of 3 and y is the bit of 2. The
            // second pincer must then be exactly {2,3}.
            const unsigned z = g.cand[a] & ~xy;
            const unsigned y = xy & ~g.cand[a];
            forEach(Peers[p], [&](int b) {
                if (found || b == a || g.cand[b] != (y | z))
                    return;
                StepBuilder s(Technique::XYWing);
                CellSet ends = Peers[a] & Peers[b];
                // Whichever pivot digit is true, one pincer ends up as z, so cells that see both
                // pincers lose z.
                s.remove(g, ends, z);
                if (!s.removes())
                    return;
                // Every candidate of the three cells is marked in the pattern.
                found = s.pattern(g, p, 0x1FF)
                            .pattern(g, a, 0x1FF)
                            .pattern(g, b, 0x1FF)
                            .digits(xy | z)
                            .done();
                // The step's digit list is set to z alone.
                found->digits = {static_cast<std::uint8_t>(firstDigit(z))};
            });
        });
        if (found)
            return found;
    }
    return std::nullopt;
}

// Pivot with exactly three candidates, plus two different two-candidate peers whose digits come
// from the pivot's.
std::optional<Step> xyzWing(const Grid& g) {
    for (int p = 0; p < 81; ++p) {
        if (count(g.cand[p]) != 3)
            continue;
        const unsigned xyz = g.cand[p];
        std::optional<Step> found;
        forEach(Peers[p], [&](int a) {
            if (found || count(g.cand[a]) != 2 || (g.cand[a] & ~xyz) != 0)
                return;
            forEach(Peers[p], [&](int b) {
                // The test b <= a tries each unordered pair of pincers once.
                if (found || b <= a || count(g.cand[b]) != 2 || (g.cand[b] & ~xyz) != 0 ||
                    g.cand[b] == g.cand[a])
                    return;
                // Two different two-digit subsets of three digits share exactly one digit, so z
                // has a single bit.
                const unsigned z = g.cand[a] & g.cand[b];
                StepBuilder s(Technique::XYZWing);
                // Here the pivot can also hold z, so a target must see the pivot as well as both
                // pincers.
                s.remove(g, Peers[p] & Peers[a] & Peers[b], z);
                if (!s.removes())
                    return;
                found = s.pattern(g, p, 0x1FF).pattern(g, a, 0x1FF).pattern(g, b, 0x1FF).done();
                // The digit list is set to z alone, as in the XY-Wing.
                found->digits = {static_cast<std::uint8_t>(firstDigit(z))};
            });
        });
        if (found)
            return found;
    }
    return std::nullopt;
}

// Two cells of the same pair that do not see each other, joined through a
// unit where one digit of the pair has only two places: the other digit of
// the pair is in one of the two cells.
std::optional<Step> wWing(const Grid& g) {
    // Takes each pair of two-candidate cells with the same two digits that are not peers, with b
    // after a so no pair is tried twice.
    for (int a = 0; a < 81; ++a) {
        if (count(g.cand[a]) != 2)
            continue;
        for (int b = a + 1; b < 81; ++b) {
            if (g.cand[b] != g.cand[a] || Peers[a].contains(b))
                continue;
            // Each digit of the pair is tried in turn as the link digit x. y is the other digit.
            for (unsigned m = g.cand[a]; m != 0; m &= m - 1) {
                const int x = firstDigit(m);
                const unsigned y = g.cand[a] & ~bit(x);
                for (int u = 0; u < 27; ++u) {
                    // A unit where x has exactly two places. Neither of them may be a or b.
                    if (count(g.places[u][x]) != 2)
                        continue;
                    const CellSet link = g.cellsAt(u, g.places[u][x]);
                    if (link.contains(a) || link.contains(b))
                        continue;
                    const int e1 = link.first(), e2 = link.firstFrom(e1 + 1);
                    // One link end must see a and the other must see b. If a and b were both x,
                    // neither end could hold x, so one of a and b is y.
                    if (!((Peers[a].contains(e1) && Peers[b].contains(e2)) ||
                          (Peers[a].contains(e2) && Peers[b].contains(e1))))
                        continue;
                    StepBuilder s(Technique::WWing);
                    // Cells that see both a and b lose y.
                    s.remove(g, Peers[a] & Peers[b], y);
                    if (!s.removes())
                        continue;
                    s.pattern(g, a, 0x1FF).pattern(g, b, 0x1FF).pattern(g, link, bit(x)).unit(u);
                    // The digit list is set to y first, then x.
                    s.step.digits = {static_cast<std::uint8_t>(firstDigit(y)),
                                     static_cast<std::uint8_t>(x)};
                    return s.done();
                }
            }
        }
    }
    return std::nullopt;
}

// --- Colouring -----------------------------------------------------------

// The cells of digit d joined by units where d has two places, coloured in
// turn: one colour holds d throughout. Two cells of one colour in a unit make
// that colour false; a cell that sees both colours cannot hold d.
std::optional<Step> simpleColouring(const Grid& g) {
    // For each digit, grows clusters by breadth-first search from each uncoloured cell holding it.
    // Any unit where d has exactly two places joins its two cells with opposite colours.
    for (int d = 1; d <= 9; ++d) {
        std::array<int, 81> colour;
        colour.fill(-1);
        for (int start = 0; start < 81; ++start) {
            if (!g.has(start, d) || colour[start] >= 0)
                continue;
            // Each cell is queued at most once because it is coloured before it is queued, so 81
            // slots are enough.
            std::array<int, 81> queue{};
            int head = 0, tail = 0;
            queue[tail++] = start;
            colour[start] = 0;
            CellSet sides[2];
            std::vector<std::uint8_t> links;
            while (head < tail) {
                const int i = queue[head++];
                // sides collects the cells of each colour. The queue ends up as the cluster in
                // visiting order.
                sides[colour[i]].add(i);
                for (const int u : UnitsOf[i]) {
                    // Only units with exactly two places are conjugate links. Both colours cannot
                    // be false.
                    if (count(g.places[u][d]) != 2)
                        continue;
                    CellSet other = g.cellsAt(u, g.places[u][d]);
                    other.remove(i);
                    const int j = other.first();
                    // Cells already coloured are not queued again. links keeps only the unit that
                    // first reached each new cell.
                    if (colour[j] < 0) {
                        colour[j] = 1 - colour[i];
                        queue[tail++] = j;
                        links.push_back(static_cast<std::uint8_t>(u));
                    }
                }
            }
            if (tail < 4) // a single pair is left to simpler patterns
                continue;
            // Marks every cluster cell in the pattern and the chain. Colour 0 is recorded as true,
            // and the linking units and d are listed.
            const auto build = [&](StepBuilder& s) {
                for (int k = 0; k < tail; ++k) {
                    s.pattern(g, queue[k], bit(d));
                    s.step.chain.push_back(
                        {{static_cast<std::uint8_t>(queue[k]), static_cast<std::uint8_t>(d)},
                         colour[queue[k]] == 0});
                }
                for (const auto u : links)
                    s.unit(u);
                s.digit(d);
            };
            for (const int side : {0, 1}) {
                bool clash = false;
                // A colour whose own cells see each other would put d twice in one unit, so that
                // colour is false.
                forEach(sides[side],
                        [&](int i) { clash = clash || !(Peers[i] & sides[side]).empty(); });
                if (clash) {
                    StepBuilder s(Technique::SimpleColouring);
                    // The clashing colour loses d in every cell of that colour.
                    s.remove(g, sides[side], bit(d));
                    build(s);
                    return s.done();
                }
            }
            CellSet seesA, seesB;
            // seesA and seesB are everything seen by colour 0 and by colour 1.
            forEach(sides[0], [&](int i) { seesA |= Peers[i]; });
            forEach(sides[1], [&](int i) { seesB |= Peers[i]; });
            StepBuilder s(Technique::SimpleColouring);
            // Cluster cells are excluded. Any other cell that sees both colours sees the true one,
            // so it loses d.
            s.remove(g, (seesA & seesB).without(sides[0] | sides[1]), bit(d));
            if (s.removes()) {
                build(s);
                return s.done();
            }
        }
    }
    return std::nullopt;
}

// --- Uniqueness ----------------------------------------------------------

// Four empty cells at the corners of a rectangle over two boxes: a pair of
// digits that could fill all four both ways would give a second solution.
template <typename F> std::optional<Step> forRectangles(const Grid& g, F f) {
    // Walks every pair of rows and pair of columns, and hands each pair of digits shared by all
    // four corners to f. The first step f returns wins.
    for (int r1 = 0; r1 < 9; ++r1)
        for (int r2 = r1 + 1; r2 < 9; ++r2)
            for (int c1 = 0; c1 < 9; ++c1)
                for (int c2 = c1 + 1; c2 < 9; ++c2) {
                    // Keeps only rectangles whose rows share a band or whose columns share a
                    // stack, but not both. Both would put all four corners in one box, and neither
                    // would spread them over four boxes.
                    if ((r1 / 3 == r2 / 3) == (c1 / 3 == c2 / 3))
                        continue;
                    // The corners in order: r1c1, r1c2, r2c1, r2c2. Sides below index into this
                    // order.
                    const std::array<int, 4> corners{cellAt(r1, c1), cellAt(r1, c2), cellAt(r2, c1),
                                                     cellAt(r2, c2)};
                    unsigned common = 0x1FF;
                    for (const int i : corners)
                        common &= g.board[i] == 0 ? g.cand[i] : 0u;
                    if (count(common) < 2)
                        continue;
                    // Forms each pair of common digits from two distinct set bits. With common
                    // {a,b,c} it yields ab, ac and bc. m & -m isolates the lowest bit.
                    for (unsigned m = common; m != 0; m &= m - 1)
                        for (unsigned n = m & (m - 1); n != 0; n &= n - 1) {
                            const unsigned pair = (m & -m) | (n & -n);
                            if (auto step = f(corners, pair))
                                return step;
                        }
                }
    return std::nullopt;
}

// Starts a step that marks the pair's digits in all four corners and lists both digits. The
// builder is returned by value so each caller can add its own removals.
StepBuilder rectangleStep(const Grid& g, Technique t, const std::array<int, 4>& corners,
                          unsigned pair) {
    StepBuilder s(t);
    for (const int i : corners)
        s.pattern(g, i, pair);
    return s.digits(pair);
}

// Three corners hold exactly the pair, and the fourth holds the pair plus more. Filling the fourth
// with either pair digit would allow two solutions, so it loses both.
std::optional<Step> uniqueRectangle1(const Grid& g) {
    return forRectangles(g, [&](const std::array<int, 4>& corners, unsigned pair) {
        int extra = -1, plain = 0;
        for (const int i : corners) {
            if (g.cand[i] == pair)
                ++plain;
            else
                extra = i;
        }
        std::optional<Step> found;
        // Fewer than three plain corners is not this type. Four plain corners leave no cell to act
        // on.
        if (plain != 3)
            return found;
        StepBuilder s = rectangleStep(g, Technique::UniqueRectangle1, corners, pair);
        // extra is set here, because plain 3 means exactly one corner differed, and it holds the
        // pair, so the removal is never empty.
        s.remove(g, CellSet::of(extra), pair);
        return s.done();
    });
}

// The sides of a rectangle: two corners that share a row or a column.
constexpr std::array<std::array<int, 2>, 4> Sides{{{0, 1}, {2, 3}, {0, 2}, {1, 3}}};

// For each side, the other two corners must hold exactly the pair, and the side's two corners must
// be identical with exactly one digit beyond it.
std::optional<Step> uniqueRectangle2(const Grid& g) {
    return forRectangles(g, [&](const std::array<int, 4>& corners, unsigned pair) {
        std::optional<Step> found;
        for (const auto& side : Sides) {
            const int a = corners[side[0]], b = corners[side[1]];
            bool floorPlain = true;
            for (const int i : corners)
                if (i != a && i != b)
                    floorPlain = floorPlain && g.cand[i] == pair;
            const unsigned extra = g.cand[a] & ~pair;
            // One of a and b must take the extra digit, or the rectangle would be deadly.
            if (!floorPlain || count(extra) != 1 || g.cand[b] != g.cand[a])
                continue;
            StepBuilder s = rectangleStep(g, Technique::UniqueRectangle2, corners, pair);
            // Cells that see both side corners lose the extra digit.
            s.remove(g, Peers[a] & Peers[b], extra);
            if (!s.removes())
                continue;
            // The extra digit is marked in both side corners, and added after the pair digits.
            s.pattern(g, a, extra).pattern(g, b, extra);
            s.step.digits.push_back(static_cast<std::uint8_t>(firstDigit(extra)));
            return s.done();
        }
        return found;
    });
}

// The other two corners hold exactly the pair, and the side's two corners each hold more than the
// pair.
std::optional<Step> uniqueRectangle4(const Grid& g) {
    return forRectangles(g, [&](const std::array<int, 4>& corners, unsigned pair) {
        std::optional<Step> found;
        for (const auto& side : Sides) {
            const int a = corners[side[0]], b = corners[side[1]];
            bool floorPlain = true;
            for (const int i : corners)
                if (i != a && i != b)
                    floorPlain = floorPlain && g.cand[i] == pair;
            if (!floorPlain || g.cand[a] == pair || g.cand[b] == pair)
                continue;
            for (unsigned m = pair; m != 0; m &= m - 1) {
                const int x = firstDigit(m);
                // Looks for a unit holding both side corners where x appears only at those two
                // cells, so x must go into one of them.
                for (const int u : UnitsOf[a]) {
                    if (!UnitSets[u].contains(b) ||
                        g.with(UnitSets[u], x) != (CellSet::of(a) | CellSet::of(b)))
                        continue;
                    StepBuilder s = rectangleStep(g, Technique::UniqueRectangle4, corners, pair);
                    // x goes into one side corner, so the other pair digit cannot go into either
                    // of them without allowing a second solution.
                    s.remove(g, CellSet::of(a) | CellSet::of(b), pair & ~bit(x));
                    if (!s.removes())
                        continue;
                    s.unit(u);
                    // The digit list is set to x first, then the pair digit that is removed.
                    s.step.digits = {static_cast<std::uint8_t>(x),
                                     static_cast<std::uint8_t>(firstDigit(pair & ~bit(x)))};
                    return s.done();
                }
            }
        }
        return found;
    });
}

// Every empty cell with two candidates but one with three, every digit twice
// in each unit: without the one digit that the three-cell holds thrice in its
// units the puzzle would have two solutions.
std::optional<Step> bugPlusOne(const Grid& g) {
    // triple records the first empty cell with three candidates. Any other count, or a second
    // three-candidate cell, ends the search.
    int triple = -1;
    for (int i = 0; i < 81; ++i) {
        if (g.board[i] != 0)
            continue;
        const int n = count(g.cand[i]);
        if (n == 3 && triple < 0)
            triple = i;
        else if (n != 2)
            return std::nullopt;
    }
    // With no three-candidate cell this is not a BUG+1 board.
    if (triple < 0)
        return std::nullopt;
    int extra = 0;
    // The extra digit must be the one with three places in each unit of the triple. Exactly one
    // such digit is allowed.
    for (unsigned m = g.cand[triple]; m != 0; m &= m - 1) {
        const int d = firstDigit(m);
        bool thrice = true;
        for (const int u : UnitsOf[triple])
            thrice = thrice && count(g.places[u][d]) == 3;
        if (thrice) {
            if (extra != 0)
                return std::nullopt;
            extra = d;
        }
    }
    if (extra == 0)
        return std::nullopt;
    // Every other unit and digit needs zero or two places. Only units containing the triple may
    // show three places for the extra digit.
    for (int u = 0; u < 27; ++u)
        for (int d = 1; d <= 9; ++d) {
            const int places = count(g.places[u][d]);
            const bool odd = d == extra && UnitSets[u].contains(triple);
            if (places != 0 && places != (odd ? 3 : 2))
                return std::nullopt;
        }
    // Taking away the extra digit would leave the deadly pattern, so the triple takes that digit.
    return StepBuilder(Technique::BugPlusOne)
        .pattern(g, triple, 0x1FF)
        .digit(extra)
        .place(triple, extra)
        .done();
}

// --- Chains --------------------------------------------------------------

enum class ChainKind { X, XY, Alternating };

// Maps a candidate to a node among 729, nine per cell. Cell 10 with digit 3 gives 92.
int nodeOf(int cell, int d) {
    return cell * 9 + d - 1;
}
// The inverse of nodeOf: 92 / 9 gives cell 10, and 92 % 9 + 1 gives digit 3.
CellDigit candidateOf(int node) {
    return {static_cast<std::uint8_t>(node / 9), static_cast<std::uint8_t>(node % 9 + 1)};
}

// Chains of implications from one candidate taken as false: a strong link
// (one of two must be true) makes the next one true, a weak link (not both)
// makes the next one false. Ending on a true candidate proves that the start
// or the end holds, so anything that sees both goes. The shortest chain wins.
std::optional<Step> chain(const Grid& g, ChainKind kind, Technique t) {
    // Nodes that may appear in a chain. XY chains allow only candidates of two-candidate cells.
    std::array<bool, 729> live{};
    for (int i = 0; i < 81; ++i)
        if (g.board[i] == 0 && (kind != ChainKind::XY || count(g.cand[i]) == 2))
            for (unsigned m = g.cand[i]; m != 0; m &= m - 1)
                live[nodeOf(i, firstDigit(m))] = true;
    std::vector<int> liveNodes;
    for (int n = 0; n < 729; ++n)
        if (live[n])
            liveNodes.push_back(n);

    // Strong links from a node. X chains skip the link to the other digit of a two-candidate cell,
    // and XY chains skip the link to the other place of a digit with two places in a unit. Emitted
    // nodes are not checked here; visit rejects those that are not live.
    const auto strongFrom = [&](int node, auto emit) {
        const CellDigit c = candidateOf(node);
        if (kind != ChainKind::X && count(g.cand[c.cell]) == 2)
            emit(nodeOf(c.cell, firstDigit(g.cand[c.cell] & ~bit(c.digit))));
        if (kind != ChainKind::XY)
            for (const int u : UnitsOf[c.cell])
                if (count(g.places[u][c.digit]) == 2) {
                    CellSet other = g.cellsAt(u, g.places[u][c.digit]);
                    other.remove(c.cell);
                    emit(nodeOf(other.first(), c.digit));
                }
    };
    // Weak links from a node. Only alternating chains link to other digits of the same cell. Every
    // chain kind links to live peers with the same digit.
    const auto weakFrom = [&](int node, auto emit) {
        const CellDigit c = candidateOf(node);
        if (kind == ChainKind::Alternating)
            for (unsigned m = g.cand[c.cell] & ~bit(c.digit); m != 0; m &= m - 1)
                emit(nodeOf(c.cell, firstDigit(m)));
        forEach(Peers[c.cell] & g.cellsOf[c.digit], [&](int j) {
            if (live[nodeOf(j, c.digit)])
                emit(nodeOf(j, c.digit));
        });
    };

    std::optional<Step> best;
    std::size_t bestLength = SIZE_MAX;
    // Two states per node, one with the node false and one with it true, so 729 * 2 slots.
    std::vector<int> parent(729 * 2);
    std::vector<int> depth(729 * 2);
    std::vector<int> queue;
    queue.reserve(729 * 2);
    for (const int start : liveNodes) {
        std::fill(depth.begin(), depth.end(), -1);
        queue.clear();
        // State node * 2 + 1: the node is true.
        queue.push_back(start * 2);
        depth[start * 2] = 0;
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const int state = queue[head];
            // Depth grows along the queue, so once the next path could not be shorter than the
            // best found, this start has nothing better to give.
            if (std::size_t(depth[state]) + 1 >= bestLength)
                break;
            const int node = state / 2;
            const bool on = state & 1;
            const auto visit = [&](int next) {
                if (!live[next])
                    return;
                // A true state follows a weak link to a false next node. A false state follows a
                // strong link to a true next node.
                const int nextState = next * 2 + (on ? 0 : 1);
                // Each state is reached first by its shortest path, and later arrivals are
                // ignored.
                if (depth[nextState] >= 0)
                    return;
                depth[nextState] = depth[state] + 1;
                parent[nextState] = state;
                queue.push_back(nextState);
                // Only reaching a true node other than the start yields a conclusion.
                if (on || next == start)
                    return;
                // The chain proves start or next: whatever sees both goes.
                const CellDigit a = candidateOf(start), b = candidateOf(next);
                // X and XY chains only end on the start's digit.
                if (kind != ChainKind::Alternating && a.digit != b.digit)
                    return;
                StepBuilder s(t);
                CellSet both = Peers[a.cell] & Peers[b.cell];
                // Same cell: that cell holds start or next, so all of its other digits go.
                if (a.cell == b.cell) {
                    s.remove(g, CellSet::of(a.cell), 0x1FF & ~bit(a.digit) & ~bit(b.digit));
                } else if (a.digit == b.digit) {
                    s.remove(g, both, bit(a.digit));
                } else if (Peers[a.cell].contains(b.cell)) {
                    s.remove(g, CellSet::of(a.cell), bit(b.digit));
                    s.remove(g, CellSet::of(b.cell), bit(a.digit));
                }
                if (!s.removes())
                    return;
                std::vector<ChainNode> nodes;
                // Walks parents back to the start's false state, then reverses, so the chain reads
                // from start to end.
                for (int st = nextState;; st = parent[st]) {
                    nodes.push_back({candidateOf(st / 2), (st & 1) != 0});
                    if (st == start * 2)
                        break;
                }
                std::reverse(nodes.begin(), nodes.end());
                // Only a strictly shorter chain replaces the best, so among chains of equal length
                // the first found stays.
                if (nodes.size() >= bestLength)
                    return;
                bestLength = nodes.size();
                for (const ChainNode& n : nodes)
                    s.pattern(g, n.candidate.cell, bit(n.candidate.digit)).digit(n.candidate.digit);
                s.step.chain = std::move(nodes);
                best = s.done();
            };
            if (on)
                weakFrom(node, visit);
            else
                strongFrom(node, visit);
        }
    }
    return best;
}

std::optional<Step> xChain(const Grid& g) {
    return chain(g, ChainKind::X, Technique::XChain);
}
std::optional<Step> xyChain(const Grid& g) {
    return chain(g, ChainKind::XY, Technique::XYChain);
}
std::optional<Step> aic(const Grid& g) {
    return chain(g, ChainKind::Alternating, Technique::Aic);
}

} // namespace

namespace {

using Finder = std::optional<Step> (*)(const Grid&);

// A table row: the technique's info and its finder. The forcing chain has no finder and is handled
// on its own.
struct Entry {
    TechniqueInfo info;
    // Table rows must follow the Technique values, since infoOf and findStep index by them.
    Finder find;
};

// Weights rise with difficulty; a puzzle's score is the sum over its steps.
const std::array<Entry, TechniqueCount> Table{{
    {{Technique::NakedSingle, "naked-single", "Candidato único", 1, false}, nakedSingle},
    {{Technique::HiddenSingle, "hidden-single", "Lugar único", 1, false}, hiddenSingle},
    {{Technique::LockedPointing, "locked-pointing", "Candidatos bloqueados (apontar)", 4, false},
     lockedPointing},
    {{Technique::LockedClaiming, "locked-claiming", "Candidatos bloqueados (reclamar)", 4, false},
     lockedClaiming},
    {{Technique::NakedPair, "naked-pair", "Par nu", 6, false},
     [](const Grid& g) { return nakedSubset(g, 2, Technique::NakedPair); }},
    {{Technique::HiddenPair, "hidden-pair", "Par escondido", 8, false},
     [](const Grid& g) { return hiddenSubset(g, 2, Technique::HiddenPair); }},
    {{Technique::NakedTriple, "naked-triple", "Trio nu", 10, false},
     [](const Grid& g) { return nakedSubset(g, 3, Technique::NakedTriple); }},
    {{Technique::HiddenTriple, "hidden-triple", "Trio escondido", 12, false},
     [](const Grid& g) { return hiddenSubset(g, 3, Technique::HiddenTriple); }},
    {{Technique::NakedQuad, "naked-quad", "Quarteto nu", 16, false},
     [](const Grid& g) { return nakedSubset(g, 4, Technique::NakedQuad); }},
    {{Technique::HiddenQuad, "hidden-quad", "Quarteto escondido", 18, false},
     [](const Grid& g) { return hiddenSubset(g, 4, Technique::HiddenQuad); }},
    {{Technique::XWing, "x-wing", "X-Wing", 20, false},
     [](const Grid& g) { return fish(g, 2, false, Technique::XWing); }},
    {{Technique::Swordfish, "swordfish", "Swordfish", 25, false},
     [](const Grid& g) { return fish(g, 3, false, Technique::Swordfish); }},
    {{Technique::Jellyfish, "jellyfish", "Jellyfish", 30, false},
     [](const Grid& g) { return fish(g, 4, false, Technique::Jellyfish); }},
    {{Technique::Skyscraper, "skyscraper", "Arranha-céus", 30, false}, skyscraper},
    {{Technique::TwoStringKite, "two-string-kite", "Papagaio de dois fios", 30, false},
     twoStringKite},
    {{Technique::FinnedXWing, "finned-x-wing", "X-Wing com barbatana", 32, false},
     [](const Grid& g) { return fish(g, 2, true, Technique::FinnedXWing); }},
    {{Technique::FinnedSwordfish, "finned-swordfish", "Swordfish com barbatana", 36, false},
     [](const Grid& g) { return fish(g, 3, true, Technique::FinnedSwordfish); }},
    {{Technique::FinnedJellyfish, "finned-jellyfish", "Jellyfish com barbatana", 40, false},
     [](const Grid& g) { return fish(g, 4, true, Technique::FinnedJellyfish); }},
    {{Technique::XYWing, "xy-wing", "XY-Wing", 40, false}, xyWing},
    {{Technique::XYZWing, "xyz-wing", "XYZ-Wing", 45, false}, xyzWing},
    {{Technique::WWing, "w-wing", "W-Wing", 45, false}, wWing},
    {{Technique::SimpleColouring, "simple-colouring", "Coloração simples", 50, false},
     simpleColouring},
    {{Technique::UniqueRectangle1, "unique-rectangle-type-1", "Retângulo único (tipo 1)", 50, true},
     uniqueRectangle1},
    {{Technique::UniqueRectangle2, "unique-rectangle-type-2", "Retângulo único (tipo 2)", 55, true},
     uniqueRectangle2},
    {{Technique::UniqueRectangle4, "unique-rectangle-type-4", "Retângulo único (tipo 4)", 55, true},
     uniqueRectangle4},
    {{Technique::BugPlusOne, "bug-plus-one", "BUG+1", 55, true}, bugPlusOne},
    {{Technique::XChain, "x-chain", "Cadeia X", 60, false}, xChain},
    {{Technique::XYChain, "xy-chain", "Cadeia XY", 65, false}, xyChain},
    {{Technique::Aic, "aic", "Cadeia de inferências alternadas", 75, false}, aic},
    {{Technique::ForcingChain, "forcing-chain", "Cadeia forçada", 100, false}, nullptr},
}};

// Copies the info column out of the table in row order, so the public list has the same order and
// indices.
const std::array<TechniqueInfo, TechniqueCount> Infos = [] {
    std::array<TechniqueInfo, TechniqueCount> infos{};
    for (std::size_t k = 0; k < Table.size(); ++k)
        infos[k] = Table[k].info;
    return infos;
}();

// What a forcing chain's trial leaves out: slow to look for, and seldom
// what it takes to reach a contradiction.
bool costlyInTrial(Technique t) {
    // The ranges depend on the Technique enum order, which matches the table order.
    return t == Technique::Jellyfish ||
           (t >= Technique::FinnedXWing && t <= Technique::FinnedJellyfish) ||
           (t >= Technique::UniqueRectangle1 && t <= Technique::BugPlusOne);
}

// After trimming, an empty cell with no candidates left means the board cannot be solved from
// here, so no technique runs.
bool deadEnd(const Grid& g) {
    for (int i = 0; i < 81; ++i)
        if (g.board[i] == 0 && g.cand[i] == 0)
            return true;
    return false;
}

} // namespace

// Public list in table order, easiest first.
std::span<const TechniqueInfo> techniques() {
    return Infos;
}

// Indexes by enum value, which matches the table row.
const TechniqueInfo& infoOf(Technique technique) {
    return Infos[static_cast<std::size_t>(technique)];
}

// Linear search over the ids. An unknown id gives no technique.
std::optional<Technique> techniqueOfId(std::string_view id) {
    for (const TechniqueInfo& info : Infos)
        if (info.id == id)
            return info.technique;
    return std::nullopt;
}

// Starts every cell with all nine digits and lets Grid strike those placed among its peers. Filled
// cells come back as zero.
Candidates candidatesOf(const Board& board) {
    Candidates all;
    all.fill(0x1FF);
    return Grid(board, all).cand;
}

// Runs one named technique. The forcing chain works on the raw board and candidates and skips the
// dead-end check.
std::optional<Step> findStep(Technique technique, const Board& board,
                             const Candidates& candidates) {
    if (technique == Technique::ForcingChain)
        return forcingChain(board, candidates, false);
    const Grid g(board, candidates);
    if (deadEnd(g))
        return std::nullopt;
    // The row's finder, which is set for every technique other than ForcingChain.
    return Table[static_cast<std::size_t>(technique)].find(g);
}

// Every technique but the forcing chain, easiest first.
std::optional<Step> patternStep(const Board& board, const Candidates& candidates,
                                bool knownUniqueSolution, Technique hardest, bool inTrial) {
    // Tries the table's finders in order and returns the first step found.
    const Grid g(board, candidates);
    if (deadEnd(g))
        return std::nullopt;
    for (const Entry& entry : Table) {
        // The table rises in difficulty, so the first row past hardest ends the walk. So does the
        // forcing chain's empty finder.
        if (!entry.find || entry.info.technique > hardest)
            break;
        // Uniqueness techniques are sound only when the puzzle is known to have one solution.
        if (entry.info.needsUniqueness && !knownUniqueSolution)
            continue;
        if (inTrial && costlyInTrial(entry.info.technique))
            continue;
        if (auto step = entry.find(g))
            return step;
    }
    return std::nullopt;
}

std::optional<Step> nextStep(const Board& board, const Candidates& candidates,
                             bool knownUniqueSolution) {
    // A digit twice in a unit, or one out of range, leaves nothing to deduce from.
    for (int i = 0; i < 81; ++i) {
        // Any value above 9 makes the board unusable.
        if (board[i] > 9)
            return std::nullopt;
        if (board[i] != 0) {
            bool clash = false;
            // A filled cell whose digit also appears among its peers ends the search.
            forEach(Peers[i], [&](int j) { clash = clash || board[j] == board[i]; });
            if (clash)
                return std::nullopt;
        }
    }
    // Aic is the last row with a finder, so this tries every pattern technique before the forcing
    // chain.
    if (auto step = patternStep(board, candidates, knownUniqueSolution, Technique::Aic))
        return step;
    return forcingChain(board, candidates, knownUniqueSolution);
}

// Writes placements to the board first, updates the candidates, then clears each placed cell's
// candidates, so filled cells end with an empty mask as Grid expects.
void apply(const Step& step, Board& board, Candidates& candidates) {
    for (const CellDigit& p : step.placements)
        board[p.cell] = p.digit;
    apply(step, candidates);
    for (const CellDigit& p : step.placements)
        candidates[p.cell] = 0;
}

// Placements come first: each placed digit leaves every peer, and the cell keeps only that digit.
// Then each removal clears one bit.
void apply(const Step& step, Candidates& candidates) {
    for (const CellDigit& p : step.placements) {
        forEach(Peers[p.cell], [&](int j) {
            candidates[j] = static_cast<std::uint16_t>(candidates[j] & ~bit(p.digit));
        });
        candidates[p.cell] = bit(p.digit);
    }
    for (const CellDigit& r : step.removals)
        candidates[r.cell] = static_cast<std::uint16_t>(candidates[r.cell] & ~bit(r.digit));
}

} // namespace malvor::technique
