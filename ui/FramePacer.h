#pragma once

#include <QtGlobal>
#include <functional>

namespace malvor {

// Says when the next paint is worth making: a screen shows at most one frame
// per refresh, and paints beyond that are never seen.
class FramePacer {
public:
    // Nanoseconds from any fixed start.
    using Clock = std::function<qint64()>;

    static constexpr qreal FallbackRefreshRate = 60;

    // A steady clock unless one is given.
    explicit FramePacer(Clock clock = {});

    void setClock(Clock clock);
    // Hertz; a rate below 1 Hz, or none, counts as unknown.
    void setRefreshRate(qreal hertz);
    qint64 interval() const { return interval_; }

    // The next paint is due at once, whatever the clock says.
    void reset() { painted_ = false; }
    bool due() const;
    void painted();

private:
    Clock clock_;
    qint64 interval_ = 0;
    qint64 last_ = 0;
    bool painted_ = false;
};

} // namespace malvor
