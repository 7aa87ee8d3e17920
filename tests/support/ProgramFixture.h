#pragma once

// The whole program, offscreen, with a settings store of its own and its
// boxes answered by the test; its main window driven as the player does.

#include "app/Program.h"
#include "tests/support/ScriptedDialogs.h"
#include "ui/SuMain.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace malvor::test {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
        program = std::make_unique<Program>(QStringList{});
        form().show();
    }

    TForm1& form() { return program->form1(); }
    BoardModel& board() { return form().board(); }

    // The tool bar buttons share their menu items' actions.
    void click(const char* name) {
        auto* button = form().ToolBar1->findChild<QToolButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The board in the line form: row by row, '.' for a cell without a digit.
    std::string line() {
        std::string text(81, '.');
        for (int i = 0; i < 81; ++i)
            if (const int n = form().CellNumber(i % 9, i / 9); n > 0)
                text[i] = static_cast<char>('0' + n);
        return text;
    }

    // Types a puzzle as the player would leave it: black, unlocked digits.
    void type(const std::string& puzzle) {
        for (int i = 0; i < 81; ++i)
            board().setText(i % 9, i / 9,
                            puzzle[i] == '.' ? QStringLiteral(" ") : QString(QChar(puzzle[i])));
    }

    QTemporaryDir store;
    ScriptedDialogs seam;
    std::unique_ptr<Program> program;
};

} // namespace malvor::test
