#pragma once

#include "ui/BoardModel.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace malvor {

// The player's changes to the board, to take back and repeat: a digit placed
// or erased, notes pencilled in, and whole commands (a clear, a lock, a
// restart, a solve). A step holds each cell it changed, before and after, and
// the commands' own state around the board (the Lock command, the locked
// puzzle, the current file), so taking it back leaves exactly what was there.
//
// A change made to the board outside a step (a command that generates or
// opens a puzzle) makes the recorded steps meaningless, so the history
// forgets them; commands that must start afresh even when they change nothing
// call reset().
class BoardHistory : public QObject {
    Q_OBJECT
public:
    // What the board commands change beside the cells.
    struct Flags {
        bool lockEnabled = true;
        bool puzzleLocked = false;
        QString fileName;
        bool operator==(const Flags&) const = default;
    };
    struct CellChange {
        int index; // row by row
        CellState before;
        CellState after;
        bool operator==(const CellChange&) const = default;
    };
    struct Step {
        std::vector<CellChange> cells;
        Flags before;
        Flags after;
        bool operator==(const Step&) const = default;
    };
    // All the history holds.
    struct Snapshot {
        std::vector<Step> steps;
        // Steps [0, done) are on the board; the rest were taken back.
        std::size_t done = 0;
        bool operator==(const Snapshot&) const = default;
    };
    // The oldest steps go beyond this many.
    static constexpr std::size_t Limit = 500;

    explicit BoardHistory(BoardModel& board, QObject* parent = nullptr);

    // Where the commands' state lives: read when a step starts and ends; what
    // a step changed of it is written back when it is taken back or repeated.
    void setFlagsAccess(std::function<Flags()> read, std::function<void(const Flags&)> write);

    // Every change to the board while one is alive is one step: a command
    // taken back whole. Nested ones belong to the outermost. A step that
    // leaves every digit, lock, colour, note and flag as it was is not kept.
    class Recording {
    public:
        explicit Recording(BoardHistory& history);
        ~Recording();
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

    private:
        BoardHistory& history_;
    };
    // A command is changing the board: the board is not yet what the step will hold.
    bool recording() const { return depth_ > 0; }

    // Writes text into the cell as the player's change, as one step. A change
    // that leaves the cell's digit as it was ("" and " " are both empty) is
    // written but not recorded. A new step drops the steps that could be
    // repeated. The candidate popup may write into a locked cell: that is
    // written and the history forgotten, so undo never takes a given away.
    void enter(int col, int row, const QString& text);

    bool canUndo() const { return done_ > 0; }
    // How many steps are on the board: where undo and redo stand.
    std::size_t position() const { return done_; }
    bool canRedo() const { return done_ < steps_.size(); }

    // Takes back the last step, or repeats the last one taken back; false
    // when there is none.
    bool undo();
    bool redo();

    void reset();

    // Taken while the board is as the player left it, and put back once the
    // board is again exactly so (after a command played other puzzles on it,
    // or at the next start).
    Snapshot snapshot() const;
    void restore(const Snapshot& snapshot);

signals:
    // canUndo() or canRedo() may have changed, or a step was taken.
    void changed();
    // A command's step is over; kept: it changed something and can be taken back.
    void stepEnded(bool kept);

private:
    void begin();
    void end();
    void apply(const Step& step, bool forward);
    void push(Step step);
    void forget();
    Flags readFlags() const;

    BoardModel& board_;
    std::vector<Step> steps_;
    std::size_t done_ = 0;
    bool writing_ = false;
    int depth_ = 0;
    BoardModel::State startState_;
    Flags startFlags_;
    std::function<Flags()> readFlags_;
    std::function<void(const Flags&)> writeFlags_;
};

// "" and " " are both an empty cell: between them nothing changes for the player.
bool sameForThePlayer(const CellState& a, const CellState& b);

} // namespace malvor
