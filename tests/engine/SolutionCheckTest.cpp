#include "engine/SolutionCheck.h"

#include "EngineTestSupport.h"

namespace malvor {
namespace {

// Filled as [i % 9][i / 9], which puts a row-by-row line into column-first order; '.' becomes 0.
CheckValues valuesOf(const std::string& line) {
    CheckValues values{};
    for (int i = 0; i < 81; ++i)
        values[i % 9][i / 9] = line[i] == '.' ? 0 : line[i] - '0';
    return values;
}

std::string okLine(int k) {
    const std::string d(1, static_cast<char>('0' + k));
    return "L" + d + ": OK!    C" + d + ": OK!    Q" + d + ": OK!";
}

TEST(SolutionCheck, SolvedBoardIsOkEverywhere) {
    const auto lines = CheckSolution(valuesOf(test::SolvedGrid));
    for (int k = 1; k <= 9; ++k)
        EXPECT_EQ(lines[k - 1], okLine(k));
    EXPECT_EQ(lines[0], "L1: OK!    C1: OK!    Q1: OK!");
}

TEST(SolutionCheck, EmptyBoardFailsEverywhere) {
    const auto lines = CheckSolution(valuesOf(std::string(81, '.')));
    EXPECT_EQ(lines[0], "L1:  X     C1:  X     Q1:  X ");
    for (int k = 2; k <= 9; ++k) {
        const std::string d(1, static_cast<char>('0' + k));
        EXPECT_EQ(lines[k - 1], "L" + d + ":  X     C" + d + ":  X     Q" + d + ":  X  ");
    }
}

TEST(SolutionCheck, MissingCentreCellFailsItsThreeUnits) {
    std::string line = test::SolvedGrid;
    line[4 * 9 + 4] = '.';
    const auto lines = CheckSolution(valuesOf(line));
    for (int k = 1; k <= 9; ++k) {
        if (k != 5) {
            EXPECT_EQ(lines[k - 1], okLine(k));
        }
    }
    EXPECT_EQ(lines[4], "L5:  X     C5:  X     Q5:  X  ");
}

TEST(SolutionCheck, SwappedCellsInARowFailTheirColumnsAndBoxes) {
    // Row 0 columns 1 and 4 (boxes 1 and 2) swapped: the row stays correct.
    std::string line = test::SolvedGrid;
    // Columns 1 and 4 of row 0 lie in boxes 1 and 2, so columns 2 and 5 and those boxes fail while
    // row 1 and box 5 pass.
    std::swap(line[1], line[4]);
    const auto lines = CheckSolution(valuesOf(line));
    EXPECT_EQ(lines[0], "L1: OK!    C1: OK!    Q1:  X ");
    EXPECT_EQ(lines[1], "L2: OK!    C2:  X     Q2:  X  ");
    EXPECT_EQ(lines[4], "L5: OK!    C5:  X     Q5: OK!");
    for (const int k : {3, 4, 6, 7, 8, 9})
        EXPECT_EQ(lines[k - 1], okLine(k));
}

} // namespace
} // namespace malvor
