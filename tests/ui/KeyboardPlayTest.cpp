// Playing without the mouse: the board's cursor and keys, the menus'
// mnemonics and second shortcuts, the number bar's names, and the board as a
// screen reader reads it. Keys go in as the window system delivers them: to
// the window, which hands them to the focus, shortcuts first.
#include "help/NoticeTexts.h"
#include "tests/support/AccessibleDriver.h"
#include "tests/support/AccessibleEvents.h"
#include "tests/support/Contrast.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/SingleBoards.h"
#include "tests/support/SinglesChecker.h"
#include "ui/BoardAccessible.h"
#include "ui/BoardView.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <cmath>
#include <functional>

namespace malvor {
namespace {

namespace rules = test::rules;

const std::string Solved =
    "812753649943682175675491283154237896369845721287169534521974368438526917796318452";

// Counts the mouse's events that reach any widget: the keyboard-only game has none.
class MouseWatch : public QObject {
public:
    MouseWatch() { qApp->installEventFilter(this); }
    ~MouseWatch() override { qApp->removeEventFilter(this); }
    int events = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
            ++events;
            break;
        default:
            break;
        }
        return false;
    }
};

class KeyboardPlay : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    }

    BoardView* view() { return form().StringGridData(); }
    QString text(int col, int row) { return board().text(col, row); }

    // A key as a keyboard gives it.
    void press(QKeyCombination keys) {
        QTest::keyClick(form().windowHandle(), keys.key(), keys.keyboardModifiers());
    }
    std::pair<int, int> cursor() { return {view()->currentCol(), view()->currentRow()}; }
    // With the arrows only.
    void moveTo(int col, int row) {
        for (int i = 0; i < 9 && cursor().first != col; ++i)
            press(cursor().first < col ? Qt::Key_Right : Qt::Key_Left);
        for (int i = 0; i < 9 && cursor().second != row; ++i)
            press(cursor().second < row ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(cursor(), std::make_pair(col, row));
    }

    // A typed puzzle locked as givens, as Bloquear leaves it.
    void lockedPuzzle(const std::string& puzzle) {
        type(puzzle);
        form().setLockEnabled(true);
        form().Bloquear1->trigger();
    }

    void clickCell(int col, int row) {
        QTest::mouseClick(view(), Qt::LeftButton, {}, view()->cellRect(col, row).center());
    }

    QImage shot() { return view()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The cells that show any pixel of the cursor's colour, '#' for each.
    std::string framedCells(const QImage& image) {
        std::string cells(81, '.');
        const QRgb frame = BoardView::cursorColour().rgb();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == frame) {
                    int col = 0, row = 0;
                    cells[view()->cellAt(QPoint(x, y), col, row) ? row * 9 + col : 0] = '#';
                }
        return cells;
    }
    static std::string oneCell(int col, int row) {
        std::string cells(81, '.');
        cells[row * 9 + col] = '#';
        return cells;
    }
};

// The cursor ---------------------------------------------------------------------

TEST_F(KeyboardPlay, ArrowsHomeAndEndMoveTheCursorAndStopAtTheEdges) {
    ASSERT_EQ(QApplication::focusWidget(), view()) << "the board has the keys from the start";
    struct Step {
        QKeyCombination keys;
        int col, row;
    };
    const Step steps[] = {
        {Qt::Key_Left, 0, 0},
        {Qt::Key_Up, 0, 0},
        {Qt::Key_Right, 1, 0},
        {Qt::Key_Right, 2, 0},
        {Qt::Key_Down, 2, 1},
        {Qt::Key_End, 8, 1},
        {Qt::Key_Right, 8, 1},
        {Qt::Key_Home, 0, 1},
        {Qt::CTRL | Qt::Key_End, 8, 8},
        {Qt::Key_Down, 8, 8},
        {Qt::Key_Right, 8, 8},
        {Qt::Key_Up, 8, 7},
        {Qt::CTRL | Qt::Key_Home, 0, 0},
        // The keypad's arrows, with Num Lock off.
        {Qt::KeypadModifier | Qt::Key_Right, 1, 0},
        {Qt::KeypadModifier | Qt::Key_Down, 1, 1},
        // Shift or Alt with an arrow is no move of the cursor.
        {Qt::SHIFT | Qt::Key_Right, 1, 1},
        {Qt::ALT | Qt::Key_Down, 1, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(QKeySequence(step.keys).toString().toStdString());
        press(step.keys);
        EXPECT_EQ(cursor(), std::make_pair(step.col, step.row));
    }
    EXPECT_EQ(line(), std::string(81, '.')) << "moving changes no cell";
    EXPECT_EQ(form().statusPanel(2), NoticeText);
}

TEST_F(KeyboardPlay, TabReachesTheBoardAndShowsWhereTheCursorIs) {
    form().CheckNum->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(form().CheckNum->hasFocus());
    EXPECT_FALSE(view()->cursorDrawn());
    for (int i = 0; i < 40 && !view()->hasFocus(); ++i)
        press(Qt::Key_Tab);
    ASSERT_TRUE(view()->hasFocus()) << "Tab never reached the board";
    EXPECT_TRUE(view()->cursorDrawn());
    EXPECT_EQ(framedCells(shot()), oneCell(0, 0));
    press(Qt::Key_Tab);
    EXPECT_FALSE(view()->hasFocus()) << "Tab leaves the board again";
    EXPECT_EQ(framedCells(shot()), std::string(81, '.')) << "no cursor without the focus";
}

// What the board looks like while only the mouse plays: as it always did.
TEST_F(KeyboardPlay, CursorIsDrawnOnlyOnceAKeyIsUsedOnTheBoard) {
    lockedPuzzle(Solved.substr(0, 40) + std::string(41, '.'));
    form().RealcarIguais1->trigger();
    const std::string none(81, '.');
    struct Step {
        const char* what;
        std::function<void()> act;
        std::string framed;
    };
    const Step steps[] = {
        {"at start, the board focused", [] {}, none},
        {"a click", [&] { clickCell(4, 6); }, none},
        {"a digit placed by a click",
         [&] {
             QTest::mouseClick(form().numberButton(3), Qt::LeftButton);
             clickCell(5, 6);
         },
         none},
        {"a right click",
         [&] { QTest::mousePress(view(), Qt::RightButton, {}, view()->cellRect(6, 6).center()); },
         none},
        {"a hint from the menu", [&] { form().Sugestao1->trigger(); }, none},
        {"an arrow key", [&] { press(Qt::Key_Left); }, "?"},
        {"then a click elsewhere", [&] { clickCell(2, 7); }, oneCell(2, 7)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(view()->hasFocus());
        step.act();
        const std::string framed = framedCells(shot());
        if (step.framed == "?")
            EXPECT_EQ(framed, oneCell(cursor().first, cursor().second));
        else
            EXPECT_EQ(framed, step.framed);
    }
}

// The frame is told apart from everything it lies on by WCAG's 3:1 for
// non-text contrast: both box shades, and both with the highlight's tint.
using test::contrast;

TEST_F(KeyboardPlay, CursorFrameStandsOutFromEveryCellBackground) {
    const QColor frame = BoardView::cursorColour();
    const QColor band = view()->cellBackground(0, 0);
    const QColor plain = view()->cellBackground(3, 0);
    ASSERT_EQ(band, QColor(0xC0, 0xDC, 0xC0));
    ASSERT_NE(plain, band);
    for (const QColor& under : {band, plain, BoardView::tinted(band), BoardView::tinted(plain)}) {
        SCOPED_TRACE(under.name().toStdString());
        EXPECT_GE(contrast(frame, under), 3.0);
    }
    // And not taken for a given's blue or a divider's black.
    for (const QColor& ink : {QColor(0, 0, 255), QColor(Qt::black)})
        EXPECT_GE(std::abs(frame.red() - ink.red()) + std::abs(frame.green() - ink.green()) +
                      std::abs(frame.blue() - ink.blue()),
                  150);

    // Drawn as a frame inside the cell, clear of the grid: its middle shows the shade.
    lockedPuzzle(Solved.substr(0, 40) + std::string(41, '.'));
    form().RealcarIguais1->trigger();
    clickCell(0, 0); // a given 8: tinted
    press(Qt::Key_Right);
    press(Qt::Key_Left);
    const QImage image = shot();
    const QRect cell = view()->cellRect(0, 0);
    const QRgb edge = frame.rgb();
    EXPECT_EQ(image.pixel(cell.left() + 1, cell.center().y()), edge);
    EXPECT_EQ(image.pixel(cell.right() - 2, cell.center().y()), edge);
    EXPECT_EQ(image.pixel(cell.center().x(), cell.top() + 1), edge);
    EXPECT_EQ(image.pixel(cell.center().x(), cell.bottom() - 2), edge);
    EXPECT_EQ(image.pixel(cell.right(), cell.center().y()), qRgb(0xC0, 0xC0, 0xC0))
        << "the grid line stays";
    EXPECT_EQ(QColor(image.pixel(cell.left() + 6, cell.top() + 6)), BoardView::tinted(band));
}

// Entering digits ------------------------------------------------------------------

TEST_F(KeyboardPlay, TypedDigitsTakeTheNumberBarsPath) {
    lockedPuzzle(Solved.substr(0, 40) + std::string(41, '.'));
    form().RealcarIguais1->trigger();
    // (4, 5) is empty, (0, 0) a given 8.
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* cell; // what (4, 5) holds
        int highlight;
        bool entry;    // the status note goes back to the notice
        bool undoable; // a change the history took
    };
    const auto at = [&](int col, int row, QKeyCombination keys) {
        return [=, this] {
            moveTo(col, row);
            form().setStatusText(QStringLiteral("antes"));
            press(keys);
        };
    };
    const Step steps[] = {
        {"5 on the main row", at(4, 5, Qt::Key_5), "5", 5, true, true},
        {"7 on the keypad replaces it", at(4, 5, Qt::KeypadModifier | Qt::Key_7), "7", 7, true,
         true},
        {"0 erases", at(4, 5, Qt::Key_0), " ", 0, true, true},
        {"2 again", at(4, 5, Qt::Key_2), "2", 2, true, true},
        {"Delete erases", at(4, 5, Qt::Key_Delete), " ", 0, true, true},
        {"9", at(4, 5, Qt::Key_9), "9", 9, true, true},
        {"Backspace erases", at(4, 5, Qt::Key_Backspace), " ", 0, true, true},
        {"1 on the keypad", at(4, 5, Qt::KeypadModifier | Qt::Key_1), "1", 1, true, true},
        {"a given refuses a digit", at(0, 0, Qt::Key_3), "1", 8, true, false},
        {"a given refuses Delete", at(0, 0, Qt::Key_Delete), "1", 8, true, false},
        // A note, which a filled cell refuses.
        {"Ctrl with a digit pencils no digit", at(4, 5, Qt::CTRL | Qt::Key_6), "1", 1, true, false},
    };
    QString previous = text(4, 5);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(text(4, 5), step.cell);
        EXPECT_EQ(text(0, 0), "8");
        EXPECT_EQ(board().colour(4, 5), QColor(Qt::black)) << "the cell keeps its colour";
        EXPECT_FALSE(board().locked(4, 5));
        EXPECT_EQ(view()->highlightDigit(), step.highlight);
        EXPECT_EQ(form().statusPanel(2), step.entry ? NoticeText : QStringLiteral("antes"))
            << "an entry shows the notice again, refused or not";
        // The keyboard arms nothing and heeds nothing armed: the pointer stays down.
        EXPECT_TRUE(form().E99->isChecked());
        EXPECT_EQ(form().SelectedDigit, " ");
        if (step.undoable) {
            press(Qt::CTRL | Qt::Key_Z);
            EXPECT_EQ(text(4, 5), previous) << "taken back";
            press(Qt::CTRL | Qt::Key_Y);
            EXPECT_EQ(text(4, 5), step.cell) << "repeated";
        }
        previous = text(4, 5);
    }
    EXPECT_TRUE(seam.messages.empty());
}

TEST_F(KeyboardPlay, TypedDigitsLeaveTheArmedDigitArmed) {
    for (const bool caret : {true, false}) {
        SCOPED_TRACE(caret ? "with the caret option" : "without the caret option");
        if (form().BarraNum1->isChecked() != caret)
            form().BarraNum1->trigger();
        QTest::mouseClick(form().numberButton(3), Qt::LeftButton);
        ASSERT_EQ(form().SelectedDigit, "3");
        view()->setFocus(Qt::OtherFocusReason);
        moveTo(caret ? 1 : 2, 1);
        press(Qt::Key_6);
        EXPECT_EQ(form().CellNumber(cursor().first, 1), 6);
        EXPECT_EQ(form().SelectedDigit, "3");
        EXPECT_TRUE(form().numberButton(3)->isChecked());
    }
}

TEST_F(KeyboardPlay, MenuKeyOpensTheCandidatePopupBesideTheCursorAndTakesDigits) {
    form().Comajuda1->trigger();
    type(std::string("12") + std::string(79, '.')); // row 0 holds 1 and 2
    struct Case {
        QKeyCombination keys;
        int col;
        const char* status;
        int first;  // the first digit allowed, chosen
        bool typed; // chosen by typing it, not with the arrows and Enter
    };
    const Case cases[] = {
        {Qt::Key_Menu, 5, "Válidos:  C: 6 - L: 1 ->  3 4 5 6 7 8 9", 3, false},
        {Qt::SHIFT | Qt::Key_F10, 6, "Válidos:  C: 7 - L: 1 ->  4 5 6 7 8 9", 4, true},
        // The last column, the window at the screen's right edge: the popup
        // opens on the cell's other side.
        {Qt::Key_Menu, 8, "Válidos:  C: 9 - L: 1 ->  5 6 7 8 9", 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.keys).toString().toStdString());
        if (c.col == 8) {
            const QRect screen = form().screen()->availableGeometry();
            form().move(screen.right() - form().frameGeometry().width(), form().y());
            ASSERT_TRUE(QTest::qWaitFor([&] {
                return view()->mapToGlobal(view()->rect().topRight()).x() + 60 > screen.right();
            }));
        }
        view()->setFocus(Qt::OtherFocusReason);
        moveTo(c.col, 0);
        const int col = c.col, row = 0;
        press(c.keys);
        QMenu* menu = form().PMenu1;
        ASSERT_TRUE(menu->isVisible());
        EXPECT_EQ(form().PopupCol, col);
        EXPECT_EQ(form().PopupRow, row);
        EXPECT_EQ(form().statusPanel(2), QString::fromUtf8(c.status));
        for (int d = 1; d < c.first; ++d)
            EXPECT_FALSE(form().PopupDigits[d - 1]->isEnabled()) << d;
        // Beside the cursor's cell, touching it, never over it.
        const QRect cell(view()->mapToGlobal(view()->cellRect(col, row).topLeft()),
                         view()->cellRect(col, row).size());
        const QRect popup = menu->geometry();
        EXPECT_FALSE(popup.intersects(cell)) << "opened over the cell";
        EXPECT_TRUE(popup.left() == cell.right() + 1 || popup.right() == cell.left() - 1);
        EXPECT_LE(popup.top(), cell.bottom());
        EXPECT_GE(popup.bottom(), cell.top());
        // A digit the cell may not take does nothing.
        press(Qt::Key_1);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(form().CellNumber(col, row), 0);
        if (c.typed) {
            press(Qt::Key(Qt::Key_0 + c.first));
        } else {
            // Down to the first digit allowed, and Enter.
            for (int i = 0; i < 9 && menu->activeAction() != form().PopupDigits[c.first - 1]; ++i)
                press(Qt::Key_Down);
            press(Qt::Key_Return);
        }
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(form().CellNumber(col, row), c.first);
        EXPECT_TRUE(view()->hasFocus()) << "the keys are back on the board";
    }
}

TEST_F(KeyboardPlay, ClicksAndHintsMoveTheCursor) {
    clickCell(6, 2);
    EXPECT_EQ(cursor(), std::make_pair(6, 2));
    QTest::mousePress(view(), Qt::RightButton, {}, view()->cellRect(3, 7).center());
    EXPECT_EQ(cursor(), std::make_pair(3, 7));
    form().PMenu1->hide();
    press(Qt::Key_Up);
    EXPECT_EQ(cursor(), std::make_pair(3, 6)) << "the keys go on from the click";

    lockedPuzzle(test::UniqueNakedSingleBoard); // (4, 4) takes only 4, (5, 4) only 5
    form().RealcarIguais1->trigger();
    clickCell(0, 0); // an 8 tinted
    ASSERT_EQ(view()->highlightDigit(), 8);
    press(Qt::Key_F6);
    ASSERT_EQ(text(4, 4), "4");
    EXPECT_EQ(cursor(), std::make_pair(4, 4));
    EXPECT_EQ(view()->highlightDigit(), 4) << "the tint stayed behind the cursor";
    press(Qt::Key_5);
    EXPECT_EQ(text(4, 4), "5");
    EXPECT_EQ(view()->highlightDigit(), 5) << "a typed digit points at its cell";
    press(Qt::Key_Right);
    press(Qt::Key_1);
    EXPECT_EQ(text(5, 4), "1") << "the keys go on from the hint";
}

// The whole game ---------------------------------------------------------------------

TEST_F(KeyboardPlay, AWholeGameIsPlayedWithTheKeyboardAlone) {
    MouseWatch mouse;
    press(Qt::Key_F2);
    ASSERT_TRUE(form().PuzzleLocked);
    const std::string puzzle = line();
    // The solution from the rules alone: generated puzzles fall to singles.
    const rules::Grid solution = rules::fillBySingles(rules::gridOf(puzzle));
    const std::string solved = rules::lineOf(solution);
    ASSERT_EQ(solved.find('.'), std::string::npos) << puzzle;
    ASSERT_TRUE(rules::breaksNoRule(solution));

    // Row by row from the top-left corner, typing each missing digit, on
    // the keypad in every other row.
    press(Qt::CTRL | Qt::Key_Home);
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            if (puzzle[row * 9 + col] == '.') {
                const auto digit = Qt::Key(Qt::Key_0 + solved[row * 9 + col] - '0');
                press(row % 2 ? (Qt::KeypadModifier | digit) : QKeyCombination(digit));
            }
            if (col < 8)
                press(Qt::Key_Right);
        }
        press(Qt::Key_Home);
        press(Qt::Key_Down);
    }
    EXPECT_EQ(line(), solved);
    for (int i = 0; i < 81; ++i)
        EXPECT_EQ(board().colour(i % 9, i / 9),
                  puzzle[i] == '.' ? QColor(Qt::black) : QColor(0, 0, 255))
            << i;

    press(Qt::Key_F9);
    ASSERT_EQ(seam.shownWindows.size(), 1u);
    EXPECT_EQ(seam.shownWindows[0], program->fv());
    ASSERT_EQ(form().ReportLines.size(), 9);
    for (const QString& reportLine : form().ReportLines) {
        EXPECT_EQ(reportLine.count(QStringLiteral("OK!")), 3) << reportLine.toStdString();
        EXPECT_FALSE(reportLine.contains(u'X')) << reportLine.toStdString();
    }
    EXPECT_EQ(mouse.events, 0);
    EXPECT_TRUE(seam.messages.empty());
}

// Menus and shortcuts -----------------------------------------------------------------

TEST_F(KeyboardPlay, AltAndALetterOpenEachMenu) {
    const std::pair<Qt::Key, const char*> menus[] = {{Qt::Key_F, "Ficheiro1"},
                                                     {Qt::Key_E, "Editar1"},
                                                     {Qt::Key_P, "Puzzle1"},
                                                     {Qt::Key_A, "Ajuda2"}};
    for (const auto& [letter, name] : menus) {
        SCOPED_TRACE(name);
        press(Qt::ALT | letter);
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), name);
        press(Qt::Key_Escape);
        press(Qt::Key_Escape);
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST_F(KeyboardPlay, ALetterInAnOpenMenuRunsItsItem) {
    struct Case {
        Qt::Key menu, item;
        std::function<bool()> ran;
    };
    const Case cases[] = {
        {Qt::Key_E, Qt::Key_E, [&] { return form().RealcarIguais1->isChecked(); }},
        {Qt::Key_F, Qt::Key_C,
         [&] { return seam.fileDialogs.size() == 1 && seam.fileDialogs[0].save; }},
        {Qt::Key_A, Qt::Key_S,
         [&] {
             return std::find(seam.shownWindows.begin(), seam.shownWindows.end(),
                              program->aboutBox()) != seam.shownWindows.end();
         }},
        {Qt::Key_P, Qt::Key_S, [&] { return form().statusPanel(2).startsWith("C: "); }},
    };
    lockedPuzzle(test::UniqueNakedSingleBoard); // (4, 4) takes only 4
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(Qt::ALT | c.menu).toString().toStdString() + " " +
                     QKeySequence(c.item).toString().toStdString());
        press(Qt::ALT | c.menu);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        press(c.item);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(c.ran());
    }
}

TEST_F(KeyboardPlay, SecondShortcutsRunTheirCommandsButTheMenusShowTheDesignedOnes) {
    struct Case {
        QKeyCombination keys;
        QAction* action;
        const char* shown; // in the menu
        std::function<bool()> ran;
    };
    const Case cases[] = {
        {Qt::Key_F1, form().Ajuda1, "",
         [&] {
             return !seam.shownWindows.empty() && seam.shownWindows.back() == program->fAjuda();
         }},
        {Qt::CTRL | Qt::Key_S, form().Save1, "Ctrl+G",
         [&] { return !seam.fileDialogs.empty() && seam.fileDialogs.back().save; }},
        {Qt::CTRL | Qt::Key_O, form().Open1, "Ctrl+A",
         [&] { return !seam.fileDialogs.empty() && !seam.fileDialogs.back().save; }},
        {Qt::CTRL | Qt::Key_Q, form().Exit1, "Ctrl+X", [&] { return !form().isVisible(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.keys).toString().toStdString());
        EXPECT_EQ(c.action->shortcut().toString(), c.shown);
        EXPECT_FALSE(c.ran());
        press(c.keys);
        EXPECT_TRUE(c.ran());
    }
}

// The number bar -----------------------------------------------------------------------

TEST_F(KeyboardPlay, NumberBarButtonsSayWhatTheyAre) {
    EXPECT_EQ(form().numberButton(0)->toolTip(), "Apagar: os cliques esvaziam as casas");
    EXPECT_EQ(form().E99->toolTip(), QString::fromUtf8("Seta: os cliques não colocam números"));
    struct Case {
        QString name;
        std::function<bool()> armed;
    };
    std::vector<Case> cases = {
        {QStringLiteral("Apagar"), [&] { return form().SelectedDigit == " "; }},
        {QStringLiteral("Seta"), [&] { return form().E99->isChecked(); }},
    };
    for (int d = 1; d <= 9; ++d)
        cases.push_back({QStringLiteral("Algarismo %1").arg(d),
                         [&, d] { return form().SelectedDigit == QString::number(d); }});
    // The check box beside them is the menu's "^" option, by name.
    QAccessibleInterface* caret = test::findAccessible(
        form().AdvPanel1, QStringLiteral("\"^\" Activado"), QAccessible::CheckBox);
    ASSERT_NE(caret, nullptr) << test::accessibleTree(form().AdvPanel1).join(u'\n').toStdString();
    EXPECT_TRUE(caret->state().checked);
    form().BarraNum1->trigger(); // the caret option off: nothing disarms
    EXPECT_FALSE(caret->state().checked);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ASSERT_TRUE(test::activateAccessible(&form(), c.name))
            << test::accessibleTree(&form()).join(u'\n').toStdString();
        EXPECT_TRUE(c.armed());
    }
}

// A screen reader ----------------------------------------------------------------------

TEST_F(KeyboardPlay, ScreenReadersReadTheBoardAsATableOfNamedCells) {
    lockedPuzzle(Solved.substr(0, 27) + std::string(54, '.'));
    type(Solved.substr(0, 27) + "1" + std::string(53, '.')); // a player's 1 at (0, 3)
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view());
    ASSERT_NE(table, nullptr);
    // Not a table's role: screen readers would read a whole row at each step up or down.
    EXPECT_EQ(table->role(), QAccessible::Grouping);
    EXPECT_EQ(table->text(QAccessible::Name), "Tabuleiro");
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 9);
    EXPECT_EQ(cells->columnCount(), 9);
    ASSERT_EQ(table->childCount(), 81);
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9; ++col) {
            QAccessibleInterface* cell = cells->cellAt(row, col);
            ASSERT_NE(cell, nullptr);
            const int i = row * 9 + col;
            QString content = QString::fromUtf8("vazio");
            if (i < 27)
                content = QString(QChar(Solved[i])) + QStringLiteral(", dado");
            else if (i == 27)
                content = QStringLiteral("1");
            EXPECT_EQ(
                cell->text(QAccessible::Name),
                QStringLiteral("Linha %1, Coluna %2: %3").arg(row + 1).arg(col + 1).arg(content));
            EXPECT_EQ(cell->role(), QAccessible::Cell);
            EXPECT_EQ(table->child(i), cell);
            EXPECT_EQ(table->indexOfChild(cell), i);
            EXPECT_EQ(cell->parent(), table);
            QAccessibleTableCellInterface* place = cell->tableCellInterface();
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(place->rowIndex(), row);
            EXPECT_EQ(place->columnIndex(), col);
            const QRect onScreen(view()->mapToGlobal(view()->cellRect(col, row).topLeft()),
                                 view()->cellRect(col, row).size());
            EXPECT_EQ(cell->rect(), onScreen);
            EXPECT_EQ(table->childAt(onScreen.center().x(), onScreen.center().y()), cell);
        }
    // Found from the window, as a screen reader walks it.
    EXPECT_NE(
        test::findAccessible(&form(), QStringLiteral("Linha 4, Coluna 1: 1"), QAccessible::Cell),
        nullptr);
}

TEST_F(KeyboardPlay, TheFocusedCellFollowsTheCursor) {
    if (!test::AccessibleEvents::available())
        GTEST_SKIP() << "this platform has no accessibility to switch on";
    test::AccessibleEvents events;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view());
    const auto focusedCells = [&] {
        QStringList focused;
        for (int i = 0; i < 81; ++i)
            if (table->child(i)->state().focused)
                focused << table->child(i)->text(QAccessible::Name);
        return focused;
    };
    ASSERT_NE(table->focusChild(), nullptr);
    EXPECT_EQ(focusedCells(), QStringList{"Linha 1, Coluna 1: vazio"});
    QCoreApplication::processEvents(); // what the start still had to tell
    const std::pair<QKeyCombination, const char*> steps[] = {
        {Qt::Key_Right, "Linha 1, Coluna 2: vazio"},
        {Qt::Key_Down, "Linha 2, Coluna 2: vazio"},
        {Qt::CTRL | Qt::Key_End, "Linha 9, Coluna 9: vazio"},
        {Qt::Key_Home, "Linha 9, Coluna 1: vazio"},
    };
    for (const auto& [keys, name] : steps) {
        SCOPED_TRACE(name);
        events.heard.clear();
        press(keys);
        EXPECT_EQ(events.names(QAccessible::Focus), QStringList{QString::fromUtf8(name)});
        EXPECT_EQ(focusedCells(), QStringList{QString::fromUtf8(name)});
        EXPECT_EQ(table->focusChild()->text(QAccessible::Name), name);
    }
    // A digit typed there is told as the cell's new name.
    events.heard.clear();
    press(Qt::Key_4);
    EXPECT_EQ(events.names(QAccessible::NameChanged, QAccessible::Cell),
              QStringList{"Linha 9, Coluna 1: 4"});
    // Leaving the board and coming back with Tab: the cell, after the board.
    form().CheckNum->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(focusedCells().isEmpty());
    events.heard.clear();
    for (int i = 0; i < 40 && !view()->hasFocus(); ++i)
        press(Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_FALSE(events.names(QAccessible::Focus).isEmpty());
    EXPECT_EQ(events.names(QAccessible::Focus).last(), "Linha 9, Coluna 1: 4");
}

// Screen readers drop a table cell's name change; what a cell says after a
// change goes out as news from the status bar, as its texts do.
TEST_F(KeyboardPlay, EveryChangeToACellIsSpokenAsItsNewName) {
    if (!test::AccessibleEvents::available())
        GTEST_SKIP() << "this platform has no accessibility to switch on";
    lockedPuzzle("....4" + std::string(76, '.')); // a given 4 at (4, 0)
    form().MostrarErros1->setChecked(true);
    test::AccessibleEvents events;
    const auto spoken = [&] {
        QCoreApplication::processEvents(); // the turn is over
        QStringList news;
        for (const auto& heard : events.heard)
            if (heard.type == QAccessible::ObjectShow && heard.role == QAccessible::Notification)
                news << heard.name;
        events.heard.clear();
        return news;
    };
    spoken();
    struct Step {
        std::vector<QKeyCombination> keys;
        QStringList news;
    };
    const Step steps[] = {
        {{Qt::Key_7}, {"Linha 1, Coluna 1: 7"}},
        {{Qt::Key_Delete}, {"Linha 1, Coluna 1: vazio"}},
        {{Qt::Key_5}, {"Linha 1, Coluna 1: 5"}},
        {{Qt::Key_Backspace}, {"Linha 1, Coluna 1: vazio"}},
        {{Qt::CTRL | Qt::Key_3}, {"Linha 1, Coluna 1: vazio, notas 3"}},
        {{Qt::CTRL | Qt::Key_7}, {"Linha 1, Coluna 1: vazio, notas 3 7"}},
        {{Qt::CTRL | Qt::Key_Z}, {"Linha 1, Coluna 1: vazio, notas 3"}},
        // Moves are the focus's news, not the cells'; an arrow at the edge moves
        // nothing, and says where the cursor stays.
        {{Qt::Key_Up}, {"Linha 1, Coluna 1: vazio, notas 3, borda"}},
        {{Qt::Key_Left}, {"Linha 1, Coluna 1: vazio, notas 3, borda"}},
        {{Qt::Key_Right, Qt::Key_Down}, {}},
        // A clash: the cursor's cell first, then the cell it clashes with.
        {{Qt::Key_9}, {"Linha 2, Coluna 2: 9"}},
        {{Qt::Key_Up, Qt::Key_Left, Qt::Key_9},
         {"Linha 1, Coluna 1: 9, em conflito. Linha 2, Coluna 2: 9, em conflito"}},
        // Undone elsewhere than the cursor: the cells that changed, the notes the 9 took back.
        {{Qt::Key_Right, Qt::CTRL | Qt::Key_Z},
         {"Linha 1, Coluna 1: vazio, notas 3. Linha 2, Coluna 2: 9"}},
        // A given refuses a digit, and says so.
        {{Qt::Key_End}, {}},
        {{Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_7},
         {QString::fromUtf8("Linha 1, Coluna 5: 4, dado, não se altera")}},
        // A new board changes many cells: the cursor's, and the clashes that went.
        {{Qt::CTRL | Qt::Key_N}, {"Linha 1, Coluna 5: vazio"}},
    };
    for (const Step& step : steps) {
        for (const QKeyCombination keys : step.keys)
            press(keys);
        EXPECT_EQ(spoken().join(u'|').toStdString(), step.news.join(u'|').toStdString());
    }
    // A batch's boards (a print job, an export) are no news.
    {
        TForm1::BatchPainting batch(form());
        board().setText(3, 3, QStringLiteral("8"));
    }
    EXPECT_EQ(spoken(), QStringList());
    // The news is spoken from the status bar, where it takes no room.
    QAccessibleInterface* news = test::findAccessible(
        &form(), QStringLiteral("Linha 1, Coluna 5: vazio"), QAccessible::Notification);
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->role(), QAccessible::Notification);
    EXPECT_EQ(news->parent()->role(), QAccessible::StatusBar);
    EXPECT_TRUE(news->state().invisible);
}

// The cursor's cell is heard once per change, however many ways tell it: the
// focus coming back from a menu, the cursor moved by a command, and the cells'
// news all speak of it, and only one of them may.
TEST_F(KeyboardPlay, TheCursorsCellIsSpokenOncePerChange) {
    if (!test::AccessibleEvents::available())
        GTEST_SKIP() << "this platform has no accessibility to switch on";
    lockedPuzzle(test::UniqueNakedSingleBoard); // (4, 4) takes only 4
    form().Comajuda1->setChecked(true);
    test::AccessibleEvents events;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view());
    const auto cellName = [&](int col, int row) {
        return table->child(boardCellIndex(col, row))->text(QAccessible::Name);
    };
    // Each time the cursor's cell, as it is now, was spoken: in the news, or as the focus
    // where it came from elsewhere (a screen reader does not speak the focus it has).
    std::pair<QObject*, int> locus{view(),
                                   boardCellIndex(view()->currentCol(), view()->currentRow())};
    const auto timesHeard = [&] {
        // The turn is over, and any menu's focus is back.
        QTest::qWait(400);
        QCoreApplication::processEvents();
        const QString name = cellName(view()->currentCol(), view()->currentRow());
        int times = 0;
        for (const auto& heard : events.heard) {
            if (heard.type == QAccessible::Focus) {
                const std::pair<QObject*, int> now{heard.object, heard.child};
                times += heard.role == QAccessible::Cell && heard.name == name && now != locus;
                locus = now;
            }
            if (heard.type == QAccessible::ObjectShow && heard.role == QAccessible::Notification)
                times += int(heard.name.split(QStringLiteral(". ")).count(name));
        }
        events.heard.clear();
        return std::make_pair(times, name.toStdString());
    };
    const auto emptyCell = [&] {
        for (int i = 0; i < 81; ++i)
            if (form().CellNumber(i % 9, i / 9) == 0 && i % 9 != 4)
                return i;
        return -1;
    };
    timesHeard();
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"a hint placing a digit", [&] { press(Qt::Key_F6); }},
        {"a digit typed",
         [&] {
             const int i = emptyCell();
             ASSERT_GE(i, 0);
             form().interaction().pointAt(i % 9, i / 9);
             timesHeard(); // what went before
             const std::array<bool, 10> allowed = form().interaction().allowedDigits(i % 9, i / 9);
             int d = 1;
             while (d < 9 && !allowed[size_t(d)])
                 ++d;
             press(Qt::Key(Qt::Key_0 + d));
         }},
        {"Preencher notas from its menu",
         [&] {
             press(Qt::Key_Delete);
             timesHeard(); // what went before
             press(Qt::ALT | Qt::Key_E);
             press(Qt::Key_P);
         }},
        {"a candidate chosen in the popup",
         [&] {
             const int i = emptyCell();
             form().interaction().pointAt(i % 9, i / 9);
             timesHeard(); // what went before
             press(Qt::Key_Menu);
             ASSERT_TRUE(QTest::qWaitFor([&] { return form().PMenu1->isVisible(); }));
             for (QAction* entry : form().PopupDigits)
                 if (entry->isEnabled()) {
                     press(Qt::Key(Qt::Key_0 + entry->text().toInt()));
                     break;
                 }
         }},
        {"Gerar Novo from its menu",
         [&] {
             press(Qt::ALT | Qt::Key_P);
             press(Qt::Key_G);
         }},
        {"Gerar Novo by its key", [&] { press(Qt::Key_F2); }},
        {"Novo", [&] { press(Qt::CTRL | Qt::Key_N); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        events.heard.clear();
        step.run();
        const auto [times, name] = timesHeard();
        EXPECT_EQ(times, 1) << name;
        EXPECT_TRUE(view()->hasFocus());
    }
}

// Screen readers speak a plain menu item as a command, its check mark only
// when set; a check box they speak with its state, on or off.
TEST_F(KeyboardPlay, MenuCheckItemsAreCheckBoxesOnAndOff) {
    int checkItems = 0;
    for (QAction* top : form().menuBar()->actions()) {
        QMenu* menu = top->menu();
        QAccessibleInterface* menuItem = QAccessible::queryAccessibleInterface(menu);
        ASSERT_NE(menuItem, nullptr);
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(menuItem->childCount(), actions.size());
        for (int i = 0; i < actions.size(); ++i) {
            QAction* action = actions[i];
            QAccessibleInterface* item = menuItem->child(i);
            ASSERT_NE(item, nullptr);
            SCOPED_TRACE(item->text(QAccessible::Name).toStdString());
            // Found where it is: a screen reader drops an item its menu cannot place.
            EXPECT_EQ(menuItem->indexOfChild(item), i);
            EXPECT_EQ(item->parent(), menuItem);
            if (action->isSeparator())
                continue;
            EXPECT_EQ(item->text(QAccessible::Name), QString(action->text()).remove(u'&'));
            if (!action->isCheckable()) {
                EXPECT_EQ(item->role(), QAccessible::MenuItem);
                continue;
            }
            ++checkItems;
            EXPECT_EQ(item->role(), QAccessible::CheckBox);
            for (int round = 0; round < 2; ++round) {
                EXPECT_TRUE(item->state().checkable);
                EXPECT_EQ(item->state().checked, action->isChecked());
                action->setChecked(!action->isChecked());
            }
        }
    }
    EXPECT_GE(checkItems, 3) << "\"^\" Activado, Com ajuda, Notas at least";

    // Walked with the keys, the open menu's check item has the focus, with its state.
    if (!test::AccessibleEvents::available())
        return;
    test::AccessibleEvents events;
    QMenu* edit = form().findChild<QMenu*>(QStringLiteral("Editar1"));
    ASSERT_NE(edit, nullptr);
    edit->popup(form().mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
    events.heard.clear();
    edit->setActiveAction(form().Comajuda1);
    QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(edit)->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(QAccessible::Name), "Com ajuda");
    EXPECT_TRUE(focused->state().focused);
    EXPECT_FALSE(focused->state().checked);
    EXPECT_TRUE(events.names(QAccessible::Focus, QAccessible::CheckBox).contains("Com ajuda"));
    edit->hide();
}

TEST_F(KeyboardPlay, NewStatusTextsAreAnnounced) {
    if (!test::AccessibleEvents::available())
        GTEST_SKIP() << "this platform has no accessibility to switch on";
    lockedPuzzle(test::UniqueNakedSingleBoard); // (4, 4) takes only 4
    test::AccessibleEvents events;
    // What a screen reader is told by the time the program waits for the player again.
    const auto announced = [&] {
        QCoreApplication::processEvents();
        QStringList names = events.names(QAccessible::ObjectShow, QAccessible::Notification);
        events.heard.clear();
        // The status bar's own texts, not the news of the cells that changed.
        names.removeIf(
            [](const QString& name) { return name.startsWith(QStringLiteral("Linha ")); });
        return names;
    };
    press(Qt::Key_F6);
    EXPECT_EQ(announced(), QStringList{QString::fromUtf8("C: 5 - L: 5 -> 4 (único candidato)")});
    press(Qt::Key_F5);
    EXPECT_TRUE(announced().contains("Resolvido"));
    press(Qt::Key_F6);
    EXPECT_EQ(announced(), QStringList{QString::fromUtf8("O puzzle está completo.")});

    // A command that runs through many texts before the player's turn: its last one.
    for (const char* text : {"A gerar...", "a resolver...", "Pronto"})
        form().setStatusPanel(0, QLatin1String(text));
    EXPECT_EQ(announced(), QStringList{"Pronto"});

    // The notice every command shows again is no news, and nor is what a batch runs through.
    press(Qt::Key_Right);
    press(Qt::Key_Delete); // a given: refused, the notice shown again
    {
        TForm1::BatchPainting batch(form());
        form().setStatusPanel(0, QStringLiteral("A gerar..."));
        form().setStatusText(QStringLiteral("C: 1 - L: 1 -> 1"));
    }
    EXPECT_EQ(announced(), QStringList());
    // The panels read as notifications, named by their text.
    QAccessibleInterface* panel = test::findAccessible(&form(), form().statusPanel(2));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->role(), QAccessible::Notification);
}

} // namespace
} // namespace malvor
