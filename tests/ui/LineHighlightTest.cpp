// "Realçar linha, coluna e quadrado": the row, column and box of the cell the
// player points at are tinted lightly, beneath the same-digit tint, the red
// of a clash and the cursor's frame; every digit and note stays readable.
// Judged from the painted pixels.
#include "tests/support/AccessibleDriver.h"
#include "tests/support/Contrast.h"
#include "tests/support/PlayerFixture.h"

namespace malvor {
namespace {

class LineHighlight : public test::PlayerTest {
protected:
    // A cell's fill as painted: its first pixel, which no digit, note,
    // grid line or frame reaches.
    static QColor fill(const QImage& image, const QRect& cell) {
        return QColor(image.pixel(cell.topLeft()));
    }
    // The cells whose fill is the lines' tint, row by row: '#' tinted, '.' not.
    std::string tinted() {
        const QImage image = shot();
        std::string cells(81, '.');
        for (int i = 0; i < 81; ++i) {
            const QColor under = view()->cellBackground(i % 9, i / 9);
            const QColor painted = fill(image, view()->cellRect(i % 9, i / 9));
            if (painted == BoardView::lineTinted(under))
                cells[size_t(i)] = '#';
            else
                EXPECT_EQ(painted.name(), under.name()) << "cell " << i;
        }
        return cells;
    }
    // The row, column and box of (col, row), the cell itself among them.
    static std::string lines(int col, int row) {
        std::string cells(81, '.');
        for (int i = 0; i < 81; ++i)
            if (i % 9 == col || i / 9 == row || (i % 9 / 3 == col / 3 && i / 27 == row / 3))
                cells[size_t(i)] = '#';
        return cells;
    }
    void switchOn() {
        ASSERT_TRUE(test::activateAccessible(
            &form(), QString::fromUtf8("Realçar linha, coluna e quadrado"), QAccessible::CheckBox))
            << test::accessibleTree(&form()).join(u'\n').toStdString();
        ASSERT_TRUE(form().RealcarLinhas1->isChecked());
    }
};

TEST_F(LineHighlight, TintsExactlyTheRowColumnAndBoxOfTheCellPointedAt) {
    EXPECT_FALSE(form().RealcarLinhas1->isChecked());
    EXPECT_EQ(stored(QStringLiteral("RealceLinhas")), "0");
    arm(99);
    clickCell(4, 4);
    EXPECT_EQ(tinted(), std::string(81, '.')) << "off, nothing is tinted";

    switchOn();
    EXPECT_EQ(stored(QStringLiteral("RealceLinhas")), "1");
    EXPECT_EQ(tinted(), lines(4, 4));
    // Corners, edges and the middle of boxes, by clicks.
    for (const auto& [col, row] : {std::pair{0, 0}, {8, 8}, {8, 2}, {3, 7}, {1, 5}}) {
        SCOPED_TRACE(testing::Message() << col << "," << row);
        clickCell(col, row);
        EXPECT_EQ(tinted(), lines(col, row));
    }
    // The cursor's keys take it along.
    key(Qt::Key_Up);
    key(Qt::Key_Right);
    EXPECT_EQ(tinted(), lines(2, 4));

    // Stored: the next start tints nothing until the player points at a cell.
    restart();
    ASSERT_TRUE(form().RealcarLinhas1->isChecked());
    EXPECT_EQ(tinted(), std::string(81, '.'));
    clickCell(6, 1);
    EXPECT_EQ(tinted(), lines(6, 1));
    form().RealcarLinhas1->trigger();
    EXPECT_EQ(stored(QStringLiteral("RealceLinhas")), "0");
    EXPECT_EQ(tinted(), std::string(81, '.'));
}

TEST_F(LineHighlight, LiesBeneathTheSameDigitTheClashesAndTheCursor) {
    keepArmed();
    form().RealcarIguais1->trigger();
    form().MostrarErros1->trigger();
    switchOn();
    place(5, 0, 0);
    place(5, 2, 1); // clashes with (0, 0) in the first box
    place(5, 7, 7); // outside the lines of (0, 0)
    place(3, 0, 4); // in the column of (0, 0)
    arm(99);
    clickCell(0, 0);
    const QImage image = shot();
    for (int i = 0; i < 81; ++i) {
        const int col = i % 9, row = i / 9;
        SCOPED_TRACE(testing::Message() << col << "," << row);
        const QColor under = view()->cellBackground(col, row);
        const bool same = board().cellNumber(col, row) == 5;
        const QColor want = same                            ? BoardView::tinted(under)
                            : lines(0, 0)[size_t(i)] == '#' ? BoardView::lineTinted(under)
                                                            : under;
        EXPECT_EQ(fill(image, view()->cellRect(col, row)).name(), want.name());
    }
    EXPECT_TRUE(inked(image, view()->cellRect(0, 0), reddish));
    EXPECT_TRUE(inked(image, view()->cellRect(2, 1), reddish));
    EXPECT_FALSE(inked(image, view()->cellRect(0, 4), reddish));

    // The cursor's frame over the tint, once the keys are used.
    key(Qt::Key_Down);
    key(Qt::Key_Up);
    ASSERT_TRUE(view()->cursorDrawn());
    const QImage withCursor = shot();
    const QRect frame = view()->cursorFrame(0, 0);
    EXPECT_EQ(QColor(withCursor.pixel(frame.topLeft())), BoardView::cursorColour());
    EXPECT_EQ(QColor(withCursor.pixel(frame.center().x(), frame.bottom())),
              BoardView::cursorColour());
}

// Every kind of ink on the tint over both box shades, as painted: the colour
// farthest from the fill inside the cell is the ink's own.
TEST_F(LineHighlight, KeepsEveryDigitAndNoteReadable) {
    keepArmed();
    form().MostrarErros1->trigger();
    switchOn();
    // Row 1 crosses a shaded box (columns 0..2, 6..8) and a plain one (3..5);
    // column 4 a plain one in rows 6..8.
    place(1, 0, 1);
    place(2, 3, 1);
    key(Qt::CTRL | Qt::Key_B); // givens, blue
    place(3, 1, 1);
    place(4, 5, 1); // the player's, black
    place(7, 6, 1);
    place(7, 7, 1);
    place(8, 4, 6);
    place(8, 4, 8); // clashes, red
    pencil(2, 1, {1, 5, 9});
    pencil(4, 7, {2, 4, 6});
    arm(99);
    clickCell(4, 1);
    struct Ink {
        const char* name;
        int col, row;
    };
    const Ink inks[] = {{"given", 0, 1}, {"given", 3, 1}, {"digit", 1, 1}, {"digit", 5, 1},
                        {"clash", 6, 1}, {"clash", 4, 6}, {"note", 2, 1},  {"note", 4, 7}};
    const QImage image = shot();
    bool shaded = false, plain = false;
    for (const Ink& ink : inks) {
        SCOPED_TRACE(testing::Message() << ink.name << " " << ink.col << "," << ink.row);
        const QRect cell = view()->cellRect(ink.col, ink.row);
        const QColor under = view()->cellBackground(ink.col, ink.row);
        const QColor background = fill(image, cell);
        ASSERT_EQ(background, BoardView::lineTinted(under)) << "not in the lines";
        (under == view()->cellBackground(0, 0) ? shaded : plain) = true;
        double best = 1;
        for (int y = cell.top(); y < cell.bottom(); ++y)
            for (int x = cell.left(); x < cell.right(); ++x)
                best = std::max(best, test::contrast(QColor(image.pixel(x, y)), background));
        EXPECT_GE(best, 4.5);
    }
    EXPECT_TRUE(shaded && plain);
}

} // namespace
} // namespace malvor
