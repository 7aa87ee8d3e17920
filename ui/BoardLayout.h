#pragma once

#include <QRect>

namespace malvor {

// Where the board, its cells and the four box dividers go inside a board panel.
struct BoardLayout {
    int cellWidth = 0;
    int cellHeight = 0;
    QRect board;     // relative to the panel
    int fontPoints;  // 0: keep the start-up font
    QRect shapes[4]; // Shape1..Shape4, relative to the board
};

// Nearest integer, halves to the even neighbour.
int roundHalfEven(double value);

// The board is nine square cells and its 2-pixel frame wide and high, sized
// to the panel's shorter side and centred in it; the start-up layout keeps
// its first font, every later one sizes the font to the cells.
BoardLayout computeBoardLayout(int panelWidth, int panelHeight, bool startUp);

} // namespace malvor
