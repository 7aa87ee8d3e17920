#pragma once

#include <QObject>
#include <QString>
#include <vector>

namespace malvor {

class BoardModel;

// The player's own changes to the board, to take back and repeat: a digit
// placed or erased, one cell at a time. Every change goes to the board
// through here. A change made to the board any other way (a command that
// generates, opens, solves or clears it, a lock) makes the recorded steps
// meaningless, so the history forgets them; commands that must start afresh
// even when they change nothing call reset().
class BoardHistory : public QObject {
    Q_OBJECT
    struct Step {
        int col;
        int row;
        QString before;
        QString after;
    };

public:
    // All the history holds, whatever its steps record.
    class Snapshot {
        friend class BoardHistory;
        std::vector<Step> steps_;
        std::size_t done_ = 0;
    };
    explicit BoardHistory(BoardModel& board, QObject* parent = nullptr);

    // Writes text into the cell as the player's change. A change that leaves
    // the cell's digit as it was ("" and " " are both empty) is written but
    // not recorded. A new change drops the steps that could be repeated.
    // Undo never touches a locked cell, so a change to one (the candidate
    // popup may write there) is written and the history forgotten.
    void enter(int col, int row, const QString& text);

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }

    // Takes back the last change, or repeats the last one taken back; false
    // when there is none. The board holds exactly what the steps left there:
    // any other change, a lock included, has forgotten them.
    bool undo();
    bool redo();

    void reset();

    // Taken while the board is as the player left it, and put back once the
    // board is again exactly so (after a command played other puzzles on it).
    Snapshot snapshot() const;
    void restore(const Snapshot& snapshot);

signals:
    // canUndo() or canRedo() may have changed.
    void changed();

private:
    void write(int col, int row, const QString& text);
    void forget();

    BoardModel& board_;
    std::vector<Step> steps_;
    // Steps [0, done_) are on the board; the rest were taken back.
    std::size_t done_ = 0;
    bool writing_ = false;
};

} // namespace malvor
