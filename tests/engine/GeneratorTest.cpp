#include "EngineTestSupport.h"
#include "engine/Random.h"

#include <cstring>

namespace malvor {
namespace {

using test::lineOf;
using test::recordOf;

int givens(const TGridData& record) {
    int n = 0;
    for (const auto& column : record.Cells)
        for (const int v : column)
            n += v != 0;
    return n;
}

// Completable by one propagation run of a fresh record, and to this grid.
::testing::AssertionResult singlesComplete(const std::string& puzzle, const std::string& full) {
    std::int32_t counter = 0;
    TGridData record = recordOf(puzzle, counter, 0, 2000);
    if (!record.Propagate())
        return ::testing::AssertionFailure() << "singles stop short on " << puzzle;
    if (counter != 1 || lineOf(record.Cells) != full)
        return ::testing::AssertionFailure() << "completed differently: " << puzzle;
    return ::testing::AssertionSuccess();
}

TEST(Generator, LevelsTable) {
    EXPECT_EQ(RemovalAttempts(0), 48);
    EXPECT_EQ(RemovalAttempts(1), 55);
    EXPECT_EQ(RemovalAttempts(2), 65);
    EXPECT_EQ(RemovalAttempts(3), 81);
    for (const int outside : {-1, 4, 100})
        EXPECT_EQ(RemovalAttempts(outside), 62);
}

TEST(Generator, EveryPuzzleIsSolvedBySinglesToTheGridFoundFirst) {
    struct Level {
        int attempts;
        int atLeast;
    };
    const Level levels[] = {{48, 33}, {55, 26}, {65, 16}, {81, 0}, {62, 19}};
    for (const Level& level : levels) {
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(::testing::Message() << level.attempts << " attempts, seed " << seed);
            random::seed(seed);
            std::int32_t counter = 0;
            TGridData record(2, counter, 20);
            TGridData::CellArray full;
            record.Build(level.attempts, &full);
            const std::string puzzle = lineOf(record.Cells);
            const std::string grid = lineOf(full);
            ASSERT_TRUE(test::solves(puzzle, grid));
            EXPECT_TRUE(singlesComplete(puzzle, grid));
            EXPECT_GE(givens(record), level.atLeast);
            // The candidate flags agree with the cells the record holds.
            TGridData fresh = recordOf(puzzle, counter);
            EXPECT_TRUE(test::sameFlags(fresh, record));
        }
    }
}

TEST(Generator, HardestLevelLeavesNoGivenThatSinglesCouldSpare) {
    for (std::uint64_t seed = 21; seed <= 24; ++seed) {
        random::seed(seed);
        std::int32_t counter = 0;
        TGridData record(2, counter, 20);
        TGridData::CellArray full;
        record.Build(RemovalAttempts(3), &full);
        const std::string puzzle = lineOf(record.Cells);
        for (int i = 0; i < 81; ++i) {
            if (puzzle[i] == '.')
                continue;
            std::string fewer = puzzle;
            fewer[i] = '.';
            TGridData check = recordOf(fewer, counter, 0, 2000);
            counter = 0;
            EXPECT_FALSE(check.Propagate()) << "given " << i << " of " << puzzle;
        }
    }
}

TEST(Generator, AttemptsBeyondTheBoardStillEnd) {
    random::seed(5);
    std::int32_t counter = 0;
    TGridData record(2, counter, 20);
    TGridData::CellArray full;
    record.Build(500, &full);
    EXPECT_TRUE(singlesComplete(lineOf(record.Cells), lineOf(full)));

    TGridData none(2, counter, 20);
    none.Build(0, &full);
    EXPECT_EQ(lineOf(none.Cells), lineOf(full));
    EXPECT_TRUE(test::solves(std::string(81, '.'), lineOf(full)));
}

TEST(Generator, ResetsBoundsAndDrawsOnFromOneSequence) {
    random::seed(9);
    std::int32_t counter = 0;
    TGridData first(2, counter, 20);
    first.Build(RemovalAttempts(2));
    EXPECT_EQ(first.Limit, 2000);
    EXPECT_EQ(first.Counter, &counter);
    TGridData second(2, counter, 20);
    second.Build(RemovalAttempts(2));
    EXPECT_NE(lineOf(first.Cells), lineOf(second.Cells));

    random::seed(9);
    TGridData again(2, counter, 20);
    again.Build(RemovalAttempts(2));
    EXPECT_EQ(lineOf(again.Cells), lineOf(first.Cells));
}

TEST(Random, WholeNumbersBelowTheBound) {
    random::seed(1);
    int seen[9] = {};
    for (int i = 0; i < 9000; ++i) {
        const int v = random::below(9);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 9);
        ++seen[v];
    }
    for (const int n : seen)
        EXPECT_GT(n, 800);
    EXPECT_EQ(random::below(1), 0);
    EXPECT_THROW(random::below(0), std::invalid_argument);
}

} // namespace
} // namespace malvor
