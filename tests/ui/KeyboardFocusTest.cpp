// The keyboard is never trapped: the board has the keys at start and gets
// them back after every menu and window of the main window closed from the
// keyboard; the number bar's clicks never take them; Tab finds the board
// first; every window opens on its current choice. Keys go in as the window
// system delivers them: to the active window, shortcuts first.
#include "files/windows/BestTimesWindow.h"
#include "print/windows/Unit3.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/SinglesChecker.h"
#include "ui/SuConfig.h"
#include "workbook/windows/FilenameEdit.h"
#include "workbook/windows/XLS_Export.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <set>

namespace malvor {
namespace {

class KeyboardFocus : public test::PlayerTest {
protected:
    // To the active window, as a keyboard gives it.
    void press(QKeyCombination keys) {
        QWidget* active = QApplication::activeWindow();
        QTest::keyClick(active ? active->windowHandle() : form().windowHandle(), keys.key(),
                        keys.keyboardModifiers());
    }

    // The next window the program shows: activated as a window manager does,
    // looked at by `inside` once it has the keys, closed with Escape; then the
    // window below is active again.
    void closeNextWindowWithEscape(std::function<void(QDialog&)> inside = {}) {
        seam.windows.push_back([this, inside](QDialog* d) {
            d->show();
            QApplication::setActiveWindow(d);
            EXPECT_TRUE(QTest::qWaitForWindowActive(d)) << d->objectName().toStdString();
            if (inside)
                inside(*d);
            QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
            EXPECT_FALSE(d->isVisible()) << "Escape left it open";
            if (d->isVisible())
                d->reject();
            QApplication::setActiveWindow(&form());
            EXPECT_TRUE(QTest::qWaitForWindowActive(&form()));
            return d->result();
        });
    }

    // The board has the keys: the focus, and an arrow moves the cursor.
    ::testing::AssertionResult boardHasTheKeys() {
        if (QApplication::activePopupWidget())
            return ::testing::AssertionFailure() << "a menu is still open";
        if (!QTest::qWaitFor([&] { return view()->hasFocus(); }))
            return ::testing::AssertionFailure()
                   << "the focus is on "
                   << (QApplication::focusWidget()
                           ? QApplication::focusWidget()->objectName().toStdString()
                           : std::string("nothing"));
        const int col = view()->currentCol();
        press(col < 8 ? Qt::Key_Right : Qt::Key_Left);
        if (view()->currentCol() == col)
            return ::testing::AssertionFailure() << "an arrow moved nothing";
        if (!view()->cursorDrawn())
            return ::testing::AssertionFailure() << "nothing shows where the keys are";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(KeyboardFocus, TheBoardHasTheKeysAtStartAndTabFindsItBeforeTheButtons) {
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "second start" : "first start");
        if (second)
            restart();
        EXPECT_EQ(QApplication::focusWidget(), view());
        // The board leads the window's chain: the first the keys reach when
        // the window is entered afresh, the tool bar's buttons after it.
        QWidget* first = form().nextInFocusChain();
        while (first != &form() &&
               !(first->isVisible() && first->isEnabled() && (first->focusPolicy() & Qt::TabFocus)))
            first = first->nextInFocusChain();
        EXPECT_EQ(first, view()) << first->objectName().toStdString();
        // From the board round to it: the number bar (its exclusive buttons
        // one stop, the arrows go on among them), then the tool bar.
        std::vector<QWidget*> walked;
        for (int i = 0; i < 40; ++i) {
            press(Qt::Key_Tab);
            if (view()->hasFocus())
                break;
            walked.push_back(QApplication::focusWidget());
        }
        ASSERT_TRUE(view()->hasFocus()) << "Tab never came back to the board";
        ASSERT_EQ(walked.size(), 17u);
        EXPECT_EQ(walked[0]->parentWidget(), form().AdvPanel1);
        EXPECT_EQ(walked[1], form().CheckNum);
        EXPECT_EQ(walked[2], form().bNotas);
        const char* const tools[] = {"SpeedButton1", "bNovo",      "bAbrir",   "bGravar",
                                     "bImprimir",    "bBloquear",  "bRefazer", "bConfigurar",
                                     "bResolver",    "bVerificar", "bExcel",   "bMalvor",
                                     "Ajuda",        "bSair"};
        for (int i = 0; i < 14; ++i)
            EXPECT_EQ(walked[size_t(3 + i)]->objectName(), tools[i]);
    }
}

TEST_F(KeyboardFocus, ClicksOnTheNumberBarLeaveTheKeysOnTheBoard) {
    keepArmed();
    std::vector<QWidget*> controls = {form().E99, form().CheckNum, form().bNotas};
    for (int d = 0; d <= 9; ++d)
        controls.push_back(form().numberButton(d));
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        view()->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(control, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), view());
        // The caret option and the notes mode put back as they were.
        if (control == form().CheckNum || control == form().bNotas)
            QTest::mouseClick(control, Qt::LeftButton);
    }
}

TEST_F(KeyboardFocus, EscapeFromAnyMenuGivesTheKeysBackToTheBoard) {
    struct Case {
        const char* what;
        std::vector<QKeyCombination> keys; // they open a menu, or go through menus
    };
    const Case cases[] = {
        {"Ficheiro", {Qt::ALT | Qt::Key_F}},
        {"Editar", {Qt::ALT | Qt::Key_E}},
        {"Puzzle", {Qt::ALT | Qt::Key_P}},
        {"Ajuda", {Qt::ALT | Qt::Key_A}},
        {"Ficheiro, then on to Editar", {Qt::ALT | Qt::Key_F, Qt::Key_Right}},
        {"Puzzle, down two items", {Qt::ALT | Qt::Key_P, Qt::Key_Down, Qt::Key_Down}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view()->setFocus(Qt::OtherFocusReason);
        for (const QKeyCombination keys : c.keys)
            press(keys);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        press(Qt::Key_Escape);
        EXPECT_TRUE(boardHasTheKeys());
    }
    // The candidate popup too.
    form().Comajuda1->trigger();
    press(Qt::Key_Menu);
    ASSERT_TRUE(form().PMenu1->isVisible());
    press(Qt::Key_Escape);
    EXPECT_TRUE(boardHasTheKeys());
}

// What a player found: a menu closed, then a window opened and closed, and
// the arrows and digits did nothing any more.
TEST_F(KeyboardFocus, AMenuThenAWindowLeaveTheKeysOnTheBoard) {
    press(Qt::Key_F2);
    QTest::mouseClick(view(), Qt::LeftButton, {}, view()->cellRect(4, 4).center());
    press(Qt::ALT | Qt::Key_F);
    press(Qt::Key_Escape);
    closeNextWindowWithEscape();
    press(Qt::Key_F9);
    ASSERT_EQ(seam.shownWindows.size(), 1u);
    EXPECT_TRUE(boardHasTheKeys());
    // Alt alone, as a player who looks for the menus; then a window's key.
    press(Qt::ALT | Qt::Key_E);
    press(Qt::Key_Escape);
    closeNextWindowWithEscape();
    press(Qt::Key_F3);
    EXPECT_TRUE(boardHasTheKeys());
    const int col = view()->currentCol(), row = view()->currentRow();
    if (!board().locked(col, row)) {
        press(Qt::Key_7);
        EXPECT_EQ(form().CellNumber(col, row), 7);
    }
}

TEST_F(KeyboardFocus, EveryWindowClosedWithEscapeGivesTheKeysBack) {
    struct Case {
        const char* what;
        std::vector<QKeyCombination> keys;
        QDialog* window;
    };
    const Case cases[] = {
        {"Configurar, F3", {Qt::Key_F3}, program->formConfig()},
        {"Configurar from its menu", {Qt::ALT | Qt::Key_P, Qt::Key_C}, program->formConfig()},
        {"Imprimir, Ctrl+P", {Qt::CTRL | Qt::Key_P}, program->formImp()},
        {"Imprimir from its menu", {Qt::ALT | Qt::Key_F, Qt::Key_I}, program->formImp()},
        {"Verificar Solução, F9", {Qt::Key_F9}, program->fv()},
        {"Gerar em Excel, F10", {Qt::Key_F10}, program->frmXLs()},
        {"Ajuda, F1", {Qt::Key_F1}, program->fAjuda()},
        {"Sobre from its menu", {Qt::ALT | Qt::Key_A, Qt::Key_S}, program->aboutBox()},
        {"Melhores tempos from its menu",
         {Qt::ALT | Qt::Key_P, Qt::Key_M},
         program->bestTimesWindow()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view()->setFocus(Qt::OtherFocusReason);
        seam.shownWindows.clear();
        QWidget* focusInside = nullptr;
        closeNextWindowWithEscape([&](QDialog&) { focusInside = QApplication::focusWidget(); });
        for (const QKeyCombination keys : c.keys)
            press(keys);
        ASSERT_EQ(seam.shownWindows.size(), 1u);
        EXPECT_EQ(seam.shownWindows[0], c.window);
        ASSERT_NE(focusInside, nullptr) << "nothing in the window had the keys";
        EXPECT_EQ(focusInside->window(), c.window);
        EXPECT_FALSE(c.window->isVisible());
        EXPECT_TRUE(boardHasTheKeys());
    }
    // A box and a file dialog, through the same seam: the keys stay.
    seam.fileNames.push_back(QString()); // cancelled
    press(Qt::CTRL | Qt::Key_A);
    EXPECT_TRUE(boardHasTheKeys());
}

// The keys go back where they were, not always to the board: from every control
// that can hold them (the board, the number bar, its "^" and notes, each tool bar
// button), a menu closed with Escape, a window opened from a menu and one opened
// by its key give them back to that control.
TEST_F(KeyboardFocus, MenusAndWindowsGiveTheKeysBackToTheControlThatHadThem) {
    std::vector<QWidget*> holders{view()};
    for (int i = 0; i < 40; ++i) {
        press(Qt::Key_Tab);
        if (view()->hasFocus())
            break;
        holders.push_back(QApplication::focusWidget());
    }
    ASSERT_TRUE(view()->hasFocus());
    ASSERT_GE(holders.size(), 18u);
    const auto hasTheKeys = [&](QWidget* holder) {
        return QTest::qWaitFor(
            [&] {
                return !QApplication::activePopupWidget() && QApplication::focusWidget() == holder;
            },
            2000);
    };
    const auto focusedName = [] {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName().toStdString() : std::string("nothing");
    };
    for (QWidget* holder : holders) {
        SCOPED_TRACE(holder->objectName().toStdString());
        holder->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(hasTheKeys(holder));
        // A menu, closed with Escape.
        press(Qt::ALT | Qt::Key_E);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        press(Qt::Key_Escape);
        EXPECT_TRUE(hasTheKeys(holder)) << "after a menu: " << focusedName();
        // A window opened from a menu, and one opened by its key.
        for (const std::vector<QKeyCombination>& keys :
             {std::vector<QKeyCombination>{Qt::ALT | Qt::Key_P, Qt::Key_C},
              std::vector<QKeyCombination>{Qt::Key_F3}}) {
            seam.shownWindows.clear();
            closeNextWindowWithEscape();
            for (const QKeyCombination k : keys)
                press(k);
            ASSERT_EQ(seam.shownWindows.size(), 1u);
            EXPECT_TRUE(hasTheKeys(holder)) << "after a window: " << focusedName();
        }
    }
}

// A whole generated puzzle played by keys alone, with a menu and the report
// window opened and closed between the rows, never a click.
TEST_F(KeyboardFocus, AWholeGameGoesOnFromTheKeyboardThroughMenusAndTheReport) {
    namespace rules = test::rules;
    int clicks = 0;
    struct Filter : QObject {
        int& clicks;
        explicit Filter(int& c) : clicks(c) {}
        bool eventFilter(QObject*, QEvent* event) override {
            clicks += event->type() == QEvent::MouseButtonPress;
            return false;
        }
    } filter(clicks);
    qApp->installEventFilter(&filter);
    press(Qt::Key_F2);
    const std::string puzzle = line();
    const std::string solved = rules::lineOf(rules::fillBySingles(rules::gridOf(puzzle)));
    ASSERT_EQ(solved.find('.'), std::string::npos) << puzzle;
    press(Qt::CTRL | Qt::Key_Home);
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            if (puzzle[size_t(row * 9 + col)] == '.')
                press(Qt::Key(Qt::Key_0 + solved[size_t(row * 9 + col)] - '0'));
            if (col < 8)
                press(Qt::Key_Right);
        }
        press(Qt::Key_Home);
        press(Qt::Key_Down);
        if (row % 3 == 1) {
            press(Qt::ALT | (row == 1 ? Qt::Key_E : Qt::Key_P));
            ASSERT_NE(QApplication::activePopupWidget(), nullptr);
            press(Qt::Key_Escape);
            closeNextWindowWithEscape();
            press(Qt::Key_F9);
            ASSERT_TRUE(QTest::qWaitFor([&] { return view()->hasFocus(); })) << row;
        }
    }
    EXPECT_EQ(line(), solved);
    seam.windows.push_back([](QDialog* d) { return d->result(); });
    press(Qt::Key_F9);
    ASSERT_EQ(form().ReportLines.size(), 9);
    for (const QString& reportLine : form().ReportLines)
        EXPECT_EQ(reportLine.count(QStringLiteral("OK!")), 3) << reportLine.toStdString();
    qApp->removeEventFilter(&filter);
    EXPECT_EQ(clicks, 0);
}

TEST_F(KeyboardFocus, ConfigurarOpensOnTheChosenLevel) {
    TFormConfig* config = program->formConfig();
    for (const int level : {3, 0, 1, 2}) {
        SCOPED_TRACE(level);
        form().DifficultyLevel = level;
        QWidget* focused = nullptr;
        closeNextWindowWithEscape([&](QDialog&) { focused = QApplication::focusWidget(); });
        press(Qt::Key_F3);
        EXPECT_EQ(focused, config->RNivelItems->button(level));
        EXPECT_EQ(config->itemIndex(), level);
    }
}

// The print and export windows: every check box and button has its own
// letter; the export's file name says how to choose it, looks read-only, and
// its browse button follows it in the Tab order; the level shown is named.
TEST_F(KeyboardFocus, PrintAndExportWindowsAreWorkedByTheirLetters) {
    auto& print = *static_cast<TFormImp*>(program->formImp());
    TfrmXLs& excel = *program->frmXLs();
    const std::pair<QWidget*, std::vector<QAbstractButton*>> windows[] = {
        {&print, {print.Aleatorio, print.ImpAct, print.BitBtn1, print.BitBtn2, print.BitBtn3}},
        {&excel, {excel.FicheirosG, excel.Aleatorio, excel.Gerar, excel.fsBitBtn1, excel.Fechar}},
    };
    for (const auto& [window, controls] : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        std::set<int> letters;
        for (QAbstractButton* control : controls) {
            const QKeySequence letter = QKeySequence::mnemonic(control->text());
            EXPECT_FALSE(letter.isEmpty()) << control->objectName().toStdString();
            EXPECT_TRUE(letters.insert(letter[0].toCombined()).second)
                << control->objectName().toStdString() << " shares its letter";
            QAccessibleInterface* named = QAccessible::queryAccessibleInterface(control);
            EXPECT_FALSE(named->text(QAccessible::Name).contains(u'&'));
        }
    }

    QString description;
    QWidget* afterName = nullptr;
    QString level;
    QString typedIn;
    seam.windows.push_back([&](QDialog* d) {
        auto& x = static_cast<TfrmXLs&>(*d);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        QAccessibleInterface* name = QAccessible::queryAccessibleInterface(x.Fich);
        description = name->text(QAccessible::Description);
        x.Fich->setFocus();
        QTest::keyClick(d->windowHandle(), Qt::Key_Tab);
        afterName = QApplication::focusWidget();
        level = QAccessible::queryAccessibleInterface(x.Label1)->text(QAccessible::Name);
        x.Fich->setFocus();
        QTest::keyClicks(x.Fich, QStringLiteral("abc"));
        typedIn = x.Fich->text();
        d->reject();
        return d->result();
    });
    press(Qt::Key_F10);
    EXPECT_TRUE(description.contains(QStringLiteral("Escolha o ficheiro")))
        << description.toStdString();
    EXPECT_TRUE(description.contains(QStringLiteral("Alt+"))) << description.toStdString();
    EXPECT_EQ(afterName, excel.Fich->BrowseButton) << "the browse button is not in the Tab order";
    EXPECT_TRUE(level.contains(QString::fromUtf8("médio"))) << level.toStdString();
    EXPECT_TRUE(typedIn.isEmpty()) << "the name took typing";
    // It takes no typing, so it does not look as if it did.
    EXPECT_EQ(excel.Fich->palette().color(QPalette::Base),
              excel.Fich->palette().color(QPalette::Window));
}

} // namespace
} // namespace malvor
