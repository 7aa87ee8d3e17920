// The search against its rules written out plainly on the record's public
// operations: every trial propagated in full, nothing known in advance. The
// engine's search may skip work it knows the outcome of, but never so that the
// result, the runs it counts or the record it leaves differ.
#include "EngineTestSupport.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace malvor {
namespace {

bool deadEnd(const TGridData& record) {
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            if (record.Filled(c, r))
                continue;
            bool any = false;
            for (int d = 1; d <= 9; ++d)
                any = any || record.Candidate(c, r, d);
            if (!any)
                return true;
        }
    return false;
}

TGridData trialOf(const TGridData& record, int c, int r, int d) {
    TGridData trial = TGridData::CreateCopy(record);
    trial.Cells[c][r] = d;
    trial.PlaceDigit(c, r, d);
    return trial;
}

bool plainSolve(TGridData& record) {
    if (record.Propagate())
        return true;
    if (record.Depth <= 0 || deadEnd(record))
        return false;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            for (int d = 1; d <= 9; ++d) {
                if (!record.Candidate(c, r, d))
                    continue;
                TGridData trial = trialOf(record, c, r, d);
                if (trial.Propagate()) {
                    record.CopyFrom(trial);
                    return true;
                }
                if (*record.Counter > record.Limit)
                    return false;
            }
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            for (int d = 1; d <= 9; ++d) {
                if (!record.Candidate(c, r, d))
                    continue;
                TGridData trial = trialOf(record, c, r, d);
                if (plainSolve(trial)) {
                    record.CopyFrom(trial);
                    return true;
                }
            }
    return false;
}

// Both searches from the same record; the same outcome in every respect.
void expectSameSearch(const TGridData& start) {
    std::int32_t engineRuns = *start.Counter;
    std::int32_t plainRuns = *start.Counter;
    TGridData engine = TGridData::CreateCopy(start);
    engine.Depth = start.Depth;
    engine.Counter = &engineRuns;
    TGridData plain = TGridData::CreateCopy(start);
    plain.Depth = start.Depth;
    plain.Counter = &plainRuns;

    const bool solved = plainSolve(plain);
    EXPECT_EQ(engine.Solve(), solved);
    EXPECT_EQ(engineRuns, plainRuns);
    EXPECT_EQ(engine.Depth, plain.Depth);
    EXPECT_EQ(std::memcmp(engine.Cells, plain.Cells, sizeof engine.Cells), 0)
        << test::lineOf(engine.Cells) << "\n"
        << test::lineOf(plain.Cells);
    EXPECT_TRUE(test::sameFlags(engine, plain));
}

// A full grid with its top row's 1 turned into a second 8, and without the
// four cells of a rectangle whose two digits can swap: only a trial completes
// the board, around the clash. Row 0 and column 1 are full without a 1.
const std::string ClashAndRectangle =
    "882753649943682175675491283.54.37896369845721.87.69534521974368438526917796318452";
// The same grid without a clash, and without such a rectangle: two solutions.
const std::string TwoSolutions =
    "8..7536499436821756754912831542378963698457212871695345..974368438526917796318452";

TEST(PlainSearch, SameOutcomeRunsAndRecordOnOddAndHardBoards) {
    const std::vector<std::string> hard = test::hardPuzzles();
    struct Case {
        const char* what;
        std::string line;
        int depth;
        int limit;
    };
    const Case cases[] = {
        {"a puzzle the search completes late", hard[1], 2, 5000},
        {"the same with a budget that ends just before", hard[1], 2, 3000},
        {"a puzzle beyond the budget", hard[0], 2, 5000},
        {"no budget after the first run", hard[0], 2, 0},
        {"a budget that runs out in the trials", hard[0], 2, 57},
        {"a budget that runs out in a deeper trial phase", hard[0], 2, 640},
        {"one level of trials", hard[0], 1, 5000},
        {"three levels of trials", hard[6], 3, 700},
        {"two solutions", TwoSolutions, 2, 5000},
        {"a clash the search completes around", ClashAndRectangle, 2, 5000},
        {"no solution without a clash", std::string("1").append(hard[0], 1), 2, 5000},
        {"many solutions", std::string("5").append(80, '.'), 2, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::int32_t counter = 0;
        expectSameSearch(test::recordOf(c.line, counter, c.depth, c.limit));
    }
}

TEST(PlainSearch, SameOutcomeRunsAndRecordFromRandomStarts) {
    // Starts as the generator makes them: 50 random tries, a digit placed
    // where it is still a candidate; with the generator's budget.
    std::mt19937 draw(2026);
    std::uniform_int_distribution<int> nine(0, 8);
    for (int start = 0; start < 24; ++start) {
        SCOPED_TRACE(start);
        std::int32_t counter = 0;
        TGridData record(2, counter, 2000);
        for (int k = 0; k < 50; ++k) {
            const int c = nine(draw);
            const int r = nine(draw);
            const int d = nine(draw) + 1;
            if (record.Candidate(c, r, d)) {
                record.Cells[c][r] = d;
                record.PlaceDigit(c, r, d);
            }
        }
        expectSameSearch(record);
    }
}

} // namespace
} // namespace malvor
