#pragma once

#include "workbook/CellFormats.h"
#include "workbook/CellStorage.h"

#include <functional>

namespace malvor {

// Gives rectangles of a sheet's cells borders, fills, alignments and fonts.
class TApplyFormat {
public:
    // defaultFormatIndex gives the format a cell made here starts with.
    TApplyFormat(TCellFormats& formats, TCellStorage& cells,
                 std::function<int(int col, int row)> defaultFormatIndex);

    // Lines of the given style around the rectangle's edge, the line colour on
    // every processed cell, and a solid fill of every cell unless fill is
    // xcAutomatic (then the inside of the rectangle is left alone).
    void BorderBlock(int col1, int row1, int col2, int row2, TCellBorderStyle style,
                     TExcelColor fill, TExcelColor color);
    // Only stored cells change; nothing is made.
    void AlignBlock(int col1, int row1, int col2, int row2, int horizontal, int vertical);
    void FontBlock(int col1, int row1, int col2, int row2, const TToolkitFont& font);

private:
    TCell& CellForFormat(int col, int row);

    TCellFormat FWork;
    TCellStorage& FCells;
    std::function<int(int, int)> FDefaultFormatIndex;
};

} // namespace malvor
