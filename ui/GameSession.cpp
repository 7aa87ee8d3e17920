#include "ui/GameSession.h"

#include <algorithm>

namespace malvor {

namespace {
// Enough to undo a run of new games; older ones keep their boards only.
constexpr std::size_t ParkedLimit = 50;

bool hasDigit(const CellState& cell) {
    const QString text = cell.text.trimmed();
    return text.size() == 1 && text.at(0) >= u'1' && text.at(0) <= u'9';
}

// The same puzzle: the same locked digits in the same cells.
bool sameGivens(const BoardModel::State& a, const BoardModel::State& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        const bool givenA = a[i].locked && hasDigit(a[i]);
        const bool givenB = b[i].locked && hasDigit(b[i]);
        if (givenA != givenB || (givenA && a[i].text.trimmed() != b[i].text.trimmed()))
            return false;
    }
    return true;
}

bool complete(const BoardModel::State& board) {
    return std::all_of(board.begin(), board.end(), hasDigit);
}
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
    if (found == parked_.end()) {
        if (!record_.generated || sameGivens(fromBoard, toBoard))
            return;
        // Another puzzle, whose own game was not kept with it (a game of an
        // earlier run): this game's clock is not its own, and a time on it
        // would be no true best. A complete one stands finished.
        PlayRecord other;
        other.level = record_.level;
        other.finished = complete(toBoard);
        parked_.push_back({fromPosition, fromBoard, record()});
        if (parked_.size() > ParkedLimit)
            parked_.erase(parked_.begin());
        start(other);
        return;
    }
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

bool GameSession::solveUsed() {
    if (lent() || record_.finished)
        return false;
    // Only a generated puzzle ever counted.
    const bool first = record_.solves == 0 && record_.generated;
    ++record_.solves;
    emit changed();
    return first;
}

QString GameSession::helpedText() {
    return QString::fromUtf8("Este jogo já não conta para os melhores tempos.");
}

void GameSession::completeAtStart() {
    if (lent() || record_.finished)
        return;
    record_.seconds = clock_.seconds();
    record_.finished = true;
    clock_.setStopped(GameClock::Finished, true);
    emit changed();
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
