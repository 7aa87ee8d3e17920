/*
 * Checks the puzzle workbook end to end. The tests cover the workbook and sheet settings that
 * ConfigureWorkbook applies, and the cells, fonts and formats that Build lays out for batches of
 * 1, 10 and 100 sample puzzles. They also check what a second Build on the same workbook keeps,
 * and the caption and file-name helpers. Sheet cells are looked up by column first and then row,
 * with each puzzle taking a band of ten rows.
 */
#include "workbook/PuzzleWorkbookBuilder.h"

#include "ByteHex.h"
#include "SamplePuzzles.h"
#include "help/NoticeTexts.h"
#include "workbook/XLSWorkbook.h"

#include <bit>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace malvor;

namespace {

// Renders an XF image as spaced hex so that a whole format can be compared as one string.
std::string Hex(const TXFImage& image) {
    return test::hexOf(image.data(), image.size());
}

} // namespace

// A fresh workbook reports height 7000 until ConfigureWorkbook applies its window settings, the
// user name and the three sheets.
TEST(XLSWorkbook, SheetsAndSettings) {
    TXLSWorkbook xls;
    EXPECT_EQ(xls.Workbook().Height(), 7000);
    EXPECT_EQ(xls.Version(), xvExcel97);
    TPuzzleWorkbookBuilder::ConfigureWorkbook(xls);
    const TRecordStorageGlobals& g = xls.Storage();
    EXPECT_EQ(g.windowHeight(), 9000);
    EXPECT_EQ(g.windowOptions(), 0x38);
    EXPECT_EQ(g.userName(), "Doran Vekki");
    ASSERT_EQ(xls.Sheets().Count(), 3);
    // The first sheet's options differ from the others only by 0x0002, the bit the RecordStorage
    // test sets with window2::Gridlines.
    const std::pair<const char*, uint16_t> sheets[] = {
        {"Malvor", 0x04B4}, {"Puzzle", 0x04B6}, {"Solução", 0x04B6}};
    for (int i = 0; i < 3; ++i) {
        const TSheet& s = *xls.Sheets().Items(i);
        EXPECT_EQ(s.Name(), QString::fromUtf8(sheets[i].first));
        EXPECT_EQ(s.Storage().window2Options(), sheets[i].second);
        EXPECT_EQ(s.Storage().workspaceOptions(), 0x04C1);
        EXPECT_EQ(s.Storage().paperSize(), 9);
        EXPECT_EQ(s.PrintSettings().Footer(), NoticeText);
    }
    // After copying, the puzzle sheet has calcCount 0, saveRecalc off and refMode 1, from the
    // options ConfigureWorkbook chose.
    xls.CopyOptionsToSheets();
    EXPECT_EQ(xls.Sheets().Items(1)->Storage().calcCount(), 0);
    EXPECT_FALSE(xls.Sheets().Items(1)->Storage().saveRecalc());
    EXPECT_EQ(xls.Sheets().Items(1)->Storage().refMode(), 1);

    QString shown;
    xls.Sheets().OnMessage = [&](const QString& m) { shown = m; };
    // Names are compared without case, so "puzzle" clashes with "Puzzle". SetName then returns
    // false, reports the clash through OnMessage in the code's own wording, and keeps the old
    // name.
    EXPECT_FALSE(xls.Sheets().Items(2)->SetName(QStringLiteral("puzzle")));
    EXPECT_EQ(shown, "Sheet name \"puzzle\" allready exists");
    EXPECT_EQ(xls.Sheets().Items(2)->Name(), QString::fromUtf8("Solução"));
}

class BuiltWorkbook : public testing::TestWithParam<int> {};

TEST_P(BuiltWorkbook, SheetsHoldTheBatch) {
    const int count = GetParam();
    const auto puzzles = test::SamplePuzzles(count);
    TXLSWorkbook xls;
    TPuzzleWorkbookBuilder builder(xls);
    builder.Build(puzzles);
    const TSheet& title = *xls.Sheets().Items(0);
    const TSheet& puzzle = *xls.Sheets().Items(1);
    const TSheet& solution = *xls.Sheets().Items(2);

    const TUsedRange t = title.UsedRange();
    EXPECT_EQ(t.FirstCol, 1);
    EXPECT_EQ(t.LastCol, 1);
    EXPECT_EQ(t.FirstRow, 3);
    EXPECT_EQ(t.LastRow, 7);
    for (const TSheet* s : {&puzzle, &solution}) {
        const TUsedRange u = s->UsedRange();
        EXPECT_EQ(u.FirstCol, 1);
        EXPECT_EQ(u.LastCol, 9);
        EXPECT_EQ(u.FirstRow, 0);
        // Ten rows per puzzle: for count 10 the used rows end at 99, while the row list holds 101
        // entries.
        EXPECT_EQ(u.LastRow, 10 * count - 1);
        EXPECT_EQ(s->Rows().Count(), 10 * count + 1);
        EXPECT_EQ(s->Columns().Item(10)->Width(), 1280);
        EXPECT_EQ(s->PrintSettings().MarginLeftCm(), 2.0);
        EXPECT_EQ(s->Storage().scalingFactor(), 140);
    }
    EXPECT_EQ(title.Storage().scalingFactor(), 100);
    // A negative margin is what a fresh storage reports (-1.0, as PrintSettings.CentimetreMargins
    // shows), so the title sheet's left margin is never set.
    EXPECT_LT(title.PrintSettings().MarginLeft(), 0);

    // Each cell in its place, in the fonts the export gives.
    const std::string blue44 = "05 00 00 00 01 00 12 00 00 70 11 11 97 0B 97 0B 00 04 AC 04";
    for (int n = 1; n <= count; ++n) {
        const TExportPuzzle& p = puzzles[size_t(n - 1)];
        // Puzzle n starts at row 10*(n-1); puzzle 3, for example, fills rows 20..28 and puts its
        // caption on row 29.
        const int base = 10 * (n - 1);
        for (int i = 0; i < 9; ++i) {
            for (int j = 0; j < 9; ++j) {
                const TCell* pc = puzzle.FindCell(i + 1, base + j);
                const TCell* sc = solution.FindCell(i + 1, base + j);
                ASSERT_TRUE(pc && sc);
                // Givens become numbers in font 5. Every other puzzle cell holds an empty shared
                // string, so it still counts as a string cell.
                if (p.IsGiven(i, j)) {
                    EXPECT_EQ(pc->CellKind(), ckFloat);
                    EXPECT_EQ(pc->AsFloat(), p.Digit(i, j));
                    EXPECT_EQ(pc->Format().FontIndex(), 5);
                } else {
                    EXPECT_EQ(pc->CellKind(), ckString);
                    EXPECT_EQ(pc->SstEntry()->Length(), 0);
                }
                EXPECT_EQ(sc->CellKind(), ckFloat);
                EXPECT_EQ(sc->AsFloat(), p.Digit(i, j));
                EXPECT_EQ(sc->Format().FontIndex(), p.IsGiven(i, j) ? 5 : 6);
                // 3x3 blocks alternate in a checkerboard. For example, i = 4 and j = 7 give 1 + 2
                // = 3, which is odd, so that cell is light yellow; block (0,0) is pale sky.
                const bool shaded = (i / 3 + j / 3) % 2 == 0;
                EXPECT_EQ(sc->Format().PatternColor(), shaded ? xcPaleSky : xcLightYellow);
                if (shaded && p.IsGiven(i, j)) {
                    EXPECT_EQ(Hex(pc->Format().XFImage()), blue44);
                    // A shaded given has the same font and fill on both sheets, so both sheets
                    // reuse one format index rather than each getting a copy.
                    EXPECT_EQ(pc->Format().Index(), sc->Format().Index());
                }
            }
        }
        const TCell* caption = solution.FindCell(1, base + 9);
        ASSERT_TRUE(caption && caption->SstEntry());
        EXPECT_EQ(caption->SstEntry()->Text(), ExportCaption(n, p.Level));
        EXPECT_EQ(caption->Format().FontIndex(), 7);
    }

    // Beyond the built-in formats: four board formats, the caption's and the
    // two title formats, nothing left over from the steps in between.
    const TCellFormats& formats = xls.Formats();
    // Indexes 0..20 are the built-in formats, so 28 leaves the seven new ones. The multiset
    // ignores their order but keeps duplicates.
    ASSERT_EQ(formats.Count(), 28);
    std::multiset<std::pair<int, int>> fontAndFill;
    for (int i = 21; i < formats.Count(); ++i) {
        fontAndFill.insert({formats.Item(i).FontIndex(), formats.Item(i).PatternColor()});
    }
    const std::multiset<std::pair<int, int>> expected = {{5, 44}, {5, 43}, {6, 44}, {6, 43},
                                                         {7, 64}, {8, 64}, {6, 64}};
    EXPECT_EQ(fontAndFill, expected);
    const TXFonts& fonts = xls.Fonts();
    // Fonts 5..8 are the builder's; each of them uses charset 1.
    ASSERT_EQ(fonts.Count(), 9);
    const std::tuple<const char*, int, int, bool> expectedFonts[] = {
        {"Courier New", 280, xcBlue, true},
        {"Courier New", 280, xcBlack, true},
        {"Arial", 160, xcBlue, false},
        {"Arial", 600, xcBlue, true},
    };
    for (int i = 0; i < 4; ++i) {
        const TXFont& f = fonts.Item(5 + i);
        const auto& [name, height, color, bold] = expectedFonts[i];
        EXPECT_EQ(f.Name, name);
        EXPECT_EQ(f.Height, height);
        EXPECT_EQ(f.Color, color);
        EXPECT_EQ(f.Bold(), bold);
        EXPECT_EQ(f.Charset, 1);
    }
    // Worked for count 1: 3 + 2 + 51 = 56; for count 100: 3 + 200 + 5100 = 5303.
    EXPECT_EQ(xls.Sheets().StringCellCount(),
              3 + 2 * count + count * (81 - 30)); // 30 givens in the sample
}

INSTANTIATE_TEST_SUITE_P(Counts, BuiltWorkbook, testing::Values(1, 10, 100));

// A second, smaller batch reuses the workbook. The shared strings from the first run remain, the
// row list keeps the 51 entries five puzzles made, and only the used range shrinks to one puzzle.
// Formats and fonts are found again, not added twice.
TEST(PuzzleWorkbookBuilder, SecondRunKeepsRowsAndStrings) {
    TXLSWorkbook xls;
    TPuzzleWorkbookBuilder builder(xls);
    builder.Build(test::SamplePuzzles(5));
    const int strings = xls.Sheets().SST().Count();
    builder.Build(test::SamplePuzzles(1));
    EXPECT_EQ(xls.Sheets().SST().Count(), strings); // old captions stay
    EXPECT_EQ(xls.Sheets().Items(1)->Rows().Count(), 51);
    EXPECT_EQ(xls.Sheets().Items(1)->UsedRange().LastRow, 9);
    EXPECT_EQ(xls.Formats().Count(), 28);
    EXPECT_EQ(xls.Fonts().Count(), 9);
}

// File names join the book's base name, a three-digit zero-padded number and a level suffix (0 MF,
// 1 F, 2 M, 3 D). A book name without ".xls" gives an empty base.
TEST(PuzzleWorkbookBuilder, Names) {
    EXPECT_EQ(ExportCaption(7, 2), QString::fromUtf8("Puzzle 7 (médio)"));
    const std::tuple<const char*, int, int, const char*> cases[] = {
        {"/dados/lote.xls", 1, 2, "/dados/lote_001_M.sku"},
        {"/dados/lote.xls", 10, 2, "/dados/lote_010_M.sku"},
        {"/dados/lote.xls", 100, 0, "/dados/lote_100_MF.sku"},
        {"/dados/lote.xls", 42, 3, "/dados/lote_042_D.sku"},
        {"/dados/lote", 1, 1, "/dados/_001_F.sku"},
    };
    for (const auto& [book, n, level, file] : cases) {
        EXPECT_EQ(ExportPuzzleFileName(QString::fromLatin1(book), n, level), file);
    }
    const std::pair<const char*, const char*> bases[] = {
        {"C:\\Dados\\lote.xls", "lote"},
        {"C:lote.xls", "lote"},
        {"/dados/c:\\x\\lote.xls", "lote"},
        {"/dados/a:lote.xls", "lote"},
        {"/dados.xls/lote", ""},
        {"/dados/lo.xls", "lo"},
    };
    // The base is cut after the last slash, backslash or colon, and ".xls" is removed only at the
    // end; "/dados.xls/lote" therefore gives an empty base.
    for (const auto& [book, base] : bases) {
        EXPECT_EQ(ExportBaseName(QString::fromLatin1(book)), base) << book;
    }
}
