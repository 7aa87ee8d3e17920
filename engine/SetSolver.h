#pragma once

#include "engine/BoardGeometry.h"
#include "engine/DigitSet.h"
#include "engine/EngineView.h"

#include <array>
#include <cstdint>

namespace malvor {

// The complete backtracking solver over digit sets: singles by candidate
// count, then a guess at the empty cell with the fewest candidates, with an
// explicit stack of board copies. It reads the board view afresh and writes
// its progress back every 50 passes.
//
// The unit sets are kept as one set of cells per digit, the cells whose
// column, row or box holds the digit: a cell's candidates are the digits whose
// set leaves it out. The candidate counts of all 81 cells are kept beside
// them, so a sweep finds its singles without visiting the cells one by one.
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

    // What the digits on a board leave to every cell, kept current as digits
    // are placed.
    struct Sight {
        // Seen[d - 1]: the cells whose column, row or box holds d.
        geometry::CellSet Seen[9];
        geometry::CellSet Empty;
        // Every cell's number of candidates, filled cells too, bit by bit:
        // Count[k] holds the cells whose count has bit k set.
        geometry::CellSet Count[4];

        static Sight Of(const Board& board);

        // The cell and its peers see d; those that had d as a candidate lose
        // it, which takes one off their counts.
        void place(int i, int d) {
            const geometry::CellSet sees = geometry::SightOfCell[i];
            geometry::CellSet& seen = Seen[d - 1];
            const geometry::CellSet losing = sees.without(seen);
            const geometry::CellSet borrow0 = losing.without(Count[0]);
            const geometry::CellSet borrow1 = borrow0.without(Count[1]);
            const geometry::CellSet borrow2 = borrow1.without(Count[2]);
            Count[0] = Count[0] ^ losing;
            Count[1] = Count[1] ^ borrow0;
            Count[2] = Count[2] ^ borrow1;
            Count[3] = Count[3] ^ borrow2;
            seen |= sees;
            Empty.remove(i);
        }

        // The cells with exactly `count` candidates.
        geometry::CellSet withCount(int count) const;
        // The candidates of cell i.
        DigitSet candidates(int i) const;
        // The candidate of a cell that has exactly one.
        int onlyCandidate(int i) const;
        // The digits cell i sees, as bits 1..9.
        unsigned seenDigits(int i) const;
    };

    struct GuessFrame {
        std::uint8_t Col = 0;
        std::uint8_t Row = 0;
        DigitSet Untried;
        Board Saved{};
        // What Saved's digits see, so that backtracking rebuilds nothing.
        Sight SavedSight;
    };

    static constexpr int StackSize = 81;
    static constexpr int RepaintEvery = 50;

    static int BoxNumber(int c, int r) { return c / 3 + 3 * (r / 3) + 1; }

    // Reads the view: trimmed text, empty for 0, else the whole number.
    static Board ReadBoard(const EngineView& view);
    // True when some digit stands twice in a column, row or box.
    static bool HasConflict(const Board& board);

    // Solved: no cell has a candidate left and no cell is empty. (No
    // candidate anywhere also holds for a dead end whose empty cells have
    // none.) The sweep applies this rule to the candidates it counts.
    static bool IsSolved(const std::array<DigitSet, 81>& records, const Board& board);

    // The solver proper (Sol2Click): Solved, or a box was shown.
    Result Run(EngineView& view);

    void setTrace(Trace* trace) { trace_ = trace; }
    std::uint32_t Iterations() const { return iterations_; }

private:
    bool sweep(bool& solved);
    int chooseCell() const;
    void show(EngineView& view);

    Board board_{};
    Sight sight_;
    GuessFrame stack_[StackSize + 1]; // frames numbered 1..81
    std::uint32_t iterations_ = 0;
    Trace* trace_ = nullptr;
    // What the view shows of the board, once written.
    Board shown_{};
    bool shownOnce_ = false;
};

} // namespace malvor
