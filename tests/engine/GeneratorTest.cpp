/*
 * Tests for the puzzle generator and the random source it draws from. Each test seeds random,
 * builds a puzzle with TGridData::Build and judges it with the separate rules model. The puzzle
 * must be solved by singles alone to the full grid that Build reports, must have one solution, and
 * must keep a minimum number of givens for its level. Other tests check that out-of-range attempt
 * counts still end, that Build resets the record's limit, and that reseeding repeats a puzzle.
 */
#include "EngineTestSupport.h"
#include "engine/Random.h"
#include "tests/support/SinglesChecker.h"

#include <cstring>

namespace malvor {
namespace {

using test::lineOf;
using test::recordOf;
namespace rules = test::rules;

// Counts nonzero cells, which are the givens Build left.
int givens(const TGridData& record) {
    int n = 0;
    for (const auto& column : record.Cells)
        for (const int v : column)
            n += v != 0;
    return n;
}

// Judged by the rules' own model, not by the engine that made the puzzle:
// singles alone reach this grid from the puzzle, and nothing else solves it.
::testing::AssertionResult singlesComplete(const std::string& puzzle, const std::string& full) {
    // Singles reaching the full grid is checked first; the solution count then comes from the
    // rules' own solver.
    const rules::Grid reached = rules::fillBySingles(rules::gridOf(puzzle));
    if (rules::lineOf(reached) != full)
        return ::testing::AssertionFailure()
               << "singles reach " << rules::lineOf(reached) << " from " << puzzle;
    if (const int n = rules::countSolutions(rules::gridOf(puzzle)); n != 1)
        return ::testing::AssertionFailure() << n << " solutions to " << puzzle;
    return ::testing::AssertionSuccess();
}

TEST(Generator, LevelsTable) {
    EXPECT_EQ(RemovalAttempts(0), 48);
    EXPECT_EQ(RemovalAttempts(1), 55);
    EXPECT_EQ(RemovalAttempts(2), 65);
    EXPECT_EQ(RemovalAttempts(3), 81);
    // Any level outside 0..3 falls back to 62 attempts.
    for (const int outside : {-1, 4, 100})
        EXPECT_EQ(RemovalAttempts(outside), 62);
}

TEST(Generator, EveryPuzzleIsSolvedBySinglesToTheGridFoundFirst) {
    struct Level {
        int attempts;
        int atLeast;
    };
    // Each pair is an attempt count and the fewest givens it may leave; the first four match
    // RemovalAttempts(0..3), and 62 is the fallback.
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
            // fresh is loaded from the puzzle line alone, so equality means Build's removals left
            // no stale filled mark or candidate flag.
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
        ASSERT_TRUE(singlesComplete(puzzle, lineOf(full)));
        // Removing any one given must stop singles from reaching the full grid, so the hardest
        // level leaves a puzzle where singles can spare no given.
        for (int i = 0; i < 81; ++i) {
            if (puzzle[i] == '.')
                continue;
            rules::Grid fewer = rules::gridOf(puzzle);
            fewer[i] = 0;
            EXPECT_NE(rules::lineOf(rules::fillBySingles(fewer)), lineOf(full))
                << "given " << i << " of " << puzzle;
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
    // Zero attempts remove nothing, so the puzzle equals the full grid, which must still be a
    // valid solution of an empty board.
    none.Build(0, &full);
    EXPECT_EQ(lineOf(none.Cells), lineOf(full));
    EXPECT_TRUE(test::solves(std::string(81, '.'), lineOf(full)));
}

TEST(Generator, ResetsBoundsAndDrawsOnFromOneSequence) {
    random::seed(9);
    std::int32_t counter = 0;
    TGridData first(2, counter, 20);
    first.Build(RemovalAttempts(2));
    // Build replaces the Limit of 20 given at construction with 2000 but keeps the counter
    // pointer.
    EXPECT_EQ(first.Limit, 2000);
    EXPECT_EQ(first.Counter, &counter);
    TGridData second(2, counter, 20);
    second.Build(RemovalAttempts(2));
    // Without reseeding, the second build draws later numbers from the same sequence, so its
    // puzzle differs; reseeding with 9 repeats the first.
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
