/*
 * These tests check the record's singles sweep, its propagation and the search that adds trials to
 * it. Each record is built from a line by recordOf, with a counter held by the test. Propagation
 * runs advance that counter, so the tests use it to measure the work done: one run for boards that
 * singles finish, a refusal once the counter is above the limit, and more runs than the limit when
 * trials cannot finish. Depth and limit are passed to recordOf, or left at its defaults.
 */
#include "EngineTestSupport.h"
#include "engine/Random.h"
#include "tests/support/SingleBoards.h"

#include <cstring>
#include <vector>

namespace malvor {
namespace {

using test::lineOf;
using test::recordOf;

// Row 0 holds 1..8 and column 8 holds a 9: cell (8, 0) has no candidate left.
const std::string DeadEnd = "12345678.........9" + std::string(63, '.');

// One sweep on boards made so that a single rule, in one kind of unit, has
// something to place. Boards are given row by row; a placement is (c, r, d).
TEST(SearchSolver, OneSweepPlacesWhatEachSinglesRuleForces) {
    // c is the column and r the row: a placement lands at r * 9 + c in the row-by-row board line.
    struct Placement {
        int c, r, d;
    };
    struct Case {
        const char* rule;
        std::string board;
        std::vector<Placement> placed;
    };
    const Case cases[] = {
        {"naked single: (4, 4) sees 1 to 8 in its row, column and box",
         test::NakedSingleBoard,
         {{4, 4, 9}}},
        {"hidden single in a column", test::ColumnSingleBoard, {{0, 0, 1}}},
        {"hidden single in a row", test::RowSingleBoard, {{0, 0, 1}}},
        {"hidden single in a box", test::BoxSingleBoard, {{0, 0, 1}}},
        // 9 is all (0, 0) may take, and with it 6 is all (0, 8) may take.
        // In row 0 only (7, 0) may take 5; once it holds 5, (8, 0) is the
        // last place for 6. Each placement is seen by the next test.
        {"a placement enables the next in the same sweep",
         "...1234.."
         ".5......."
         "..6......"
         "7........"
         "8........"
         "........."
         "........5"
         ".......48"
         "...345.12",
         {{0, 0, 9}, {0, 8, 6}, {7, 0, 5}, {8, 0, 6}}},
        {"nothing forced on an empty board", std::string(81, '.'), {}},
    };
    for (const Case& rule : cases) {
        SCOPED_TRACE(rule.rule);
        // The expected board is the given one with each forced digit written in, so every case
        // states the whole result of one sweep.
        std::string expected = rule.board;
        for (const Placement& p : rule.placed)
            expected[p.r * 9 + p.c] = static_cast<char>('0' + p.d);
        std::int32_t counter = 0;
        TGridData record = recordOf(rule.board, counter);
        // A sweep reports whether it placed anything, so on the empty board it must return false.
        EXPECT_EQ(record.PropagatePass(), !rule.placed.empty());
        EXPECT_EQ(lineOf(record.Cells), expected);
        // Building a fresh record from the expected line gives the candidate flags that the placed
        // digits imply; the swept record must match it exactly.
        EXPECT_TRUE(test::sameFlags(record, recordOf(expected, counter)))
            << "every placed digit is struck from its peers";
        EXPECT_EQ(counter, 0) << "a sweep is not a propagation run";
    }
}

// On a full board a sweep places nothing, yet Propagate still succeeds and counts one run. Solve,
// with the counter reset, also needs only that one run.
TEST(SearchSolver, FullBoardPropagatesInOneRun) {
    std::int32_t counter = 0;
    TGridData record = recordOf(test::SolvedGrid, counter);
    EXPECT_FALSE(record.PropagatePass());
    EXPECT_TRUE(record.Propagate());
    EXPECT_EQ(counter, 1);
    counter = 0;
    EXPECT_TRUE(record.Solve());
    EXPECT_EQ(counter, 1);
}

// Seeding makes Build repeatable. Rebuilding the puzzle from its line gives Solve a fresh record,
// and one run means singles alone fill it with the grid Build reported in full.
TEST(SearchSolver, GeneratedPuzzleSolvesInOnePropagationRun) {
    random::seed(11);
    std::int32_t counter = 0;
    TGridData built(2, counter, 20);
    TGridData::CellArray full;
    built.Build(RemovalAttempts(3), &full);

    TGridData record = recordOf(lineOf(built.Cells), counter);
    counter = 0;
    EXPECT_TRUE(record.Solve());
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(lineOf(record.Cells), lineOf(full));
}

// Whatever the depth, even 0 or below, the empty cell (8, 0) ends the search after its first run,
// before any trial copy is made.
TEST(SearchSolver, DeadEndStopsBeforeAnyTrial) {
    for (const int depth : {2, 1, 0, -1}) {
        SCOPED_TRACE(depth);
        std::int32_t counter = 0;
        TGridData record = recordOf(DeadEnd, counter, depth, 5000);
        EXPECT_FALSE(record.Solve());
        EXPECT_EQ(counter, 1) << "one propagation run, no trial copies";
    }
    std::int32_t counter = 0;
    TGridData record = recordOf(DeadEnd, counter);
    EXPECT_FALSE(record.Propagate());
}

// With limit 0 the counter's step from 0 to 1 is the only run allowed: a second Propagate, with 1
// above 0, changes nothing. An easy puzzle still solves, because singles finish it within that one
// run.
TEST(SearchSolver, LimitZeroAllowsOneRunOnly) {
    std::int32_t counter = 0;
    TGridData hard = recordOf(test::ArtoInkala, counter, 2, 0);
    EXPECT_FALSE(hard.Solve());
    EXPECT_EQ(counter, 1);
    EXPECT_FALSE(hard.Propagate());
    EXPECT_EQ(counter, 1);

    random::seed(3);
    TGridData built(2, counter, 20);
    built.Build(RemovalAttempts(2));
    TGridData easy = recordOf(lineOf(built.Cells), counter, 2, 0);
    counter = 0;
    EXPECT_TRUE(easy.Solve());
}

// Setting the counter above the limit after building means Propagate must refuse at once: no run
// is counted and no flag or cell changes. Solve then fails and leaves the cells as they were.
TEST(SearchSolver, CounterAboveLimitRefusesWithoutTouchingTheRecord) {
    std::int32_t counter = 0;
    TGridData record = recordOf(test::ArtoInkala, counter, 2, 100);
    counter = 101;
    const TGridData before = record;
    EXPECT_FALSE(record.Propagate());
    EXPECT_EQ(counter, 101);
    EXPECT_TRUE(test::sameRecord(before, record));
    EXPECT_FALSE(record.Solve());
    EXPECT_EQ(std::memcmp(before.Cells, record.Cells, sizeof record.Cells), 0);
}

// Singles place nothing on an empty board, and two levels of trials use up the budget; the record
// keeps no digit from any trial.
TEST(SearchSolver, EmptyBoardIsBeyondTwoTrialPlacements) {
    std::int32_t counter = 0;
    TGridData record(2, counter, 5000);
    EXPECT_FALSE(record.Solve());
    EXPECT_GT(counter, 5000);
    EXPECT_EQ(lineOf(record.Cells), std::string(81, '.')) << "a failed search leaves no trial";
}

// Two fresh records of each puzzle must agree in outcome, in run count and in cells. Runs never
// exceed 5001, and at least one puzzle must be solved so that the checks on cells are exercised.
TEST(SearchSolver, SolutionsAreValidAndRepeatable) {
    int solvedByEngine = 0;
    for (const std::string& puzzle : test::hardPuzzles()) {
        std::int32_t counter = 0;
        TGridData first = recordOf(puzzle, counter);
        const bool ok = first.Solve();
        std::int32_t counter2 = 0;
        TGridData second = recordOf(puzzle, counter2);
        EXPECT_EQ(second.Solve(), ok);
        EXPECT_EQ(counter, counter2);
        EXPECT_LE(counter, 5001);
        if (!ok)
            continue;
        ++solvedByEngine;
        EXPECT_TRUE(test::solves(puzzle, lineOf(first.Cells)));
        EXPECT_EQ(lineOf(first.Cells), lineOf(second.Cells));
    }
    EXPECT_GT(solvedByEngine, 0);
}

TEST(SearchSolver, FirstCompletingPlacementWins) {
    // A full grid without the rectangle (0,1)=9 (2,1)=3 (0,4)=3 (2,4)=9: singles
    // cannot choose between the two ways to fill it, so the first trial in
    // column order, cell (0, 1) with its smaller candidate 3, decides.
    std::string puzzle = test::SolvedGrid;
    for (const int i : {1 * 9 + 0, 1 * 9 + 2, 4 * 9 + 0, 4 * 9 + 2})
        puzzle[i] = '.';
    std::int32_t counter = 0;
    TGridData record = recordOf(puzzle, counter);
    ASSERT_TRUE(record.Solve());
    EXPECT_EQ(record.Cells[0][1], 3);
    EXPECT_EQ(record.Cells[2][1], 9);
    EXPECT_EQ(record.Cells[0][4], 9);
    EXPECT_EQ(record.Cells[2][4], 3);
    // One run finds no single; the first trial, 3 at (0, 1), then completes the board in
    // propagation, giving two runs in all.
    EXPECT_EQ(counter, 2) << "its own run and the first trial";
    EXPECT_TRUE(test::solves(std::string(81, '.'), lineOf(record.Cells)));
}

} // namespace
} // namespace malvor
