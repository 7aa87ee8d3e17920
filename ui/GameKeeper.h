#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace malvor {

class TForm1;

// Keeps the game in progress in the program's data folder, so that the next
// start finds it again: after every change, at most once a second, and at
// close. Nothing is read or written while it is off. Two running copies
// each keep their own game over the same file: the last to write wins.
class GameKeeper : public QObject {
    Q_OBJECT
public:
    explicit GameKeeper(TForm1& form);

    // The kept game's file, in the program's data folder.
    static QString fileName();

    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

    // Puts the kept game on the board; false when there is none. One that
    // cannot be read, is damaged or is of another version is ignored, with
    // one line on standard error.
    bool resume();
    // Writes the game now, when on and the board is the player's.
    void keepNow();

    // While a command plays other puzzles on the board (a print job, an
    // export), the board is not the player's game: nothing is written.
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

public slots:
    // Something of the game changed: a write follows within a second.
    void gameChanged();

private:
    bool boardIsThePlayers() const;

    TForm1& form_;
    QTimer timer_;
    bool enabled_ = false;
    int held_ = 0;
    // Told once until a write succeeds again.
    bool failureTold_ = false;
};

} // namespace malvor
