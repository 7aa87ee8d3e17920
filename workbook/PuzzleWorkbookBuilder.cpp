/*
 * Lays out exported sudoku puzzles on the three sheets of a workbook component and builds the
 * names of the puzzle files that go with them. The constructor configures the component only when
 * it has fewer than three sheets. Build runs Begin, then AddPuzzle for each puzzle, then Finish,
 * and this order matters: Begin clears every cell, and Finish sizes the rows for the final count.
 * Each puzzle takes ten rows on both the puzzle and solution sheets, nine for its grid and one for
 * its caption.
 */
#include "workbook/PuzzleWorkbookBuilder.h"

#include "files/FileNames.h"
#include "help/NoticeTexts.h"

#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

namespace malvor {

namespace {

constexpr int TitleSheet = 0;
constexpr int PuzzleSheet = 1;
constexpr int SolutionSheet = 2;

// The banded boxes: box column plus box row even, a checkerboard of five.
bool BoxShade(int col, int row) {
    // Cell (4, 4) gives 1 + 1, which is even, so it is shaded; cell (3, 0) gives 1 and is not.
    return (col / 3 + row / 3) % 2 == 0;
}

} // namespace

TExportPuzzle TExportPuzzle::FromRows(const char* digits, const char* givens, int level) {
    TExportPuzzle p;
    p.Level = level;
    for (int row = 0; row < Size; ++row) {
        for (int col = 0; col < Size; ++col) {
            // The input runs row by row while Set stores column by column, so the index is
            // recomputed here, and each pointer must offer 81 characters. A digit character
            // outside 1..9 becomes 0, an empty cell.
            const int i = row * Size + col;
            const char d = digits[i];
            const char g = givens[i];
            p.Set(col, row, d >= '1' && d <= '9' ? d - '0' : 0, g != '0' && g != '.');
        }
    }
    return p;
}

QString ExportLevelName(int level) {
    switch (level) {
    case 0:
        return QString::fromUtf8("muito fácil");
    case 1:
        return QString::fromUtf8("fácil");
    case 2:
        return QString::fromUtf8("médio");
    case 3:
        return QString::fromUtf8("difícil");
    }
    // Levels outside 0..3 throw here, as they do in ExportLevelCode and, through this function, in
    // ExportCaption.
    throw std::out_of_range("Invalid level");
}

QString ExportLevelCode(int level) {
    static const char* const codes[] = {"MF", "F", "M", "D"};
    if (level < 0 || level > 3) {
        throw std::out_of_range("Invalid level");
    }
    return QString::fromLatin1(codes[level]);
}

QString ExportCaption(int n, int level) {
    return QStringLiteral("Puzzle ") + QString::number(n) + QStringLiteral(" (") +
           ExportLevelName(level) + QStringLiteral(")");
}

QString ExportBaseName(const QString& workbookFile) {
    QString name = QFileInfo(workbookFile).fileName();
    // Also a Windows-style name given on any system, drive letter and all.
    name = name.mid(
        std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char(':'))) + 1);
    name.chop(4);
    return name;
}

QString ExportPuzzleFileName(const QString& workbookFile, int n, int level) {
    // Pads n to three digits: 7 gives 007, 42 gives 042, and 100 gets no padding.
    const QString prefix = n < 10    ? QStringLiteral("00")
                           : n < 100 ? QStringLiteral("0")
                                     : QString();
    const QString name = ExportBaseName(workbookFile) + QLatin1Char('_') + prefix +
                         QString::number(n) + QLatin1Char('_') + ExportLevelCode(level) +
                         QStringLiteral(".sku");
    const QString book = absoluteFileName(workbookFile);
    // The folder is everything up to and including the last '/' of the absolute name. With no '/',
    // the bare name is returned.
    return book.left(book.lastIndexOf(u'/') + 1) + name;
}

QStringList ExportPuzzleFileNames(const QString& workbookFile, int count, int level) {
    QStringList names;
    for (int n = 1; n <= count; ++n) {
        if (level >= 0) {
            names << ExportPuzzleFileName(workbookFile, n, level);
            continue;
        }
        // With random levels, each number gets all four level codes in order 0..3, so 2 puzzles
        // give 8 names. A count below 1 gives no names.
        for (int any = 0; any < 4; ++any)
            names << ExportPuzzleFileName(workbookFile, n, any);
    }
    return names;
}

void TPuzzleWorkbookBuilder::ConfigureWorkbook(TXLSWorkbook& xls) {
    xls.SetVersion(xvExcel97);
    TWorkbookData& wb = xls.Workbook();
    wb.SetLeft(100);
    wb.SetTop(100);
    wb.SetWidth(10000);
    wb.SetHeight(9000);
    wb.SetSelectedTab(0);
    wb.SetOptions(woHScroll | woVScroll | woTabs);

    TOptionsDialog& o = xls.OptionsDialog();
    o.CalcMode = cmAutomatic;
    o.CalcCount = 0;
    o.R1C1Mode = false;
    o.Iteration = false;
    o.SaveRecalc = false;
    o.Delta = 0.001;
    o.RecalcBeforeSave = false;
    o.Uncalced = false;
    o.SetPrecisionAsDisplayed(true);
    o.SetSaveExtLinkVal(false);
    o.SetShowObjects(soShowAll);

    xls.SetUserName(QStringLiteral("Doran Vekki"));
    xls.SetBookProtected(false);
    xls.SetBackup(false);
    xls.SetRefreshAll(false);
    xls.IsMac = false;
    xls.PreserveMacros = true;
    xls.TrueText = QStringLiteral("TRUE");
    xls.FalseText = QStringLiteral("FALSE");
    xls.ShowFormulas = false;

    struct SheetDesign {
        const char* name;
        TSheetOptions options;
    };
    const SheetDesign designs[] = {
        {"Malvor", soRowColHeadings | soShowZeros},
        {"Puzzle", soGridlines | soRowColHeadings | soShowZeros},
        {"Solução", soGridlines | soRowColHeadings | soShowZeros},
    };
    TSheets& sheets = xls.Sheets();
    for (int i = 0; i < 3; ++i) {
        // Sheets already present are reused at their positions and keep their names. Only missing
        // sheets are added, with the design's name.
        TSheet* sheet =
            i < sheets.Count() ? sheets.Items(i) : sheets.Add(QString::fromUtf8(designs[i].name));
        sheet->SetOptions(designs[i].options);
        sheet->SetDefaultColWidth(8);
        sheet->SetDefaultRowHeight(255);
        sheet->SetWorkspaceOptions(woShowAutoBreaks | woRowSumsBelow | woColSumsRight |
                                   woOutlineSymbols);
        sheet->SetZoom(0);
        sheet->SetZoomPreview(0);
        sheet->SetRecalcFormulas(true);

        TPrintSettings& ps = sheet->PrintSettings();
        ps.SetHeader(QStringLiteral("Malvor Sudoku"));
        ps.SetFooter(NoticeText);
        ps.SetHeaderMargin(0.5);
        ps.SetFooterMargin(0.5);
        ps.SetMarginLeft(-1);
        ps.SetMarginRight(-1);
        ps.SetMarginTop(-1);
        ps.SetMarginBottom(-1);
        ps.SetOptions(psoPortrait | psoHorizCenter);
        ps.SetPaperSize(psA4);
        ps.SetScalingFactor(100);
        ps.SetStartingPage(1);
        ps.SetCopies(0);
        ps.SetResolution(0);
    }
}

TPuzzleWorkbookBuilder::TPuzzleWorkbookBuilder(TXLSWorkbook& xls)
    : BlueFont(TToolkitFont::Make("Courier New", 14, 0x0000FF, true)),
      BlackFont(TToolkitFont::Make("Courier New", 14, 0x000000, true)),
      TitleFont(TToolkitFont::Make("Arial", 30, 0x0000FF, true)),
      CaptionFont(TToolkitFont::Make("Arial", 8, 0x0000FF, false)), FXls(xls) {
    // A component that already has three or more sheets keeps the settings it has.
    if (xls.Sheets().Count() < 3) {
        ConfigureWorkbook(xls);
    }
}

void TPuzzleWorkbookBuilder::Begin() {
    TSheets& sheets = FXls.Sheets();
    // Items(i) is used unchecked, so the component must hold all three sheets.
    for (int i : {TitleSheet, PuzzleSheet, SolutionSheet}) {
        sheets.Items(i)->ClearCells();
    }
    for (int i : {PuzzleSheet, SolutionSheet}) {
        TPrintSettings& ps = sheets.Items(i)->PrintSettings();
        ps.SetMarginTopCm(2.0);
        ps.SetMarginBottomCm(2.0);
        ps.SetMarginLeftCm(2.0);
        ps.SetMarginRightCm(2.0);
        // This overrides ConfigureWorkbook's scaling of 100 on the puzzle and solution sheets; the
        // title sheet keeps 100.
        ps.SetScalingFactor(140);
    }
}

void TPuzzleWorkbookBuilder::AddPuzzle(int n, const TExportPuzzle& puzzle) {
    if (n < 1 || n > MaxPuzzles) {
        throw std::out_of_range("Invalid puzzle number");
    }
    TSheet& puzzles = *FXls.Sheets().Items(PuzzleSheet);
    TSheet& solutions = *FXls.Sheets().Items(SolutionSheet);
    TApplyFormat& pf = puzzles.ApplyFormat();
    TApplyFormat& sf = solutions.ApplyFormat();
    // Puzzle n occupies rows 10(n-1) to 10(n-1)+9, so puzzle 3 has its grid on rows 20..28 and its
    // caption on row 29. Columns 1..9 hold the grid, and column 0 stays empty.
    const int base = 10 * (n - 1);
    const QStringView empty;

    for (int i = 0; i < TExportPuzzle::Size; ++i) {
        for (int j = 0; j < TExportPuzzle::Size; ++j) {
            // i is the puzzle's column and becomes sheet column i + 1; j is its row and becomes
            // row base + j.
            const int c = i + 1;
            const int r = base + j;
            const int v = puzzle.Digit(i, j);
            const bool locked = puzzle.IsGiven(i, j);
            puzzles.SetCellText(c, r, empty);
            solutions.SetCellText(c, r, empty);
            // The puzzle sheet shows only givens that have a digit. The solution sheet shows every
            // nonzero digit, givens and filled-in cells alike.
            if (locked && v > 0) {
                puzzles.SetCellNumber(c, r, v);
            }
            if (v > 0) {
                solutions.SetCellNumber(c, r, v);
            }
            const TExcelColor fill = BoxShade(i, j) ? xcPaleSky : xcLightYellow;
            pf.BorderBlock(c, r, c, r, cbsThin, fill, xcGray50);
            sf.BorderBlock(c, r, c, r, cbsThin, fill, xcGray50);
            pf.AlignBlock(c, r, c, r, chaCenter, cvaCenter);
            pf.FontBlock(c, r, c, r, BlueFont);
            sf.AlignBlock(c, r, c, r, chaCenter, cvaCenter);
            sf.FontBlock(c, r, c, r, BlueFont);
            // On the solution sheet, this second font call for the same cell makes non-given
            // digits black while givens keep the blue font. The puzzle sheet stays all blue.
            if (!locked) {
                sf.FontBlock(c, r, c, r, BlackFont);
            }
        }
    }

    const QString caption = ExportCaption(n, puzzle.Level);
    for (TSheet* sheet : {&puzzles, &solutions}) {
        sheet->SetCellText(1, base + 9, caption);
        sheet->ApplyFormat().AlignBlock(1, base + 9, 1, base + 9, chaLeft, cvaTop);
        sheet->ApplyFormat().FontBlock(1, base + 9, 1, base + 9, CaptionFont);
    }
}

void TPuzzleWorkbookBuilder::Finish(int count) {
    for (int i : {PuzzleSheet, SolutionSheet}) {
        TSheet& sheet = *FXls.Sheets().Items(i);
        // Sizes columns 0 to 10 and rows 0 to 10·count on both puzzle sheets, so this needs the
        // final count after every puzzle has been added.
        sheet.Columns().SetColumnWidth(0, 10, 1280);
        sheet.Rows().SetRowHeight(0, 10 * count, 512);
    }
    TSheet& title = *FXls.Sheets().Items(TitleSheet);
    title.SetCellText(1, 3, u"Malvor SuDoKu");
    title.SetCellText(1, 5, NoticeText);
    title.SetCellText(1, 7, QLatin1Char(' ') + MakerSite);
    title.ApplyFormat().FontBlock(1, 3, 1, 3, TitleFont);
    title.ApplyFormat().FontBlock(1, 5, 1, 5, TitleFont);
    title.ApplyFormat().FontBlock(1, 7, 1, 7, BlackFont);
}

void TPuzzleWorkbookBuilder::Build(const std::vector<TExportPuzzle>& puzzles) {
    // The count is checked before Begin, so a rejected list leaves the sheets as they were.
    if (puzzles.empty() || puzzles.size() > size_t(MaxPuzzles)) {
        throw std::out_of_range("Invalid number of puzzles");
    }
    Begin();
    for (size_t k = 0; k < puzzles.size(); ++k) {
        // Puzzles are numbered from 1 in the vector's order.
        AddPuzzle(int(k) + 1, puzzles[k]);
    }
    Finish(int(puzzles.size()));
}

void TPuzzleWorkbookBuilder::Write(const QString& fileName) {
    FXls.SetFilename(fileName);
    FXls.Write();
}

} // namespace malvor
