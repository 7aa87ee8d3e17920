#pragma once

#include "ui/KeptGame.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <optional>

namespace malvor {

class FileError;
class TForm1;

// Keeps the game in progress in the program's data folder, so that the next
// start finds it again: after every change the player makes, at most once a
// second, and at close when something changed since the last write. A start
// by itself writes nothing. Nothing is read or written while it is off. Two
// running copies each keep their own game over the same file: the last to
// write wins.
//
// Only a regular file there is read or replaced: a link, a named pipe or a
// folder is left alone. A kept game that cannot be read is moved aside under
// a dated name, never written over.
class GameKeeper : public QObject {
    Q_OBJECT
public:
    explicit GameKeeper(TForm1& form);

    // The kept game's file, in the program's data folder.
    static QString fileName();

    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

    // Start-up is over: changes from now on are the player's.
    void startWatching() { watching_ = true; }

    // Puts the kept game on the board; false when there is none. One that
    // cannot be read, is damaged or is of another version is ignored, with
    // one line on standard error.
    bool resume();
    // Writes the game now, when on and something changed since the last
    // write. While the board is lent to a job, the player's game as it was
    // lent is written. Another program holding the data folder is waited
    // for a moment, once. A failure is told in the window once per cause.
    void keepNow();
    // The same as the program ends on a signal: a failure goes to standard
    // error only, as no box would wait for an answer.
    void keepAtEnd();

    // While a command plays other puzzles on the board (a print job, an
    // export), the board is not the player's game: its changes are not kept,
    // and the game as it was lent stands for it.
    class Hold {
    public:
        explicit Hold(GameKeeper& keeper);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        GameKeeper& keeper_;
    };

    // A write that has not happened yet.
    bool pending() const { return timer_.isActive(); }
    // The board is lent to a job: its games are not the player's.
    bool held() const { return held_ > 0; }

public slots:
    // Something of the game changed: a write follows within a second.
    void gameChanged();

private:
    bool boardIsThePlayers() const;
    KeptGame currentGame() const;
    void keep(std::chrono::milliseconds lockWait);
    void write(const KeptGame& game, std::chrono::milliseconds lockWait);
    void tellFailure(const FileError& error);

    TForm1& form_;
    QTimer timer_;
    bool enabled_ = false;
    bool watching_ = false;
    bool changed_ = false;
    // The player changed the game this run, or a kept game came back: from
    // then on the clock's time is worth keeping too, once at close.
    bool played_ = false;
    PlayRecord written_;
    int held_ = 0;
    std::optional<KeptGame> lent_;
    // What stands where the game goes and must not be written over.
    bool blocked_ = false;
    bool ending_ = false;
    // The cause last told; told again only when it changes.
    QString toldCause_;
};

} // namespace malvor
