#pragma once

#include "workbook/XLSFonts.h"
#include "workbook/XLSWorkbook.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace malvor {

// One solved puzzle of an export: every cell's digit, which cells were
// givens, and the level it was made at (0..3).
struct TExportPuzzle {
    static constexpr int Size = 9;

    std::array<uint8_t, Size * Size> Digits{}; // column by column
    std::array<bool, Size * Size> Given{};
    int Level = 0;

    int Digit(int col, int row) const { return Digits[size_t(col * Size + row)]; }
    bool IsGiven(int col, int row) const { return Given[size_t(col * Size + row)]; }
    void Set(int col, int row, int digit, bool given) {
        Digits[size_t(col * Size + row)] = uint8_t(digit);
        Given[size_t(col * Size + row)] = given;
    }

    // From 81 digits in reading order (row by row) and a mask of the same
    // shape in which any character but '0' and '.' marks a given.
    static TExportPuzzle FromRows(const char* digits, const char* givens, int level);
};

// "muito fácil", "fácil", "médio", "difícil".
QString ExportLevelName(int level);
// "MF", "F", "M", "D".
QString ExportLevelCode(int level);
// "Puzzle 7 (médio)".
QString ExportCaption(int n, int level);
// The workbook's file name without its folder and its last four characters.
QString ExportBaseName(const QString& workbookFile);
// The puzzle file of puzzle n, in the workbook's folder: lote_007_M.sku.
QString ExportPuzzleFileName(const QString& workbookFile, int n, int level);
// Every puzzle file a batch of count puzzles may write, in the order of their
// numbers: each at the level, or at any of the four when the levels are
// random (level < 0) and known only as each puzzle is made.
QStringList ExportPuzzleFileNames(const QString& workbookFile, int count, int level);

// Fills the workbook component the way the export does: the puzzles on the
// sheet "Puzzle", their solutions on "Solução", the title sheet "Malvor".
class TPuzzleWorkbookBuilder {
public:
    static constexpr int MaxPuzzles = 100;

    // The component's designed settings: the three sheets, their print
    // settings and the workbook options. Once, when the component is made.
    static void ConfigureWorkbook(TXLSWorkbook& xls);

    explicit TPuzzleWorkbookBuilder(TXLSWorkbook& xls);

    // Empties the sheets and sets the puzzle sheets' margins and scaling.
    void Begin();
    // Puzzle n (from 1) on both puzzle sheets.
    void AddPuzzle(int n, const TExportPuzzle& puzzle);
    // Column widths, row heights and the title sheet, for count puzzles.
    void Finish(int count);

    // Begin, every puzzle, Finish.
    void Build(const std::vector<TExportPuzzle>& puzzles);
    // Writes the filled workbook to the file.
    void Write(const QString& fileName);

    TToolkitFont BlueFont;
    TToolkitFont BlackFont;
    TToolkitFont TitleFont;
    TToolkitFont CaptionFont;

private:
    TXLSWorkbook& FXls;
};

} // namespace malvor
