// Copiar puzzle and Colar puzzle through the real window: the line on the
// clipboard is the one malvor-sudoku-cli reads, and a pasted puzzle is a new
// game opened as a file is, or refused with the board left alone.
#include "files/windows/PuzzleClipboard.h"

#include "files/BestTimes.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/AccessibleEvents.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/SingleBoards.h"
#include "tests/support/SinglesChecker.h"
#include "ui/SuConfig.h"
#include "workbook/windows/FilenameEdit.h"
#include "workbook/windows/XLS_Export.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QRadioButton>

namespace malvor {
namespace {

const QString Title = QStringLiteral("Malvor |SU|DO|KU|");
const QColor Blue(0x00, 0x00, 0xFF);

QClipboard& clipboard() {
    return *QGuiApplication::clipboard();
}

// Nine lines of nine with the boxes drawn, as a page or a forum shows a puzzle.
QString drawnGrid(const std::string& line, const char* lineEnd) {
    QString grid;
    for (int row = 0; row < 9; ++row) {
        if (row == 3 || row == 6)
            grid += QStringLiteral("------+-------+------") + QLatin1String(lineEnd);
        for (int col = 0; col < 9; ++col) {
            if (col == 3 || col == 6)
                grid += QStringLiteral("| ");
            grid += QChar(line[row * 9 + col] == '.' ? '0' : line[row * 9 + col]);
            grid += u' ';
        }
        grid += QLatin1String(lineEnd);
    }
    return grid;
}

class PuzzleClipboardTest : public test::PlayerTest {
protected:
    struct Taken {
        BoardModel::State board;
        BoardHistory::Flags flags;
        QString caption;
        bool canUndo;
        bool operator==(const Taken&) const = default;
    };
    Taken take() {
        return {board().state(), form().gameFlags(), form().windowTitle(),
                form().Anular1->isEnabled()};
    }

    // A game of the player's: a puzzle from a file of theirs, with a digit of their own.
    void playerGame() {
        type(test::ArtoInkala);
        key(Qt::CTRL | Qt::Key_B);
        form().UpdateCaption(home.filePath(QStringLiteral("jogo.sku")));
        keepArmed();
        place(1, 1, 0);
        ASSERT_EQ(form().CellNumber(1, 0), 1);
    }

    // What the real tool prints for a line given on its standard input.
    static QString solvedByTheTool(const QString& line) {
        QProcess tool;
        tool.start(QStringLiteral(MALVOR_CLI), {QStringLiteral("solve")});
        tool.write(line.toUtf8() + "\n");
        tool.closeWriteChannel();
        if (!tool.waitForFinished(120000))
            return QStringLiteral("<no end>");
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }
};

TEST_F(PuzzleClipboardTest, CtrlCPutsTheBoardOnTheClipboardAsTheLineTheToolSolves) {
    const struct {
        const char* name;
        std::function<void()> make;
    } boards[] = {
        {"a generated puzzle", [&] { key(Qt::Key_F2); }},
        {"a typed puzzle, not locked", [&] { type(test::ArtoInkala); }},
        {"a puzzle with a digit of the player's", [&] { playerGame(); }},
    };
    for (const auto& b : boards) {
        SCOPED_TRACE(b.name);
        restart();
        clipboard().clear();
        b.make();
        key(Qt::CTRL | Qt::Key_C);
        const QString copied = clipboard().text();
        ASSERT_EQ(copied.toStdString(), line());
        EXPECT_TRUE(seam.messages.empty());

        const QString solved = solvedByTheTool(copied);
        EXPECT_TRUE(test::solves(line(), solved.toStdString()));
    }
}

TEST_F(PuzzleClipboardTest, CtrlVOpensEveryFormAsANewGameOfLockedDigitsTakenBackWhole) {
    const std::string puzzle = test::ArtoInkala;
    const struct {
        const char* name;
        QString text;
    } forms[] = {
        {"one line with dots", QString::fromStdString(puzzle)},
        {"one line with zeros", QString::fromStdString(puzzle).replace(u'.', u'0')},
        {"nine lines of nine with the boxes drawn", drawnGrid(puzzle, "\n")},
        {"the same with CR LF and blanks around",
         QStringLiteral("\r\n  ") + drawnGrid(puzzle, "\r\n") + QStringLiteral("  \r\n")},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.name);
        restart();
        playerGame();
        const Taken before = take();
        clipboard().setText(f.text);
        key(Qt::CTRL | Qt::Key_V);
        ASSERT_TRUE(seam.messages.empty()) << seam.messageTexts().join('\n').toStdString();

        EXPECT_EQ(line(), puzzle);
        for (int i = 0; i < 81; ++i) {
            const bool given = puzzle[i] != '.';
            EXPECT_EQ(board().locked(i % 9, i / 9), given) << i;
            if (given) {
                EXPECT_EQ(board().colour(i % 9, i / 9), Blue) << i;
            }
        }
        // A new game: no file name, so Gravar asks for one; a locked puzzle,
        // with Lock as an opened file leaves it.
        EXPECT_TRUE(form().CurrentFile.isEmpty());
        EXPECT_EQ(form().windowTitle(), Title);
        EXPECT_TRUE(form().PuzzleLocked);
        EXPECT_TRUE(form().lockEnabled());
        const Taken after = take();

        undoKey();
        EXPECT_EQ(take(), before);
        redoKey();
        EXPECT_EQ(take(), after);
        undoKey();
        // One step: the next takes back the player's digit.
        undoKey();
        EXPECT_EQ(form().CellNumber(1, 0), 0);
    }
}

// No digit twice anywhere, and no way to fill the board: a search by cells
// alone takes minutes to find it out.
const char* const NoSolution =
    ".....5.8....6.1.43..........1.5........1.6...3.......553.....61........4.........";
// The top right cell needs a 9, which its column holds already.
const std::string DeadCell = "12345678." + std::string(8, '.') + "9" + std::string(63, '.');

TEST_F(PuzzleClipboardTest, CtrlVRefusesWhatIsNoPuzzleOrBreaksTheRulesAndChangesNothing) {
    ASSERT_EQ(test::rules::countSolutions(test::rules::gridOf(DeadCell)), 0);
    ASSERT_TRUE(test::rules::breaksNoRule(test::rules::gridOf(DeadCell)));
    const std::string puzzle = test::ArtoInkala;
    // The puzzle has 8 at the top left: each puts a second 8 into its row, column or box.
    std::string inRow = puzzle, inColumn = puzzle, inBox = puzzle;
    inRow[8] = '8';     // row 0
    inColumn[72] = '8'; // column 0, bottom row
    inBox[20] = '8';    // box 0, row 2, column 2
    const QString start = QString::fromUtf8("O texto colado não é um puzzle: ");
    const struct {
        const char* name;
        QString text;
        QString message;
    } cases[] = {
        {"an empty clipboard", QString(), PuzzleClipboard::EmptyText},
        {"only blanks", QStringLiteral(" \n\t"), PuzzleClipboard::EmptyText},
        {"words", QString::fromUtf8("olá"),
         start + QString::fromUtf8("tem o carácter \"o\", que não é um algarismo.")},
        {"a grid of box-drawing lines", QString::fromUtf8("│") + QString::fromStdString(puzzle),
         start + QString::fromUtf8("tem o carácter \"│\", que não é um algarismo.")},
        {"a control character", QStringLiteral("\x1b[7m") + QString::fromStdString(puzzle),
         start + QString::fromUtf8("tem o carácter U+001B, que não é um algarismo.")},
        {"a no-break space", QString::fromUtf8("\u00a0") + QString::fromStdString(puzzle),
         start + QString::fromUtf8("tem o carácter U+00A0, que não é um algarismo.")},
        {"a zero-width space", QString::fromUtf8("5\u200b") + QString::fromStdString(puzzle),
         start + QString::fromUtf8("tem o carácter U+200B, que não é um algarismo.")},
        {"a cell short", QString::fromStdString(puzzle.substr(1)),
         start + QString::fromUtf8("tem 80 casas em vez de 81.")},
        {"a cell over", QString::fromStdString(puzzle + "1"),
         start + QString::fromUtf8("tem 82 casas em vez de 81.")},
        {"a huge text of digits", QString(1 << 20, u'1'),
         start + QString::fromUtf8("é demasiado longo.")},
        {"a digit twice in a row", QString::fromStdString(inRow), PuzzleClipboard::ClashText},
        {"a digit twice in a column", QString::fromStdString(inColumn), PuzzleClipboard::ClashText},
        {"a digit twice in a box", QString::fromStdString(inBox), PuzzleClipboard::ClashText},
        {"givens that leave no solution", QString::fromLatin1(NoSolution),
         QString::fromUtf8("O puzzle colado não tem solução.")},
        {"a cell with no digit left", QString::fromStdString(DeadCell),
         PuzzleClipboard::NoSolutionText},
    };
    playerGame();
    const Taken before = take();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seam.messages.clear();
        if (c.text.isNull())
            clipboard().clear();
        else
            clipboard().setText(c.text);
        key(Qt::CTRL | Qt::Key_V);
        ASSERT_EQ(seam.messages.size(), 1u);
        EXPECT_EQ(seam.messages[0].text, c.message);
        EXPECT_EQ(seam.messages[0].kind, MessageKind::Plain);
        EXPECT_EQ(take(), before);
    }
}

// A puzzle with more than one solution is played, with a word of warning,
// and never finishes into the best times.
TEST_F(PuzzleClipboardTest, CtrlVTakesAPuzzleWithManySolutionsAndSaysSo) {
    const std::string one = test::Solution.substr(0, 1) + std::string(80, '.');
    ASSERT_EQ(test::rules::countSolutions(test::rules::gridOf(one)), 2);
    clipboard().setText(QString::fromStdString(one));
    key(Qt::CTRL | Qt::Key_V);
    EXPECT_TRUE(seam.messages.empty()) << seam.messageTexts().join(u'|').toStdString();
    ASSERT_EQ(line(), one);
    EXPECT_EQ(form().statusPanel(2),
              QString::fromUtf8("O puzzle colado tem mais do que uma solução."));
    keepArmed();
    for (int i = 1; i < 81; ++i)
        place(test::Solution[std::size_t(i)] - '0', i % 9, i / 9);
    ASSERT_EQ(line(), test::Solution);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(seam.choiceBoxes.empty());
    EXPECT_FALSE(QFile::exists(BestTimes::defaultFileName()));
}

// Nothing on the board shows a copy, nor where a paste came from: the status
// bar says both, each time, and a screen reader hears it wherever the keys are.
TEST_F(PuzzleClipboardTest, CopyAndPasteAreConfirmedInTheStatusBarAndSpoken) {
    if (!test::AccessibleEvents::available())
        GTEST_SKIP() << "this platform has no accessibility to switch on";
    playerGame();
    test::AccessibleEvents events;
    const auto spoken = [&] {
        QCoreApplication::processEvents();
        QStringList said = events.names(QAccessible::ObjectShow, QAccessible::Notification);
        events.heard.clear();
        said.removeIf(
            [](const QString& name) { return name.startsWith(QStringLiteral("Linha ")); });
        return said;
    };
    spoken();
    const QString copied = QStringLiteral("Puzzle copiado.");
    const QString pasted = QStringLiteral("Puzzle colado.");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        key(Qt::CTRL | Qt::Key_C);
        EXPECT_EQ(form().statusPanel(2), copied);
        EXPECT_EQ(spoken(), QStringList{copied});
    }
    clipboard().setText(QString::fromStdString(test::ArtoInkala));
    key(Qt::CTRL | Qt::Key_V);
    EXPECT_EQ(form().statusPanel(2), pasted);
    EXPECT_EQ(spoken(), QStringList{pasted});
    // A refusal is no paste.
    clipboard().setText(QStringLiteral("olá"));
    key(Qt::CTRL | Qt::Key_V);
    EXPECT_NE(form().statusPanel(2), pasted);
    EXPECT_TRUE(seam.messages.size() == 1u);
}

// The keys belong to the main window: in another window they do what that
// window does with them, and the board is left alone.
TEST_F(PuzzleClipboardTest, CtrlCAndCtrlVInOtherWindowsLeaveTheBoardAlone) {
    playerGame();
    const Taken before = take();
    const std::string board = line();
    clipboard().setText(QString::fromStdString(test::Solution));

    // The export window's file name, chosen and never typed: its own text is
    // copied, and nothing is pasted into it.
    seam.windows.push_back([&](QDialog* d) {
        d->show();
        QApplication::setActiveWindow(d); // as a window manager does
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        auto* name = d->findChild<TFilenameEdit*>();
        EXPECT_NE(name, nullptr);
        if (!name)
            return int(QDialog::Rejected);
        name->setFocus();
        name->setText(QStringLiteral("fichas.xls"));
        name->selectAll();
        QTest::keyClick(d->windowHandle(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard().text(), QStringLiteral("fichas.xls"));
        QTest::keyClick(d->windowHandle(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(name->text(), QStringLiteral("fichas.xls"));
        d->reject();
        QApplication::setActiveWindow(&form());
        return int(QDialog::Rejected);
    });
    key(Qt::Key_F10);
    EXPECT_EQ(take(), before);
    EXPECT_EQ(seam.shownWindows.size(), 1u);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));

    // The difficulty window has no text: the keys do nothing there.
    clipboard().setText(QString::fromStdString(test::Solution));
    seam.windows.push_back([&](QDialog* d) {
        d->show();
        QApplication::setActiveWindow(d); // as a window manager does
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        QTest::keyClick(d->windowHandle(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(d->windowHandle(), Qt::Key_C, Qt::ControlModifier);
        d->reject();
        QApplication::setActiveWindow(&form());
        return int(QDialog::Rejected);
    });
    key(Qt::Key_F3);
    EXPECT_EQ(seam.shownWindows.size(), 2u);
    EXPECT_EQ(take(), before);
    EXPECT_EQ(line(), board);
    EXPECT_EQ(clipboard().text().toStdString(), test::Solution);
    EXPECT_TRUE(seam.messages.empty()) << seam.messageTexts().join('\n').toStdString();
}

} // namespace
} // namespace malvor
