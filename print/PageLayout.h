#pragma once

#include <QPoint>
#include <QString>

namespace malvor {

// The printed job's title, also the heading of every page.
inline const QString JobTitle = QStringLiteral("Malvor Sudoku");

// Where things stand on a printed page, in device pixels of the page's
// printable area. Up to nine puzzle grids stand in places 0..8, three to a row
// from the top-left.
struct PageGeometry {
    static constexpr int Places = 9;
    // Right-aligned texts end this far from the right edge.
    static constexpr int RightMargin = 150;
    // The footer line's distance from the bottom edge.
    static constexpr int FooterRise = 300;

    int width = 0;
    int height = 0;
    int unit = 0; // the side of one cell

    static PageGeometry OfPage(int width, int height);

    QPoint GridOrigin(int place) const;
    int GridSide() const { return 9 * unit; }
    int FooterY() const { return height - FooterRise; }
    // The left edge of a text of this width that ends at the right margin.
    int RightAligned(int textWidth) const { return width - textWidth - RightMargin; }
};

// "página 1 / 2" and five blanks.
QString PageText(int page, int pages);

// "4.18 (médio)": the puzzle's number in the job, a full stop, the job's
// number of puzzles, a blank and the level caption.
QString PuzzleCaption(int number, int total, const QString& levelCaption);

// "(muito fácil)" .. "(difícil)" for levels 0..3; any other level keeps the
// caption given.
QString LevelCaptionOf(int level, const QString& earlier);

// The level of the puzzle in a place when levels are drawn at random: the
// milliseconds of the clock, counted on by the place, over the four levels.
int RandomLevel(int milliseconds, int place);

} // namespace malvor
