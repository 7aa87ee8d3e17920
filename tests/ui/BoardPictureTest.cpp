// What the board shows, read off its pixels: the board view rendered
// offscreen after New, Generate, a player's digit and Solve.
#include "tests/support/ProgramFixture.h"
#include "ui/BoardView.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <tuple>
#include <vector>

namespace malvor {
namespace {

const QRgb Band = qRgb(0xC0, 0xDC, 0xC0);
const QRgb White = qRgb(0xFF, 0xFF, 0xFF);
const QRgb Divider = qRgb(0x00, 0x00, 0x00);
const QRgb GridLine = qRgb(0xC0, 0xC0, 0xC0);

// The five boxes whose box column plus box row is even are shaded.
QRgb boxColour(int col, int row) {
    return (col / 3 + row / 3) % 2 == 0 ? Band : White;
}

// What one cell shows, from the pixels inside its grid lines.
struct CellPicture {
    int blue = 0;  // pixels of blue ink
    int black = 0; // pixels of black ink
    int other = 0; // pixels of anything but the box colour
    std::vector<bool> ink;
};

CellPicture look(const QImage& image, const QRect& cell, QRgb background) {
    CellPicture picture;
    const QRect inside = cell.adjusted(1, 1, -2, -2);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            const bool inked = p != background;
            picture.ink.push_back(inked);
            if (!inked)
                continue;
            ++picture.other;
            // Text is smoothed into the box colour: blue ink takes red and
            // green away but no blue, black ink takes all three.
            const int red = qRed(background) - qRed(p);
            const int green = qGreen(background) - qGreen(p);
            const int blue = qBlue(background) - qBlue(p);
            if (red > 40 && green > 40 && blue <= 8)
                ++picture.blue;
            else if (red > 40 && green > 40 && blue > 40)
                ++picture.black;
        }
    return picture;
}

class BoardPicture : public test::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    }

    BoardView* view() { return form().StringGridData(); }

    QImage shot() { return view()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    CellPicture look(const QImage& image, int col, int row) {
        return malvor::look(image, view()->cellRect(col, row), boxColour(col, row));
    }

    // Every cell: blue ink for a given, black ink for the player's digit or
    // a solved one, nothing on its box colour when empty.
    void expectCells(const char* when) {
        SCOPED_TRACE(when);
        const QImage image = shot();
        for (int col = 0; col < 9; ++col)
            for (int row = 0; row < 9; ++row) {
                SCOPED_TRACE(::testing::Message() << "cell " << col << "," << row);
                const CellPicture cell = look(image, col, row);
                if (form().CellNumber(col, row) == 0) {
                    EXPECT_EQ(cell.other, 0) << "an empty cell shows its box colour only";
                } else if (form().board().locked(col, row)) {
                    EXPECT_GT(cell.blue, 10);
                    EXPECT_EQ(cell.black, 0);
                } else {
                    EXPECT_GT(cell.black, 10);
                    EXPECT_EQ(cell.blue, 0);
                }
            }
    }
};

TEST_F(BoardPicture, BoxesAreShadedInACheckerboardAndDividedByBlackLines) {
    click("SpeedButton1");
    const QImage image = shot();
    expectCells("after New");
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        // The grid lines are the last pixel column and row of each cell; the
        // dividers lie over those of the third and sixth column and row.
        const int midX = view()->cellRect(i, 0).center().x();
        const int midY = view()->cellRect(0, i).center().y();
        EXPECT_EQ(image.pixel(view()->cellRect(2, i).right(), midY), Divider);
        EXPECT_EQ(image.pixel(view()->cellRect(5, i).right(), midY), Divider);
        EXPECT_EQ(image.pixel(midX, view()->cellRect(i, 2).bottom()), Divider);
        EXPECT_EQ(image.pixel(midX, view()->cellRect(i, 5).bottom()), Divider);
        EXPECT_EQ(image.pixel(view()->cellRect(0, i).right(), midY), GridLine);
        EXPECT_EQ(image.pixel(midX, view()->cellRect(i, 7).bottom()), GridLine);
    }
}

TEST_F(BoardPicture, GivensInBlueThePlayersDigitsInBlackEmptyCellsBare) {
    click("bNovo");
    expectCells("after Generate");

    int col = -1, row = -1;
    for (int i = 0; i < 81 && col < 0; ++i)
        if (form().CellNumber(i % 9, i / 9) == 0) {
            col = i % 9;
            row = i / 9;
        }
    ASSERT_GE(col, 0);
    QTest::mouseClick(form().numberButton(5), Qt::LeftButton);
    QTest::mouseClick(view(), Qt::LeftButton, {}, view()->cellRect(col, row).center());
    ASSERT_EQ(form().CellNumber(col, row), 5);
    ASSERT_FALSE(form().board().locked(col, row));
    expectCells("with a digit of the player");

    click("bResolver");
    ASSERT_EQ(form().statusPanel(1), "Resolvido");
    expectCells("after Solve");

    // The digits drawn are the digits held: one shape per digit, whatever
    // the cell, among cells of one colour on one box colour.
    const QImage image = shot();
    std::map<std::tuple<bool, QRgb, int>, std::vector<bool>> shapes;
    std::map<std::pair<bool, QRgb>, std::map<std::vector<bool>, int>> digitsOfShape;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            const int digit = form().CellNumber(c, r);
            ASSERT_GT(digit, 0);
            const bool given = form().board().locked(c, r);
            const std::vector<bool> ink = look(image, c, r).ink;
            const auto [it, first] = shapes.try_emplace({given, boxColour(c, r), digit}, ink);
            EXPECT_TRUE(first || it->second == ink) << "digit " << digit << " at " << c << "," << r;
            const auto [seen, fresh] =
                digitsOfShape[{given, boxColour(c, r)}].try_emplace(ink, digit);
            EXPECT_TRUE(fresh || seen->second == digit)
                << "digits " << seen->second << " and " << digit << " look alike";
        }
}

} // namespace
} // namespace malvor
