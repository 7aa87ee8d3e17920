/*
 * Decides whether a paint is due by comparing the time since the last paint with one refresh
 * interval, in nanoseconds read from a replaceable clock.
 */
#include "ui/FramePacer.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace malvor {

FramePacer::FramePacer(Clock clock) {
    setClock(std::move(clock));
    setRefreshRate(FallbackRefreshRate);
}

void FramePacer::setClock(Clock clock) {
    // The timer is shared into the lambda, so it lives as long as any copy of the clock.
    if (!clock) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        clock = [timer] { return timer->nsecsElapsed(); };
    }
    clock_ = std::move(clock);
    // last_ came from the old clock, so the next paint is made due at once.
    reset();
}

void FramePacer::setRefreshRate(qreal hertz) {
    // !(hertz >= 1) also catches NaN.
    if (!(hertz >= 1) || !std::isfinite(hertz))
        hertz = FallbackRefreshRate;
    // At 60 Hz: 1e9 / 60 rounds to 16666667 ns. The max keeps a huge rate from giving an interval
    // of 0.
    interval_ = std::max<qint64>(1, qint64(std::llround(1e9 / hertz)));
}

bool FramePacer::due() const {
    if (!painted_)
        return true;
    const qint64 now = clock_();
    // A clock that went back must not hold painting off until it catches up.
    return now < last_ || now - last_ >= interval_;
}

void FramePacer::painted() {
    last_ = clock_();
    painted_ = true;
}

} // namespace malvor
