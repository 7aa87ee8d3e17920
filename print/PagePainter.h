#pragma once

#include "print/PageLayout.h"

#include <QFont>
#include <array>

class QPainter;

namespace malvor {

// A puzzle as a page shows it: digits by [column][row], 0 for an empty cell.
using PuzzleDigits = std::array<std::array<int, 9>, 9>;

// Draws the parts of one page with a painter begun on the page's device.
// Texts are placed by their top-left corner; grid lines are as wide on paper
// at any resolution. Fonts are chosen by size and style only: the face is the
// device's default.
class TPagePainter {
public:
    TPagePainter(QPainter& painter, const PageGeometry& geometry);

    // The title at the top left and the notice on its line, right-aligned.
    void DrawHeading();
    // A grid in its place with its caption above it (none when the caption is
    // empty) and its digits, each centred in its cell.
    void DrawPuzzle(int place, const PuzzleDigits& digits, const QString& caption);
    // The maker's site at the left, when asked for, and the page text at the right.
    void DrawFooter(const QString& pageText, bool withMakerSite);

private:
    void SetFont(int points, bool bold);
    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight() const;

    QPainter& painter_;
    PageGeometry geometry_;
    QFont defaultFont_;
    int thickLine_; // the outline and the boxes' borders
    int thinLine_;
};

} // namespace malvor
