// After a resize the board keeps square cells, as large as the board panel's
// shorter side allows, centred in the panel, its font sized to the cells; at
// the design size it is the described board.
#include "tests/support/PlayerFixture.h"
#include "ui/BoardLayout.h"

#include <QApplication>
#include <QFontInfo>

namespace malvor {
namespace {

class SquareBoard : public test::PlayerTest {};

TEST_F(SquareBoard, CellsStaySquareAndTheBoardCentredAtEverySize) {
    struct Case {
        QSize window;
        int cell; // 0: whatever the panel gives
    };
    // 0 x 0: the design size, the described 44-pixel cells.
    for (const Case& c :
         {Case{QSize(800, 700), 0}, Case{QSize(520, 900), 0}, Case{QSize(0, 0), 44}}) {
        const QSize size = c.window.isEmpty() ? form().designSize() : c.window;
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        form().resize(size);
        QApplication::processEvents();
        ASSERT_EQ(form().size(), size);
        const QRect panel = form().Panel1->rect();
        const int side = std::min(panel.width(), panel.height());
        EXPECT_EQ(view()->colWidth(), view()->rowHeight());
        const int cell = view()->colWidth();
        if (c.cell > 0) {
            EXPECT_EQ(cell, c.cell);
        }
        // As large as fits: nine cells and the margins in the shorter side.
        EXPECT_LE(9 * cell + 2, side);
        EXPECT_GT(9 * (cell + 1) + 20, side);
        // The board itself is square and its cells fill it.
        EXPECT_EQ(view()->width(), 9 * cell + 2);
        EXPECT_EQ(view()->height(), 9 * cell + 2);
        EXPECT_EQ(view()->cellRect(8, 8).bottomRight(), QPoint(9 * cell, 9 * cell));
        // Centred both ways, to the pixel the rounding allows.
        const QRect board = view()->geometry();
        EXPECT_LE(std::abs(board.left() - (panel.width() - board.right() - 1)), 1);
        EXPECT_LE(std::abs(board.top() - (panel.height() - board.bottom() - 1)), 1);
        // The font sized to the cells, as the layout describes.
        EXPECT_EQ(view()->font().pointSize(), roundHalfEven(cell / 2.5));
        // The dividers on the third and sixth cells' last pixels, across the board.
        EXPECT_EQ(view()->shape(0)->geometry(), QRect(3 * cell - 1, 0, 1, 9 * cell + 2));
        EXPECT_EQ(view()->shape(3)->geometry(), QRect(0, 6 * cell - 1, 9 * cell + 2, 1));
    }
}

// The board's look depends on the window's size alone: the first start, with
// no settings yet, draws it as every later start does.
TEST_F(SquareBoard, TheFirstStartDrawsTheBoardAsTheNextOneDoes) {
    struct Look {
        QSize window;
        int cell;
        QRect board;
        int fontPixels;
        QImage picture;
    };
    const auto look = [this] {
        QApplication::processEvents();
        return Look{form().size(), view()->colWidth(), view()->geometry(),
                    QFontInfo(view()->font()).pixelSize(), shot()};
    };
    const auto play = [this] {
        type(std::string("5") + std::string(80, '.'));
        pencil(1, 0, {3});
        arm(99);
        clickCell(8, 8);
    };
    // The fixture's settings store starts empty.
    play();
    const Look first = look();
    restart();
    if (form().size() != first.window)
        form().resize(first.window);
    play();
    const Look second = look();
    // And once the window has been another size and is back.
    form().resize(first.window + QSize(200, 150));
    QApplication::processEvents();
    form().resize(first.window);
    const Look resized = look();
    for (const Look* other : {&second, &resized}) {
        SCOPED_TRACE(other == &second ? "second start" : "resized");
        ASSERT_EQ(other->window, first.window);
        EXPECT_EQ(other->cell, first.cell);
        EXPECT_EQ(other->board, first.board);
        EXPECT_EQ(other->fontPixels, first.fontPixels);
        EXPECT_TRUE(other->picture == first.picture) << "the board is drawn differently";
    }
    // A lone note is no digit: far smaller.
    EXPECT_GE(first.fontPixels, first.cell / 3);
}

} // namespace
} // namespace malvor
