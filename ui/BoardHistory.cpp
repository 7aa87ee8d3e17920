#include "ui/BoardHistory.h"

#include "ui/BoardModel.h"

#include <QScopedValueRollback>

namespace malvor {

BoardHistory::BoardHistory(BoardModel& board, QObject* parent) : QObject(parent), board_(board) {
    connect(&board_, &BoardModel::cellChanged, this, [this] {
        if (!writing_)
            forget();
    });
}

void BoardHistory::enter(int col, int row, const QString& text) {
    const QString before = board_.text(col, row);
    const bool locked = board_.locked(col, row);
    write(col, row, text);
    if (locked) {
        forget();
        return;
    }
    if (BoardModel::numberOf(before) == BoardModel::numberOf(text))
        return;
    steps_.resize(done_);
    steps_.push_back({col, row, before, text});
    ++done_;
    emit changed();
}

bool BoardHistory::undo() {
    if (!canUndo())
        return false;
    --done_;
    write(steps_[done_].col, steps_[done_].row, steps_[done_].before);
    emit changed();
    return true;
}

bool BoardHistory::redo() {
    if (!canRedo())
        return false;
    write(steps_[done_].col, steps_[done_].row, steps_[done_].after);
    ++done_;
    emit changed();
    return true;
}

void BoardHistory::reset() {
    forget();
}

BoardHistory::Snapshot BoardHistory::snapshot() const {
    Snapshot taken;
    taken.steps_ = steps_;
    taken.done_ = done_;
    return taken;
}

void BoardHistory::restore(const Snapshot& snapshot) {
    steps_ = snapshot.steps_;
    done_ = snapshot.done_;
    emit changed();
}

void BoardHistory::write(int col, int row, const QString& text) {
    const QScopedValueRollback<bool> own(writing_, true);
    board_.setText(col, row, text);
}

void BoardHistory::forget() {
    if (steps_.empty())
        return;
    steps_.clear();
    done_ = 0;
    emit changed();
}

} // namespace malvor
