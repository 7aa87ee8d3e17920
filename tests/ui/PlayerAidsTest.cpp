// Taking back and repeating the player's changes, hints and same-digit
// highlighting, driven through the real main window as the player does.
#include "engine/Random.h"
#include "engine/SuGrid.h"
#include "files/PuzzleFile.h"
#include "help/NoticeTexts.h"
#include "tests/support/AccessibleDriver.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/SingleBoards.h"
#include "tests/support/SinglesChecker.h"
#include "ui/BoardView.h"
#include "ui/SuConfig.h"

#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QUrl>
#include <cmath>
#include <functional>

namespace malvor {
namespace {

namespace rules = test::rules;

const QColor Blue(0, 0, 255);
const QRgb Band = qRgb(0xC0, 0xDC, 0xC0);
const QRgb White = qRgb(0xFF, 0xFF, 0xFF);

// The boards of the hint cases: puzzles with one solution, on which one
// single rule decides the first cell.
const std::string& OnlyCandidateBoard = test::UniqueNakedSingleBoard;
const std::string& OnlyInColumnBoard = test::UniqueColumnSingleBoard;
const std::string& OnlyInRowBoard = test::UniqueRowSingleBoard;
const std::string& OnlyInBoxBoard = test::UniqueBoxSingleBoard;
const std::string Solved =
    "812753649943682175675491283154237896369845721287169534521974368438526917796318452";

class PlayerAids : public test::PlayerTest {
protected:
    // To the window's own widget: its shortcuts take the keys.
    void key(QKeyCombination keys) {
        QTest::keyClick(&form(), keys.key(), keys.keyboardModifiers());
    }
    void undoKey() { key(Qt::CTRL | Qt::Key_Z); }
    void redoKey() { key(Qt::CTRL | Qt::Key_Y); }
    void hintKey() { key(Qt::Key_F6); }

    // A typed puzzle locked as givens, as Bloquear leaves it.
    void lockedPuzzle(const std::string& puzzle) {
        type(puzzle);
        form().setLockEnabled(true);
        key(Qt::CTRL | Qt::Key_B);
        ASSERT_TRUE(form().PuzzleLocked);
    }

    // Anular and Repetir as the menu and assistive technologies show them.
    void expectGreyed(bool undoGreyed, bool redoGreyed) {
        EXPECT_EQ(!form().Anular1->isEnabled(), undoGreyed);
        EXPECT_EQ(!form().Repetir1->isEnabled(), redoGreyed);
        for (const auto& [name, greyed] :
             {std::pair{"Anular", undoGreyed}, {"Repetir", redoGreyed}}) {
            QAccessibleInterface* item =
                test::findAccessible(&form(), QLatin1String(name), QAccessible::MenuItem);
            ASSERT_NE(item, nullptr) << name;
            EXPECT_EQ(item->state().disabled, greyed) << name;
        }
    }

    // A right click on the cell, then the digit chosen in the popup from the keyboard.
    void fromPopup(int digit, int col, int row) {
        QTest::mousePress(view(), Qt::RightButton, {}, view()->cellRect(col, row).center());
        QMenu* menu = form().PMenu1;
        ASSERT_TRUE(menu->isVisible());
        QAction* entry = form().PopupDigits[digit - 1];
        for (int i = 0; i < 9 && menu->activeAction() != entry; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        ASSERT_EQ(menu->activeAction(), entry);
        QTest::keyClick(menu, Qt::Key_Return);
        EXPECT_FALSE(menu->isVisible());
    }

    // A cell's background, away from its digit and grid lines.
    QRgb background(const QImage& image, int col, int row) {
        return image.pixel(view()->cellRect(col, row).topLeft() + QPoint(3, 3));
    }
};

// Undo and redo ------------------------------------------------------------------

TEST_F(PlayerAids, DigitsErasuresAndPopupEntriesAreTakenBackAndRepeated) {
    store(QStringLiteral("Ajuda"), QStringLiteral("1"));
    restart();
    keepArmed();
    const auto place = [this](int digit, int col, int row) {
        arm(digit);
        clickCell(col, row);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* row0; // the first cells of row 0, '.' for empty
        bool undoGreyed, redoGreyed;
    };
    const Step steps[] = {
        {"nothing to take back at start", [] {}, "....", true, true},
        {"5 placed", [&] { place(5, 0, 0); }, "5...", false, true},
        {"3 placed", [&] { place(3, 1, 0); }, "53..", false, true},
        {"5 erased", [&] { place(0, 0, 0); }, ".3..", false, true},
        {"7 from the popup", [&] { fromPopup(7, 2, 0); }, ".37.", false, true},
        {"Ctrl+Z: the popup's 7", [&] { undoKey(); }, ".3..", false, false},
        {"Ctrl+Z: the erasure", [&] { undoKey(); }, "53..", false, false},
        {"Ctrl+Shift+Z: the erasure again", [&] { key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z); }, ".3..",
         false, false},
        {"Ctrl+Y: the 7 again", [&] { redoKey(); }, ".37.", false, true},
        {"Ctrl+Y with nothing to repeat", [&] { redoKey(); }, ".37.", false, true},
        {"Ctrl+Z three times",
         [&] {
             for (int i = 0; i < 3; ++i)
                 undoKey();
         },
         "5...", false, false},
        {"Ctrl+Z: the first 5", [&] { undoKey(); }, "....", true, false},
        {"Ctrl+Z with nothing left", [&] { undoKey(); }, "....", true, false},
        {"a new digit ends what could be repeated", [&] { place(9, 3, 0); }, "...9", false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        std::string row0;
        for (int col = 0; col < 4; ++col)
            row0 += form().CellNumber(col, 0) > 0 ? text(col, 0).toStdString() : ".";
        EXPECT_EQ(row0, step.row0);
        expectGreyed(step.undoGreyed, step.redoGreyed);
        for (int i = 4; i < 81; ++i)
            ASSERT_EQ(form().CellNumber(i % 9, i / 9), 0) << "only row 0's first cells change";
    }
    EXPECT_TRUE(seam.messages.empty());
}

// A new puzzle, generated, opened or dropped, replaces the game in progress as
// one step of the history: a slip of a key takes nothing away for good.
TEST_F(PlayerAids, GeneratingOrOpeningAPuzzleIsOneStepOfTheHistory) {
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    // Givens below row 0, the last cell among them.
    const QString puzzleFile = files.filePath(QStringLiteral("jogo.sku"));
    {
        PuzzleCells cells;
        for (int i = 9; i < 81; ++i)
            cells.at(i % 9, i / 9) = {Solved[i] - '0', true};
        savePuzzleFile(puzzleFile, cells);
    }
    // A seed whose puzzle has a given in the last cell.
    const auto givenInLastCell = [this] {
        for (std::uint64_t seed = 1;; ++seed) {
            random::seed(seed);
            std::int32_t counter = 0;
            TGridData record(2, counter, 20);
            record.Build(RemovalAttempts(program->formConfig()->itemIndex()));
            if (record.Cells[8][8] != 0) {
                random::seed(seed);
                return;
            }
        }
    };
    const auto drop = [this](const QString& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        const QPoint over = view()->mapTo(&form(), view()->rect().center());
        QDragEnterEvent enter(over, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&form(), &enter);
        QDropEvent dropped(QPointF(over), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&form(), &dropped);
    };
    struct Command {
        const char* name;
        std::function<void()> prepare; // the board the command finds
        std::function<void()> run;     // the command, as the player gives it
    };
    const Command commands[] = {
        {"Gerar Novo", givenInLastCell, [&] { key(Qt::Key_F2); }},
        {"Abrir", [] {},
         [&] {
             seam.fileNames.push_back(puzzleFile);
             key(Qt::CTRL | Qt::Key_A);
         }},
        {"a dropped file", [] {}, [&] { drop(puzzleFile); }},
    };
    // An open cell, the last one on the board, and a digit that changes it.
    const auto openCell = [this](int& col, int& row, int& digit) {
        for (int i = 80; i >= 0; --i)
            if (!board().locked(i % 9, i / 9)) {
                col = i % 9;
                row = i / 9;
                digit = form().CellNumber(col, row) % 9 + 1;
                return;
            }
        FAIL() << "no open cell";
    };
    // Highlighting on: a command also ends the highlighting of the cell clicked
    // last, which may hold a digit after it.
    store(QStringLiteral("Realce"), QStringLiteral("1"));
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        restart();
        keepArmed();
        command.prepare();
        // Two changes, one taken back: both Anular and Repetir have work.
        int col = 0, row = 0, digit = 0;
        openCell(col, row, digit);
        arm(digit);
        clickCell(col, row);
        arm(digit % 9 + 1);
        clickCell(col, row);
        undoKey();
        expectGreyed(false, false);
        ASSERT_EQ(view()->highlightDigit(), digit);

        const std::string before = line();
        command.run();
        // One step: taken back whole, and nothing left to repeat.
        expectGreyed(false, true);
        EXPECT_EQ(view()->highlightDigit(), 0);
        const std::string after = line();
        ASSERT_NE(after, before);
        undoKey();
        EXPECT_EQ(line(), before);
        EXPECT_EQ(form().CellNumber(col, row), digit);
        expectGreyed(false, false);
        redoKey();
        EXPECT_EQ(line(), after);
        // The player's change before it is still there to take back.
        undoKey();
        undoKey();
        EXPECT_NE(form().CellNumber(col, row), digit);
    }
}

TEST_F(PlayerAids, UndoTakesALockBackWholeButNeverAnEntryIntoAGiven) {
    keepArmed();
    arm(5);
    clickCell(0, 0);
    arm(6);
    clickCell(4, 4);
    key(Qt::CTRL | Qt::Key_B);
    expectGreyed(false, true);
    undoKey();
    for (const auto& [col, row, digit] : {std::tuple{0, 0, "5"}, std::tuple{4, 4, "6"}}) {
        EXPECT_EQ(text(col, row), digit);
        EXPECT_FALSE(board().locked(col, row));
        EXPECT_NE(board().colour(col, row), Blue);
    }
    EXPECT_TRUE(form().lockEnabled());
    redoKey();
    for (const auto& [col, row, digit] : {std::tuple{0, 0, "5"}, std::tuple{4, 4, "6"}}) {
        EXPECT_EQ(text(col, row), digit);
        EXPECT_TRUE(board().locked(col, row));
        EXPECT_EQ(board().colour(col, row), Blue);
    }
    EXPECT_FALSE(form().lockEnabled());

    // An empty given, as a puzzle file may hold one: the candidate popup may
    // write into it, and then the history forgets, so undo never takes it back.
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString withEmptyGiven = files.filePath(QStringLiteral("vazio.sku"));
    PuzzleCells cells;
    cells.at(4, 4) = {6, true};
    cells.at(0, 8) = {0, true};
    savePuzzleFile(withEmptyGiven, cells);
    seam.fileNames.push_back(withEmptyGiven);
    key(Qt::CTRL | Qt::Key_A);
    ASSERT_TRUE(board().locked(0, 8));
    form().Comajuda1->trigger();
    arm(2);
    clickCell(8, 8);
    expectGreyed(false, true);
    fromPopup(3, 0, 8);
    EXPECT_EQ(text(0, 8), "3");
    expectGreyed(true, true);
    undoKey();
    EXPECT_EQ(text(0, 8), "3");
    EXPECT_EQ(text(8, 8), "2");
}

// Hints -------------------------------------------------------------------------

TEST_F(PlayerAids, HintPlacesWhatASingleDecidesAndSaysWhich) {
    struct Case {
        std::string puzzle;
        int col, row, digit;
        int unit; // the rules' unit that decides, -1: the cell itself
        const char* status;
    };
    const Case cases[] = {
        {OnlyCandidateBoard, 4, 4, 4, -1, "C: 5 - L: 5 -> 4 (único candidato)"},
        {OnlyInColumnBoard, 3, 5, 1, 9 + 3, "C: 4 - L: 6 -> 1 (único lugar na coluna)"},
        {OnlyInRowBoard, 1, 2, 7, 2, "C: 2 - L: 3 -> 7 (único lugar na linha)"},
        {OnlyInBoxBoard, 0, 3, 1, 18 + 3, "C: 1 - L: 4 -> 1 (único lugar no quadrado)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        lockedPuzzle(c.puzzle);
        arm(6);
        const std::string before = line();
        const rules::Grid grid = rules::gridOf(before);
        ASSERT_EQ(rules::countSolutions(grid), 1);
        const int i = c.row * 9 + c.col;
        ASSERT_TRUE(c.unit < 0 ? rules::onlyCandidate(grid, i, c.digit)
                               : rules::onlyPlace(grid, c.unit, i, c.digit));

        hintKey();
        EXPECT_EQ(form().statusPanel(2), QString::fromUtf8(c.status));
        std::string expected = before;
        expected[i] = static_cast<char>('0' + c.digit);
        EXPECT_EQ(line(), expected);
        EXPECT_FALSE(board().locked(c.col, c.row));
        EXPECT_EQ(board().colour(c.col, c.row), QColor(Qt::black));
        // Nothing else is chosen: the armed digit stays armed.
        EXPECT_EQ(form().SelectedDigit, "6");
        EXPECT_TRUE(form().numberButton(6)->isChecked());
        EXPECT_TRUE(seam.messages.empty());

        // The hint is the player's change: taken back and repeated.
        undoKey();
        EXPECT_EQ(line(), before);
        redoKey();
        EXPECT_EQ(line(), expected);
    }
}

TEST_F(PlayerAids, HintOnABoardWithoutASimpleStepChangesNothing) {
    std::string clash = test::NakedSingleBoard;
    clash[8] = '4'; // a second 4 in row 0; (4, 4) still takes only 9
    std::string deadEnd = test::NakedSingleBoard;
    deadEnd[3 * 9 + 5] = '9'; // (4, 4) can take nothing
    // Row 0 has no place for 1 (box 0 holds it), though each of its empty
    // cells still takes 8 or 9.
    const std::string lostDigit = "...234567"
                                  "1........" +
                                  std::string(63, '.');
    struct Case {
        const char* what;
        std::string board;
        const char* status;
        int solutions; // by the rules' own count; -1: too slow for it
    };
    const Case cases[] = {
        {"a clash", clash, "O puzzle tem erros!", 0},
        {"an empty cell without a digit left", deadEnd,
         "Linha 5, Coluna 5 não tem algarismos possíveis", 0},
        {"a row without a place for a digit", lostDigit, "O puzzle não tem solução.", -1},
        // A single decides (4, 4), but nothing says the player's digits are right.
        {"more than one solution", test::NakedSingleBoard, "O puzzle tem mais do que uma solução.",
         2},
        {"a full board", Solved, "O puzzle está completo.", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.solutions >= 0) {
            ASSERT_EQ(rules::countSolutions(rules::gridOf(c.board)), c.solutions);
        }
        type(c.board);
        form().setStatusText(QStringLiteral("antes"));
        hintKey();
        EXPECT_EQ(form().statusPanel(2), QString::fromUtf8(c.status));
        EXPECT_EQ(line(), c.board);
        expectGreyed(true, true);
    }
    EXPECT_TRUE(seam.messages.empty()) << "said in the status bar, not in a box";
}

// A hint never builds on a mistake: a digit of the player's that the puzzle's
// one solution does not have is named and marked, however often it is asked,
// and nothing is placed, even where a single would decide a cell.
TEST_F(PlayerAids, HintNamesTheWrongDigitAndMarksItInsteadOfPlacingOne) {
    lockedPuzzle(OnlyInColumnBoard);
    keepArmed();
    // The first empty cell, row by row, with a digit its units allow that the
    // solution does not have: a mistake no clash shows.
    int wrong = -1, digit = 0;
    for (int i = 0; i < 81 && wrong < 0; ++i)
        for (int d = 1; d <= 9 && wrong < 0; ++d)
            if (OnlyInColumnBoard[size_t(i)] == '.' && i % 9 != i / 9 &&
                test::Solution[size_t(i)] - '0' != d &&
                rules::allowed(rules::gridOf(OnlyInColumnBoard), i, d)) {
                wrong = i;
                digit = d;
            }
    ASSERT_GE(wrong, 0);
    // Off the diagonal: a column taken for the row shows.
    const int col = wrong % 9, row = wrong / 9;
    place(digit, col, row);
    const std::string before = line();
    ASSERT_TRUE(rules::breaksNoRule(rules::gridOf(before)));
    // Named as the board's cells are spoken, row first.
    const QString named =
        QString::fromUtf8("Linha %1, Coluna %2 está errada").arg(row + 1).arg(col + 1);
    for (int ask = 0; ask < 4; ++ask) {
        SCOPED_TRACE(ask);
        hintKey();
        EXPECT_EQ(form().statusPanel(2), named);
        EXPECT_EQ(line(), before) << "a hint was built on the mistake";
    }
    EXPECT_TRUE(view()->clashShown(col, row));
    int marked = 0;
    for (int i = 0; i < 81; ++i)
        marked += view()->clashShown(i % 9, i / 9);
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(inked(shot(), view()->cellRect(col, row), reddish));
    // It repeats no digit: heard as wrong, not as a clash.
    EXPECT_TRUE(cellName(col, row).endsWith(QStringLiteral(", errado")))
        << cellName(col, row).toStdString();

    // Put right, the hints go on.
    place(test::Solution[size_t(wrong)] - '0', col, row);
    EXPECT_FALSE(view()->clashShown(col, row));
    hintKey();
    EXPECT_TRUE(form().statusPanel(2).contains(QStringLiteral(" -> ")))
        << form().statusPanel(2).toStdString();
}

// An empty cell that no digit fits, on a board without a clash, is named and
// marked where it is: off the diagonal too, where a column taken for a row shows.
TEST_F(PlayerAids, HintNamesAndMarksTheCellNoDigitFits) {
    // The cell sees 1..5 along its row and 6..9 down its column, all outside its box.
    const auto deadAt = [](int col, int row) {
        std::string board(81, '.');
        int digit = 1;
        for (int c = 0; c < 9 && digit <= 5; ++c)
            if (c / 3 != col / 3)
                board[size_t(row * 9 + c)] = char('0' + digit++);
        for (int r = 0; r < 9 && digit <= 9; ++r)
            if (r / 3 != row / 3)
                board[size_t(r * 9 + col)] = char('0' + digit++);
        return board;
    };
    const std::pair<int, int> cells[] = {{2, 6}, {7, 1}, {0, 8}, {5, 3}, {4, 4}};
    for (const auto& [col, row] : cells) {
        SCOPED_TRACE(testing::Message() << "column " << col << ", row " << row);
        const std::string board = deadAt(col, row);
        const rules::Grid grid = rules::gridOf(board);
        ASSERT_TRUE(rules::breaksNoRule(grid));
        for (int d = 1; d <= 9; ++d)
            ASSERT_FALSE(rules::allowed(grid, row * 9 + col, d));
        type(board);
        const QRect inside = view()->cellRect(col, row).adjusted(6, 6, -6, -6);
        EXPECT_FALSE(inked(shot(), inside, reddish));
        hintKey();
        EXPECT_EQ(form().statusPanel(2),
                  QString::fromUtf8("Linha %1, Coluna %2 não tem algarismos possíveis")
                      .arg(row + 1)
                      .arg(col + 1));
        int marked = 0;
        for (int i = 0; i < 81; ++i)
            marked += view()->clashShown(i % 9, i / 9);
        EXPECT_EQ(marked, 1);
        EXPECT_TRUE(view()->clashShown(col, row));
        EXPECT_TRUE(inked(shot(), inside, reddish)) << "the empty cell is not marked";
        EXPECT_EQ(line(), board);
    }
}

// Same-digit highlighting -------------------------------------------------------

// WCAG's relative luminance and contrast ratio.
double luminance(QRgb colour) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) +
           0.0722 * channel(qBlue(colour));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(PlayerAids, HighlightingTintsEveryCellOfTheClickedDigitUntilTheNextClick) {
    lockedPuzzle(Solved.substr(0, 40) + std::string(41, '.'));
    keepArmed();
    arm(1);
    clickCell(4, 8); // a player's 1 in the bottom middle box
    form().RealcarIguais1->trigger();
    EXPECT_EQ(stored(QStringLiteral("Realce")), "1");
    QTest::mouseClick(form().E99, Qt::LeftButton);

    const auto tintedCells = [this](const QImage& image) {
        std::string cells(81, '.');
        for (int i = 0; i < 81; ++i) {
            const int col = i % 9, row = i / 9;
            const QRgb shade = (col / 3 + row / 3) % 2 == 0 ? Band : White;
            if (background(image, col, row) != shade)
                cells[i] = static_cast<char>('0' + form().CellNumber(col, row));
        }
        return cells;
    };
    const auto digitCells = [this](int digit) {
        std::string cells(81, '.');
        for (int i = 0; i < 81; ++i)
            if (form().CellNumber(i % 9, i / 9) == digit)
                cells[i] = static_cast<char>('0' + digit);
        return cells;
    };
    const std::string board = line();
    struct Step {
        const char* what;
        std::function<void()> act;
        int tinted; // 0: none
    };
    const Step steps[] = {
        {"on, before any click", [] {}, 0},
        {"a given 8 clicked", [&] { clickCell(0, 0); }, 8},
        {"the same cell again", [&] { clickCell(0, 0); }, 8},
        {"a player's 1 clicked", [&] { clickCell(4, 8); }, 1},
        {"an empty cell clicked", [&] { clickCell(8, 8); }, 0},
        {"a 7 placed by a click",
         [&] {
             arm(7);
             clickCell(8, 8);
         },
         7},
        {"that 7 taken back", [&] { undoKey(); }, 0},
        {"a right click on a given 5",
         [&] { QTest::mousePress(view(), Qt::RightButton, {}, view()->cellRect(4, 0).center()); },
         5},
        {"switched off", [&] { form().RealcarIguais1->trigger(); }, 0},
        {"off, a filled cell clicked",
         [&] {
             QTest::mouseClick(form().E99, Qt::LeftButton);
             clickCell(0, 0);
         },
         0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        const QImage image = shot();
        EXPECT_EQ(tintedCells(image), step.tinted ? digitCells(step.tinted) : std::string(81, '.'));
        EXPECT_EQ(view()->highlightDigit(), step.tinted);
    }
    EXPECT_EQ(stored(QStringLiteral("Realce")), "0");
    EXPECT_EQ(line(), board) << "a click with the pointer places nothing";
}

TEST_F(PlayerAids, TintKeepsTheGivensBlueReadableOnBothBoxShades) {
    lockedPuzzle(Solved);
    form().RealcarIguais1->trigger();
    clickCell(0, 0); // 8: in band boxes at (0, 0) and in white boxes at (3, 3)...
    const QImage image = shot();
    std::set<QRgb> onBand, onWhite;
    for (int i = 0; i < 81; ++i) {
        const int col = i % 9, row = i / 9;
        if (form().CellNumber(col, row) != 8)
            continue;
        const bool band = (col / 3 + row / 3) % 2 == 0;
        (band ? onBand : onWhite).insert(background(image, col, row));
    }
    ASSERT_EQ(onBand.size(), 1u) << "one tint over the band shade";
    ASSERT_EQ(onWhite.size(), 1u) << "one tint over the white shade";
    const QRgb tintOnBand = *onBand.begin(), tintOnWhite = *onWhite.begin();
    EXPECT_NE(tintOnBand, tintOnWhite) << "the boxes still show";
    for (const QRgb tint : {tintOnBand, tintOnWhite}) {
        SCOPED_TRACE(QColor(tint).name().toStdString());
        // WCAG's level for normal text; blue on the band itself is 5.8.
        EXPECT_GE(contrast(tint, Blue.rgb()), 4.5);
        EXPECT_GE(contrast(tint, qRgb(0, 0, 0)), 4.5);
        // Clearly not either shade: a difference the eye sees at once.
        for (const QRgb shade : {Band, White})
            EXPECT_GE(std::abs(qRed(tint) - qRed(shade)) + std::abs(qGreen(tint) - qGreen(shade)) +
                          std::abs(qBlue(tint) - qBlue(shade)),
                      60);
    }
    // The digits themselves keep their blue ink.
    const QRect cell = view()->cellRect(0, 0);
    bool blueInk = false;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            blueInk = blueInk || image.pixel(x, y) == Blue.rgb();
    EXPECT_TRUE(blueInk);
}

// Settings ----------------------------------------------------------------------

TEST_F(PlayerAids, HighlightingIsOffUnlessStored) {
    EXPECT_FALSE(form().RealcarIguais1->isChecked());
    EXPECT_EQ(stored(QStringLiteral("Realce")), "0");
    QSettings settings(QStringLiteral("Malvor"), QStringLiteral("Malvor Sudoku"));
    QStringList keys = settings.allKeys();
    keys.sort();
    EXPECT_EQ(keys, QStringList({"1.0/Ajuda", "1.0/Altura", "1.0/BarraN", "1.0/Erros",
                                 "1.0/Largura", "1.0/LimparNotas", "1.0/Maximizada", "1.0/Nivel",
                                 "1.0/Realce", "1.0/RealceLinhas", "1.0/Relogio", "1.0/Retomar"}));

    // nullptr: nothing stored. A text that is no whole number leaves it off
    // and stays as it was; any other number than 0 switches it on.
    const std::pair<const char*, bool> cases[] = {{nullptr, false}, {"0", false},   {"1", true},
                                                  {"5", true},      {"abc", false}, {"", false}};
    for (const auto& [value, on] : cases) {
        SCOPED_TRACE(value ? value : "(absent)");
        program.reset();
        QSettings(QStringLiteral("Malvor"), QStringLiteral("Malvor Sudoku")).clear();
        if (value)
            store(QStringLiteral("Realce"), QString::fromUtf8(value));
        restart();
        EXPECT_EQ(form().RealcarIguais1->isChecked(), on);
        EXPECT_EQ(stored(QStringLiteral("Realce")), value ? value : "0");
    }
}

// Keyboard and assistive technologies -------------------------------------------

TEST_F(PlayerAids, EveryNewCommandIsReachedByItsNameAndFromTheKeyboard) {
    lockedPuzzle(OnlyCandidateBoard);
    const std::string puzzle = line();
    std::string hinted = puzzle;
    hinted[4 * 9 + 4] = '4';
    EXPECT_FALSE(
        test::activateAccessible(&form(), QStringLiteral("Repetir"), QAccessible::MenuItem))
        << "greyed";
    ASSERT_TRUE(
        test::activateAccessible(&form(), QString::fromUtf8("Sugestão"), QAccessible::MenuItem))
        << test::accessibleTree(&form()).join(u'\n').toStdString();
    EXPECT_EQ(line(), hinted);
    ASSERT_TRUE(test::activateAccessible(&form(), QStringLiteral("Anular"), QAccessible::MenuItem));
    EXPECT_EQ(line(), puzzle);
    ASSERT_TRUE(
        test::activateAccessible(&form(), QStringLiteral("Repetir"), QAccessible::MenuItem));
    EXPECT_EQ(line(), hinted);
    ASSERT_TRUE(test::activateAccessible(&form(), QString::fromUtf8("Realçar números iguais"),
                                         QAccessible::CheckBox));
    EXPECT_TRUE(form().RealcarIguais1->isChecked());
    EXPECT_EQ(stored(QStringLiteral("Realce")), "1");

    // The option has no shortcut, like its neighbours: the menu bar is worked
    // from the keyboard: Alt, on to "Editar", open it, up past the notes'
    // commands, "Mostrar erros" and the lines' highlight below it.
    QTest::keyClick(&form(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(form().menuBar(), Qt::Key_Right);
    QTest::keyClick(form().menuBar(), Qt::Key_Down);
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "Editar1");
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(menu, Qt::Key_Up); // from the first item round to the last, and on
    ASSERT_EQ(static_cast<QMenu*>(menu)->activeAction(), form().RealcarIguais1);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_FALSE(form().RealcarIguais1->isChecked());
    EXPECT_EQ(stored(QStringLiteral("Realce")), "0");
}

} // namespace
} // namespace malvor
