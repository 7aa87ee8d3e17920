#include "ui/GameSession.h"

#include <algorithm>

namespace malvor {

namespace {
// Enough to undo a run of new games; older ones keep their boards only.
constexpr std::size_t ParkedLimit = 50;
} // namespace

GameSession::GameSession(QObject* parent) : QObject(parent) {}

void GameSession::start(const PlayRecord& record) {
    record_ = record;
    clock_.restart(record.seconds * 1000);
    clock_.setStopped(GameClock::Finished, record.finished);
    emit changed();
}

void GameSession::newGame(bool generated, int level) {
    if (lent())
        return;
    PlayRecord fresh;
    fresh.generated = generated;
    fresh.level = level;
    start(fresh);
}

void GameSession::parkForUndo(std::size_t position, const BoardModel::State& board) {
    // The first call of a command: a nested one finds the board half changed.
    if (lent() || pending_)
        return;
    pending_ = Parked{position, board, record()};
}

void GameSession::stepEnded(bool kept, std::size_t positionAfter) {
    if (pending_ && kept && positionAfter > 0) {
        pending_->position = positionAfter - 1;
        parked_.push_back(std::move(*pending_));
        if (parked_.size() > ParkedLimit)
            parked_.erase(parked_.begin());
    }
    pending_.reset();
}

void GameSession::historyMoved(std::size_t fromPosition, const BoardModel::State& fromBoard,
                               std::size_t toPosition, const BoardModel::State& toBoard) {
    if (lent())
        return;
    const auto found = std::find_if(parked_.begin(), parked_.end(), [&](const Parked& p) {
        return p.position == toPosition && p.board == toBoard;
    });
    if (found == parked_.end())
        return;
    const PlayRecord back = found->record;
    parked_.erase(found);
    // The game left now comes back the same way, when the step is repeated.
    parked_.push_back({fromPosition, fromBoard, record()});
    start(back);
}

void GameSession::hintUsed() {
    if (lent() || record_.finished)
        return;
    ++record_.hints;
}

void GameSession::solveUsed() {
    if (lent() || record_.finished)
        return;
    ++record_.solves;
}

bool GameSession::finish() {
    if (lent() || record_.finished)
        return false;
    record_.seconds = clock_.seconds();
    record_.finished = true;
    clock_.setStopped(GameClock::Finished, true);
    emit changed();
    if (record_.solves > 0)
        return false;
    emit gameFinished(record_.level, record_.seconds, record_.hints, record_.generated);
    return true;
}

PlayRecord GameSession::record() const {
    PlayRecord now = record_;
    if (!now.finished)
        now.seconds = clock_.seconds();
    return now;
}

void GameSession::restore(const PlayRecord& record) {
    pending_.reset();
    parked_.clear();
    start(record);
}

} // namespace malvor
