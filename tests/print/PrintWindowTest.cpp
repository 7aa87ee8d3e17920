// The Print command through the real windows, offscreen: the print options
// window, the printer setup dialog, and jobs printed to PDF files.
#include "app/Program.h"
#include "files/AtomicSaveFile.h"
#include "help/NoticeTexts.h"
#include "print/windows/PrintCommands.h"
#include "print/windows/Unit3.h"
#include "tests/print/PdfCheck.h"
#include "tests/support/AccessibleDriver.h"
#include "tests/support/ClickChoice.h"
#include "tests/support/PlayerSnapshot.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SinglesChecker.h"
#include "tests/support/SystemFaults.h"
#include "ui/BoardModel.h"
#include "ui/BoardView.h"
#include "ui/GameSession.h"
#include "ui/SuConfig.h"
#include "ui/SuMain.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <cerrno>
#include <gtest/gtest.h>

namespace malvor {
namespace {

using test::A4Layout;

// The board as the player sees it: text, lock and colour of every cell.
struct BoardPicture {
    // Only cells whose number is above zero keep their text; any other cell is recorded as an
    // empty string, so text that reads as no digit compares equal to a blank cell.
    std::array<QString, 81> texts;
    // Value-initialised so every lock starts false before `of` fills it.
    std::array<bool, 81> locks{};
    std::array<QColor, 81> colours;

    // Walks the 81 cells in row order, mapping index i to column i % 9 and row i / 9; for example,
    // i = 10 is column 1, row 1.
    static BoardPicture of(const BoardModel& board) {
        BoardPicture p;
        for (int i = 0; i < 81; ++i) {
            p.texts[i] = board.cellNumber(i % 9, i / 9) > 0 ? board.text(i % 9, i / 9) : QString();
            p.locks[i] = board.locked(i % 9, i / 9);
            const QColor c = board.colour(i % 9, i / 9);
            // An invalid colour is stored as black, so a cell with no colour set and a cell
            // coloured black compare equal.
            p.colours[i] = c.isValid() ? c : QColor(Qt::black);
        }
        return p;
    }
    // The defaulted equality compares all three arrays element by element, which lets a test
    // assert that the whole visible board is unchanged in one line.
    bool operator==(const BoardPicture&) const = default;
};

// Each test gets its own settings folder, output folder and temporary folder, plus a program whose
// dialogs are answered by the scripted `seam`.
class PrintWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Asserting in SetUp stops the test before anything is written if any of the three
        // temporary folders could not be made.
        ASSERT_TRUE(store.isValid() && dir.isValid() && temp.isValid());
        // Points the user-scope native settings path at `store`, so settings the program reads and
        // writes during the test stay in this test's folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
        // Parked boards go to a folder of this test alone, so it can tell one was left.
        savedTemp = qgetenv("TMPDIR");
        // The old value was saved just above so that TearDown can put it back; QFile::encodeName
        // turns the path into the bytes the environment expects.
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        // The program is built only after the settings path and TMPDIR are redirected, so it
        // starts out using them.
        program = std::make_unique<Program>(QStringList{});
        // No test may reach a real printer: the machine has none, as far as the program knows.
        imp().PrinterSetupDialog1.PrinterNames = [] { return QStringList(); };
        // The main window is shown and exposed before any test clicks or types into it.
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    }
    // The program is destroyed before TMPDIR is restored, so anything it does while shutting down
    // still uses the test's own folder.
    void TearDown() override {
        program.reset();
        qputenv("TMPDIR", savedTemp);
    }

    TForm1& form() { return program->form1(); }
    // The cast relies on `formImp()` handing back the print options window.
    TFormImp& imp() { return *static_cast<TFormImp*>(program->formImp()); }
    PrintCommands& commands() { return *program->printCommands(); }
    QString path(const QString& name) const { return dir.filePath(name); }

    void run(QAction* action) { test::runCommand(action); }

    // The next showing of the print options window: shown, worked by `body`.
    void answerWindow(std::function<void(TFormImp&)> body) {
        // Handlers queued in `seam.windows` are taken in order, one per dialog the program shows;
        // whatever this one returns becomes the dialog's result.
        seam.windows.push_back([body](QDialog* d) {
            // The window is shown before `body` runs, so focus, activation and key clicks act on a
            // visible window.
            d->show();
            body(*static_cast<TFormImp*>(d));
            // The dialog's own result after `body` has acted is returned, so the outcome depends
            // on the button or key that `body` used to close it.
            return d->result();
        });
    }

    // Hidden files are listed too, so a parked board with a dot-name still counts as left behind.
    QStringList parkedFiles() const {
        return QDir(temp.path()).entryList(QDir::Files | QDir::Hidden);
    }

    // A generated puzzle with some of the player's digits, in a file of the player's.
    void playerBoard() {
        // Build1 generates a new puzzle, replacing whatever the board held.
        run(form().Build1);
        BoardModel& board = form().board();
        int placed = 0;
        // Writes digits 1 to 5 into the first five empty cells in row order, and stops early if
        // fewer than five cells are empty.
        for (int i = 0; i < 81 && placed < 5; ++i) {
            if (board.cellNumber(i % 9, i / 9) == 0) {
                board.setText(i % 9, i / 9, QString::number(placed + 1));
                ++placed;
            }
        }
        // Gives the board a file name in the output folder; tests later expect CurrentFile and the
        // title "Malvor |SU|DO|KU| - jogo.sku" to survive a print.
        form().UpdateCaption(path("jogo.sku"));
    }

    // Settings folder, PDF output folder and TMPDIR folder, in that order.
    QTemporaryDir store;
    QTemporaryDir dir;
    QTemporaryDir temp;
    QByteArray savedTemp;
    // Holds the queued answers (windows, file names, message replies) and records what was shown
    // (file dialogs, messages, choice boxes, shown windows).
    test::ScriptedDialogs seam;
    // Declared last, so it is destroyed first among the members, before `seam` and the folders it
    // uses.
    std::unique_ptr<Program> program;
};

// The window ----------------------------------------------------------------

TEST_F(PrintWindow, TheWindowStandsAsDesigned) {
    TFormImp& w = imp();
    EXPECT_EQ(w.objectName(), "FormImp");
    EXPECT_EQ(w.windowTitle(), "Imprimir");
    // One line taller than designed, for "Imprimir soluções".
    EXPECT_EQ(w.size(), QSize(323, 163));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    // Each row gives a control, its expected object name and its exact geometry.
    const struct {
        QWidget* control;
        const char* name;
        QRect geometry;
    } controls[] = {
        {w.nPuzz, "nPuzz", {10, 12, 46, 21}},          {w.nPags, "nPags", {10, 45, 46, 21}},
        {w.Aleatorio, "Aleatorio", {10, 77, 214, 21}}, {w.ImpAct, "ImpAct", {10, 106, 214, 21}},
        {w.Solucoes, "Solucoes", {10, 135, 214, 21}},  {w.BitBtn1, "BitBtn1", {226, 12, 85, 25}},
        {w.BitBtn2, "BitBtn2", {226, 54, 85, 25}},     {w.BitBtn3, "BitBtn3", {226, 96, 85, 25}},
    };
    for (const auto& c : controls) {
        EXPECT_EQ(c.control->objectName(), c.name);
        // The control's name is streamed into the message so a failing row can be identified.
        EXPECT_EQ(c.control->geometry(), c.geometry) << c.name;
    }
    // The spin ranges are 1–9 puzzles per page and 1–99 pages.
    EXPECT_EQ(w.nPuzz->minimum(), 1);
    EXPECT_EQ(w.nPuzz->maximum(), 9);
    EXPECT_EQ(w.nPags->minimum(), 1);
    EXPECT_EQ(w.nPags->maximum(), 99);
    // Each label to the right of its spin edit, clear of the buttons.
    for (const auto& [label, spin] : {std::pair{w.Label1, w.nPuzz}, std::pair{w.Label2, w.nPags}}) {
        EXPECT_EQ(label->buddy(), spin);
        // The label's left edge must lie past the spin box's right edge, and its right edge must
        // stay before the first button.
        EXPECT_GT(label->x(), spin->geometry().right());
        EXPECT_LT(label->geometry().right(), w.BitBtn1->x());
        // Checks that the wrapped text needs no more height than the label has.
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << "the text fits";
    }
    EXPECT_EQ(w.Label1->text(), QString::fromUtf8("Número de Puzzles por Página:"));
    EXPECT_EQ(w.Label2->text(), QString::fromUtf8("Número de Páginas: "));
    // A check box's size hint that fits its width means its text is not cut off.
    for (QCheckBox* box : {w.Aleatorio, w.ImpAct, w.Solucoes})
        EXPECT_LE(box->sizeHint().width(), box->width()) << box->text().toStdString();
    // As the default button, "Imprimir" is pressed by Enter.
    EXPECT_TRUE(w.BitBtn1->isDefault());
}

TEST_F(PrintWindow, EveryControlIsNamedByItsTextAndTheButtonsAndCheckBoxesHaveKeys) {
    TFormImp& w = imp();
    // Each row pairs an accessible name and role with the control that lookup must return.
    const struct {
        const char* name;
        QAccessible::Role role;
        QWidget* control;
    } named[] = {
        {"Número de Puzzles por Página:", QAccessible::SpinBox, w.nPuzz},
        {"Número de Páginas: ", QAccessible::SpinBox, w.nPags},
        {"Níveis de Dificuldade Aleatória", QAccessible::CheckBox, w.Aleatorio},
        {"Imprimir Puzzle actual", QAccessible::CheckBox, w.ImpAct},
        {"Imprimir soluções", QAccessible::CheckBox, w.Solucoes},
        {"Imprimir", QAccessible::Button, w.BitBtn1},
        {"Cancelar", QAccessible::Button, w.BitBtn2},
        {"Impressora", QAccessible::Button, w.BitBtn3},
    };
    for (const auto& n : named) {
        QAccessibleInterface* found = test::findAccessible(&w, QString::fromUtf8(n.name), n.role);
        // On failure, prints the whole accessible tree so a renamed or missing control can be
        // seen.
        ASSERT_NE(found, nullptr) << n.name << "\n"
                                  << test::accessibleTree(&w).join('\n').toStdString();
        EXPECT_EQ(found->object(), n.control) << n.name;
    }
    // The Alt keys the buttons and check boxes must carry.
    const std::pair<QAbstractButton*, QKeySequence> keys[] = {
        {w.BitBtn1, QKeySequence(Qt::ALT | Qt::Key_I)},
        {w.BitBtn2, QKeySequence(Qt::ALT | Qt::Key_C)},
        {w.BitBtn3, QKeySequence(Qt::ALT | Qt::Key_P)},
        {w.Aleatorio, QKeySequence(Qt::ALT | Qt::Key_N)},
        {w.ImpAct, QKeySequence(Qt::ALT | Qt::Key_A)},
        {w.Solucoes, QKeySequence(Qt::ALT | Qt::Key_S)},
    };
    for (const auto& [button, key] : keys)
        EXPECT_EQ(QKeySequence::mnemonic(button->text()), key) << button->text().toStdString();
}

// Check "Imprimir Puzzle actual", close with "Imprimir": one page with the
// current puzzle, whatever the spin edits showed.
TEST_F(PrintWindow, TheCurrentPuzzleAlonePrintsOnOnePage) {
    playerBoard();
    // A snapshot taken before printing, compared afterwards to prove the job left the board
    // untouched.
    const BoardPicture before = BoardPicture::of(form().board());
    const bool lockBefore = form().lockEnabled();
    answerWindow([](TFormImp& w) {
        EXPECT_TRUE(
            test::setAccessibleValue(&w, QString::fromUtf8("Número de Puzzles por Página:"), 3));
        EXPECT_TRUE(test::setAccessibleValue(&w, QString::fromUtf8("Número de Páginas: "), 5));
        EXPECT_TRUE(test::activateAccessible(&w, QStringLiteral("Imprimir Puzzle actual"),
                                             QAccessible::CheckBox));
        // Checking "Imprimir Puzzle actual" disables both spins and the random-levels box.
        EXPECT_FALSE(w.nPuzz->isEnabled());
        EXPECT_FALSE(w.nPags->isEnabled());
        EXPECT_FALSE(w.Aleatorio->isEnabled());
        EXPECT_TRUE(test::activateAccessible(&w, QStringLiteral("Imprimir"), QAccessible::Button));
    });
    // The name is given without a suffix; the save dialog's default suffix "pdf" turns it into
    // actual.pdf, as checked below.
    seam.fileNames.push_back(path("actual"));
    run(form().Imp1);

    EXPECT_TRUE(form().PrintRequested);
    EXPECT_TRUE(form().PrintCurrent);
    ASSERT_EQ(seam.fileDialogs.size(), 1u);
    EXPECT_TRUE(seam.fileDialogs[0].save);
    EXPECT_EQ(seam.fileDialogs[0].defaultSuffix, "pdf");
    const QString file = path("actual.pdf");
    EXPECT_EQ(test::pdfInfo(file, "Pages"), "1");
    const QString text = test::pdfText(file, 1);
    // The page footer gives the page number and page count.
    EXPECT_TRUE(text.contains(QString::fromUtf8("página 1 / 1"))) << text.toStdString();
    // The maker's site appears on solution pages, but this page must not show it.
    EXPECT_FALSE(text.contains(MakerSite));
    // No opening parenthesis means no level caption is printed for the current puzzle.
    EXPECT_FALSE(text.contains(u'(')) << "no caption";
    // Returns nine optional places for page 1; only the first may hold a puzzle.
    const auto puzzles = test::pdfPuzzles(test::pdfWords(file), 1);
    ASSERT_TRUE(puzzles[0].has_value());
    for (int k = 1; k < 9; ++k)
        EXPECT_FALSE(puzzles[k].has_value()) << k;
    for (int i = 0; i < 81; ++i) {
        // PuzzleDigits is indexed column first; a 0 in the printed grid must match an empty cell
        // on the board.
        const int shown = (*puzzles[0])[i % 9][i / 9];
        EXPECT_EQ(shown > 0 ? QString::number(shown) : QString(), before.texts[i]) << i;
    }

    EXPECT_EQ(BoardPicture::of(form().board()), before);
    EXPECT_EQ(form().CurrentFile, path("jogo.sku"));
    EXPECT_EQ(form().windowTitle(), "Malvor |SU|DO|KU| - jogo.sku");
    EXPECT_EQ(form().lockEnabled(), lockBefore);
    EXPECT_TRUE(parkedFiles().isEmpty());
    EXPECT_TRUE(seam.messages.empty());
}

// The answers of the game in play printed: the game is helped, as by
// Resolver, and says so once; the puzzle alone on paper leaves it the player's.
TEST_F(PrintWindow, PrintingTheCurrentPuzzlesSolutionsEndsItsCountForTheBestTimes) {
    // The same flow is run with and without solutions, because only printing the solutions counts
    // as help.
    for (const bool solutions : {true, false}) {
        SCOPED_TRACE(solutions ? "with the solutions" : "the puzzle alone");
        run(form().Build1);
        QSignalSpy finished(&form().gameSession(), &GameSession::gameFinished);
        // New choice boxes are counted from this baseline, since the first loop pass may already
        // have added some.
        const std::size_t boxesBefore = seam.choiceBoxes.size();
        for (int times = 0; times < 2; ++times) {
            answerWindow([solutions](TFormImp& w) {
                EXPECT_TRUE(test::activateAccessible(&w, QStringLiteral("Imprimir Puzzle actual"),
                                                     QAccessible::CheckBox));
                // The solutions choice carries over between showings, so it is clicked only when
                // it differs from the state this case wants.
                if (solutions != w.Solucoes->isChecked()) {
                    EXPECT_TRUE(test::activateAccessible(&w, QString::fromUtf8("Imprimir soluções"),
                                                         QAccessible::CheckBox));
                }
                EXPECT_TRUE(
                    test::activateAccessible(&w, QStringLiteral("Imprimir"), QAccessible::Button));
            });
            seam.fileNames.push_back(
                path(QStringLiteral("actual%1%2.pdf").arg(solutions).arg(times)));
            run(form().Imp1);
            // With solutions, the puzzle page is followed by a solution page: 2 pages, otherwise
            // 1.
            ASSERT_EQ(
                test::pdfInfo(path(QStringLiteral("actual%1%2.pdf").arg(solutions).arg(times)),
                              "Pages"),
                solutions ? "2" : "1");
            // Said the first time only.
            EXPECT_EQ(form().statusPanel(2) == GameSession::helpedText(), solutions && times == 0)
                << times;
        }
        // Finished by hand, as the rules force each cell.
        const std::string puzzle = [&] {
            // Builds an 81-character row-order string from the board, with '.' for empty cells.
            std::string p(81, '.');
            for (int i = 0; i < 81; ++i)
                if (const int d = form().CellNumber(i % 9, i / 9); d > 0)
                    p[std::size_t(i)] = char('0' + d);
            return p;
        }();
        // If singles alone cannot fill the grid, the assertion below stops the test rather than
        // clicking in a wrong solution.
        const test::rules::Grid solved = test::rules::fillBySingles(test::rules::gridOf(puzzle));
        ASSERT_EQ(test::rules::lineOf(solved).find('.'), std::string::npos);
        BoardView* view = form().StringGridData();
        for (int i = 0; i < 81; ++i)
            if (puzzle[std::size_t(i)] == '.') {
                // The digit button is clicked first, then the cell's centre, so that digit is
                // placed in that cell.
                QTest::mouseClick(form().numberButton(solved[std::size_t(i)]), Qt::LeftButton);
                QTest::mouseClick(view, Qt::LeftButton, {}, view->cellRect(i % 9, i / 9).center());
            }
        // Waits up to ten seconds for the session to notice the finished board.
        ASSERT_TRUE(QTest::qWaitFor([&] { return form().gameSession().finished(); }, 10000));
        // Two passes let work queued after finishing run before the signal and choice boxes are
        // counted.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // A helped game finishes without emitting gameFinished; an unhelped one emits it exactly
        // once.
        EXPECT_EQ(finished.size(), solutions ? 0 : 1);
        // Exactly one new choice box appears, and only in the unhelped case.
        EXPECT_EQ(seam.choiceBoxes.size() - boxesBefore, solutions ? 0u : 1u);
    }
}

TEST_F(PrintWindow, TheTwoCheckBoxesExcludeEachOther) {
    answerWindow([](TFormImp& w) {
        const QString randomLevels = QString::fromUtf8("Níveis de Dificuldade Aleatória");
        const QString current = QStringLiteral("Imprimir Puzzle actual");
        EXPECT_TRUE(test::activateAccessible(&w, randomLevels, QAccessible::CheckBox));
        // Checking random levels disables "Imprimir Puzzle actual", so the next activation of it
        // is expected to fail.
        EXPECT_FALSE(w.ImpAct->isEnabled());
        EXPECT_FALSE(test::activateAccessible(&w, current, QAccessible::CheckBox));
        EXPECT_TRUE(test::activateAccessible(&w, randomLevels, QAccessible::CheckBox));
        EXPECT_TRUE(w.ImpAct->isEnabled());
        // Once random levels is unchecked, checking the current puzzle disables random levels;
        // unchecking it re-enables random levels and the puzzle-count spin.
        EXPECT_TRUE(test::activateAccessible(&w, current, QAccessible::CheckBox));
        EXPECT_FALSE(w.Aleatorio->isEnabled());
        EXPECT_TRUE(test::activateAccessible(&w, current, QAccessible::CheckBox));
        EXPECT_TRUE(w.Aleatorio->isEnabled());
        EXPECT_TRUE(w.nPuzz->isEnabled());
        w.BitBtn2->click();
    });
    run(form().Imp1);
    // An empty queue shows that the window was shown exactly once and its handler used up.
    EXPECT_TRUE(seam.windows.empty());
}

// Check "Imprimir Puzzle actual", cancel, open again: everything but the
// random levels is as the window starts.
TEST_F(PrintWindow, ShowingTheWindowAgainResetsIt) {
    answerWindow([](TFormImp& w) {
        w.nPuzz->setValue(2);
        w.nPags->setValue(7);
        // The current-puzzle box is checked, then the window is cancelled, so the next showing can
        // show what is reset.
        malvor::test::clickChoice(w.ImpAct);
        ASSERT_TRUE(w.ImpAct->isChecked());
        QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
    });
    run(form().Imp1);
    EXPECT_FALSE(form().PrintRequested);
    EXPECT_TRUE(seam.fileDialogs.empty()) << "nothing printed";

    bool checked = false;
    form().move(0, 0); // the window centres on the screen, not over the main window
    answerWindow([&](TFormImp& w) {
        checked = true;
        EXPECT_FALSE(w.ImpAct->isChecked());
        EXPECT_TRUE(w.Aleatorio->isEnabled());
        EXPECT_TRUE(w.nPuzz->isEnabled());
        EXPECT_TRUE(w.nPags->isEnabled());
        // On every showing the spins start at 9 puzzles and 1 page, whatever the last showing
        // left.
        EXPECT_EQ(w.nPuzz->value(), 9);
        EXPECT_EQ(w.nPags->value(), 1);
        EXPECT_FALSE(form().PrintCurrent);
        // The distance between the window's frame centre and the centre of the screen's available
        // area; a Manhattan length of up to 2 allows for rounding.
        const QPoint offCentre =
            w.frameGeometry().center() - w.screen()->availableGeometry().center();
        EXPECT_LE(offCentre.manhattanLength(), 2) << "centred on the screen";
        w.BitBtn2->click();
    });
    run(form().Imp1);
    // Proves the second handler actually ran, so its checks were not skipped.
    EXPECT_TRUE(checked);
    EXPECT_TRUE(seam.fileDialogs.empty());
}

// Closing in any other way than with "Imprimir" prints nothing.
TEST_F(PrintWindow, ClosingWithoutImprimirPrintsNothing) {
    // Four ways of closing the window, each paired with a name for the trace.
    const std::pair<const char*, std::function<void(TFormImp&)>> ways[] = {
        {"title bar button", [](TFormImp& w) { w.close(); }},
        {"Escape", [](TFormImp& w) { QTest::keyClick(w.windowHandle(), Qt::Key_Escape); }},
        {"Alt+C",
         [](TFormImp& w) {
             QTest::keyClick(w.windowHandle(), Qt::Key_C, Qt::AltModifier);
             // A mnemonic clicks as an animated click does.
             EXPECT_TRUE(test::waitForAnimatedClick(w.BitBtn2));
         }},
        {"Cancelar", [](TFormImp& w) { QTest::mouseClick(w.BitBtn2, Qt::LeftButton); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        const auto& close = way.second;
        // The handler captures `close` by reference; this is sound because `run` uses it up within
        // the same loop pass.
        answerWindow([&](TFormImp& w) {
            // The window is made active so keys sent to its window handle reach it.
            QApplication::setActiveWindow(&w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            close(w);
            EXPECT_FALSE(w.isVisible());
        });
        run(form().Imp1);
        EXPECT_FALSE(form().PrintRequested);
        EXPECT_TRUE(seam.fileDialogs.empty());
        // An empty handler queue shows the window was shown once for this way of closing.
        EXPECT_TRUE(seam.windows.empty());
    }
    // No PDF was written by any of the four ways.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// Leave random levels checked and print: the next time the window opens it
// is still checked and "Imprimir Puzzle actual" is still disabled. The
// window is worked from the keyboard alone.
TEST_F(PrintWindow, RandomLevelsStayCheckedFromOneShowingToTheNext) {
    answerWindow([](TFormImp& w) {
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QWindow* keys = w.windowHandle();
        // Focus starts on the puzzle-count spin.
        EXPECT_TRUE(w.nPuzz->hasFocus()) << "the first control has the focus";
        // Eight Down presses take the count from its starting 9 to the minimum of 1.
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(keys, Qt::Key_Down);
        // Tab moves to the page spin, Up raises it from 1 to 2, and the next Tab reaches the
        // random-levels box.
        QTest::keyClick(keys, Qt::Key_Tab);
        QTest::keyClick(keys, Qt::Key_Up);
        QTest::keyClick(keys, Qt::Key_Tab);
        ASSERT_TRUE(w.Aleatorio->hasFocus());
        QTest::keyClick(keys, Qt::Key_Space);
        EXPECT_TRUE(w.Aleatorio->isChecked());
        EXPECT_EQ(w.nPuzz->value(), 1);
        EXPECT_EQ(w.nPags->value(), 2);
        QTest::keyClick(keys, Qt::Key_I, Qt::AltModifier);
        // A mnemonic clicks as an animated click does.
        EXPECT_TRUE(test::waitForAnimatedClick(w.BitBtn1));
        EXPECT_FALSE(w.isVisible());
    });
    seam.fileNames.push_back(path("um.pdf"));
    run(form().Imp1);
    EXPECT_EQ(test::pdfInfo(path("um.pdf"), "Pages"), "2");
    // Page 2 carries a caption of the form checked here, with its level in parentheses.
    EXPECT_TRUE(test::pdfText(path("um.pdf"), 2).contains("2.2 ("));

    bool shown = false;
    answerWindow([&](TFormImp& w) {
        shown = true;
        // The random-levels choice is not reset between showings, and it keeps the current-puzzle
        // box disabled.
        EXPECT_TRUE(w.Aleatorio->isChecked());
        EXPECT_FALSE(w.ImpAct->isEnabled());
        w.BitBtn2->click();
    });
    run(form().Imp1);
    EXPECT_TRUE(shown);
}

TEST_F(PrintWindow, CtrlPAndTheToolBarButtonOpenTheWindow) {
    // A status text is set so the test can see that opening the window replaces panel 2 with
    // NoticeText.
    form().setStatusText(QStringLiteral("Válidos: 1 2"));
    answerWindow([](TFormImp& w) { w.BitBtn2->click(); });
    QApplication::setActiveWindow(&form());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    QTest::keyClick(&form(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(form().statusPanel(2), NoticeText);

    answerWindow([](TFormImp& w) { w.BitBtn2->click(); });
    // The toolbar button is found by its object name, bImprimir.
    QTest::mouseClick(form().ToolBar1->findChild<QToolButton*>("bImprimir"), Qt::LeftButton);
    // Both openings must have shown the same options window.
    const std::vector<QDialog*> shown{&imp(), &imp()};
    EXPECT_EQ(seam.shownWindows, shown);
}

// The job ----------------------------------------------------------------------

// The clock moves on while the puzzles are made: read once a page, it still
// gives nine levels that follow each other, each page from its own start.
TEST_F(PrintWindow, RandomLevelsOnAPageFollowEachOtherHoweverLongGenerationTakes) {
    int reads = 0;
    // A fake clock that counts its reads: read 0 gives 5, read 1 gives 342, read 2 gives 679.
    commands().ClockMilliseconds = [&reads] { return (reads++ * 337 + 5) % 1000; };
    answerWindow([](TFormImp& w) {
        EXPECT_TRUE(test::activateAccessible(
            &w, QString::fromUtf8("Níveis de Dificuldade Aleatória"), QAccessible::CheckBox));
        EXPECT_TRUE(test::setAccessibleValue(&w, QString::fromUtf8("Número de Páginas: "), 2));
        EXPECT_TRUE(test::activateAccessible(&w, QStringLiteral("Imprimir"), QAccessible::Button));
    });
    seam.fileNames.push_back(path("ciclo.pdf"));
    run(form().Imp1);
    ASSERT_TRUE(seam.messages.empty()) << seam.messageTexts().join('\n').toStdString();
    // Level names by index 0 to 3, in the order the levels follow each other.
    const char* const levels[] = {"(muito fácil)", "(fácil)", "(médio)", "(difícil)"};
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        const QString text = test::pdfText(path("ciclo.pdf"), page);
        std::vector<int> found;
        // For each of the nine places, records the index of the level found in its caption; the
        // puzzle number is (page - 1) * 9 + k + 1, so page 2, place 0 looks for "10.18 ".
        for (int k = 0; k < 9; ++k)
            for (int level = 0; level < 4; ++level)
                if (text.contains(QStringLiteral("%1.18 ").arg((page - 1) * 9 + k + 1) +
                                  QString::fromUtf8(levels[level])))
                    found.push_back(level);
        // Exactly one level must match for each place.
        ASSERT_EQ(found.size(), 9u) << text.toStdString();
        // Each level is the one before it plus 1, modulo 4; for example, level 3 is followed by
        // level 0.
        for (int k = 1; k < 9; ++k)
            EXPECT_EQ(found[size_t(k)], (found[size_t(k - 1)] + 1) % 4) << k;
    }
    // Only two reads across two pages: the clock is sampled at the start of each page, not for
    // each puzzle.
    EXPECT_EQ(reads, 2) << "the clock is read once a page";
}

TEST_F(PrintWindow, TwoPagesOfNineAtRandomLevelsPrintToPdfAndThePlayersBoardComesBack) {
    playerBoard();
    // A level, a DifficultyLevel and an unlocked puzzle different from what the job uses, so their
    // return can be checked.
    program->formConfig()->setItemIndex(1);
    form().DifficultyLevel = 1;
    form().PuzzleLocked = false;
    const BoardPicture before = BoardPicture::of(form().board());
    const bool lockBefore = form().lockEnabled();
    commands().ClockMilliseconds = [] { return 802; }; // 802 + k: levels 2, 3, 0, 1, ...

    answerWindow([](TFormImp& w) {
        EXPECT_TRUE(test::activateAccessible(
            &w, QString::fromUtf8("Níveis de Dificuldade Aleatória"), QAccessible::CheckBox));
        EXPECT_TRUE(test::setAccessibleValue(&w, QString::fromUtf8("Número de Páginas: "), 2));
        EXPECT_TRUE(test::activateAccessible(&w, QStringLiteral("Imprimir"), QAccessible::Button));
    });
    seam.fileNames.push_back(path("fichas.pdf"));
    run(form().Imp1);
    ASSERT_TRUE(seam.messages.empty()) << seam.messageTexts().join('\n').toStdString();

    const QString file = path("fichas.pdf");
    // Two pages of nine puzzles each.
    test::expectWorksheets(file, 2, 9);
    const char* const levels[] = {"(muito fácil)", "(fácil)", "(médio)", "(difícil)"};
    for (int page = 1; page <= 2; ++page) {
        const QString text = test::pdfText(file, page);
        for (int k = 0; k < 9; ++k) {
            const QString caption = QStringLiteral("%1.18 ").arg((page - 1) * 9 + k + 1) +
                                    QString::fromUtf8(levels[(802 + k) % 4]);
            EXPECT_TRUE(text.contains(caption)) << caption.toStdString();
        }
    }

    // Everything the player had is back.
    EXPECT_EQ(BoardPicture::of(form().board()), before);
    EXPECT_EQ(form().CurrentFile, path("jogo.sku"));
    EXPECT_EQ(form().windowTitle(), "Malvor |SU|DO|KU| - jogo.sku");
    EXPECT_FALSE(form().PuzzleLocked);
    EXPECT_EQ(form().lockEnabled(), lockBefore);
    EXPECT_EQ(program->formConfig()->itemIndex(), 1);
    EXPECT_EQ(form().DifficultyLevel, 1);
    // No busy cursor may be left set after the job.
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_TRUE(parkedFiles().isEmpty());
    // Only the PDF is left in the output folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"fichas.pdf"});
}

TEST_F(PrintWindow, PagesAtTheSetLevelAreCaptionedWithIt) {
    // Level index 3, whose caption below is "(difícil)".
    program->formConfig()->setItemIndex(3);
    answerWindow([](TFormImp& w) {
        w.nPuzz->setValue(4);
        w.nPags->setValue(2);
        w.BitBtn1->click();
    });
    seam.fileNames.push_back(path("quatro.pdf"));
    run(form().Imp1);
    test::expectWorksheets(path("quatro.pdf"), 2, 4);
    for (int page = 1; page <= 2; ++page) {
        const QString text = test::pdfText(path("quatro.pdf"), page);
        for (int k = 0; k < 4; ++k) {
            const QString caption = QString::fromUtf8("%1.8 (difícil)").arg((page - 1) * 4 + k + 1);
            EXPECT_TRUE(text.contains(caption)) << caption.toStdString();
        }
    }
    // The set level is unchanged after the job.
    EXPECT_EQ(program->formConfig()->itemIndex(), 3);
}

TEST_F(PrintWindow, NoPdfNameMeansNoJob) {
    playerBoard();
    const BoardPicture before = BoardPicture::of(form().board());
    answerWindow([](TFormImp& w) { w.BitBtn1->click(); });
    // No file name is queued, so the scripted save dialog returns none.
    run(form().Imp1); // the save dialog is cancelled
    // The save dialog still appeared exactly once.
    EXPECT_EQ(seam.fileDialogs.size(), 1u);
    EXPECT_EQ(BoardPicture::of(form().board()), before);
    EXPECT_EQ(form().CurrentFile, path("jogo.sku"));
    // No PDF is written, and nothing is parked or reported.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(parkedFiles().isEmpty());
    EXPECT_TRUE(seam.messages.empty());
}

TEST_F(PrintWindow, AnExistingFileIsReplacedOnlyWhenThePlayerSaysSo) {
    const QByteArray earlier("an earlier file");
    // One pass refuses the replacement, the other accepts it; the earlier file is written fresh
    // before each pass.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        {
            QFile file(path("velho.pdf"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }
        answerWindow([](TFormImp& w) {
            w.nPuzz->setValue(1);
            w.BitBtn1->click();
        });
        seam.fileNames.push_back(path("velho")); // the dialog's suffix is added
        // The reply given to the overwrite question.
        seam.answers.push_back(yes ? QMessageBox::Yes : QMessageBox::No);
        run(form().Imp1);
        // Exactly one question is asked, and it is a confirmation.
        ASSERT_EQ(seam.messages.size(), 1u);
        EXPECT_EQ(seam.messages[0].kind, MessageKind::Confirmation);
        EXPECT_EQ(seam.messages[0].text,
                  QString::fromUtf8("Este Ficheiro já existe. Escrevo por cima?"));
        // Cleared so the second pass counts only its own messages.
        seam.messages.clear();
        QFile file(path("velho.pdf"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray now = file.readAll();
        // The earlier bytes survive only on "No"; on "Yes" the file is replaced by a PDF.
        EXPECT_EQ(now == earlier, !yes);
        EXPECT_EQ(now.startsWith("%PDF-"), yes);
    }
}

// A job that fails puts the board, its file name and the level back, leaves
// no parked board and no half-written file, and then says what went wrong:
// whether the file cannot be made at all, or the disk fills up at the end.
TEST_F(PrintWindow, AFailedJobPutsEverythingBackThenShowsTheError) {
    const struct {
        const char* name;
        QString folder;
        int tmpfsKilobytes; // 0: no file system of its own
        const char* reason;
        bool beforeAnyPuzzle; // known before a puzzle is made
    } cases[] = {
        {"missing folder", path("sem-pasta"), 0, "a pasta não existe.", true},
        {"full disk", path("cheio"), 16, "o disco está cheio.", false},
    };
    // A player's board at level 0, with a fixed clock, so the state can be compared after each
    // failed job.
    playerBoard();
    program->formConfig()->setItemIndex(0);
    form().DifficultyLevel = 0;
    const BoardPicture before = BoardPicture::of(form().board());
    commands().ClockMilliseconds = [] { return 1; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For the full-disk case, a small file system of its own is mounted at the folder; if that
        // cannot be done, the case is skipped with the reason printed.
        std::optional<test::SmallDisk> disk;
        if (c.tmpfsKilobytes > 0) {
            disk.emplace(c.folder, c.tmpfsKilobytes * 1024);
            if (!disk->ok()) {
                std::printf("[  SKIPPED ] %s: %s\n", c.name, disk->why().c_str());
                continue;
            }
        }
        answerWindow([](TFormImp& w) {
            w.Aleatorio->setChecked(true);
            w.nPags->setValue(3);
            w.BitBtn1->click();
        });
        // The missing-folder case names a file in a folder that is never created.
        const QString file = QDir(c.folder).filePath("fichas.pdf");
        seam.fileNames.push_back(file);
        seam.messages.clear();
        // Panel 0 is set to a known text so the test can tell the job left it as it was.
        form().setStatusPanel(0, QStringLiteral("antes"));
        // The level caption is cleared so the test can tell whether any puzzle was generated
        // before the failure.
        commands().LevelCaption.clear();
        run(form().Imp1);
        // The caption stays empty only when the failure is detected before the first puzzle.
        EXPECT_EQ(commands().LevelCaption.isEmpty(), c.beforeAnyPuzzle);
        EXPECT_EQ(form().statusPanel(0), "antes");

        const QStringList errors = seam.criticalTexts();
        ASSERT_EQ(errors.size(), 1);
        // The error names the file and then the reason for this case.
        EXPECT_EQ(errors[0], QString::fromUtf8("Não consigo gravar o ficheiro \"%1\": %2")
                                 .arg(file, QString::fromUtf8(c.reason)));
        EXPECT_EQ(BoardPicture::of(form().board()), before);
        EXPECT_EQ(form().CurrentFile, path("jogo.sku"));
        EXPECT_EQ(program->formConfig()->itemIndex(), 0);
        EXPECT_EQ(form().DifficultyLevel, 0);
        EXPECT_FALSE(QApplication::overrideCursor());
        EXPECT_TRUE(parkedFiles().isEmpty());
        // The folder holds no entries at all, hidden ones included; a folder that does not exist
        // also lists nothing.
        EXPECT_TRUE(QDir(c.folder)
                        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                        .isEmpty());
    }
}

// The printer ------------------------------------------------------------------

// "Impressora" shows the platform's print dialog; what is chosen there
// (here its own PDF output) serves every later job of the session. Each job
// names its PDF in the save dialog, which proposes the file chosen there and
// then the one named last, and asks before replacing a file.
TEST_F(PrintWindow, ThePrinterChosenInTheDialogStaysChosen) {
    const QString chosen = path("escolhido.pdf");
    bool setUp = false;
    answerWindow([&](TFormImp& w) {
        // Queued at the front, so the next dialog shown — the print dialog opened by "Impressora"
        // while the options window is still up — gets this handler rather than a later one.
        seam.windows.push_front([&](QDialog* d) {
            auto* dialog = qobject_cast<QPrintDialog*>(d);
            EXPECT_NE(dialog, nullptr);
            if (!dialog)
                return int(QDialog::Rejected);
            // The print dialog must work on the printer owned by the window's setup dialog.
            EXPECT_EQ(dialog->printer(), &w.PrinterSetupDialog1.Printer());
            // The dialog's output file name line edit is found by its object name, filled in with
            // the chosen path, and the dialog is accepted.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            EXPECT_NE(name, nullptr);
            if (!name)
                return int(QDialog::Rejected);
            dialog->show();
            name->setText(chosen);
            dialog->accept();
            setUp = true;
            return dialog->result();
        });
        EXPECT_TRUE(
            test::activateAccessible(&w, QStringLiteral("Impressora"), QAccessible::Button));
        // "Impressora" returns to the options window rather than closing it.
        EXPECT_TRUE(w.isVisible()) << "the options window stays open";
        w.nPuzz->setValue(2);
        w.BitBtn1->click();
    });
    seam.fileNames.push_back(chosen);
    run(form().Imp1);
    ASSERT_TRUE(setUp);
    ASSERT_EQ(seam.fileDialogs.size(), 1u);
    EXPECT_TRUE(seam.fileDialogs[0].save);
    EXPECT_EQ(seam.fileDialogs[0].caption, "Imprimir para um ficheiro PDF");
    // The save dialog proposes the file chosen in the print dialog.
    EXPECT_EQ(seam.fileDialogs[0].startPath, chosen);
    EXPECT_TRUE(seam.messages.empty()) << "a new file: nothing to ask";
    EXPECT_EQ(test::pdfInfo(chosen, "Pages"), "1");
    // The caption of the first puzzle in a two-puzzle job.
    EXPECT_TRUE(test::pdfText(chosen, 1).contains("1.2"));

    // The next jobs go to the printer chosen, a PDF again: named anew each
    // time, and the file replaced only on the player's word.
    const struct {
        const char* what;
        QString named;                     // in the save dialog; "" cancels it
        QMessageBox::StandardButton reply; // to the overwrite question, if asked
        const char* captionIn;             // of the first puzzle, in the chosen file afterwards
        int questions;
    } jobs[] = {
        {"named again, the file kept", chosen, QMessageBox::No, "1.2", 1},
        {"the save dialog cancelled", QString(), QMessageBox::NoButton, "1.2", 0},
        {"named again, the file replaced", chosen, QMessageBox::Yes, "1.3", 1},
    };
    for (const auto& job : jobs) {
        SCOPED_TRACE(job.what);
        // Records are cleared so each job counts only its own dialogs and questions.
        seam.fileDialogs.clear();
        seam.messages.clear();
        answerWindow([](TFormImp& w) {
            w.nPuzz->setValue(3);
            w.BitBtn1->click();
        });
        seam.fileNames.push_back(job.named);
        // A reply is queued only when the overwrite question is expected to be asked.
        if (job.reply != QMessageBox::NoButton)
            seam.answers.push_back(job.reply);
        run(form().Imp1);
        ASSERT_EQ(seam.fileDialogs.size(), 1u);
        // Every job starts the save dialog at the chosen file.
        EXPECT_EQ(seam.fileDialogs[0].startPath, chosen);
        ASSERT_EQ(int(seam.messages.size()), job.questions);
        if (job.questions) {
            EXPECT_EQ(seam.messages[0].text,
                      QString::fromUtf8("Este Ficheiro já existe. Escrevo por cima?"));
        }
        // The chosen file still holds the two-puzzle job unless the player agreed to replace it.
        EXPECT_TRUE(test::pdfText(chosen, 1).contains(QLatin1String(job.captionIn)));
    }
    // Refusals and cancelling never left any other file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"escolhido.pdf"});

    // A name given in the save dialog is proposed next time, and shown by the print dialog.
    seam.fileDialogs.clear();
    answerWindow([](TFormImp& w) { w.BitBtn1->click(); });
    // The first job names outro.pdf; the second job's save dialog is cancelled with an empty name.
    seam.fileNames = {path("outro.pdf"), QString()};
    run(form().Imp1);
    answerWindow([](TFormImp& w) { w.BitBtn1->click(); });
    run(form().Imp1);
    ASSERT_EQ(seam.fileDialogs.size(), 2u);
    // The name given last is proposed by the next dialog, even though that dialog was then
    // cancelled.
    EXPECT_EQ(seam.fileDialogs[1].startPath, path("outro.pdf"));
    // The printer's output file follows the name given in the save dialog.
    EXPECT_EQ(imp().PrinterSetupDialog1.Printer().outputFileName(), path("outro.pdf"));
}

// After every job, the current puzzle or pages of new ones, whether it ends
// well or not, the player finds the main window as they left it: their board
// and file, their locks and Lock, their levels though the job drew others,
// what they can undo and redo, and the status bar.
// Answer pages ---------------------------------------------------------------

// Every cell filled, no digit twice in a unit, and the puzzle's digits where
// the puzzle has them: the solution, by the rules alone.
bool solves(const PuzzleDigits& puzzle, const PuzzleDigits& solution) {
    // Any empty cell, or any given of the puzzle that the solution changes, rejects the solution
    // before the rules are checked.
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; ++row)
            if (solution[col][row] == 0 ||
                (puzzle[col][row] != 0 && puzzle[col][row] != solution[col][row]))
                return false;
    return test::keepsTheRules(solution);
}

// "Imprimir soluções": after the puzzle pages, as many pages with their
// solutions in the same places; the choice stays for the next run.
TEST_F(PrintWindow, SolutionPagesFollowWithTheSolutionsOfThePrintedPuzzles) {
    // Level index 2, captioned "(médio)" below.
    program->formConfig()->setItemIndex(2);
    answerWindow([](TFormImp& w) {
        EXPECT_FALSE(w.Solucoes->isChecked()) << "off until the player checks it";
        w.nPuzz->setValue(4);
        w.nPags->setValue(2);
        EXPECT_TRUE(test::activateAccessible(&w, QString::fromUtf8("Imprimir soluções"),
                                             QAccessible::CheckBox));
        w.BitBtn1->click();
    });
    seam.fileNames.push_back(path("fichas.pdf"));
    run(form().Imp1);
    ASSERT_TRUE(seam.messages.empty()) << seam.messageTexts().join('\n').toStdString();

    const QString file = path("fichas.pdf");
    // Two puzzle pages followed by their two solution pages.
    ASSERT_EQ(test::pdfInfo(file, "Pages"), "4");
    const auto words = test::pdfWords(file);
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        const QString puzzleText = test::pdfText(file, page);
        // The solution page for puzzle page p is p + 2.
        const QString answerText = test::pdfText(file, page + 2);
        // A puzzle page must contain no mention of solutions, in any letter case.
        EXPECT_FALSE(puzzleText.contains(QString::fromUtf8("solu"), Qt::CaseInsensitive));
        EXPECT_TRUE(puzzleText.contains(QString::fromUtf8("página %1 / 2").arg(page)));
        EXPECT_TRUE(answerText.contains(QString::fromUtf8("Soluções - página %1 / 2").arg(page)))
            << answerText.toStdString();
        EXPECT_TRUE(answerText.contains(MakerSite));
        const auto puzzles = test::pdfPuzzles(words, page);
        const auto answers = test::pdfPuzzles(words, page + 2);
        for (int k = 0; k < 9; ++k) {
            SCOPED_TRACE(testing::Message() << "place " << k);
            // Four puzzles per page fill places 0 to 3; places 4 to 8 stay empty on both kinds of
            // page.
            ASSERT_EQ(puzzles[k].has_value(), k < 4);
            ASSERT_EQ(answers[k].has_value(), k < 4);
            if (k >= 4)
                continue;
            EXPECT_TRUE(solves(*puzzles[k], *answers[k])) << test::lineOf(*puzzles[k]) << "\n"
                                                          << test::lineOf(*answers[k]);
            // Each puzzle had empty cells, so its solution must differ from it.
            EXPECT_NE(*puzzles[k], *answers[k]);
            const QString caption = QString::fromUtf8("%1.8 (médio)").arg((page - 1) * 4 + k + 1);
            EXPECT_TRUE(puzzleText.contains(caption)) << caption.toStdString();
            // A solution keeps its puzzle's caption, followed by " - solução".
            EXPECT_TRUE(answerText.contains(caption + QString::fromUtf8(" - solução")))
                << caption.toStdString();
        }
    }

    // Kept as the player left it, for the next run.
    program.reset();
    program = std::make_unique<Program>(QStringList{});
    // The no-printer rule from SetUp is applied again to the new program.
    imp().PrinterSetupDialog1.PrinterNames = [] { return QStringList(); };
    EXPECT_TRUE(imp().Solucoes->isChecked());
}

// The current puzzle alone, typed by hand: its solution on a second page.
TEST_F(PrintWindow, TheCurrentPuzzlesSolutionFollowsItOnASecondPage) {
    // 81 characters in row order, with '.' for an empty cell.
    const std::string typed =
        "8..........36......7..9.2...5...7.......457.....1...3...1....68..85...1..9....4..";
    for (int i = 0; i < 81; ++i)
        form().board().setText(i % 9, i / 9,
                               typed[i] == '.' ? QStringLiteral(" ") : QString(QChar(typed[i])));
    answerWindow([](TFormImp& w) {
        w.ImpAct->setChecked(true);
        // Click toggles the solutions box from unchecked, since this test's settings start fresh.
        w.Solucoes->click();
        w.BitBtn1->click();
    });
    seam.fileNames.push_back(path("actual.pdf"));
    run(form().Imp1);
    const QString file = path("actual.pdf");
    ASSERT_EQ(test::pdfInfo(file, "Pages"), "2");
    const auto words = test::pdfWords(file);
    const auto puzzle = test::pdfPuzzles(words, 1)[0];
    const auto answer = test::pdfPuzzles(words, 2)[0];
    ASSERT_TRUE(puzzle && answer);
    // The printed puzzle matches the typed one cell for cell.
    EXPECT_EQ(test::lineOf(*puzzle), typed);
    EXPECT_TRUE(solves(*puzzle, *answer)) << test::lineOf(*answer);
    EXPECT_FALSE(test::pdfText(file, 1).contains(QString::fromUtf8("Solução")));
    EXPECT_TRUE(test::pdfText(file, 2).contains(QString::fromUtf8("Solução")));
}

TEST_F(PrintWindow, EveryJobLeavesThePlayerWhereTheyWere) {
    // Four jobs, each started from the same kind of player state and expected to leave it exactly
    // as it was.
    const struct {
        const char* what;
        bool current;
        bool randomLevels;
        bool fails; // the PDF cannot take its place once every page is drawn
    } jobs[] = {
        {"the current puzzle", true, false, false},
        {"pages at random levels", false, true, false},
        {"pages whose file cannot be written", false, false, true},
        {"the current puzzle, whose file cannot be written", true, false, true},
    };
    // A fixed clock, so the random levels drawn are the same on every run.
    commands().ClockMilliseconds = [] { return 3; };
    // A counter that gives each job its own PDF name.
    int k = 0;
    for (const auto& job : jobs) {
        SCOPED_TRACE(job.what);
        playerBoard();
        program->formConfig()->setItemIndex(1);
        form().DifficultyLevel = 1;
        form().PuzzleLocked = false;
        // Two digits of the player's, the second taken back.
        BoardModel& board = form().board();
        // The first two empty cells in row order, used for the player's two entries.
        std::vector<std::pair<int, int>> open;
        for (int i = 0; i < 81 && open.size() < 2; ++i)
            if (board.cellNumber(i % 9, i / 9) == 0)
                open.emplace_back(i % 9, i / 9);
        ASSERT_EQ(open.size(), 2u);
        ASSERT_TRUE(test::PlayerSnapshot::pencilNotes(form()));
        // Both digits go through the history; undoing the second leaves one undo and one redo
        // available.
        form().history().enter(open[0].first, open[0].second, QStringLiteral("7"));
        form().history().enter(open[1].first, open[1].second, QStringLiteral("8"));
        form().Anular1->trigger();
        // The status bar as a start leaves it, not as a solved board's.
        form().setStatusPanel(0, QString());
        form().setStatusPanel(1, QString());
        form().resetStatusText();
        const test::PlayerSnapshot before = test::PlayerSnapshot::of(*program);
        // Both must be available, so the snapshot can show that the job preserved them.
        ASSERT_TRUE(before.undoEnabled && before.redoEnabled);

        answerWindow([&job](TFormImp& w) {
            w.Aleatorio->setChecked(job.randomLevels);
            w.ImpAct->setChecked(job.current);
            w.nPuzz->setValue(2);
            w.BitBtn1->click();
        });
        seam.fileNames.push_back(path(QStringLiteral("folha%1.pdf").arg(k++)));
        seam.messages.clear();
        int renames = 0;
        if (job.fails)
            AtomicSaveFile::setFaultHook([&renames](AtomicSaveFile::Step step) {
                // The board is parked first; the PDF's turn comes after.
                return step == AtomicSaveFile::Step::Rename && renames++ > 0 ? ENOSPC : 0;
            });
        run(form().Imp1);
        // Cleared straight after the job so later jobs and tests are not affected.
        AtomicSaveFile::setFaultHook({});

        // One critical message only when the file cannot be written, and none otherwise.
        EXPECT_EQ(seam.criticalTexts().size(), job.fails ? 1 : 0)
            << seam.messageTexts().join('|').toStdString();
        // The whole player state — board, file, locks, levels, undo and redo, status bar — must
        // equal the snapshot.
        EXPECT_EQ(test::PlayerSnapshot::of(*program), before);
        EXPECT_TRUE(parkedFiles().isEmpty());
        // The player goes on where they were: the 8 comes back.
        run(form().Repetir1);
        // Redo brings back the 8 that was undone before the job.
        EXPECT_EQ(board.cellNumber(open[1].first, open[1].second), 8);
    }
}

} // namespace
} // namespace malvor
