#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace malvor {

// The time one game has taken: counted while nothing stops it, from a
// monotonic source of milliseconds (a real one unless a test gives its own,
// so no test waits for real seconds).
class GameClock {
public:
    // What stops the count; several may at once, and it runs when none does.
    enum Stop : unsigned {
        Paused = 1u << 0,   // the player's "Pausa"
        Hidden = 1u << 1,   // the window minimised or not shown
        Finished = 1u << 2, // the board is complete and right
    };
    using TimeSource = std::function<qint64()>;

    GameClock();

    void setTimeSource(TimeSource now);
    // The source every clock made from now on starts with; an empty one
    // gives the real monotonic time back.
    static void setDefaultTimeSource(TimeSource now);

    // A game starts afresh from this many milliseconds: not paused, not
    // finished. Whether the window shows stays as it is.
    void restart(qint64 elapsedMs = 0);
    void setStopped(Stop reason, bool on);
    bool stopped(Stop reason) const { return (stops_ & reason) != 0; }
    bool running() const { return stops_ == 0; }

    qint64 elapsedMs() const;
    qint64 seconds() const { return elapsedMs() / 1000; }

    // m:ss, and h:mm:ss from an hour on.
    static QString format(qint64 seconds);

private:
    TimeSource now_;
    unsigned stops_ = 0;
    // Counted before the current run began, and when that run began.
    qint64 banked_ = 0;
    qint64 since_ = 0;
};

} // namespace malvor
