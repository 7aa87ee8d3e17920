/*
 * Checks FramePacer, which says whether a paint is due from the clock function it is given, the
 * refresh rate it was set to, and the time of its last paint. The table test moves a clock
 * variable between calls, and each step asks due(), records a paint, or resets. The interval test
 * shows that any rate that is zero, negative, tiny, NaN or infinite gives one sixtieth of a
 * second.
 */
#include "ui/FramePacer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using malvor::FramePacer;

namespace {

// Clock readings are in nanoseconds, so at 100 Hz one frame is 10 * Ms.
constexpr qint64 Ms = 1'000'000; // nanoseconds

enum class Op { Due, NotDue, Paint, Reset };

struct Step {
    qint64 now;
    Op op;
};

} // namespace

// Readings of a clock, at 100 Hz (10 ms a frame), and what the pacer says at each.
TEST(FramePacer, APaintIsDueOncePerFrame) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"the first paint is due whatever the clock says",
         {{-5 * Ms, Op::Due}, {-5 * Ms, Op::Due}, {-5 * Ms, Op::Paint}, {-5 * Ms, Op::NotDue}}},
        {"due again exactly one frame after the last paint",
         {{0, Op::Paint},
          {1, Op::NotDue},
          {10 * Ms - 1, Op::NotDue},
          {10 * Ms, Op::Due},
          {25 * Ms, Op::Due},
          {25 * Ms, Op::Paint},
          {34 * Ms, Op::NotDue},
          {35 * Ms, Op::Due}}},
        {"frames count from the paint, not from the question",
         {{0, Op::Paint}, {9 * Ms, Op::NotDue}, {12 * Ms, Op::Paint}, {21 * Ms, Op::NotDue}}},
        {"a clock that went back does not hold painting off",
         {{50 * Ms, Op::Paint},
          {49 * Ms, Op::Due},
          {20 * Ms, Op::Paint},
          {25 * Ms, Op::NotDue},
          {30 * Ms, Op::Due}}},
        {"after a reset the next paint is due at once",
         {{0, Op::Paint}, {1 * Ms, Op::NotDue}, {1 * Ms, Op::Reset}, {1 * Ms, Op::Due}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lambda captures now by reference, so setting now before each step moves the pacer's
        // clock.
        qint64 now = 0;
        FramePacer pacer([&] { return now; });
        pacer.setRefreshRate(100);
        int k = 0;
        for (const Step& step : c.steps) {
            // k numbers the step, so a failure names the step as well as the case.
            SCOPED_TRACE(k++);
            now = step.now;
            switch (step.op) {
            case Op::Due:
                EXPECT_TRUE(pacer.due());
                break;
            case Op::NotDue:
                EXPECT_FALSE(pacer.due());
                break;
            case Op::Paint:
                pacer.painted();
                break;
            case Op::Reset:
                pacer.reset();
                break;
            }
        }
    }
}

TEST(FramePacer, AFrameLastsOneRefreshOfTheScreenOrOneSixtiethOfASecond) {
    // 1e9 / 60 rounded to whole nanoseconds; likewise 1e9 / 144 = 6'944'444.4 gives 6'944'444.
    const qint64 sixty = 16'666'667;
    const struct {
        qreal hertz;
        qint64 interval;
    } cases[] = {
        {60, sixty},
        {144, 6'944'444},
        {59.94, 16'683'350},
        {0, sixty},
        {-75, sixty},
        {0.001, sixty},
        {std::numeric_limits<qreal>::quiet_NaN(), sixty},
        {std::numeric_limits<qreal>::infinity(), sixty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hertz);
        FramePacer pacer([] { return qint64(0); });
        // Setting 30 first proves that a rejected rate falls back to sixty and does not keep the
        // earlier rate.
        pacer.setRefreshRate(30);
        pacer.setRefreshRate(c.hertz);
        EXPECT_EQ(pacer.interval(), c.interval);
    }
    EXPECT_EQ(FramePacer().interval(), sixty);
}

// Without a clock of its own the pacer reads a steady one: a paint made just
// now leaves the next one not due.
TEST(FramePacer, ReadsASteadyClockByDefault) {
    FramePacer pacer;
    // At 1 Hz a frame lasts a second, so the real clock cannot make the second due() true.
    pacer.setRefreshRate(1);
    EXPECT_TRUE(pacer.due());
    pacer.painted();
    EXPECT_FALSE(pacer.due());
}
