// The player's notes: candidate digits pencilled into empty cells, from the
// keyboard or, in notes mode, the number bar and clicks; cleared by a digit;
// drawn small in their places; read by screen readers; never saved in a
// puzzle file.
#include "files/PuzzleFile.h"
#include "tests/support/AccessibleDriver.h"
#include "tests/support/PlayerFixture.h"
#include "ui/BoardAccessible.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <functional>

namespace malvor {
namespace {

// The notes of a cell as the digits, e.g. "159".
std::string notesOf(const BoardModel& board, int col, int row) {
    std::string digits;
    for (int d = 1; d <= 9; ++d)
        if (board.hasNote(col, row, d))
            digits += char('0' + d);
    return digits;
}

class Notes : public test::PlayerTest {
protected:
    std::string notes(int col, int row) { return notesOf(board(), col, row); }
};

TEST_F(Notes, ArePencilledFromTheKeyboardAndInNotesModeFromTheNumberBar) {
    keepArmed();
    place(8, 0, 0); // a filled cell
    pencil(2, 2, {1, 5, 9});
    EXPECT_EQ(notes(2, 2), "159");
    EXPECT_EQ(cellName(2, 2), QStringLiteral("Linha 3, Coluna 3: vazio, notas 1 5 9"));
    EXPECT_TRUE(text(2, 2).trimmed().isEmpty());
    // The same digit again rubs it out.
    key(Qt::CTRL | Qt::Key_5);
    EXPECT_EQ(notes(2, 2), "19");

    // Notes mode from its button on the number bar: the armed digit and the
    // typed ones pencil notes; the menu item follows.
    QTest::mouseClick(form().bNotas, Qt::LeftButton);
    ASSERT_TRUE(form().Notas1->isChecked());
    place(4, 2, 2);
    EXPECT_EQ(notes(2, 2), "149");
    key(Qt::Key_7);
    EXPECT_EQ(notes(2, 2), "1479");
    EXPECT_TRUE(text(2, 2).trimmed().isEmpty());
    // A filled cell and a given take none.
    place(3, 0, 0);
    EXPECT_EQ(notes(0, 0), "");
    EXPECT_EQ(form().CellNumber(0, 0), 8);

    // Out of notes mode the digit goes in, and the cell's notes go.
    form().Notas1->trigger();
    EXPECT_FALSE(form().bNotas->isChecked());
    place(4, 2, 2);
    EXPECT_EQ(form().CellNumber(2, 2), 4);
    EXPECT_EQ(notes(2, 2), "");
    EXPECT_EQ(cellName(2, 2), QStringLiteral("Linha 3, Coluna 3: 4"));
    // Taken back: the notes return with the empty cell.
    undoKey();
    EXPECT_EQ(notes(2, 2), "1479");
    // The eraser empties the notes too.
    place(0, 2, 2);
    EXPECT_EQ(notes(2, 2), "");
    EXPECT_TRUE(seam.messages.empty());
}

TEST_F(Notes, AGivenTakesNone) {
    keepArmed();
    place(6, 1, 1);
    key(Qt::CTRL | Qt::Key_B);
    ASSERT_TRUE(board().locked(1, 1));
    pencil(1, 1, {2});
    form().Notas1->trigger();
    place(3, 1, 1);
    EXPECT_EQ(notes(1, 1), "");
    EXPECT_EQ(form().CellNumber(1, 1), 6);
}

// Every way a digit reaches the board clears the same digit's notes in its
// row, column and box, unless "Limpar notas automaticamente" is off.
TEST_F(Notes, ADigitClearsItsNotesInItsRowColumnAndBox) {
    struct Entry {
        const char* name;
        std::function<void()> put6at44;
    };
    const Entry entries[] = {
        {"the number bar", [&] { place(6, 4, 4); }},
        {"the keyboard",
         [&] {
             arm(99);
             clickCell(4, 4);
             key(Qt::Key_6);
         }},
        {"the candidate popup",
         [&] {
             QTest::mousePress(view(), Qt::RightButton, {}, view()->cellRect(4, 4).center());
             QMenu* menu = form().PMenu1;
             ASSERT_TRUE(menu->isVisible());
             for (int i = 0; i < 9 && menu->activeAction() != form().PopupDigits[5]; ++i)
                 QTest::keyClick(menu, Qt::Key_Down);
             QTest::keyClick(menu, Qt::Key_Return);
             ASSERT_FALSE(menu->isVisible());
         }},
    };
    store(QStringLiteral("Ajuda"), QStringLiteral("1"));
    for (const bool automatic : {true, false}) {
        for (const Entry& entry : entries) {
            SCOPED_TRACE(testing::Message() << entry.name << (automatic ? "" : ", not automatic"));
            restart();
            keepArmed();
            if (form().LimparNotas1->isChecked() != automatic)
                form().LimparNotas1->trigger();
            ASSERT_EQ(form().LimparNotas1->isChecked(), automatic);
            pencil(8, 4, {6, 2}); // its row
            pencil(4, 0, {6});    // its column
            pencil(3, 5, {6, 7}); // its box
            pencil(0, 0, {6});    // none of them
            pencil(4, 4, {1, 6}); // the cell itself
            const BoardModel::State before = board().state();
            entry.put6at44();
            EXPECT_EQ(form().CellNumber(4, 4), 6);
            EXPECT_EQ(notes(4, 4), "");
            EXPECT_EQ(notes(8, 4), automatic ? "2" : "26");
            EXPECT_EQ(notes(4, 0), automatic ? "" : "6");
            EXPECT_EQ(notes(3, 5), automatic ? "7" : "67");
            EXPECT_EQ(notes(0, 0), "6");
            // One step: the digit and every note it cleared come back together.
            form().Anular1->trigger();
            EXPECT_EQ(board().state(), before);
        }
        EXPECT_EQ(stored(QStringLiteral("LimparNotas")), automatic ? "1" : "0");
    }
    // Stored: the next start keeps it off.
    restart();
    EXPECT_FALSE(form().LimparNotas1->isChecked());
}

TEST_F(Notes, AreDrawnSmallInTheirPlacesOnEveryShade) {
    // (0, 0) on a banded box, (3, 0) on a plain one.
    for (const auto& [col, row] : {std::pair{0, 0}, std::pair{3, 0}}) {
        SCOPED_TRACE(col);
        pencil(col, row, {1, 6, 9});
        // The cursor's frame elsewhere: only the notes are in the cell.
        clickCell(8, 8);
        const QImage image = shot();
        for (int d = 1; d <= 9; ++d) {
            const QRect place = view()->noteRect(col, row, d);
            ASSERT_TRUE(view()->cellRect(col, row).contains(place));
            bool dark = false;
            for (int y = place.top(); y <= place.bottom(); ++y)
                for (int x = place.left(); x <= place.right(); ++x)
                    dark = dark || qGray(image.pixel(x, y)) < 128;
            EXPECT_EQ(dark, d == 1 || d == 6 || d == 9) << d;
        }
        // Small: a third of the cell, where a digit fills most of its height.
        EXPECT_LE(view()->noteRect(col, row, 5).height() * 3, view()->rowHeight());
    }
}

// The cursor's frame lies round the notes, never on them, at every cell size:
// each pixel of a note's ink shows the same with the frame drawn.
TEST_F(Notes, TheCursorFrameNeverCoversANote) {
    for (const QSize window : {QSize(0, 0), QSize(800, 700), QSize(1200, 1000)}) {
        form().resize(window.isEmpty() ? form().designSize() : window);
        QApplication::processEvents();
        SCOPED_TRACE(view()->colWidth());
        pencil(4, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9});
        // The cursor beside the cell, then on it, moved with the keys.
        key(Qt::Key_Left);
        ASSERT_TRUE(view()->cursorDrawn());
        const QImage without = shot();
        key(Qt::Key_Right);
        const QImage with = shot();
        const QRect cell = view()->cellRect(4, 4);
        int ink = 0, covered = 0, frame = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                frame += with.pixel(x, y) == BoardView::cursorColour().rgb();
                if (qGray(without.pixel(x, y)) >= 160)
                    continue;
                ++ink;
                covered += with.pixel(x, y) != without.pixel(x, y);
            }
        EXPECT_GT(ink, 0) << "no notes drawn";
        EXPECT_GT(frame, 0) << "no frame drawn";
        EXPECT_EQ(covered, 0) << "of " << ink << " pixels of the notes' ink";
        for (int d = 1; d <= 9; ++d)
            key(Qt::CTRL | Qt::Key(Qt::Key_0 + d));
        ASSERT_EQ(notes(4, 4), "");
    }
}

// The toggle sits on the number bar, beside the digits it changes: the tool
// bar keeps its fourteen buttons and the window its design size. It is found
// by its name and pressed without a mouse.
TEST_F(Notes, TheToggleSitsOnTheNumberBarAndWidensNothing) {
    form().resize(form().designSize());
    QApplication::processEvents();
    EXPECT_EQ(form().minimumSize(), form().designSize());
    EXPECT_EQ(form().Panel1->size(), QSize(416, 416));
    int toolButtons = 0;
    for (const QToolButton* button : form().ToolBar1->findChildren<QToolButton*>())
        toolButtons += button->isVisible() && button->objectName() != "qt_toolbar_ext_button";
    EXPECT_EQ(toolButtons, 14);
    QToolButton* toggle = form().bNotas;
    ASSERT_TRUE(toggle->isVisible());
    EXPECT_EQ(toggle->parentWidget(), form().AdvPanel1);
    EXPECT_TRUE(form().AdvPanel1->rect().contains(toggle->geometry()));
    // Below everything else there; the number bar's buttons still buttons to hit.
    EXPECT_LE(form().CheckNum->geometry().bottom(), toggle->geometry().top());
    for (int d = 0; d <= 10; ++d) {
        const QToolButton* button = d == 10 ? form().E99 : form().numberButton(d);
        EXPECT_LE(button->geometry().bottom(), form().CheckNum->geometry().top()) << d;
        EXPECT_GE(button->height(), 24) << d;
    }

    ASSERT_TRUE(
        test::activateAccessible(form().AdvPanel1, QStringLiteral("Notas"), QAccessible::CheckBox))
        << test::accessibleTree(&form()).join(u'\n').toStdString();
    EXPECT_TRUE(form().Notas1->isChecked());
    EXPECT_TRUE(toggle->isChecked());
    // The menu's item, a check box too.
    ASSERT_TRUE(
        test::activateAccessible(form().menuBar(), QStringLiteral("Notas"), QAccessible::CheckBox));
    EXPECT_FALSE(toggle->isChecked());
}

// Notes are the player's, not the puzzle's: a puzzle file holds the same
// bytes with them as without them.
TEST_F(Notes, APuzzleFileIsTheSameWithOrWithoutThem) {
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    keepArmed();
    place(5, 0, 0);
    key(Qt::CTRL | Qt::Key_B);
    place(3, 1, 0);
    const auto saveAs = [&](const char* name) {
        const QString file = files.filePath(QLatin1String(name));
        seam.fileNames.push_back(file);
        form().SaveAs1->trigger();
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return in.readAll();
    };
    const QByteArray without = saveAs("sem.sku");
    pencil(2, 0, {1, 2});
    pencil(8, 8, {9});
    const QByteArray with = saveAs("com.sku");
    EXPECT_EQ(with, without);
    EXPECT_EQ(with.left(10), QByteArray("MvSudoku\r\n"));
    EXPECT_EQ(with.count("\r\n"), 82);
    // Opened again: the digits, no notes.
    seam.fileNames.push_back(files.filePath(QStringLiteral("com.sku")));
    key(Qt::CTRL | Qt::Key_A);
    EXPECT_EQ(notes(2, 0), "");
    EXPECT_EQ(form().CellNumber(1, 0), 3);
}

} // namespace
} // namespace malvor
