/*
 * Records the player's board changes as steps that can be taken back and repeated. A Recording
 * opens a step at the outermost nesting level: begin() snapshots the board and the flags, and
 * end() compares them with the current board and flags, keeping the step only if something the
 * player sees changed. undo() and redo() replay a step's cells and flags with writing_ set. Any
 * other board change made outside a recording clears the whole history through the cellChanged
 * connection.
 */
#include "ui/BoardHistory.h"

#include <QScopedValueRollback>
#include <utility>

namespace malvor {

namespace {} // namespace

// Digits are compared by numberOf, not by text, so "" and " " (both 0) count as the same, and so
// do "5" and " 5".
bool sameForThePlayer(const CellState& a, const CellState& b) {
    return BoardModel::numberOf(a.text) == BoardModel::numberOf(b.text) && a.locked == b.locked &&
           a.colour == b.colour && a.notes == b.notes;
}

BoardHistory::BoardHistory(BoardModel& board, QObject* parent) : QObject(parent), board_(board) {
    // Writes made while a step is open, or made by this class with writing_ set, keep the history;
    // every other board change clears it.
    connect(&board_, &BoardModel::cellChanged, this, [this] {
        if (!writing_ && depth_ == 0)
            forget();
    });
}

void BoardHistory::setFlagsAccess(std::function<Flags()> read,
                                  std::function<void(const Flags&)> write) {
    readFlags_ = std::move(read);
    writeFlags_ = std::move(write);
}

BoardHistory::Flags BoardHistory::readFlags() const {
    // Without an accessor, before and after are both default Flags, so flags alone never make a
    // step worth keeping.
    return readFlags_ ? readFlags_() : Flags{};
}

BoardHistory::Recording::Recording(BoardHistory& history) : history_(history) {
    history_.begin();
}

BoardHistory::Recording::~Recording() {
    history_.end();
}

void BoardHistory::begin() {
    // Only the outermost call takes the snapshot; nested calls only deepen the count.
    if (depth_++ > 0)
        return;
    startState_ = board_.state();
    startFlags_ = readFlags();
}

void BoardHistory::end() {
    // Only the outermost end compares; inner ends just unwind the depth.
    if (--depth_ > 0)
        return;
    Step step;
    step.before = startFlags_;
    step.after = readFlags();
    // A cell that differs only in ways the player can't see is still stored in the step, but it
    // can't make the step kept on its own.
    bool matters = step.before != step.after;
    const BoardModel::State& now = board_.state();
    for (int i = 0; i < BoardModel::CellCount; ++i) {
        if (startState_[i] == now[i])
            continue;
        step.cells.push_back({i, startState_[i], now[i]});
        matters = matters || !sameForThePlayer(startState_[i], now[i]);
    }
    if (matters)
        push(std::move(step));
    // The signal fires even when the step is dropped, so listeners learn that the command is over.
    emit stepEnded(matters);
}

void BoardHistory::push(Step step) {
    // Drops the steps that could be repeated. With 5 steps and done_ 3, steps 3 and 4 go, the new
    // step lands at index 3, and done_ becomes 4.
    steps_.resize(done_);
    steps_.push_back(std::move(step));
    // At 501 steps, one oldest step is erased and done_ becomes 500.
    if (steps_.size() > Limit)
        steps_.erase(steps_.begin(), steps_.begin() + std::ptrdiff_t(steps_.size() - Limit));
    done_ = steps_.size();
    emit changed();
}

void BoardHistory::enter(int col, int row, const QString& text) {
    if (board_.locked(col, row)) {
        {
            const QScopedValueRollback<bool> own(writing_, true);
            board_.setText(col, row, text);
        }
        // Forgets explicitly, because with writing_ set, or inside an open step, the connection
        // would not clear the history.
        forget();
        return;
    }
    // Inside an outer Recording this joins that step instead of making its own.
    const Recording step(*this);
    board_.setText(col, row, text);
}

bool BoardHistory::undo() {
    // While a step is open, a replay would be folded into that step's comparison.
    if (!canUndo() || recording())
        return false;
    --done_;
    apply(steps_[done_], false);
    emit changed();
    return true;
}

bool BoardHistory::redo() {
    if (!canRedo() || recording())
        return false;
    apply(steps_[done_], true);
    ++done_;
    emit changed();
    return true;
}

void BoardHistory::apply(const Step& step, bool forward) {
    // The flag is restored on scope exit, so the cellChanged connection ignores these writes.
    const QScopedValueRollback<bool> own(writing_, true);
    for (const CellChange& change : step.cells)
        board_.setCell(BoardModel::colOf(change.index), BoardModel::rowOf(change.index),
                       forward ? change.after : change.before);
    // Only what the step changed: a file named meanwhile (Gravar Como) stays.
    if (!writeFlags_ || step.before == step.after)
        return;
    // Only the fields that differ between from and to are written. If a step turned lockEnabled
    // from true to false, undo writes back true and leaves the other current fields as they are.
    const Flags& from = forward ? step.before : step.after;
    const Flags& to = forward ? step.after : step.before;
    Flags flags = readFlags();
    if (from.lockEnabled != to.lockEnabled)
        flags.lockEnabled = to.lockEnabled;
    if (from.puzzleLocked != to.puzzleLocked)
        flags.puzzleLocked = to.puzzleLocked;
    if (from.fileName != to.fileName)
        flags.fileName = to.fileName;
    writeFlags_(flags);
}

void BoardHistory::reset() {
    forget();
}

BoardHistory::Snapshot BoardHistory::snapshot() const {
    return {steps_, done_};
}

void BoardHistory::restore(const Snapshot& snapshot) {
    steps_ = snapshot.steps;
    // The count is clamped: done 7 with 5 steps becomes 5.
    done_ = std::min(snapshot.done, steps_.size());
    emit changed();
}

void BoardHistory::forget() {
    // Emits nothing when there is already nothing to forget.
    if (steps_.empty())
        return;
    steps_.clear();
    done_ = 0;
    emit changed();
}

} // namespace malvor
