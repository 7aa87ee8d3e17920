// Hints judged by the rules' own model: the cell a hint names is empty, and
// the rule it names really decides that digit there on the board it was given.
#include "engine/Hint.h"

#include "EngineTestSupport.h"
#include "engine/Random.h"
#include "tests/support/SingleBoards.h"
#include "tests/support/SinglesChecker.h"

#include <set>
#include <vector>

namespace malvor {
namespace {

namespace rules = test::rules;

struct Cell {
    int col, row;
};

HintBoard hintBoardOf(const std::string& line, const std::vector<Cell>& closed = {}) {
    const rules::Grid grid = rules::gridOf(line);
    HintBoard board;
    for (int i = 0; i < 81; ++i)
        board.values[i % 9][i / 9] = grid[i];
    for (const Cell& cell : closed)
        board.closed[cell.col][cell.row] = true;
    return board;
}

std::set<int> allowedDigits(const rules::Grid& grid, int i) {
    std::set<int> digits;
    for (int d = 1; d <= 9; ++d)
        if (rules::allowed(grid, i, d))
            digits.insert(d);
    return digits;
}

// The rules' units are rows 0..8, columns 9..17, boxes 18..26.
int unitOf(HintRule rule, int col, int row) {
    switch (rule) {
    case HintRule::OnlyPlaceInColumn:
        return 9 + col;
    case HintRule::OnlyPlaceInRow:
        return row;
    default:
        return 18 + row / 3 * 3 + col / 3;
    }
}

// What the hint claims, checked against the rules alone.
::testing::AssertionResult rulesAgree(const std::string& line, const Hint& hint) {
    const rules::Grid grid = rules::gridOf(line);
    if (hint.col < 0 || hint.col > 8 || hint.row < 0 || hint.row > 8)
        return ::testing::AssertionFailure() << "no cell at " << hint.col << "," << hint.row;
    const int i = hint.row * 9 + hint.col;
    const bool agree =
        hint.rule == HintRule::OnlyCandidate
            ? rules::onlyCandidate(grid, i, hint.digit)
            : rules::onlyPlace(grid, unitOf(hint.rule, hint.col, hint.row), i, hint.digit);
    if (!agree)
        return ::testing::AssertionFailure() << "the rule does not decide " << hint.digit << " at "
                                             << hint.col << "," << hint.row;
    return ::testing::AssertionSuccess();
}

// Boards row by row. Each names the step the hint must take; the cases that
// hold more than one single show the order the rules are tried in.
TEST(Hint, NamesTheFirstSingleOnCraftedBoards) {
    struct Case {
        const char* what;
        std::string board;
        std::vector<Cell> closed;
        Cell cell;
        int digit;
        HintRule rule;
    };
    const Case cases[] = {
        {"only candidate: (4, 4) sees 1 to 8",
         test::NakedSingleBoard,
         {},
         {4, 4},
         9,
         HintRule::OnlyCandidate},
        {"only place in a column",
         test::ColumnSingleBoard,
         {},
         {0, 0},
         1,
         HintRule::OnlyPlaceInColumn},
        {"only place in a row", test::RowSingleBoard, {}, {0, 0}, 1, HintRule::OnlyPlaceInRow},
        {"only place in a box", test::BoxSingleBoard, {}, {0, 0}, 1, HintRule::OnlyPlaceInBox},
        // A box single at (2, 8) lies earlier on the board than the naked one.
        {"a cell's only candidate before any only place",
         ".9....3....2....6.............9..5...7.....1..........8.7.....4.2..7..9545......2",
         {},
         {7, 6},
         3,
         HintRule::OnlyCandidate},
        // (8, 2) comes first row by row, (7, 4) column by column.
        {"only candidates column by column",
         "..............731...7..9.6..1..3.745...........5...982....7.....6..........8....4",
         {},
         {7, 4},
         3,
         HintRule::OnlyCandidate},
        {"a locked empty cell is passed over",
         "..............731...7..9.6..1..3.745...........5...982....7.....6..........8....4",
         {{7, 4}},
         {8, 2},
         8,
         HintRule::OnlyCandidate},
        // A column single for 4 lies in an earlier unit than the box single for 1.
        {"digit by digit before unit by unit",
         "..2..68.........43.9...3..2.....7..9..41..................6.3.4..6.25...8...392..",
         {},
         {5, 6},
         1,
         HintRule::OnlyPlaceInBox},
        {"for one digit columns before rows",
         "2.....8.75.........4..9......1..5..4.....8.936....7..5..9..2....3..7.............",
         {},
         {0, 3},
         9,
         HintRule::OnlyPlaceInColumn},
        {"for one digit rows before boxes",
         ".7....6...............64.177...152......4...........742..3......6.4........1.9..3",
         {},
         {7, 8},
         6,
         HintRule::OnlyPlaceInRow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.board.size(), 81u);
        ASSERT_TRUE(rules::breaksNoRule(rules::gridOf(c.board)));
        const Hint hint = FindHint(hintBoardOf(c.board, c.closed));
        ASSERT_EQ(hint.outcome, HintOutcome::Found);
        EXPECT_EQ(hint.col, c.cell.col);
        EXPECT_EQ(hint.row, c.cell.row);
        EXPECT_EQ(hint.digit, c.digit);
        EXPECT_EQ(hint.rule, c.rule);
        EXPECT_TRUE(rulesAgree(c.board, hint));
    }
}

// Why the rules leave nothing to place: checked from the rules' model.
bool deadByTheRules(const rules::Grid& grid) {
    for (int i = 0; i < 81; ++i)
        if (grid[i] == 0 && allowedDigits(grid, i).empty())
            return true;
    for (int u = 0; u < 27; ++u)
        for (int d = 1; d <= 9; ++d) {
            bool place = false;
            for (int k = 0; k < 9; ++k) {
                const int i = rules::unitCell(u, k);
                place = place || grid[i] == d || (grid[i] == 0 && rules::allowed(grid, i, d));
            }
            if (!place)
                return true;
        }
    return false;
}

TEST(Hint, ErrorsComeBeforeAnyStepAndNoStepIsMadeUp) {
    const std::string single = test::NakedSingleBoard; // (4, 4) may take only 9
    std::string clash = single;
    clash[8] = '4'; // a second 4 in row 0
    std::string lostCell = single;
    lostCell[3 * 9 + 5] = '9'; // (4, 4) now sees all nine digits
    // Row 0 cannot take 1 anywhere (box 0 holds it), though each of its empty
    // cells still takes 8 or 9.
    const std::string lostDigit = "...234567"
                                  "1........" +
                                  std::string(63, '.');
    std::string fullWithClash = test::SolvedGrid;
    std::swap(fullWithClash[0], fullWithClash[1]);
    struct Case {
        const char* what;
        std::string board;
        std::vector<Cell> closed;
        HintOutcome outcome;
    };
    const Case cases[] = {
        {"a digit twice in a row, a single elsewhere", clash, {}, HintOutcome::Clash},
        {"a full board with a clash", fullWithClash, {}, HintOutcome::Clash},
        {"an empty cell without a digit left", lostCell, {}, HintOutcome::DeadEnd},
        {"a row without a place for a digit", lostDigit, {}, HintOutcome::DeadEnd},
        {"a full board", test::SolvedGrid, {}, HintOutcome::Full},
        {"an empty board", std::string(81, '.'), {}, HintOutcome::NoSingle},
        {"a puzzle that needs more than singles", test::ArtoInkala, {}, HintOutcome::NoSingle},
        {"the only single in a locked cell", single, {{4, 4}}, HintOutcome::NoSingle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.board.size(), 81u);
        const rules::Grid grid = rules::gridOf(c.board);
        switch (c.outcome) {
        case HintOutcome::Clash:
            ASSERT_FALSE(rules::breaksNoRule(grid));
            break;
        case HintOutcome::DeadEnd:
            ASSERT_TRUE(rules::breaksNoRule(grid));
            ASSERT_TRUE(deadByTheRules(grid));
            break;
        case HintOutcome::NoSingle:
            // The locked cell's single is the only one the rules find.
            if (c.closed.empty()) {
                ASSERT_EQ(rules::lineOf(rules::fillBySingles(grid)), c.board);
            }
            break;
        default:
            break;
        }
        const Hint hint = FindHint(hintBoardOf(c.board, c.closed));
        EXPECT_EQ(hint.outcome, c.outcome);
    }
}

// Asked again and again, hints take a generated puzzle to the grid that the
// rules' singles reach, every step one the rules agree with.
TEST(Hint, StepByStepReachesTheGridSinglesReach) {
    for (int level = 0; level <= 3; ++level) {
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(::testing::Message() << "level " << level << ", seed " << seed);
            random::seed(seed);
            std::int32_t counter = 0;
            TGridData record(2, counter, 20);
            record.Build(RemovalAttempts(level));
            std::string board = test::lineOf(record.Cells);
            const std::string reached = rules::lineOf(rules::fillBySingles(rules::gridOf(board)));
            for (;;) {
                const Hint hint = FindHint(hintBoardOf(board));
                if (hint.outcome != HintOutcome::Found) {
                    EXPECT_EQ(hint.outcome, HintOutcome::Full);
                    break;
                }
                ASSERT_TRUE(rulesAgree(board, hint)) << board;
                board[hint.row * 9 + hint.col] = static_cast<char>('0' + hint.digit);
            }
            EXPECT_EQ(board, reached);
        }
    }
}

// The hint the player gets never builds on a mistake: the player's digits
// (open cells) are judged against the givens' one solution, known here
// independently (test::Solution); a puzzle without one solution says so.
TEST(Hint, CheckedHintNamesTheFirstWrongDigitAndNeverBuildsOnIt) {
    const std::string& puzzle = test::UniqueColumnSingleBoard;
    ASSERT_EQ(rules::countSolutions(rules::gridOf(puzzle)), 1);
    std::vector<Cell> givens;
    for (int i = 0; i < 81; ++i)
        if (puzzle[size_t(i)] != '.')
            givens.push_back({i % 9, i / 9});
    // The player's board: the puzzle with the open cells `digits` says.
    const auto played = [&](const std::vector<std::pair<int, char>>& digits) {
        std::string board = puzzle;
        for (const auto& [i, d] : digits)
            board[size_t(i)] = d;
        return board;
    };
    // Open cells, row by row, and a digit for each that the solution lacks
    // and that clashes with nothing on the puzzle.
    std::vector<std::pair<int, char>> wrong;
    for (int i = 0; i < 81 && wrong.size() < 2; ++i)
        for (int d = 1; d <= 9; ++d)
            if (puzzle[size_t(i)] == '.' && test::Solution[size_t(i)] - '0' != d &&
                rules::allowed(rules::gridOf(puzzle), i, d)) {
                wrong.push_back({i, char('0' + d)});
                break;
            }
    ASSERT_EQ(wrong.size(), 2u);
    const int first = wrong[0].first;
    const int last = 80;
    ASSERT_EQ(puzzle[last], '.');
    // A wrong digit in the last cell that clashes with a given of its row.
    const char clashing = puzzle[8 * 9 + 4];
    ASSERT_NE(clashing, '.');
    std::string full = test::Solution;
    struct Case {
        const char* what;
        std::string board;
        HintOutcome outcome;
        int cell; // the cell named, -1 for none
    };
    const Case cases[] = {
        {"right digits only", played({{first, test::Solution[size_t(first)]}}), HintOutcome::Found,
         -2},
        {"two wrong digits: the first, row by row", played({wrong[1], wrong[0]}),
         HintOutcome::Wrong, first},
        {"a wrong digit that clashes with a given", played({{last, clashing}}), HintOutcome::Wrong,
         last},
        {"every digit right", full, HintOutcome::Full, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Hint hint = CheckedHint(hintBoardOf(c.board, givens));
        EXPECT_EQ(hint.outcome, c.outcome);
        if (c.outcome == HintOutcome::Wrong) {
            EXPECT_EQ(hint.row * 9 + hint.col, c.cell);
            EXPECT_EQ(hint.digit, c.board[size_t(c.cell)] - '0');
        }
        if (c.outcome == HintOutcome::Found) {
            EXPECT_TRUE(rulesAgree(c.board, hint));
            // And what it places is the solution's digit.
            EXPECT_EQ(hint.digit, test::Solution[size_t(hint.row * 9 + hint.col)] - '0');
        }
    }
}

TEST(Hint, CheckedHintSaysWhenThePuzzleHasNotOneSolution) {
    std::string deadCell = test::NakedSingleBoard;
    deadCell[3 * 9 + 5] = '9'; // (4, 4) sees every digit
    std::string clash = test::NakedSingleBoard;
    clash[8] = '4';
    const std::string lostDigit = "...234567"
                                  "1........" +
                                  std::string(63, '.');
    struct Case {
        const char* what;
        std::string board;
        bool locked; // every digit a given; else all typed, none closed
        HintOutcome outcome;
        Cell cell;
    };
    const Case cases[] = {
        {"several solutions, a single on the board",
         test::NakedSingleBoard,
         true,
         HintOutcome::ManySolutions,
         {-1, -1}},
        {"several solutions, typed",
         test::NakedSingleBoard,
         false,
         HintOutcome::ManySolutions,
         {-1, -1}},
        {"an empty cell no digit fits", deadCell, false, HintOutcome::DeadEnd, {4, 4}},
        {"a clash", clash, true, HintOutcome::Clash, {-1, -1}},
        {"a row without a place for a digit", lostDigit, true, HintOutcome::DeadEnd, {-1, -1}},
        {"an empty board", std::string(81, '.'), false, HintOutcome::ManySolutions, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Cell> closed;
        if (c.locked)
            for (int i = 0; i < 81; ++i)
                if (c.board[size_t(i)] != '.')
                    closed.push_back({i % 9, i / 9});
        const Hint hint = CheckedHint(hintBoardOf(c.board, closed));
        EXPECT_EQ(hint.outcome, c.outcome);
        EXPECT_EQ(hint.col, c.cell.col);
        EXPECT_EQ(hint.row, c.cell.row);
    }
    // The rules agree on the counts that are quick to make.
    EXPECT_EQ(rules::countSolutions(rules::gridOf(test::NakedSingleBoard)), 2);
    EXPECT_EQ(rules::countSolutions(rules::gridOf(deadCell)), 0);
}

} // namespace
} // namespace malvor
