#pragma once

// The whole program driven as a player drives it: clicks on cells, the
// number bar, keys to the window. The program's data folder lies in a home
// of the test's own, so a kept game never reaches another test or the user.

#include "tests/support/ProgramFixture.h"
#include "ui/BoardAccessible.h"
#include "ui/BoardView.h"
#include "ui/GameKeeper.h"

#include <QAccessible>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <ostream>

namespace malvor {

// A cell in a failure message: its text, lock, colour and notes.
inline void PrintTo(const CellState& cell, std::ostream* out) {
    *out << '"' << cell.text.toStdString() << '"' << (cell.locked ? " locked " : " ")
         << (cell.colour.isValid() ? cell.colour.name().toStdString() : "-") << " notes "
         << cell.notes;
}

} // namespace malvor

namespace malvor::test {

class PlayerTest : public ProgramTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        savedHome_ = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        ProgramTest::SetUp();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    }
    void TearDown() override {
        program.reset();
        qputenv("HOME", savedHome_);
    }

    // A new run, as the player starts the program again.
    void restart(const QStringList& arguments = {}) {
        program.reset();
        program = std::make_unique<Program>(arguments);
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    }

    BoardView* view() { return form().StringGridData(); }
    QString text(int col, int row) { return board().text(col, row); }

    void clickCell(int col, int row) {
        QTest::mouseClick(view(), Qt::LeftButton, {}, view()->cellRect(col, row).center());
    }
    void arm(int digit) { // 0: the eraser, 99: the pointer
        QTest::mouseClick(digit == 99 ? form().E99 : form().numberButton(digit), Qt::LeftButton);
    }
    // Each click places the armed digit; the "^" option would disarm it.
    void keepArmed() {
        if (form().BarraNum1->isChecked())
            form().BarraNum1->trigger();
    }
    void place(int digit, int col, int row) {
        arm(digit);
        clickCell(col, row);
    }
    // To the window, as a keyboard gives it: shortcuts first, then the focus.
    void key(QKeyCombination keys) {
        QTest::keyClick(form().windowHandle(), keys.key(), keys.keyboardModifiers());
    }
    void undoKey() { key(Qt::CTRL | Qt::Key_Z); }
    void redoKey() { key(Qt::CTRL | Qt::Key_Y); }
    // Notes with Ctrl and the digits, at a cell the pointer clicked.
    void pencil(int col, int row, std::initializer_list<int> digits) {
        arm(99);
        clickCell(col, row);
        for (const int d : digits)
            key(Qt::CTRL | Qt::Key(Qt::Key_0 + d));
    }

    // What a screen reader says for the cell.
    QString cellName(int col, int row) {
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view());
        return table->child(boardCellIndex(col, row))->text(QAccessible::Name);
    }

    static QString stored(const QString& name) {
        return QSettings(QStringLiteral("Malvor"), QStringLiteral("Malvor Sudoku"))
            .value(QStringLiteral("1.0/") + name)
            .toString();
    }
    static void store(const QString& name, const QString& value) {
        QSettings(QStringLiteral("Malvor"), QStringLiteral("Malvor Sudoku"))
            .setValue(QStringLiteral("1.0/") + name, value);
    }

    QImage shot() { return view()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Ink of a hue, however much of a pixel a thin stroke covers: the red of
    // a clash, the blue of a given, never a box shade or the tint.
    static bool reddish(QRgb p) { return qRed(p) - std::max(qGreen(p), qBlue(p)) >= 60; }
    static bool bluish(QRgb p) { return qBlue(p) - std::max(qRed(p), qGreen(p)) >= 60; }
    static bool inked(const QImage& image, const QRect& area, bool (*ink)(QRgb)) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (ink(image.pixel(x, y)))
                    return true;
        return false;
    }

    QTemporaryDir home;

private:
    QByteArray savedHome_;
};

} // namespace malvor::test
