#include "ui/BoardLayout.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace malvor {

int roundHalfEven(double value) {
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    return static_cast<int>(rounded);
}

BoardLayout computeBoardLayout(int panelWidth, int panelHeight) {
    BoardLayout l;
    // Square cells, as many pixels as the panel's shorter side allows; a
    // panel not yet laid out can be smaller than the margins: keep them real.
    const int side = std::min(panelWidth, panelHeight);
    l.cellWidth = l.cellHeight = std::max(1, roundHalfEven((side - 20) / 9.0));
    // Every layout, the start-up one too, leaves room for the board's 1-pixel
    // frame on each side: nine whole cells inside it, the same edge all round.
    const int width = 9 * l.cellWidth + 2;
    const int height = 9 * l.cellHeight + 2;
    l.board = QRect(roundHalfEven((panelWidth - width) / 2.0),
                    roundHalfEven((panelHeight - height) / 2.0), width, height);
    l.fontPoints = std::max(1, roundHalfEven(l.cellHeight / 2.5));
    l.shapes[0] = QRect(3 * l.cellWidth - 1, 0, 1, height);
    l.shapes[1] = QRect(6 * l.cellWidth - 1, 0, 1, height);
    l.shapes[2] = QRect(0, 3 * l.cellHeight - 1, width, 1);
    l.shapes[3] = QRect(0, 6 * l.cellHeight - 1, width, 1);
    return l;
}

} // namespace malvor
