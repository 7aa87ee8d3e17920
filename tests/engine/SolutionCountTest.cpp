// The count of a board's solutions, judged by a model of the rules that
// shares nothing with the engine.
#include "engine/SolutionCount.h"

#include "tests/engine/EngineTestSupport.h"
#include "tests/support/SingleBoards.h"
#include "tests/support/SinglesChecker.h"

#include <gtest/gtest.h>

namespace malvor {
namespace {

std::array<std::uint8_t, 81> cellsOf(const std::string& line) {
    std::array<std::uint8_t, 81> cells{};
    for (int i = 0; i < 81; ++i)
        cells[std::size_t(i)] =
            line[std::size_t(i)] == '.' ? 0 : std::uint8_t(line[std::size_t(i)] - '0');
    return cells;
}

std::string without(std::string line, std::initializer_list<int> cells) {
    for (const int i : cells)
        line[std::size_t(i)] = '.';
    return line;
}

TEST(SolutionCount, AgreesWithTheRulesOnBoardsOfNoneOneAndMany) {
    const std::string& s = test::Solution;
    std::string clash = without(s, {0});
    clash[1] = s[9]; // the digit under it, now twice in its box
    std::string dead = std::string("12345678.") + std::string(8, '.') + "9" + std::string(63, '.');
    // Every third cell open: still one solution, or two, as the model finds.
    std::string sparse = s;
    for (int i = 0; i < 81; i += 3)
        sparse[std::size_t(i)] = '.';
    const std::string cases[] = {
        s,
        without(s, {0, 40, 80}),
        sparse,
        test::UniqueNakedSingleBoard,
        std::string(81, '.'),
        s.substr(0, 1) + std::string(80, '.'),
        dead,
        clash,
    };
    for (const std::string& board : cases) {
        SCOPED_TRACE(board);
        const int model = test::rules::countSolutions(test::rules::gridOf(board));
        EXPECT_EQ(CountSolutionsUpTo(cellsOf(board), 2, 1000000), model);
        EXPECT_EQ(CountSolutionsUpTo(cellsOf(board), 1, 1000000), std::min(model, 1));
    }
}

TEST(SolutionCount, FindsTheOneSolutionOfEachHardPuzzleAndProvesTheTrapHasNone) {
    // Each of these has one solution, as their collections publish.
    for (const std::string& puzzle : test::hardPuzzles())
        EXPECT_EQ(CountSolutionsUpTo(cellsOf(puzzle), 2, 1000000), 1) << puzzle;
    const std::string trap =
        ".....5.8....6.1.43..........1.5........1.6...3.......553.....61........4.........";
    EXPECT_EQ(CountSolutionsUpTo(cellsOf(trap), 2, 1000000), 0);
    // Too few steps to settle it: unknown, never a guess.
    EXPECT_EQ(CountSolutionsUpTo(cellsOf(trap), 2, 10), -1);
}

} // namespace
} // namespace malvor
