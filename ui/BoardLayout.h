#pragma once

#include <QRect>

namespace malvor {

// Where the board, its cells and the four box dividers go inside a board panel.
struct BoardLayout {
    int cellWidth = 0;
    int cellHeight = 0;
    QRect board; // relative to the panel
    int fontPoints = 0;
    QRect shapes[4]; // Shape1..Shape4, relative to the board
};

// Nearest integer, halves to the even neighbour.
int roundHalfEven(double value);

// The board is nine square cells and its 2-pixel frame wide and high, sized
// to the panel's shorter side and centred in it, its font sized to the
// cells: the same board at the same size, whether it is the first layout or not.
BoardLayout computeBoardLayout(int panelWidth, int panelHeight);

} // namespace malvor
