#pragma once

#include "ui/BoardModel.h"
#include "ui/GameClock.h"

#include <QObject>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace malvor {

// What one game has cost the player so far, as the kept game holds it.
struct PlayRecord {
    qint64 seconds = 0;
    int hints = 0;
    // Resolver's runs on this game: a game it solved is not the player's.
    int solves = 0;
    // The puzzle came from Gerar Novo (not typed, opened or pasted), at this level.
    bool generated = false;
    int level = 2;
    bool finished = false;
    bool operator==(const PlayRecord&) const = default;
};

// The game in play: its clock, the hints and solves used on it, and its
// finish. A new game starts it afresh; undoing the command that started it
// brings back the game it replaced with that game's own clock.
class GameSession : public QObject {
    Q_OBJECT
public:
    explicit GameSession(QObject* parent = nullptr);

    GameClock& clock() { return clock_; }
    const GameClock& clock() const { return clock_; }

    // While the board is lent to a job (a print, an export) its games are not
    // the player's: nothing here follows them.
    void setLentCheck(std::function<bool()> lent) { lent_ = std::move(lent); }
    bool lent() const { return lent_ && lent_(); }

    // A command starts a new game on the board.
    void newGame(bool generated, int level);
    // The game being replaced, with where the history and the board stood
    // before the command's step, to find it again when the step is taken back.
    void parkForUndo(std::size_t position, const BoardModel::State& board);
    // The command's step ended: kept, the replaced game can come back with
    // it, from the history's position before the step.
    void stepEnded(bool kept, std::size_t positionAfter);
    // Undo or redo moved the history from one place to another.
    void historyMoved(std::size_t fromPosition, const BoardModel::State& fromBoard,
                      std::size_t toPosition, const BoardModel::State& toBoard);

    void hintUsed();
    // Resolver ran on the game, or its solution was printed: from now on it
    // is no longer the player's to finish. True when this ended a game that
    // could still have counted, for the player to be told once.
    bool solveUsed();
    // What the player is told then.
    static QString helpedText();

    // The board was just put there by a command's step (a new game, a lock),
    // not played: if it is complete, it is no finish. Taken by the next look
    // at the board, when the step ends.
    bool takeBoardSet() { return std::exchange(boardSet_, false); }
    void boardSet() { boardSet_ = !lent(); }
    // A game that starts complete: the clock stops, and nothing is sent.
    void completeAtStart();

    // The board is complete and is the puzzle's solution: the clock stops.
    // Once per game; true when it is the player's own finish (no Resolver),
    // and gameFinished is sent then.
    bool finish();
    bool finished() const { return record_.finished; }

    // The finish just sent made a new best time of its level: the finish box says so.
    void setNewBest() { newBest_ = true; }
    bool takeNewBest() { return std::exchange(newBest_, false); }

    PlayRecord record() const;
    // A kept game's record: its clock goes on from there.
    void restore(const PlayRecord& record);

signals:
    // The player solved a game without Resolver.
    void gameFinished(int level, qint64 seconds, int hints, bool generated);
    // A new game, a finish, a pause: what shows may have changed.
    void changed();

private:
    struct Parked {
        std::size_t position;
        BoardModel::State board;
        PlayRecord record;
    };
    void start(const PlayRecord& record);

    GameClock clock_;
    PlayRecord record_;
    std::function<bool()> lent_;
    // Games replaced by a new game, newest last, with where the history and
    // the board stood when they were left.
    std::vector<Parked> parked_;
    // The game just replaced, until the history tells whether the command took a step.
    std::optional<Parked> pending_;
    bool boardSet_ = false;
    bool newBest_ = false;
};

} // namespace malvor
