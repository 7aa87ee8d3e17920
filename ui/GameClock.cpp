/*
 * Counts game time as banked_ plus now minus since_ while no stop bit is set. Each switch between
 * running and stopped either moves the current run into banked_ or starts a new run from now.
 */
#include "ui/GameClock.h"

#include <QElapsedTimer>

namespace malvor {

namespace {

qint64 monotonicMs() {
    // Made once and shared by every clock, so values are milliseconds since the first call.
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

GameClock::TimeSource& defaultSource() {
    static GameClock::TimeSource source;
    return source;
}

} // namespace

// The default source is copied here, so a later setDefaultTimeSource leaves existing clocks alone.
GameClock::GameClock()
    : now_(defaultSource() ? defaultSource() : TimeSource(monotonicMs)), since_(now_()) {}

void GameClock::setDefaultTimeSource(TimeSource now) {
    defaultSource() = std::move(now);
}

void GameClock::setTimeSource(TimeSource now) {
    // The time counted so far stays; the new source counts from here.
    banked_ = elapsedMs();
    now_ = now ? std::move(now) : TimeSource(monotonicMs);
    since_ = now_();
}

void GameClock::restart(qint64 elapsedMs) {
    banked_ = std::max<qint64>(0, elapsedMs);
    since_ = now_();
    // Hidden survives a restart; while it is set, the new since_ is replaced again when the window
    // shows.
    stops_ &= ~unsigned(Paused | Finished);
}

void GameClock::setStopped(Stop reason, bool on) {
    const bool wasRunning = running();
    if (on)
        stops_ |= reason;
    else
        stops_ &= ~unsigned(reason);
    // Example: running since 5000; Paused at 8000 adds 3000 to banked_. Unpausing at 12000 sets
    // since_ to 12000, so the 4 s spent paused never count. Setting a second reason causes no
    // switch.
    if (wasRunning && !running())
        banked_ += std::max<qint64>(0, now_() - since_);
    else if (!wasRunning && running())
        since_ = now_();
}

qint64 GameClock::elapsedMs() const {
    return running() ? banked_ + std::max<qint64>(0, now_() - since_) : banked_;
}

// Example: 3725 gives h=1, m=2, s=5, so "1:02:05"; 125 gives "2:05"; a negative value gives
// "0:00".
QString GameClock::format(qint64 seconds) {
    seconds = std::max<qint64>(0, seconds);
    const qint64 h = seconds / 3600;
    const qint64 m = seconds / 60 % 60;
    const qint64 s = seconds % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3")
            .arg(h)
            .arg(m, 2, 10, QLatin1Char('0'))
            .arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

} // namespace malvor
