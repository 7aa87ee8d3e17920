// The history of the player's changes, on a bare board without a window.
#include "ui/BoardHistory.h"

#include "ui/BoardModel.h"

#include <QColor>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace malvor {
namespace {

class History : public ::testing::Test {
protected:
    void SetUp() override {
        // What a listener (the menu's Anular and Repetir) last heard.
        QObject::connect(&history, &BoardHistory::changed, [this] {
            heardUndo = history.canUndo();
            heardRedo = history.canRedo();
        });
    }

    // Row 0's cells, one character each: the digit, '.' for " ", '_' for "".
    std::string row0() const {
        std::string cells;
        for (int col = 0; col < 9; ++col) {
            const QString text = board.text(col, 0);
            cells += text.isEmpty() ? '_' : text == " " ? '.' : text.toStdString()[0];
        }
        return cells;
    }

    void expectHeardCurrentState() {
        EXPECT_EQ(heardUndo, history.canUndo());
        EXPECT_EQ(heardRedo, history.canRedo());
    }

    BoardModel board;
    BoardHistory history{board};
    bool heardUndo = false;
    bool heardRedo = false;
};

TEST_F(History, TakesBackAndRepeatsThePlayersChangesInOrder) {
    struct Step {
        const char* what;
        std::function<bool(BoardHistory&)> act;
        bool acts; // false: nothing was there to take back or repeat
        const char* row0;
        bool canUndo, canRedo;
    };
    const auto enter = [](int col, const char* text) {
        return [col, text](BoardHistory& h) {
            h.enter(col, 0, QString::fromUtf8(text));
            return true;
        };
    };
    const auto undo = [](BoardHistory& h) { return h.undo(); };
    const auto redo = [](BoardHistory& h) { return h.redo(); };
    const Step steps[] = {
        {"nothing to take back at first", undo, false, "_________", false, false},
        {"nothing to repeat either", redo, false, "_________", false, false},
        {"5 placed", enter(0, "5"), true, "5________", true, false},
        {"3 placed beside it", enter(1, "3"), true, "53_______", true, false},
        {"5 replaced by 7", enter(0, "7"), true, "73_______", true, false},
        {"7 erased", enter(0, " "), true, ".3_______", true, false},
        {"the erasure taken back", undo, true, "73_______", true, true},
        {"the 7 taken back: the 5 returns", undo, true, "53_______", true, true},
        {"the 7 repeated", redo, true, "73_______", true, true},
        {"the 7 taken back again", undo, true, "53_______", true, true},
        {"the 3 taken back", undo, true, "5________", true, true},
        {"the 5 taken back: the cell as it was", undo, true, "_________", false, true},
        {"nothing more to take back", undo, false, "_________", false, true},
        {"the 5 repeated", redo, true, "5________", true, true},
        // A new change: what was taken back can no longer be repeated.
        {"9 placed elsewhere", enter(8, "9"), true, "5_______9", true, false},
        {"nothing to repeat", redo, false, "5_______9", true, false},
        {"the 9 taken back", undo, true, "5________", true, true},
        {"the 9 repeated", redo, true, "5_______9", true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const bool acted = step.act(history);
        EXPECT_EQ(row0(), step.row0);
        EXPECT_EQ(history.canUndo(), step.canUndo);
        EXPECT_EQ(history.canRedo(), step.canRedo);
        expectHeardCurrentState();
        EXPECT_EQ(acted, step.acts);
    }
}

TEST_F(History, ChangesThatLeaveTheDigitAsItWasAreWrittenButNotRecorded) {
    board.setText(4, 0, QStringLiteral("6"));
    struct Case {
        const char* what;
        int col;
        const char* text;
        const char* row0;
    };
    // Empty and " " are both an empty cell; the same digit again changes nothing.
    const Case cases[] = {{"the eraser on a never-filled cell", 0, " ", ".___6____"},
                          {"nothing written on an erased cell", 0, "", "____6____"},
                          {"the same digit again", 4, "6", "____6____"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        history.enter(c.col, 0, QString::fromUtf8(c.text));
        EXPECT_EQ(row0(), c.row0);
        EXPECT_FALSE(history.canUndo());
    }
    // A recorded step is not lost to them either.
    history.enter(2, 0, QStringLiteral("1"));
    history.enter(2, 0, QStringLiteral("1"));
    history.enter(0, 0, QStringLiteral(" "));
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(row0(), ".___6____");
    EXPECT_FALSE(history.canUndo());
}

TEST_F(History, AnyOtherChangeToTheBoardForgetsEveryStep) {
    struct Case {
        const char* what;
        std::function<void(BoardModel&)> change;
    };
    const Case cases[] = {
        {"a command writes a digit", [](BoardModel& b) { b.setText(5, 5, QStringLiteral("2")); }},
        {"a command empties a cell", [](BoardModel& b) { b.setText(0, 0, QString()); }},
        {"a lock", [](BoardModel& b) { b.setLocked(1, 0, true); }},
        {"a colour", [](BoardModel& b) { b.setColour(7, 7, QColor(0, 0, 255)); }},
        {"the history reset", [this](BoardModel&) { history.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board.setLocked(1, 0, false);
        for (int col = 0; col < 9; ++col)
            board.setText(col, 0, QString());
        history.enter(0, 0, QStringLiteral("4"));
        history.enter(1, 0, QStringLiteral("8"));
        history.undo();
        ASSERT_TRUE(history.canUndo() && history.canRedo());
        c.change(board);
        EXPECT_FALSE(history.canUndo());
        EXPECT_FALSE(history.canRedo());
        expectHeardCurrentState();
        const std::string before = row0();
        EXPECT_FALSE(history.undo());
        EXPECT_FALSE(history.redo());
        EXPECT_EQ(row0(), before);
    }
}

TEST_F(History, ALockedCellIsWrittenButNeverRecorded) {
    history.enter(0, 0, QStringLiteral("2"));
    board.setLocked(3, 0, true); // an empty given, as a puzzle file may hold
    ASSERT_FALSE(history.canUndo());
    history.enter(1, 0, QStringLiteral("2"));
    history.enter(3, 0, QStringLiteral("5"));
    EXPECT_EQ(row0(), "22_5_____");
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.undo());
    EXPECT_EQ(row0(), "22_5_____");
    EXPECT_TRUE(board.locked(3, 0));
}

// A command that plays other puzzles on the board puts the player's board
// back, then the history as it was: every step can be taken back and repeated
// as before, and the listeners hear of it.
TEST_F(History, ASnapshotPutsBackEveryStepOverTheSameBoard) {
    history.enter(0, 0, QStringLiteral("4"));
    history.enter(1, 0, QStringLiteral("8"));
    history.enter(2, 0, QStringLiteral("1"));
    history.undo();
    const BoardHistory::Snapshot taken = history.snapshot();
    const std::string player = row0();

    // Other puzzles on the board, then the player's board again.
    for (int col = 0; col < 9; ++col)
        board.setText(col, 0, QString::number(col + 1));
    ASSERT_FALSE(history.canUndo());
    for (int col = 0; col < 9; ++col)
        board.setText(col, 0, QString());
    board.setText(0, 0, QStringLiteral("4"));
    board.setText(1, 0, QStringLiteral("8"));
    ASSERT_EQ(row0(), player);

    history.restore(taken);
    EXPECT_TRUE(history.canUndo());
    EXPECT_TRUE(history.canRedo());
    expectHeardCurrentState();
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(row0(), "481______");
    ASSERT_TRUE(history.undo());
    ASSERT_TRUE(history.undo());
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(row0(), "_________");
    EXPECT_FALSE(history.undo());

    // The snapshot is a copy: what the history did since leaves it alone.
    history.enter(5, 0, QStringLiteral("9"));
    history.undo();
    history.enter(0, 0, QStringLiteral("4"));
    history.enter(1, 0, QStringLiteral("8"));
    ASSERT_EQ(row0(), player);
    history.restore(taken);
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(row0(), "481______");
    EXPECT_FALSE(history.redo());
}

} // namespace
} // namespace malvor

namespace malvor {
namespace {

// Whole commands: every change inside a recording is one step, cells and
// the commands' flags alike.
class Steps : public History {
protected:
    void SetUp() override {
        History::SetUp();
        history.setFlagsAccess([this] { return flags; },
                               [this](const BoardHistory::Flags& f) { flags = f; });
    }
    BoardHistory::Flags flags{true, false, QStringLiteral("/jogos/a.sku")};
};

TEST_F(Steps, ARecordingIsOneStepTakenBackAndRepeatedExactly) {
    board.setText(2, 2, QStringLiteral("4"));
    board.setNotes(1, 0, 0x12);
    const BoardModel::State before = board.state();
    const BoardHistory::Flags flagsBefore = flags;
    {
        const BoardHistory::Recording command(history);
        {
            // A command inside another (Resolver runs Refazer and Bloquear): one step.
            const BoardHistory::Recording inner(history);
            board.setText(0, 0, QStringLiteral("5"));
            board.setLocked(0, 0, true);
            board.setColour(0, 0, QColor(0, 0, 255));
        }
        EXPECT_FALSE(history.canUndo());
        EXPECT_TRUE(history.recording());
        EXPECT_FALSE(history.undo());
        board.setNotes(1, 0, 0);
        board.setText(2, 2, QString());
        flags = {false, true, QString()};
    }
    EXPECT_FALSE(history.recording());
    const BoardModel::State after = board.state();
    const BoardHistory::Flags flagsAfter = flags;
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(board.state(), before);
    EXPECT_EQ(flags, flagsBefore);
    EXPECT_FALSE(history.canUndo());
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(board.state(), after);
    EXPECT_EQ(flags, flagsAfter);
    expectHeardCurrentState();
}

TEST_F(Steps, AStepThatChangesNothingForThePlayerIsNotKept) {
    board.setText(3, 0, QStringLiteral(" "));
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"nothing at all", [] {}},
        {"an empty cell emptied otherwise", [this] { board.setText(3, 0, QString()); }},
        {"a note written and rubbed out",
         [this] {
             board.setNotes(4, 4, 0x8);
             board.setNotes(4, 4, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            const BoardHistory::Recording command(history);
            c.change();
        }
        EXPECT_FALSE(history.canUndo());
    }
}

// A step puts back only what it changed: the file named since (Gravar Como)
// stays when a digit placed before it is taken back.
TEST_F(Steps, UndoWritesBackOnlyTheFlagsTheStepChanged) {
    history.enter(0, 0, QStringLiteral("7"));
    {
        const BoardHistory::Recording command(history);
        board.setLocked(0, 0, true);
        flags.lockEnabled = false;
    }
    flags.fileName = QStringLiteral("/jogos/b.sku");
    history.undo();
    EXPECT_TRUE(flags.lockEnabled);
    EXPECT_FALSE(board.locked(0, 0));
    history.undo();
    EXPECT_EQ(row0(), "_________");
    EXPECT_EQ(flags.fileName, QStringLiteral("/jogos/b.sku"));
    history.redo();
    history.redo();
    EXPECT_FALSE(flags.lockEnabled);
    EXPECT_EQ(flags.fileName, QStringLiteral("/jogos/b.sku"));
}

TEST_F(Steps, TheOldestStepsGoBeyondTheLimit) {
    const int extra = 5;
    // Nine cells in turn, each visit another digit than the last (9 is odd).
    for (int i = 0; i < int(BoardHistory::Limit) + extra; ++i)
        history.enter(i % 9, 0, QString::number(1 + i % 2));
    int undone = 0;
    while (history.undo())
        ++undone;
    EXPECT_EQ(undone, int(BoardHistory::Limit));
    // The first changes stay: nothing was left to take them back.
    EXPECT_NE(row0(), "_________");
}

} // namespace
} // namespace malvor
