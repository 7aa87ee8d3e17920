#pragma once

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
    // Candidates[c][r][0] is the filled mark, [d] is 1 while d may go in the cell.
    std::uint8_t Candidates[9][9][10];

    // The flags as the rules read them, whatever their layout: the filled
    // mark of (c, r), and whether d may still go there.
    bool Filled(int c, int r) const { return Candidates[c][r][0] != 0; }
    bool Candidate(int c, int r, int d) const { return Candidates[c][r][d] != 0; }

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
    bool HasDeadEnd() const;

private:
    TGridData() = default;
    void place(int c, int r, int d) {
        Cells[c][r] = d;
        PlaceDigit(c, r, d);
    }
    void resetCandidates();
};

// The removal attempts of a difficulty level (the difficulty window's item index).
int RemovalAttempts(int level);

// Outcome of reading one cell text the way the engine's loader does.
enum class CellTextKind { Empty, Digit, NotInteger, OutOfRange };
CellTextKind ParseCellText(std::string_view text, int* value);

} // namespace malvor
