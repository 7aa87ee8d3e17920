/*
 * Runs SolvePuzzle on in-memory boards built from puzzle lines and checks what it returns, the
 * board it leaves, both status panels, the messages it posts and the solveSucceeded flag it gets
 * by reference. Each case sets that flag first, so it can tell a path that writes the flag from
 * one that leaves it alone.
 */
#include "EngineTestSupport.h"
#include "engine/SolvePuzzle.h"

namespace malvor {
namespace {

TEST(SolveRoutine, SolvesEveryHardPuzzle) {
    for (const std::string& puzzle : test::hardPuzzles()) {
        MemoryBoard board = test::boardOf(puzzle);
        bool solveSucceeded = false;
        // ASSERT stops the loop at the first unsolved puzzle, which the streamed line names.
        ASSERT_EQ(SolvePuzzle(board, solveSucceeded), SolveOutcome::Solved) << puzzle;
        EXPECT_TRUE(test::solves(puzzle, board.toLine()));
        EXPECT_EQ(board.status[0], "Pronto");
        EXPECT_EQ(board.status[1], "Resolvido");
        EXPECT_TRUE(board.messages.empty());
    }
}

// The flag belongs to the set-based solver: a solve the engine finishes keeps
// whatever the last run of that solver left there.
TEST(SolveRoutine, EngineSolutionLeavesTheSetSolversFlagAlone) {
    std::string puzzle = test::SolvedGrid;
    // Indices 0, 10, 20, 40 and 80 lie in rows 0, 1, 2, 4 and 8, so each blank is the only one in
    // its row and the engine's search fills it.
    for (const int i : {0, 10, 20, 40, 80})
        puzzle[i] = '.';
    // Both starting values are tried, so an untouched flag cannot pass by matching the result.
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before);
        MemoryBoard board = test::boardOf(puzzle);
        bool solveSucceeded = before;
        EXPECT_EQ(SolvePuzzle(board, solveSucceeded), SolveOutcome::Solved);
        EXPECT_EQ(solveSucceeded, before);
        EXPECT_EQ(board.toLine(), test::SolvedGrid);
        EXPECT_EQ(board.text(0, 0), "8");
        EXPECT_EQ(board.repaints, 0) << "the set-based solver did not run";
    }
}

TEST(SolveRoutine, ClashIsAnErrorEvenWhenTheSearchCouldFillTheBoard) {
    // A full board with two 9s in row 0: the engine search would call it solved.
    std::string clash = test::SolvedGrid;
    clash[0] = '9';
    // The second line is two 5s side by side in row 0 on an otherwise empty board.
    for (const std::string& line : {clash, std::string("55") + std::string(79, '.')}) {
        MemoryBoard board = test::boardOf(line);
        const std::string before = board.toLine();
        bool solveSucceeded = true; // an earlier solve succeeded
        EXPECT_EQ(SolvePuzzle(board, solveSucceeded), SolveOutcome::Conflict);
        EXPECT_FALSE(solveSucceeded);
        ASSERT_EQ(board.messages.size(), 1u);
        EXPECT_TRUE(board.messages[0].error);
        EXPECT_EQ(board.messages[0].text, "O puzzle tem erros!");
        // The board is compared with its line from before the call, so no cell may change.
        EXPECT_EQ(board.toLine(), before);
        EXPECT_EQ(board.status[1], " ");
        EXPECT_EQ(board.status[0], "Pronto");
    }
}

TEST(SolveRoutine, NoSolutionEndsWithTheMessageAndABlankSecondPanel) {
    std::string line = test::ArtoInkala;
    line[1] = '2';
    MemoryBoard board = test::boardOf(line);
    bool solveSucceeded = true;
    EXPECT_EQ(SolvePuzzle(board, solveSucceeded), SolveOutcome::NoSolution);
    EXPECT_FALSE(solveSucceeded);
    ASSERT_EQ(board.messages.size(), 1u);
    EXPECT_EQ(board.messages[0].text, "Não consigo encontrar uma solução!");
    EXPECT_EQ(board.toLine(), line);
    EXPECT_EQ(board.status[1], " ");
    EXPECT_EQ(board.status[0], "Pronto");
}

TEST(SolveRoutine, LoaderRefusalTouchesNoStatus) {
    MemoryBoard board = test::boardOf(test::ArtoInkala);
    // Cell 5,5 gets text that is no digit, and the loader refuses it before any solve.
    board.setText(5, 5, "x");
    bool solveSucceeded = true;
    EXPECT_EQ(SolvePuzzle(board, solveSucceeded), SolveOutcome::Rejected);
    EXPECT_TRUE(solveSucceeded);
    ASSERT_EQ(board.messages.size(), 1u);
    EXPECT_FALSE(board.messages[0].error);
    EXPECT_EQ(board.messages[0].text, "Error: \"x\" is not an integer number");
    EXPECT_EQ(board.status[0], "");
    EXPECT_EQ(board.status[1], "");
}

} // namespace
} // namespace malvor
