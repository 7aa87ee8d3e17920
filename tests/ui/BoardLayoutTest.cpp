#include "ui/BoardLayout.h"

#include <gtest/gtest.h>

using malvor::computeBoardLayout;

TEST(BoardLayout, CellsAreSquareOnThePanelsShorterSideAndTheBoardCentred) {
    struct Case {
        int panelWidth, panelHeight;
        int cellWidth, cellHeight;
        QRect board;
        int fontPoints;
    };
    const Case cases[] = {
        // The design panel: square 44-pixel cells inside the frame, the font
        // sized to them, the first layout as every later one.
        {416, 416, 44, 44, QRect(9, 9, 398, 398), 18},
        // Wide: the height rules, 280 / 9 = 31.1; the spare width is split,
        // 219 / 2 = 109.5 rounds to the even 110, and so does 19 / 2.
        {500, 300, 31, 31, QRect(110, 10, 281, 281), 12},
        // 290 - 20 = 270, rows of 30; the width's spare 328 halves to 164.
        {600, 290, 30, 30, QRect(164, 9, 272, 272), 12},
        // Tall: the width rules, 400 / 9 = 44.4; the spare height halves.
        {420, 900, 44, 44, QRect(11, 251, 398, 398), 18},
        // A panel as an 800 x 700 window gives it: cells of 68, font 27.
        {762, 632, 68, 68, QRect(74, 9, 614, 614), 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.panelWidth << "x" << c.panelHeight);
        const auto l = computeBoardLayout(c.panelWidth, c.panelHeight);
        EXPECT_EQ(l.cellWidth, c.cellWidth);
        EXPECT_EQ(l.cellHeight, c.cellHeight);
        EXPECT_EQ(l.board, c.board);
        EXPECT_EQ(l.fontPoints, c.fontPoints);
    }
}

TEST(BoardLayout, CentringRoundsHalvesToEven) {
    EXPECT_EQ(malvor::roundHalfEven(2.5), 2); // a difference of 5
    EXPECT_EQ(malvor::roundHalfEven(3.5), 4); // a difference of 7
    EXPECT_EQ(malvor::roundHalfEven(-2.5), -2);
    // 44-pixel cells, board 398 wide: the panel's spare width is odd.
    const std::pair<int, int> widthToLeft[] = {{415, 8}, {417, 10}, {419, 10}, {413, 8}};
    for (const auto& [panelWidth, left] : widthToLeft) {
        const auto l = computeBoardLayout(panelWidth, 416);
        ASSERT_EQ(l.cellWidth, 44) << panelWidth;
        EXPECT_EQ(l.board.left(), left) << panelWidth;
    }
}

TEST(BoardLayout, DividersSitOnTheLastPixelOfTheThirdAndSixthCells) {
    const auto l = computeBoardLayout(500, 300);
    EXPECT_EQ(l.shapes[0], QRect(3 * 31 - 1, 0, 1, 281));
    EXPECT_EQ(l.shapes[1], QRect(6 * 31 - 1, 0, 1, 281));
    EXPECT_EQ(l.shapes[2], QRect(0, 3 * 31 - 1, 281, 1));
    EXPECT_EQ(l.shapes[3], QRect(0, 6 * 31 - 1, 281, 1));
}
