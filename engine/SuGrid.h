#pragma once

#include "engine/BoardGeometry.h"
#include "engine/EngineView.h"

#include <cstdint>

namespace malvor {

// The engine's board record: digits and per-cell candidate flags, plus the
// bounds of a search. A flat block of plain values, copied whole on branch.
class TGridData {
public:
    using CellArray = std::int32_t[9][9];

    // Run counter shared by a record and all of its copies; owned by the caller.
    std::int32_t* Counter;
    std::int32_t Depth;
    std::int32_t Limit;
    // Cells[c][r]: digit 1..9 of column c, row r, or 0.
    std::int32_t Cells[9][9];
    // One word per cell, column by column (cell c * 9 + r): bit 0 is the
    // filled mark, bit d (1..9) is set while d may go in the cell.
    std::uint16_t Candidates[81];
    static constexpr std::uint16_t FilledMark = 1;
    static constexpr std::uint16_t AllDigits = 0x3FE;

    // What the single rules look for, kept current by every placement so that
    // a sweep finds its next single without scanning the board.
    // UnitCounts[d - 1]: one byte per unit u (units numbered as in
    // BoardGeometry.h), bits 8 (u % 8) and up of word u / 8: how many cells of
    // the unit can still take d, or Placed once d stands in the unit. The
    // bytes after unit 26 hold Placed too. A count of one is a hidden single,
    // a count of none a unit that can no longer get d.
    std::uint64_t UnitCounts[9][4];
    static constexpr std::uint8_t Placed = 0x80;
    // DigitCells[d - 1]: the empty cells where d may still go.
    geometry::CellSet DigitCells[9];
    // Empty cells with exactly one candidate: the naked singles.
    geometry::CellSet NakedSingles;
    // Empty cells without any candidate.
    std::int32_t DeadCells;
    // Bit d: d's counts changed since a sweep last read them through.
    std::uint16_t ChangedDigits;
    // A digit was placed where it was no candidate (the loader takes clashes
    // as they come): a unit may then be full without holding every digit.
    bool Clashing;
    // A sweep met a unit without a cell for a digit it lacks, on a board
    // without a clash: the board can no longer be completed.
    bool DigitLost;

    // The flags as the rules read them, whatever their layout: the filled
    // mark of (c, r), and whether d may still go there.
    bool Filled(int c, int r) const { return (Candidates[c * 9 + r] & 1u) != 0; }
    bool Candidate(int c, int r, int d) const { return ((Candidates[c * 9 + r] >> d) & 1u) != 0; }

    // Create: a fresh record.
    TGridData(std::int32_t depth, std::int32_t& counter, std::int32_t limit);

    // CreateCopy: the same counter and limit, one level less depth.
    static TGridData CreateCopy(const TGridData& source);

    // Applies Create's initialisation to an existing record.
    void Init(std::int32_t depth, std::int32_t& counter, std::int32_t limit);
    // Overwrites this record as CreateCopy fills a new one.
    void CopyFrom(const TGridData& source);

    void PlaceDigit(int c, int r, int d);

    // Reads the board's texts into a fresh record; false (with a message
    // shown) at the first cell that is not empty, " " or a digit 1..9.
    bool LoadFromView(EngineView& board);
    // Writes every cell: its digit, or " " when empty.
    void StoreToView(EngineView& board) const;

    bool PropagatePass();
    bool Propagate();
    bool Solve();

    // Generates a puzzle, trying to empty `attempts` cells (at most 81).
    // fullGrid, when given, receives the solution grid found first.
    void Build(int attempts, CellArray* fullGrid = nullptr);

    bool IsFull() const;
    bool HasDeadEnd() const { return DeadCells != 0; }

    // The solutions of a board without a clash, counted up to two; the first
    // found goes to `solution` (cell c * 9 + r). -1 when `budget` placements
    // did not settle the count.
    static int CountSolutions(const CellArray& cells, std::uint8_t (&solution)[81], int budget);

private:
    TGridData() = default;
    void resetCandidates();
    void rebuildCandidates();
    void place(int i, int d) {
        Cells[i / 9][i % 9] = d;
        placeDigit(i, d);
    }
    void placeDigit(int i, int d);

    // Propagation (Propagation.cpp).
    enum class Sweep { Nothing, Placed, Hopeless };
    Sweep sweep(bool resultOnly);
    enum class Run { Refused, Completed, Stuck, Hopeless };
    Run settle();
    Run runForResult();
    void countRun();

    // The search (SearchSolver.cpp).
    // A set of placements: bit (c * 9 + r) * 9 + d - 1.
    struct Placements {
        std::uint64_t words[12] = {};
        bool contains(int i, int d) const {
            const int bit = i * 9 + d - 1;
            return ((words[bit >> 6] >> (bit & 63)) & 1u) != 0;
        }
        void add(int i, int d) {
            const int bit = i * 9 + d - 1;
            words[bit >> 6] |= 1ull << (bit & 63);
        }
    };
    struct Outlook;
    bool solve(const Placements* known, Outlook& outlook, bool outermost);
    void countSolutions(Outlook& outlook) const;
    bool hasClash() const;
    static int countSolutions(TGridData& board, std::uint8_t (&first)[81], int& budget);
};

// The removal attempts of a difficulty level (the difficulty window's item index).
int RemovalAttempts(int level);

// Outcome of reading one cell text the way the engine's loader does.
enum class CellTextKind { Empty, Digit, NotInteger, OutOfRange };
CellTextKind ParseCellText(std::string_view text, int* value);

} // namespace malvor
