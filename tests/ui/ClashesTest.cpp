// "Mostrar erros": a player's digit that repeats a digit of its row, column
// or box shows red at once; and when Sugestão or Resolver find the puzzle
// wrong, the clashing cells are marked the same way until the board changes.
#include "help/NoticeTexts.h"
#include "tests/support/Contrast.h"
#include "tests/support/PlayerFixture.h"

#include <QAction>

namespace malvor {
namespace {

const QColor Blue(0, 0, 255);

class Clashes : public test::PlayerTest {
protected:
    // The cells showing red ink, row by row: '#' red, '.' not.
    std::string red() {
        const QImage image = shot();
        std::string cells(81, '.');
        for (int i = 0; i < 81; ++i)
            if (inked(image, view()->cellRect(i % 9, i / 9), reddish))
                cells[size_t(i)] = '#';
        return cells;
    }
    static std::string cells(std::initializer_list<std::pair<int, int>> marked) {
        std::string line(81, '.');
        for (const auto& [col, row] : marked)
            line[size_t(row * 9 + col)] = '#';
        return line;
    }
    // Givens 5 at (0, 0) and 7 at (4, 4); the player's digits go round them.
    void givens() {
        keepArmed();
        place(5, 0, 0);
        place(7, 4, 4);
        key(Qt::CTRL | Qt::Key_B);
        ASSERT_TRUE(board().locked(4, 4));
    }
};

TEST_F(Clashes, ThePlayersClashingDigitsShowRedAtOnceWithTheOption) {
    EXPECT_FALSE(form().MostrarErros1->isChecked());
    EXPECT_EQ(stored(QStringLiteral("Erros")), "0");
    givens();
    place(5, 8, 0); // the given's row
    place(7, 4, 8); // the given's column
    place(3, 1, 1); // twice in the first box
    place(3, 2, 2);
    place(9, 6, 6); // alone
    const std::string clashing = cells({{8, 0}, {4, 8}, {1, 1}, {2, 2}});
    // Off, as the described game: no red anywhere.
    EXPECT_EQ(red(), std::string(81, '.'));

    form().MostrarErros1->trigger();
    EXPECT_EQ(stored(QStringLiteral("Erros")), "1");
    EXPECT_EQ(red(), clashing);
    // Heard as seen.
    EXPECT_EQ(cellName(8, 0), QStringLiteral("Linha 1, Coluna 9: 5, em conflito"));
    EXPECT_EQ(cellName(0, 0), QStringLiteral("Linha 1, Coluna 1: 5, dado"));
    EXPECT_EQ(cellName(6, 6), QStringLiteral("Linha 7, Coluna 7: 9"));
    // The givens keep their blue; the model's colours are the described ones.
    EXPECT_TRUE(inked(shot(), view()->cellRect(0, 0), bluish));
    EXPECT_EQ(board().colour(8, 0), QColor(Qt::black));

    // Mended, the red goes at once; a new clash shows at once.
    place(0, 8, 0);
    place(4, 2, 2);
    EXPECT_EQ(red(), cells({{4, 8}}));
    place(6, 7, 7);
    place(6, 7, 8);
    EXPECT_EQ(red(), cells({{4, 8}, {7, 7}, {7, 8}}));

    // Stored: the next start shows them too.
    restart();
    EXPECT_TRUE(form().MostrarErros1->isChecked());
}

TEST_F(Clashes, SugestaoAndResolverMarkTheClashingCellsUntilTheBoardChanges) {
    ASSERT_FALSE(form().MostrarErros1->isChecked());
    struct Command {
        const char* name;
        QKeyCombination keys;
        // Resolver says it in an error box, after taking the player's digits
        // off a locked puzzle: its clash is in a puzzle typed in. Sugestão
        // says it in the status bar, and a given in the clash is marked too:
        // it is half of the error.
        bool typed;
    };
    for (const Command& command :
         {Command{"Sugestão", Qt::Key_F6, false}, Command{"Resolver", Qt::Key_F5, true}}) {
        SCOPED_TRACE(command.name);
        restart();
        keepArmed();
        place(5, 0, 0);
        place(7, 4, 4);
        if (!command.typed)
            key(Qt::CTRL | Qt::Key_B);
        place(5, 3, 0); // (0, 0)'s row
        place(8, 6, 6);
        place(8, 7, 7); // twice in the last box
        ASSERT_EQ(red(), std::string(81, '.'));
        seam.messages.clear();
        key(command.keys);
        if (command.typed) {
            ASSERT_EQ(seam.messages.size(), 1u);
            EXPECT_EQ(seam.messages[0].text, QStringLiteral("O puzzle tem erros!"));
        } else {
            EXPECT_EQ(form().StatusText, QStringLiteral("O puzzle tem erros!"));
        }
        EXPECT_EQ(red(), cells({{0, 0}, {3, 0}, {6, 6}, {7, 7}}));
        EXPECT_TRUE(cellName(0, 0).endsWith(QStringLiteral(", em conflito")));
        // The board changes: the marks are gone.
        place(1, 8, 8);
        EXPECT_EQ(red(), std::string(81, '.'));
        EXPECT_FALSE(cellName(0, 0).endsWith(QStringLiteral(", em conflito")));
    }
}

// Text on everything it may lie on: both box shades, both with the tint.
TEST_F(Clashes, RedAndNotesAreReadableOnEveryShade) {
    const QColor band = view()->cellBackground(0, 0);
    const QColor plain = view()->cellBackground(3, 0);
    ASSERT_NE(plain, band);
    for (const QColor& under : {band, plain, BoardView::tinted(band), BoardView::tinted(plain)}) {
        SCOPED_TRACE(under.name().toStdString());
        EXPECT_GE(test::contrast(BoardView::clashColour(), under), 4.5);
        EXPECT_GE(test::contrast(BoardView::noteColour(), under), 4.5);
    }
    // Not taken for the givens' blue or the black of the player's digits.
    for (const QColor& ink : {Blue, QColor(Qt::black)})
        EXPECT_GE(std::abs(BoardView::clashColour().red() - ink.red()) +
                      std::abs(BoardView::clashColour().green() - ink.green()) +
                      std::abs(BoardView::clashColour().blue() - ink.blue()),
                  150);
}

// An empty cell whose row, column and box hold all nine digits is crossed
// out in the clash's red at once with the option on, heard so, and clean
// again as soon as a digit it sees goes.
TEST_F(Clashes, AnEmptyCellNoDigitFitsIsMarkedWhileItLasts) {
    struct Layout {
        const char* name;
        std::pair<int, int> dead;
        // digit, column, row; the last one placed closes the cell.
        std::vector<std::tuple<int, int, int>> digits;
    };
    const Layout layouts[] = {
        {"eight in the row, the ninth in the column",
         {8, 0},
         {{1, 0, 0},
          {2, 1, 0},
          {3, 2, 0},
          {4, 3, 0},
          {5, 4, 0},
          {6, 5, 0},
          {7, 6, 0},
          {8, 7, 0},
          {9, 8, 3}}},
        {"row, column and box together",
         {4, 4},
         {{1, 0, 4},
          {2, 8, 4},
          {3, 4, 0},
          {4, 4, 8},
          {5, 3, 3},
          {6, 5, 5},
          {7, 3, 5},
          {8, 1, 4},
          {9, 4, 1}}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        restart();
        keepArmed();
        if (form().MostrarErros1->isChecked())
            form().MostrarErros1->trigger();
        const auto [col, row] = layout.dead;
        const QString place =
            QStringLiteral("Linha %1, Coluna %2: vazio").arg(row + 1).arg(col + 1);
        for (const auto& [digit, c, r] : layout.digits)
            this->place(digit, c, r);
        // Off, as the described game.
        EXPECT_EQ(red(), std::string(81, '.'));
        EXPECT_EQ(cellName(col, row), place);

        form().MostrarErros1->trigger();
        EXPECT_EQ(red(), cells({{col, row}}));
        EXPECT_EQ(cellName(col, row), place + QString::fromUtf8(", sem algarismos possíveis"));

        // The closing digit goes: so does the mark; back, and it is back.
        const auto [digit, c, r] = layout.digits.back();
        this->place(0, c, r);
        EXPECT_EQ(red(), std::string(81, '.'));
        EXPECT_EQ(cellName(col, row), place);
        this->place(digit, c, r);
        EXPECT_EQ(red(), cells({{col, row}}));
        form().MostrarErros1->trigger();
    }
}

} // namespace
} // namespace malvor
