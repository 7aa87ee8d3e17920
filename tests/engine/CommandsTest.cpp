// Generate, Solve and Verify through the real main window, offscreen.
#include "EngineTestSupport.h"
#include "engine/Random.h"
#include "engine/windows/ReportWindow.h"
#include "help/NoticeTexts.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/SinglesChecker.h"
#include "ui/SuConfig.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QButtonGroup>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <set>

namespace malvor {
namespace {

namespace rules = test::rules;

// The colour of locked givens on the board; every other cell is expected to be black.
const QColor Blue(0x00, 0x00, 0xFF);

class Commands : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // A fixed seed, so the puzzles generated in each test are the same on every run.
        random::seed(2024);
    }

    QString verifyReport() {
        QString shown;
        // Queues a handler that the seam runs for the next modal window. It reads the shown
        // report, closes the window with its FECHAR button and returns the dialog's result, as
        // exec would.
        seam.windows.push_back([&](QDialog* dialog) {
            dialog->show();
            auto* fv = qobject_cast<TFV*>(dialog);
            shown = fv->shownText();
            QTest::mouseClick(fv->fsBitBtn1, Qt::LeftButton);
            EXPECT_FALSE(dialog->isVisible());
            return dialog->result();
        });
        click("bVerificar");
        // The queue is empty only if Verify opened a window through the seam and used the handler.
        EXPECT_TRUE(seam.windows.empty());
        return shown;
    }
};

TEST_F(Commands, GenerateLocksExactlyTheGivensInBlue) {
    // Runs with the first and the last item of the difficulty window.
    for (const int level : {0, 3}) {
        SCOPED_TRACE(level);
        program->formConfig()->setItemIndex(level);
        form().setStatusText(QStringLiteral("1 2 3"));
        // A player's digit typed before New must survive neither as a given nor as text.
        board().setText(0, 0, QStringLiteral("7")); // whatever was there goes
        click("bNovo");

        int givens = 0;
        for (int col = 0; col < 9; ++col)
            for (int row = 0; row < 9; ++row) {
                // After New only the givens hold digits, so each cell's lock and colour must match
                // whether it has a digit.
                const bool given = form().CellNumber(col, row) > 0;
                givens += given;
                EXPECT_EQ(board().locked(col, row), given);
                EXPECT_EQ(board().colour(col, row), given ? Blue : QColor(Qt::black));
                if (!given) {
                    EXPECT_EQ(board().text(col, row), " ");
                }
            }
        EXPECT_EQ(form().statusPanel(0), "Pronto");
        EXPECT_EQ(form().statusPanel(1), " ");
        EXPECT_EQ(form().statusPanel(2), NoticeText);
        EXPECT_TRUE(form().PuzzleLocked);
        EXPECT_FALSE(form().lockEnabled());
        EXPECT_FALSE(form().Bloquear1->isEnabled());

        // Singles alone finish it, and to its only solution.
        const rules::Grid puzzle = rules::gridOf(line());
        const rules::Grid solved = rules::fillBySingles(puzzle);
        // fillBySingles leaves no zero, meaning singles alone finish the puzzle.
        EXPECT_EQ(std::count(solved.begin(), solved.end(), 0), 0) << line();
        EXPECT_EQ(rules::countSolutions(puzzle), 1) << line();
        if (level == 0) {
            // The first item must keep at least 33 givens.
            EXPECT_GE(givens, 33);
        } else {
            // The hardest level tried every cell: no given can go.
            for (int i = 0; i < 81; ++i) {
                if (puzzle[i] == 0)
                    continue;
                rules::Grid fewer = puzzle;
                fewer[i] = 0;
                // Taking away any one given leaves a grid that singles no longer fill to the same
                // solution.
                EXPECT_NE(rules::fillBySingles(fewer), solved) << "given " << i << " of " << line();
            }
        }
    }
    EXPECT_TRUE(seam.messages.empty());
}

// The selected item of the difficulty window decides the removal attempts;
// with no item selected the generator tries 62 cells.
TEST_F(Commands, GenerateMakesThePuzzleOfTheSelectedLevel) {
    struct Level {
        int item;
        int attempts;
    };
    // The removal attempts for each item; item -1 stands for no selection.
    const Level levels[] = {{0, 48}, {1, 55}, {2, 65}, {3, 81}, {-1, 62}};
    std::set<std::string> made;
    for (const Level& level : levels) {
        SCOPED_TRACE(level.item);
        TFormConfig* config = program->formConfig();
        if (level.item >= 0) {
            config->setItemIndex(level.item);
        } else {
            QAbstractButton* selected = config->RNivelItems->checkedButton();
            ASSERT_NE(selected, nullptr);
            // An exclusive group does not let its checked button be unchecked. Exclusivity is
            // lifted for the uncheck and then restored, which leaves itemIndex at -1.
            config->RNivelItems->setExclusive(false);
            selected->setChecked(false);
            config->RNivelItems->setExclusive(true);
        }
        ASSERT_EQ(config->itemIndex(), level.item);

        // The same seed is used before New and before a hand-built TGridData with that level's
        // attempts. The two lines agree only if New used exactly those attempts.
        random::seed(99);
        click("bNovo");
        const std::string generated = line();

        random::seed(99);
        std::int32_t counter = 0;
        TGridData record(2, counter, 20);
        record.Build(level.attempts);
        EXPECT_EQ(generated, test::lineOf(record.Cells));
        // insert returns false on a duplicate, so two levels producing the same puzzle fail here.
        EXPECT_TRUE(made.insert(generated).second) << "each level makes its own puzzle";
    }
}

TEST_F(Commands, SolveOnALockedPuzzleReplacesWrongPlayerDigits) {
    click("bNovo");
    const std::string puzzle = line();
    int wrong = 0;
    // Puts a 9 in each of the first four empty cells, whatever the solution holds there.
    for (int i = 0; i < 81 && wrong < 4; ++i)
        if (puzzle[i] == '.') {
            // Cells are indexed row by row: i % 9 is the column and i / 9 is the row.
            board().setText(i % 9, i / 9, QStringLiteral("9"));
            ++wrong;
        }
    click("bResolver");

    const std::string solved = line();
    EXPECT_TRUE(test::solves(puzzle, solved));
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row) {
            // The locks must still follow the generated givens, not the typed 9s.
            const bool given = puzzle[row * 9 + col] != '.';
            EXPECT_EQ(board().locked(col, row), given);
            EXPECT_EQ(board().colour(col, row), given ? Blue : QColor(Qt::black));
        }
    EXPECT_EQ(form().statusPanel(0), "Pronto");
    EXPECT_EQ(form().statusPanel(1), "Resolvido");
    EXPECT_TRUE(seam.messages.empty());
}

// A puzzle typed by hand after New or Clear has no givens: Solve solves it
// with its digits, whatever Generate, Open or Lock did earlier in the run.
TEST_F(Commands, SolveKeepsAPuzzleTypedAfterNewOrClearWhateverWasLockedBefore) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved = dir.filePath(QStringLiteral("gerado.sku"));
    const struct {
        const char* what;
        std::function<void()> earlier;
        QAction* empty; // the command that empties the board for typing
    } cases[] = {
        {"a puzzle generated", [&] { click("bNovo"); }, form().New1},
        {"a typed puzzle locked",
         [&] {
             type(test::ArtoInkala);
             click("bBloquear");
         },
         form().Limpar1},
        {"a puzzle opened",
         [&] {
             click("bNovo");
             // The seam answers both the save dialog and the open dialog with the same path, so
             // the generated puzzle is saved and then read back.
             seam.fileNames.push_back(saved);
             form().SaveAs1->trigger();
             seam.fileNames.push_back(saved);
             click("bAbrir");
         },
         form().New1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case first leaves a locked puzzle, checked just below. The emptying command and the
        // typed puzzle must then leave no cell locked.
        c.earlier();
        ASSERT_TRUE(form().PuzzleLocked);
        c.empty->trigger();
        type(test::ArtoInkala);
        click("bResolver");
        EXPECT_EQ(line(), test::SolvedGrid);
        EXPECT_EQ(form().statusPanel(1), "Resolvido");
        for (int i = 0; i < 81; ++i)
            EXPECT_FALSE(board().locked(i % 9, i / 9)) << i;
        EXPECT_TRUE(seam.messages.empty()) << seam.messageTexts().join('|').toStdString();
    }
}

TEST_F(Commands, SolveFillsATypedHardPuzzleAndThenRefusesAClash) {
    type(test::ArtoInkala);
    click("bResolver");
    EXPECT_EQ(line(), test::SolvedGrid);
    EXPECT_EQ(form().statusPanel(1), "Resolvido");
    EXPECT_TRUE(form().SolveSucceeded) << "the set-based solver finished it";

    // A full board with two 9s in its first row.
    std::string clash = test::SolvedGrid;
    clash[0] = '9';
    type(clash);
    click("bResolver");
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(seam.messages[0].text, "O puzzle tem erros!");
    // The board keeps the clashing digits, and Solve records no success.
    EXPECT_EQ(line(), clash);
    EXPECT_EQ(form().statusPanel(1), " ");
    EXPECT_EQ(form().statusPanel(0), "Pronto");
    EXPECT_FALSE(form().SolveSucceeded);
}

TEST_F(Commands, SolveWithoutSolutionPutsThePlayersBoardBack) {
    std::string stuck = test::ArtoInkala;
    // Index 1 is the second cell of the first row; with a 2 there, this test expects Solve to find
    // no solution.
    stuck[1] = '2';
    type(stuck);
    click("bResolver");
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(seam.messages[0].text, QString::fromUtf8("Não consigo encontrar uma solução!"));
    EXPECT_EQ(line(), stuck);
    // An empty cell of the typed puzzle still shows a space, not part of a solution.
    EXPECT_EQ(board().text(1, 1), " ");
    EXPECT_EQ(form().statusPanel(1), " ");
    EXPECT_EQ(form().statusPanel(0), "Pronto");
}

TEST_F(Commands, SolveOnAnEmptyBoardDoesNothing) {
    // The markers in the status panels show that Solve changes none of them on an empty board.
    form().setStatusPanel(0, QStringLiteral("x"));
    form().setStatusPanel(1, QStringLiteral("y"));
    form().setStatusText(QStringLiteral("1 2"));
    click("bResolver");
    EXPECT_EQ(form().statusPanel(0), "x");
    EXPECT_EQ(form().statusPanel(1), "y");
    EXPECT_EQ(form().statusPanel(2), NoticeText);
    EXPECT_EQ(line(), std::string(81, '.'));
    EXPECT_TRUE(seam.messages.empty());
}

TEST_F(Commands, VerifyReportsUnitByUnit) {
    const QString header = QString::fromUtf8("Verificação de:\nLINHAS/COLUNAS/QUADRADOS\n\n");
    form().setStatusPanel(0, QStringLiteral("x"));

    type(test::SolvedGrid);
    QString expected = header;
    // Line k reports row, column and box k; the last line has no trailing newline.
    for (int k = 1; k <= 9; ++k)
        expected += QStringLiteral("L%1: OK!    C%1: OK!    Q%1: OK!").arg(k) +
                    (k < 9 ? QStringLiteral("\n") : QString());
    EXPECT_EQ(verifyReport(), expected);
    // A second Verify must give the same text, so the report is rebuilt each time rather than
    // appended to.
    EXPECT_EQ(verifyReport(), expected) << "the header is not repeated";

    type(std::string(81, '.'));
    const QString empty = verifyReport();
    EXPECT_TRUE(empty.startsWith(header + QStringLiteral("L1:  X     C1:  X     Q1:  X \n")));
    EXPECT_TRUE(empty.endsWith(QStringLiteral("L9:  X     C9:  X     Q9:  X  ")));

    std::string swapped = test::SolvedGrid;
    // Swapping indices 1 and 4 keeps the first row right but breaks columns 2 and 5 and boxes 1
    // and 2.
    std::swap(swapped[1], swapped[4]);
    type(swapped);
    const QStringList lines = verifyReport().split(QLatin1Char('\n'));
    // The header splits into three lines (title, heading, blank), plus nine unit lines, for 12 in
    // all; lines[3] is L1.
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[3], "L1: OK!    C1: OK!    Q1:  X ");
    EXPECT_EQ(lines[4], "L2: OK!    C2:  X     Q2:  X  ");
    EXPECT_EQ(lines[7], "L5: OK!    C5:  X     Q5: OK!");
    // ReportLines holds only the nine unit lines, not the header.
    EXPECT_EQ(form().ReportLines.size(), 9);
    EXPECT_EQ(form().statusPanel(0), "x") << "Verify leaves the status bar alone";
    EXPECT_EQ(line(), swapped);
}

// The report read with the keyboard, as a screen reader speaks it: the
// arrows go line by line from the first report line, each line in words.
TEST_F(Commands, ReportLinesAreReadOneByOneInWords) {
    std::string swapped = test::SolvedGrid;
    std::swap(swapped[1], swapped[4]); // columns 2 and 5, boxes 1 and 2 go wrong
    type(swapped);
    QStringList heard;
    seam.windows.push_back([&](QDialog* dialog) {
        dialog->show();
        auto* fv = qobject_cast<TFV*>(dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(fv));
        // The list has focus as soon as the window opens, so the keys go straight to it.
        EXPECT_TRUE(fv->Memo1->hasFocus());
        // Reads the accessible name of the focused item, as a screen reader would speak it.
        const auto spoken = [&] {
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(fv->Memo1);
            QAccessibleInterface* item = list ? list->focusChild() : nullptr;
            return item ? item->text(QAccessible::Name) : QString();
        };
        heard << spoken();
        // Down twice reaches L3 and Up twice returns to L1. The next Up skips the blank line to
        // the heading, the last Up reaches the title, and End jumps to L9.
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up,
                                  Qt::Key_Up, Qt::Key_End}) {
            QTest::keyClick(fv->Memo1, key);
            heard << spoken();
        }
        // What the screen shows is the report's own text.
        EXPECT_EQ(fv->Memo1->item(3)->text(), "L1: OK!    C1: OK!    Q1:  X ");
        // Escape closes the window; its result is returned as exec would return it.
        QTest::keyClick(fv->Memo1, Qt::Key_Escape);
        return dialog->result();
    });
    click("bVerificar");
    const QStringList expected{
        "Linha 1: certa, Coluna 1: certa, Quadrado 1: errado",
        "Linha 2: certa, Coluna 2: errada, Quadrado 2: errado",
        "Linha 3: certa, Coluna 3: certa, Quadrado 3: certo",
        "Linha 2: certa, Coluna 2: errada, Quadrado 2: errado",
        "Linha 1: certa, Coluna 1: certa, Quadrado 1: errado",
        "Linhas, colunas, quadrados", // over the blank line
        QString::fromUtf8("Verificação de:"),
        "Linha 9: certa, Coluna 9: certa, Quadrado 9: certo",
    };
    EXPECT_EQ(heard.join(u'|').toStdString(), expected.join(u'|').toStdString());
}

TEST(ReportLineSpoken, EachPartInWords) {
    // Each pair is a report line and its expected spoken text. Unit lines end in one or two spaces
    // and both forms are read. A line that is not a unit line comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"L1:  X     C1:  X     Q1:  X ", "Linha 1: errada, Coluna 1: errada, Quadrado 1: errado"},
        {"L7: OK!    C7:  X     Q7: OK!", "Linha 7: certa, Coluna 7: errada, Quadrado 7: certo"},
        {"L9: OK!    C9: OK!    Q9:  X  ", "Linha 9: certa, Coluna 9: certa, Quadrado 9: errado"},
        {"Verificação de:", "Verificação de:"},
    };
    for (const auto& [line, spoken] : cases)
        EXPECT_EQ(spokenReportLine(QString::fromUtf8(line)), QString::fromUtf8(spoken));
}

TEST_F(Commands, ReportWindowLooksAsDesigned) {
    auto* fv = qobject_cast<TFV*>(program->fv());
    ASSERT_NE(fv, nullptr);
    EXPECT_EQ(fv->windowTitle(), QString::fromUtf8("Verificação"));
    // The fixed size, button text, read-only list, font and text colour are checked as designed.
    EXPECT_EQ(fv->size(), QSize(350, 410));
    EXPECT_EQ(fv->fsBitBtn1->text(), "FECHAR");
    EXPECT_EQ(fv->Memo1->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(fv->Memo1->font().pixelSize(), 13);
    EXPECT_EQ(fv->Memo1->palette().color(QPalette::Text), QColor(0x00, 0x00, 0x80));
}

} // namespace
} // namespace malvor
