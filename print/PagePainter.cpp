/*
 * Draws a page's heading, puzzle grids and footer with one painter, placing everything by the unit
 * of the page geometry. Each drawing call sets its own font from the painter's starting font, so
 * the calls need no fixed order. Texts are placed by their top edge, which TextOut turns into the
 * baseline that drawText needs. Line widths are fixed once, in the constructor, from the device's
 * horizontal logical resolution.
 */
#include "print/PagePainter.h"

#include "help/NoticeTexts.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace malvor {

namespace {

constexpr int TitlePoints = 14;
constexpr int NoticePoints = 10;
constexpr int CaptionPoints = 8;
constexpr int DigitPoints = 12;
constexpr int FooterPoints = 8;
// Grid lines in dots at 150 dots per inch (0.5 mm and 0.17 mm), scaled to the
// device: taken as the device's own dots they all but vanish at 600.
constexpr int ThickLine = 3;
constexpr int ThinLine = 1;
constexpr int LineDotsPerInch = 150;

int scaledLine(int dots, int deviceDotsPerInch) {
    // At 600 dpi a thick line is 3*600/150 = 12 dots and a thin one 4. At 72 dpi the thin line
    // rounds to 0 and is raised to 1.
    return std::max(1, int(std::lround(double(dots) * deviceDotsPerInch / LineDotsPerInch)));
}

const QString Blanks = QStringLiteral("     ");

} // namespace

// The painter's font at construction is the base for every SetFont, so each size is applied to it
// afresh and sizes never build on one another.
TPagePainter::TPagePainter(QPainter& painter, const PageGeometry& geometry)
    : painter_(painter), geometry_(geometry), defaultFont_(painter.font()),
      thickLine_(scaledLine(ThickLine, painter.device()->logicalDpiX())),
      thinLine_(scaledLine(ThinLine, painter.device()->logicalDpiX())) {}

void TPagePainter::SetFont(int points, bool bold) {
    QFont font = defaultFont_;
    font.setPointSize(points);
    font.setBold(bold);
    painter_.setFont(font);
}

void TPagePainter::TextOut(int x, int y, const QString& text) {
    // drawText takes the baseline, so adding the ascent puts the top of the text at y.
    painter_.drawText(QPoint(x, y + painter_.fontMetrics().ascent()), text);
}

int TPagePainter::TextWidth(const QString& text) const {
    return painter_.fontMetrics().horizontalAdvance(text);
}

int TPagePainter::TextHeight() const {
    return painter_.fontMetrics().height();
}

void TPagePainter::DrawHeading() {
    const int u = geometry_.unit;
    painter_.setPen(QPen(Qt::black));
    SetFont(TitlePoints, true);
    TextOut(u, u, JobTitle);
    SetFont(NoticePoints, false);
    // With the blanks counted in the width, the visible notice ends five blanks before the right
    // margin.
    const QString notice = NoticeText + Blanks;
    TextOut(geometry_.RightAligned(TextWidth(notice)), u, notice);
}

void TPagePainter::DrawPuzzle(int place, const PuzzleDigits& digits, const QString& caption) {
    const int u = geometry_.unit;
    const QPoint origin = geometry_.GridOrigin(place);
    const int x0 = origin.x();
    const int y0 = origin.y();
    const int side = geometry_.GridSide();

    SetFont(CaptionPoints, false);
    // The caption's top sits one line of the caption font above the grid's top edge.
    if (!caption.isEmpty())
        TextOut(x0, y0 - TextHeight(), caption);

    SetFont(DigitPoints, false);
    for (int i = 0; i <= 9; ++i) {
        painter_.setPen(QPen(Qt::black, i % 3 == 0 ? thickLine_ : thinLine_));
        painter_.drawLine(x0, y0 + i * u, x0 + side, y0 + i * u);
        painter_.drawLine(x0 + i * u, y0, x0 + i * u, y0 + side);
    }

    painter_.setPen(QPen(Qt::black));
    // The digit font's height, read once for every cell.
    const int height = TextHeight();
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            const int digit = digits[col][row];
            // Digits are indexed [column][row]; zero or a negative value leaves the cell blank.
            if (digit <= 0)
                continue;
            const QString text = QString::number(digit);
            // The cell's centre, moved back by half the digit's width and half the line height,
            // centres the digit in its cell.
            TextOut(x0 + col * u + u / 2 - TextWidth(text) / 2, y0 + row * u + u / 2 - height / 2,
                    text);
        }
    }
}

void TPagePainter::DrawFooter(const QString& pageText, bool withMakerSite) {
    SetFont(FooterPoints, false);
    const int y = geometry_.FooterY();
    if (withMakerSite)
        TextOut(geometry_.unit, y, MakerSite);
    // The page text is right-aligned at the margin, on the same line as the site.
    TextOut(geometry_.RightAligned(TextWidth(pageText)), y, pageText);
}

} // namespace malvor
