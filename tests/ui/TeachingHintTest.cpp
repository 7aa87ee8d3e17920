// Sugestão past the single rules, driven through the real window: the notes it
// fills, the step it names, marks and applies, the player's missing note, and
// Avaliar dificuldade's box. Every step is judged against a solution found by
// the tests' own solver.
#include "engine/Technique.h"
#include "tests/support/AccessibleEvents.h"
#include "tests/support/BruteSolver.h"
#include "tests/support/Contrast.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/SinglesChecker.h"
#include "ui/BoardView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <bit>
#include <set>
#include <utility>

namespace malvor {
namespace {

using test::BruteSolver;

// qqwing 1.3.4 rated it "expert": its own logic guesses on it.
const std::string Expert =
    "......6..9....1..4......7.1.2..16.37..5.2.....61...9.....3...69.3.........2.74.5.";
// One solution, and no single rule decides any of its cells.
const std::string NoSingleBoard =
    "8..........36......7..9.2...5...7.......457.....1...3...1....68..85...1..9....4..";
const std::string Solved =
    "812753649943682175675491283154237896369845721287169534521974368438526917796318452";

// What the names of the single rules look like in the status bar today.
bool singleText(const QString& status) {
    return status.contains(QStringLiteral(" -> ")) && status.endsWith(u')');
}

class TeachingHint : public test::PlayerTest {
protected:
    void key(QKeyCombination keys) {
        QTest::keyClick(&form(), keys.key(), keys.keyboardModifiers());
    }
    void undoKey() { key(Qt::CTRL | Qt::Key_Z); }
    void redoKey() { key(Qt::CTRL | Qt::Key_Y); }
    void hintKey() { key(Qt::Key_F6); }
    void paste(const std::string& puzzle) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(puzzle));
        key(Qt::CTRL | Qt::Key_V);
    }
    BruteSolver::Grid solve(const std::string& puzzle) {
        BruteSolver::Grid solution{};
        EXPECT_EQ(BruteSolver::count(BruteSolver::fromLine(puzzle), solution), 1);
        return solution;
    }
    // Every empty cell with notes keeps its solution's digit among them.
    std::string lostNotes(const BruteSolver::Grid& solution) {
        std::string lost;
        for (int i = 0; i < 81; ++i)
            if (form().CellNumber(i % 9, i / 9) == 0 && board().notes(i % 9, i / 9) != 0 &&
                !board().hasNote(i % 9, i / 9, solution[i]))
                lost +=
                    QStringLiteral("C: %1 - L: %2 ").arg(i % 9 + 1).arg(i / 9 + 1).toStdString();
        return lost;
    }
    const BoardInteraction::HintMarks& marks() { return form().interaction().hintMarks(); }
};

TEST_F(TeachingHint, SugestaoAloneSolvesAnExpertPuzzleStepByStepEachRemovalTakenBack) {
    paste(Expert);
    ASSERT_EQ(line(), Expert);
    const BruteSolver::Grid solution = solve(Expert);
    std::set<std::string> named;
    bool firstTechnique = true, looked = false;
    for (int presses = 0; line().find('.') != std::string::npos && presses < 200; ++presses) {
        const std::string digitsBefore = line();
        hintKey();
        const QString status = form().statusPanel(2);
        SCOPED_TRACE(status.toStdString());
        const BoardModel::State after = board().state();
        const BoardInteraction::HintMarks shown = marks();
        // Sound: every digit is the solution's, no note it needs is gone.
        for (int i = 0; i < 81; ++i) {
            if (const int d = form().CellNumber(i % 9, i / 9)) {
                ASSERT_EQ(d, solution[size_t(i)]) << i;
            }
        }
        ASSERT_EQ(lostNotes(solution), "");
        if (singleText(status)) {
            named.insert("single");
            continue;
        }
        if (std::exchange(firstTechnique, false)) {
            // The notes come first, as Preencher notas gives them.
            for (int i = 0; i < 81; ++i) {
                if (form().CellNumber(i % 9, i / 9) == 0) {
                    EXPECT_NE(board().notes(i % 9, i / 9), 0) << i;
                }
            }
        }
        // A technique of the engine's table, named with what it does.
        std::string technique;
        for (const technique::TechniqueInfo& info : technique::techniques())
            if (status.startsWith(
                    QString::fromUtf8(info.name.data(), qsizetype(info.name.size()))) &&
                info.name.size() > technique.size())
                technique = info.name;
        ASSERT_FALSE(technique.empty()) << "no technique named";
        ASSERT_GT(status.size(), qsizetype(technique.size()) + 8) << "nothing said of what it does";
        named.insert(technique);

        // Seen and heard: a struck note is drawn in red, and its cell says so.
        for (int i = 0; i < 81 && !looked; ++i) {
            if (shown.removed[size_t(i)] == 0)
                continue;
            looked = true;
            const int d = std::countr_zero(unsigned(shown.removed[size_t(i)]));
            EXPECT_TRUE(inked(shot(), view()->noteRect(i % 9, i / 9, d), reddish));
            EXPECT_TRUE(cellName(i % 9, i / 9).contains(QString::fromUtf8("a sugestão tirou a")))
                << cellName(i % 9, i / 9).toStdString();
        }

        // Ctrl+Z takes the step back whole, the filled notes stay; Ctrl+Y
        // does it again.
        undoKey();
        const BoardModel::State before = board().state();
        EXPECT_EQ(line(), digitsBefore);
        // A digit placed takes its own notes round it, as the player's digits do.
        std::array<quint16, 81> cleared{};
        bool changed = false;
        for (int i = 0; i < 81; ++i) {
            const int d = BoardModel::numberOf(after[size_t(i)].text);
            if (BoardModel::numberOf(before[size_t(i)].text) == d)
                continue;
            changed = true;
            EXPECT_TRUE(shown.pattern[size_t(i)]) << "a digit placed off the pattern at " << i;
            for (int j = 0; j < 81; ++j)
                if (i / 9 == j / 9 || i % 9 == j % 9 ||
                    (i / 27 == j / 27 && i % 9 / 3 == j % 9 / 3))
                    cleared[size_t(j)] |= quint16(1u << d);
        }
        for (int i = 0; i < 81; ++i) {
            const CellState& was = before[size_t(i)];
            const CellState& now = after[size_t(i)];
            if (was.text.trimmed() != now.text.trimmed())
                continue;
            // Notes only go, each one struck on the board and said.
            EXPECT_EQ(now.notes & ~was.notes, 0) << i;
            const quint16 gone = was.notes & ~now.notes & ~cleared[size_t(i)];
            changed = changed || gone != 0;
            EXPECT_EQ(shown.removed[size_t(i)], gone) << i;
            for (int d = 1; d <= 9; ++d) {
                if (gone & (1u << d)) {
                    EXPECT_TRUE(status.contains(QString::number(d))) << "takes " << d << " unsaid";
                }
            }
        }
        EXPECT_TRUE(changed) << "a step that changes nothing";
        redoKey();
        ASSERT_EQ(board().state(), after);
    }
    std::string full(81, '0');
    for (int i = 0; i < 81; ++i)
        full[size_t(i)] = char('0' + solution[size_t(i)]);
    EXPECT_EQ(line(), full);
    EXPECT_TRUE(looked);
    // Well beyond the singles, named one by one.
    EXPECT_GE(named.size(), 4u);
}

// A note the player took away that the solution needs is a mistake: named,
// marked, and nothing taken on top of it, however often it is asked.
TEST_F(TeachingHint, APlayersMissingNoteIsNamedAndMarkedAndNothingIsRemoved) {
    type(NoSingleBoard);
    form().setLockEnabled(true);
    key(Qt::CTRL | Qt::Key_B);
    const BruteSolver::Grid solution = solve(NoSingleBoard);
    // No single rule decides a cell: the hint goes straight to the notes.
    ASSERT_EQ(test::rules::lineOf(test::rules::fillBySingles(test::rules::gridOf(NoSingleBoard))),
              NoSingleBoard);
    hintKey();
    ASSERT_FALSE(singleText(form().statusPanel(2)));
    ASSERT_EQ(lostNotes(solution), "");
    // The first empty cell, row by row, loses its solution's note.
    const int first = int(NoSingleBoard.find('.'));
    const int col = first % 9, row = first / 9, digit = solution[size_t(first)];
    pencil(col, row, {digit});
    ASSERT_FALSE(board().hasNote(col, row, digit));
    const BoardModel::State before = board().state();
    const QString named =
        QStringLiteral("C: %1 - L: %2: falta a nota %3").arg(col + 1).arg(row + 1).arg(digit);
    for (int ask = 0; ask < 3; ++ask) {
        SCOPED_TRACE(ask);
        hintKey();
        EXPECT_EQ(form().statusPanel(2), named);
        EXPECT_EQ(board().state(), before) << "a step was built on the mistake";
    }
    EXPECT_EQ(marks().missing[size_t(first)], quint16(1u << digit));
    EXPECT_TRUE(inked(shot(), view()->noteRect(col, row, digit), reddish));
    EXPECT_TRUE(cellName(col, row).endsWith(QStringLiteral(", falta a nota %1").arg(digit)))
        << cellName(col, row).toStdString();
    // Pencilled back, the hints go on.
    pencil(col, row, {digit});
    hintKey();
    EXPECT_NE(form().statusPanel(2), named);
    EXPECT_EQ(marks().missing, (std::array<quint16, 81>{}));
}

// The step is heard as it is seen: its text once, and a cell of its pattern
// says so when the cursor reaches it.
TEST_F(TeachingHint, TheStepIsSpokenOnceAndItsCellsSaySo) {
    if (!test::AccessibleEvents::available())
        GTEST_SKIP() << "this platform has no accessibility to switch on";
    type(NoSingleBoard);
    test::AccessibleEvents events;
    view()->setFocus(Qt::OtherFocusReason);
    hintKey();
    QCoreApplication::processEvents();
    const QString status = form().statusPanel(2);
    EXPECT_EQ(events.names(QAccessible::ObjectShow, QAccessible::Notification).count(status), 1)
        << status.toStdString();
    int cell = -1;
    for (int i = 0; i < 81 && cell < 0; ++i)
        if (marks().pattern[size_t(i)])
            cell = i;
    ASSERT_GE(cell, 0);
    events.heard.clear();
    // The arrows to the cell, from the top-left corner.
    test::PlayerTest::key(Qt::CTRL | Qt::Key_Home);
    for (int c = 0; c < cell % 9; ++c)
        test::PlayerTest::key(Qt::Key_Right);
    for (int r = 0; r < cell / 9; ++r)
        test::PlayerTest::key(Qt::Key_Down);
    QCoreApplication::processEvents();
    const QStringList focused = events.names(QAccessible::Focus);
    ASSERT_FALSE(focused.isEmpty());
    EXPECT_TRUE(focused.last().contains(QString::fromUtf8(", na sugestão")))
        << focused.last().toStdString();
}

// With a single to take, Sugestão is what it always was: no notes filled.
TEST_F(TeachingHint, WithASingleLeftNoNoteIsFilled) {
    std::string board = Solved;
    board[40] = '.';
    type(board);
    hintKey();
    EXPECT_EQ(line(), Solved);
    for (int i = 0; i < 81; ++i)
        EXPECT_EQ(this->board().notes(i % 9, i / 9), 0) << i;
}

// The pattern's tint under every ink the board draws on it.
TEST_F(TeachingHint, ThePatternsTintKeepsEveryInkReadable) {
    const QColor band = view()->cellBackground(0, 0);
    const QColor plain = view()->cellBackground(3, 0);
    for (const QColor& under : {BoardView::hintTinted(band), BoardView::hintTinted(plain)}) {
        SCOPED_TRACE(under.name().toStdString());
        for (const QColor& ink : {QColor(Qt::black), QColor(0, 0, 255), BoardView::clashColour(),
                                  BoardView::noteColour()})
            EXPECT_GE(test::contrast(ink, under), 4.5) << ink.name().toStdString();
        // Apart from the shade it lies on and the other tints.
        for (const QColor& other :
             {band, plain, BoardView::tinted(band), BoardView::lineTinted(band)})
            EXPECT_NE(under, other);
    }
}

// Avaliar dificuldade -----------------------------------------------------------

TEST_F(TeachingHint, AvaliarDificuldadeRatesTheGivensInABox) {
    // Five cells of a full grid: each the only digit left, five single steps.
    std::string fiveSingles = Solved;
    for (const int i : {0, 13, 26, 40, 80})
        fiveSingles[size_t(i)] = '.';
    std::string clash = fiveSingles;
    clash[0] = clash[1];
    struct Case {
        const char* what;
        std::string puzzle;
        bool lock;
        const char* box;
    };
    const Case cases[] = {
        {"five singles", fiveSingles, true,
         "Técnica mais difícil: Candidato único\nPontuação: 5 (5 passos)"},
        // As the engine rates it today: its weights are in the help.
        {"an expert puzzle", Expert, true,
         "Técnica mais difícil: Arranha-céus\nPontuação: 103 (62 passos)"},
        {"a clash", clash, false, "O puzzle não tem solução."},
        {"an empty board", std::string(81, '.'), false, "O puzzle tem mais do que uma solução."},
    };
    QMenu* puzzle = form().menuBar()->findChild<QMenu*>(QStringLiteral("Puzzle1"));
    ASSERT_NE(puzzle, nullptr);
    ASSERT_TRUE(puzzle->actions().contains(form().AvaliarDificuldade1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        type(c.puzzle);
        for (int i = 0; i < 81; ++i)
            board().setLocked(i % 9, i / 9, false);
        if (c.lock) {
            form().setLockEnabled(true);
            key(Qt::CTRL | Qt::Key_B);
            // The player's digits are no part of the puzzle.
            const int open = int(c.puzzle.find('.'));
            place(Solved[size_t(open)] - '0', open % 9, open / 9);
        }
        const std::string shown = line();
        seam.messages.clear();
        form().AvaliarDificuldade1->trigger();
        ASSERT_EQ(seam.messages.size(), 1u);
        EXPECT_EQ(seam.messages[0].title, QStringLiteral("Avaliar dificuldade"));
        EXPECT_EQ(seam.messages[0].text.toStdString(), c.box);
        EXPECT_EQ(line(), shown) << "rating changed the board";
    }
}

} // namespace
} // namespace malvor
