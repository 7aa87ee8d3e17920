#pragma once

#include "engine/DigitSet.h"
#include "engine/EngineView.h"

#include <array>
#include <cstdint>

namespace malvor {

// The complete backtracking solver over digit sets: singles by candidate
// count, then a guess at the empty cell with the fewest candidates, with an
// explicit stack of board copies. It reads the board view afresh and writes
// its progress back every 50 passes.
class TSetSolver {
public:
    // Cell (c, r) is element c * 9 + r: column by column, as the sweeps go.
    using Board = std::array<std::uint8_t, 81>;

    enum class Result { Solved, Conflict, NoSolution };

    // Watches the search; for tests and tools.
    class Trace {
    public:
        virtual ~Trace() = default;
        // A digit tried at (c, r) on the board `before`; resumed when it comes
        // from a frame after backtracking.
        virtual void guessed(int c, int r, int d, bool resumed, const Board& before) = 0;
    };

    struct GuessFrame {
        std::uint8_t Col = 0;
        std::uint8_t Row = 0;
        DigitSet Untried;
        Board Saved{};
    };

    static constexpr int StackSize = 81;
    static constexpr int RepaintEvery = 50;

    static int BoxNumber(int c, int r) { return c / 3 + 3 * (r / 3) + 1; }

    // Reads the view: trimmed text, empty for 0, else the whole number.
    static Board ReadBoard(const EngineView& view);
    // True when some digit stands twice in a column, row or box.
    static bool HasConflict(const Board& board);

    // Solved: no cell has a candidate left and no cell is empty. (No
    // candidate anywhere also holds for a dead end whose empty cells have none.)
    static bool IsSolved(const std::array<DigitSet, 81>& records, const Board& board);

    // The solver proper (Sol2Click): Solved, or a box was shown.
    Result Run(EngineView& view);

    void setTrace(Trace* trace) { trace_ = trace; }
    std::uint32_t Iterations() const { return iterations_; }

private:
    void rebuildUnits();
    bool sweep();
    static void writeBoard(EngineView& view, const Board& board);

    Board board_{};
    DigitSet columns_[9];
    DigitSet rows_[9];
    DigitSet boxes_[10]; // numbered 1..9
    std::array<DigitSet, 81> records_;
    GuessFrame stack_[StackSize + 1]; // frames numbered 1..81
    std::uint32_t iterations_ = 0;
    Trace* trace_ = nullptr;
};

} // namespace malvor
