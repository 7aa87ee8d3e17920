// "Preencher notas": every empty cell's notes become the digits its row,
// column and box leave free, judged here by the rules alone; one Anular
// takes the whole fill back and Repetir brings it again.
#include "tests/support/AccessibleDriver.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/SingleBoards.h"
#include "tests/support/SinglesChecker.h"

namespace malvor {
namespace {

class FillNotes : public test::PlayerTest {
protected:
    void fill() {
        ASSERT_TRUE(test::activateAccessible(&form(), QStringLiteral("Preencher notas"),
                                             QAccessible::MenuItem))
            << test::accessibleTree(&form()).join(u'\n').toStdString();
    }
    // What the rules leave for every cell, as note bits: none for a filled cell.
    static std::array<quint16, 81> expected(const std::string& board) {
        const test::rules::Grid grid = test::rules::gridOf(board);
        std::array<quint16, 81> notes{};
        for (int i = 0; i < 81; ++i)
            for (int d = 1; d <= 9 && grid[size_t(i)] == 0; ++d)
                if (test::rules::allowed(grid, i, d))
                    notes[size_t(i)] |= quint16(1u << d);
        return notes;
    }
    std::array<quint16, 81> notesNow() {
        std::array<quint16, 81> notes{};
        for (int i = 0; i < 81; ++i)
            notes[size_t(i)] = board().notes(i % 9, i / 9);
        return notes;
    }
};

TEST_F(FillNotes, GivesEveryEmptyCellTheDigitsTheRulesLeaveAsOneStep) {
    // (8, 0) sees all nine digits: it gets no note at all.
    const std::string deadEnd =
        "12345678." + std::string(27, '.') + "........9" + std::string(36, '.');
    struct Case {
        const char* name;
        std::string givens;
        // The player's own digits over the givens: digit, column, row.
        std::vector<std::tuple<int, int, int>> typed;
    };
    // Every fourth digit of a solution given.
    std::string sparse = test::Solution;
    for (size_t i = 0; i < 81; ++i)
        if (i % 4 != 0)
            sparse[i] = '.';
    const Case cases[] = {
        {"empty board", std::string(81, '.'), {}},
        // The first repeats the given beside it, breaking the rules: it still counts.
        {"puzzle with the player's digits",
         sparse,
         {{test::Solution[0] - '0', 1, 0}, {test::Solution[2] - '0', 2, 0}}},
        {"a cell no digit fits", deadEnd, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        keepArmed();
        type(c.givens);
        form().setLockEnabled(true);
        key(Qt::CTRL | Qt::Key_B);
        for (const auto& [digit, col, row] : c.typed)
            place(digit, col, row);
        // Notes the fill must replace: one the rules forbid, one they allow.
        int open = 0;
        while (board().cellNumber(open % 9, open / 9) != 0)
            ++open;
        pencil(open % 9, open / 9, {1, 2, 3, 4, 5, 6, 7, 8, 9});
        const std::string digits = line();
        const BoardModel::State before = board().state();

        fill();
        EXPECT_EQ(line(), digits);
        EXPECT_EQ(notesNow(), expected(digits));
        for (int i = 0; i < 81; ++i) {
            EXPECT_EQ(board().locked(i % 9, i / 9), before[size_t(i)].locked) << i;
            EXPECT_EQ(board().colour(i % 9, i / 9), before[size_t(i)].colour) << i;
        }
        const BoardModel::State filled = board().state();

        // One step back gives the notes as they were, one forward the fill.
        undoKey();
        EXPECT_EQ(board().state(), before);
        redoKey();
        EXPECT_EQ(board().state(), filled);
        ASSERT_TRUE(
            test::activateAccessible(&form(), QStringLiteral("Anular"), QAccessible::MenuItem));
        EXPECT_EQ(board().state(), before);
        ASSERT_TRUE(
            test::activateAccessible(&form(), QStringLiteral("Repetir"), QAccessible::MenuItem));
        EXPECT_EQ(board().state(), filled);
    }
}

} // namespace
} // namespace malvor
