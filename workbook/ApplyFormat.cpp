/*
 * Formats rectangles of a sheet's cells through one working format. CellForFormat finds a cell, or
 * makes a blank one with the default format index, and loads that cell's format image into the
 * working format. The caller then changes the working format and assigns it back to the cell, so
 * each cell keeps whatever parts of its format are not touched here. BorderBlock may make cells;
 * AlignBlock and FontBlock only change cells that already exist.
 */
#include "workbook/ApplyFormat.h"

namespace malvor {

TApplyFormat::TApplyFormat(TCellFormats& formats, TCellStorage& cells,
                           std::function<int(int, int)> defaultFormatIndex)
    : FWork(&formats), FCells(cells), FDefaultFormatIndex(std::move(defaultFormatIndex)) {}

TCell& TApplyFormat::CellForFormat(int col, int row) {
    TCell* cell = FCells.Find(col, row);
    if (!cell) {
        cell = &FCells.SetBlank(col, row, FDefaultFormatIndex(col, row));
    }
    // This must come before any Set call on FWork for this cell, because it replaces everything
    // that was set for the previous cell.
    FWork.AssignImage(cell->Format().XFImage());
    return *cell;
}

void TApplyFormat::BorderBlock(int col1, int row1, int col2, int row2, TCellBorderStyle style,
                               TExcelColor fill, TExcelColor color) {
    // A reversed rectangle changes nothing; AlignBlock and FontBlock get the same result from
    // their loops alone.
    if (col1 > col2 || row1 > row2) {
        return;
    }
    const bool oneCol = col1 == col2;
    const bool oneRow = row1 == row2;
    for (int c = col1; c <= col2; ++c) {
        for (int r = row1; r <= row2; ++r) {
            const bool left = c == col1;
            const bool right = c == col2;
            const bool top = r == row1;
            const bool bottom = r == row2;
            // With no fill, only the edge cells need a change. In a 3 x 3 block the centre cell is
            // skipped and the other eight get their lines, and no cell inside the block is made.
            if (fill == xcAutomatic && !left && !right && !top && !bottom) {
                continue;
            }
            TCell& cell = CellForFormat(c, r);
            // A single column or row is closed on its long sides everywhere;
            // a rectangle only where the position is on its edge.
            const bool lineLeft = oneCol || left;
            const bool lineRight = oneCol || right;
            const bool lineTop = oneRow || top;
            const bool lineBottom = oneRow || bottom;
            if (lineLeft) {
                FWork.SetBorderStyle(TBorderSide::Left, style);
            }
            if (lineTop) {
                FWork.SetBorderStyle(TBorderSide::Top, style);
            }
            if (lineRight) {
                FWork.SetBorderStyle(TBorderSide::Right, style);
            }
            if (lineBottom) {
                FWork.SetBorderStyle(TBorderSide::Bottom, style);
            }
            if (fill != xcAutomatic) {
                FWork.SetPatternColor(fill);
            }
            // The colour is set on all four sides, even where this call draws no line, so lines
            // the cell already had take the new colour too.
            FWork.SetBorderColor(TBorderSide::Left, color);
            FWork.SetBorderColor(TBorderSide::Top, color);
            FWork.SetBorderColor(TBorderSide::Right, color);
            FWork.SetBorderColor(TBorderSide::Bottom, color);
            cell.AssignFormat(FWork);
        }
    }
}

void TApplyFormat::AlignBlock(int col1, int row1, int col2, int row2, int horizontal,
                              int vertical) {
    for (int c = col1; c <= col2; ++c) {
        for (int r = row1; r <= row2; ++r) {
            if (TCell* cell = FCells.Find(c, r)) {
                cell->SetHorizAlignment(horizontal);
                cell->SetVertAlignment(vertical);
            }
        }
    }
}

void TApplyFormat::FontBlock(int col1, int row1, int col2, int row2, const TToolkitFont& font) {
    for (int c = col1; c <= col2; ++c) {
        for (int r = row1; r <= row2; ++r) {
            if (TCell* cell = FCells.Find(c, r)) {
                cell->SetFont(font);
            }
        }
    }
}

} // namespace malvor
