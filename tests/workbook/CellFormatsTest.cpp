/*
 * Tests for the cell-format model, checked through XF images, number formats, fonts and palette
 * lookups. One TXFonts feeds a TCellFormats, which seeds 21 built-in formats and 50 number
 * formats. A TCellStorage gives each cell an index into that collection. Changing a cell attribute
 * moves the cell to a format with the new attributes, and cells with equal attributes share one
 * format. A format left with no holders is removed and the later ones move down. TApplyFormat
 * applies border, alignment and font changes to rectangular blocks of cells.
 */
#include "workbook/CellFormats.h"

#include "ByteHex.h"
#include "workbook/ApplyFormat.h"
#include "workbook/CellStorage.h"
#include "workbook/SST.h"
#include "workbook/XLSFonts.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace malvor;

namespace {

// Renders an XF image with the shared hex helper, so a mismatch prints as readable byte pairs.
std::string ToHex(const TXFImage& image) {
    return test::hexOf(image.data(), image.size());
}

// Wraps TToolkitFont::Make. The export test shows size 14 arriving in TXFont as Height 280.
TToolkitFont Font(const char* name, int size, uint32_t color, bool bold) {
    return TToolkitFont::Make(name, size, color, bold);
}

// A sheet's worth of model: fonts, formats, cells and the block formatter.
struct Sheet {
    TXFonts fonts;
    TCellFormats formats{&fonts};
    TCellStorage cells{formats};
    TSST sst;
    TApplyFormat apply{formats, cells, [](int, int) { return 15; }};

    // Stores the text through the SST with format 15. The empty default gives formatting tests a
    // cell, and all empty texts share one SST entry.
    TCell& Text(int col, int row, const QString& text = QString()) {
        return cells.SetString(col, row, sst.AddString(text), 15);
    }
};

} // namespace

// Each table row lists the built-in positions that share one 20-byte image; positions 5 to 14 all
// share a single image. Each built-in's Index() must also equal its position.
TEST(CellFormats, BuiltInImages) {
    const std::vector<std::pair<std::vector<int>, const char*>> table = {
        {{0}, "00 00 00 00 F5 FF 20 00 00 00 00 00 00 00 00 00 00 00 C0 20"},
        {{1, 2}, "01 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20"},
        {{3, 4}, "02 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20"},
        {{5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
         "00 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20"},
        {{15}, "00 00 00 00 01 00 20 00 00 00 00 00 00 00 00 00 00 00 C0 20"},
        {{16}, "00 00 2A 00 F5 FF 20 00 00 00 00 00 00 00 00 00 00 00 C0 20"},
        {{17}, "00 00 2B 00 F5 FF 20 00 00 00 00 00 00 00 00 00 00 00 C0 20"},
        {{18}, "00 00 2C 00 F5 FF 20 00 00 00 00 00 00 00 00 00 00 00 C0 20"},
        {{19}, "00 00 2D 00 F5 FF 20 00 00 00 00 00 00 00 00 00 00 00 C0 20"},
        {{20}, "00 00 09 00 F5 FF 20 00 00 00 00 00 00 00 00 00 00 00 C0 20"},
    };
    TXFonts fonts;
    TCellFormats formats(&fonts);
    ASSERT_EQ(formats.Count(), 21);
    for (const auto& [positions, bytes] : table) {
        for (int i : positions) {
            EXPECT_EQ(ToHex(formats.Item(i).XFImage()), bytes) << "XF " << i;
            EXPECT_EQ(formats.Item(i).Index(), i);
        }
    }
    // The inner catch checks the message and rethrows, so EXPECT_THROW still sees the logic_error
    // type. A collection that already holds its 21 built-ins refuses a second seeding.
    EXPECT_THROW(
        {
            try {
                formats.AddDefaultFormats();
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "Add default formats when not empty.");
                throw;
            }
        },
        std::logic_error);
}

// Among number formats 1 to 49, only 9 and 42 to 45 have a non-negative UseCount, because the
// built-in XFs refer to them. Index 0 is not checked.
TEST(CellFormats, NumberFormatsMarkedByBuiltInFormats) {
    TCellFormats formats;
    const TNumberFormats& numbers = formats.NumberFormats();
    ASSERT_EQ(numbers.Count(), 50);
    for (int i = 1; i < numbers.Count(); ++i) {
        const bool used = i == 9 || (i >= 42 && i <= 45);
        EXPECT_EQ(numbers.Item(i).UseCount >= 0, used) << "number format " << i;
    }
    EXPECT_EQ(numbers.Item(9).Text, "0%");
    EXPECT_EQ(numbers.Item(42).Text, R"(_($* #,##0_);_($* (#,##0);_($* "-"_);_(@_))");
    EXPECT_EQ(numbers.Item(43).Text, R"(_(* #,##0.00_);_(* (#,##0.00);_(* "-"??_);_(@_))");
    EXPECT_EQ(numbers.Item(44).Text, R"(_($* #,##0.00_);_($* (#,##0.00);_($* "-"??_);_(@_))");
    EXPECT_EQ(numbers.Item(45).Text, "mm:ss");
}

// A format without a parent cannot look up number formats at all. A copy of format 15 keeps its
// parent, but index 77 lies beyond the 50 formats there.
TEST(CellFormats, NumberFormatErrors) {
    TCellFormat orphan(nullptr);
    try {
        orphan.SetNumberFormatIndex(1);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "CellFormat has no parent");
    }
    TCellFormats formats;
    TCellFormat copy(formats.Item(15));
    try {
        copy.SetNumberFormatIndex(77);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Can not find number format# 77");
    }
}

// Add appends after the 50 built-ins, so the first custom format gets index 50. Its UseCount
// follows the cells that hold it, and it stays in the list at count 0 once the last holder leaves.
TEST(CellFormats, CustomNumberFormatCountsFollowHolders) {
    TCellFormats formats;
    const int custom = formats.NumberFormats().Add(QStringLiteral("0.000"));
    EXPECT_EQ(custom, 50);
    TCellStorage cells(formats);
    TCell& cell = cells.SetFloat(0, 0, 1.5, 15);
    cell.SetNumberFormat(custom);
    EXPECT_EQ(cell.Format().NumberFormatIndex(), custom);
    EXPECT_EQ(formats.NumberFormats().Item(custom).UseCount, 1);
    cell.SetNumberFormat(0); // the custom format's holder goes away
    EXPECT_EQ(formats.NumberFormats().Item(custom).UseCount, 0);
}

// Each of the three block calls yields a new format for the cell, but only the last one keeps a
// holder. So Count is 22, the 21 built-ins plus one, and the cell sits at index 21. The font list
// grows from 5 built-ins to 6, and the Courier font lands at index 5.
TEST(CellFormats, ExportBoardCellImage) {
    Sheet s;
    s.Text(1, 0);
    s.apply.BorderBlock(1, 0, 1, 0, cbsThin, xcPaleSky, xcGray50);
    s.apply.AlignBlock(1, 0, 1, 0, chaCenter, cvaCenter);
    s.apply.FontBlock(1, 0, 1, 0, Font("Courier New", 14, 0x0000FF, true));
    const TCell* cell = s.cells.Find(1, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(ToHex(cell->Format().XFImage()),
              "05 00 00 00 01 00 12 00 00 70 11 11 97 0B 97 0B 00 04 AC 04");
    // The intermediate formats went away with their last holder.
    EXPECT_EQ(s.formats.Count(), 22);
    EXPECT_EQ(cell->FormatIndex(), 21);
    ASSERT_EQ(s.fonts.Count(), 6);
    const TXFont& f = s.fonts.Item(5);
    EXPECT_EQ(f.Name, "Courier New");
    // The font size 14 is stored as 280.
    EXPECT_EQ(f.Height, 280);
    EXPECT_EQ(f.Color, xcBlue);
    EXPECT_TRUE(f.Bold());
    EXPECT_EQ(f.Charset, 1);
    EXPECT_EQ(f.Family, 2);
}

// Creates the cell with real text first, then alignment and font are changed in place. The
// expected image is the result of both changes.
TEST(CellFormats, CaptionImage) {
    Sheet s;
    s.Text(1, 9, QStringLiteral("Puzzle 1"));
    s.apply.AlignBlock(1, 9, 1, 9, chaLeft, cvaTop);
    s.apply.FontBlock(1, 9, 1, 9, Font("Arial", 8, 0x0000FF, false));
    EXPECT_EQ(ToHex(s.cells.Find(1, 9)->Format().XFImage()),
              "05 00 00 00 01 00 01 00 00 10 00 00 00 00 00 00 00 00 C0 20");
}

// Equal attributes on two cells lead to one shared format with UseCount 2. Setting a value the
// cell already has creates no format and changes no counts.
TEST(CellFormats, SameValueMakesNoFormat) {
    Sheet s;
    TCell& a = s.Text(0, 0);
    TCell& b = s.Text(1, 0);
    a.SetHorizAlignment(chaCenter);
    b.SetHorizAlignment(chaCenter);
    ASSERT_EQ(s.formats.Count(), 22);
    EXPECT_EQ(s.formats.Item(21).UseCount(), 2);
    a.SetHorizAlignment(chaCenter);
    EXPECT_EQ(s.formats.Count(), 22);
    EXPECT_EQ(s.formats.Item(21).UseCount(), 2);
    EXPECT_EQ(a.FormatIndex(), 21);
}

// Traced: a, b and c hold 21, 22 and 23. Moving a to chaLeft frees 21, so 22 and 23 slide down to
// 21 and 22, and a's new format is appended at 23. Count stays 24, and every Index() is renumbered
// to match its position.
TEST(CellFormats, RemovedFormatMovesLaterOnesDown) {
    Sheet s;
    TCell& a = s.Text(0, 0);
    TCell& b = s.Text(1, 0);
    TCell& c = s.Text(2, 0);
    a.SetHorizAlignment(chaCenter); // 21
    b.SetHorizAlignment(chaRight);  // 22
    c.SetHorizAlignment(chaFill);   // 23
    ASSERT_EQ(c.FormatIndex(), 23);
    a.SetHorizAlignment(chaLeft); // 21 loses its only holder
    EXPECT_EQ(s.formats.Count(), 24);
    EXPECT_EQ(b.FormatIndex(), 21);
    EXPECT_EQ(c.FormatIndex(), 22);
    EXPECT_EQ(a.FormatIndex(), 23);
    EXPECT_EQ(a.Format().HorizAlignment(), chaLeft);
    for (int i = 0; i < s.formats.Count(); ++i) {
        EXPECT_EQ(s.formats.Item(i).Index(), i);
    }
    // Clearing the cells leaves the built-in formats alone.
    s.cells.Clear();
    EXPECT_EQ(s.formats.Count(), 21);
}

// Setting the same font again leaves the image unchanged, yet a ends up at index 22 and b at 21.
// The format is rebuilt and appended rather than kept in place. The font count stays 6, so the
// existing font is reused.
TEST(CellFormats, SetFontWithSameFontMovesOnlyHolderToEnd) {
    Sheet s;
    const TToolkitFont courier = Font("Courier New", 14, 0, true);
    TCell& a = s.Text(0, 0);
    TCell& b = s.Text(1, 0);
    a.SetFont(courier);           // 21
    b.SetHorizAlignment(chaLeft); // 22
    const TXFImage before = a.Format().XFImage();
    a.SetFont(courier);
    EXPECT_EQ(a.Format().XFImage(), before);
    EXPECT_EQ(a.FormatIndex(), 22);
    EXPECT_EQ(b.FormatIndex(), 21);
    EXPECT_EQ(s.fonts.Count(), 6);
}

// The flags follow the values, not the calls: going back to defaults clears a flag again.
TEST(CellFormats, UsedAttributeFlags) {
    TCellFormats formats;
    TCellFormat f(formats.Item(15));
    f.SetHorizAlignment(chaCenter);
    // A centred horizontal alignment sets the alignment flag, and general plus top alignment
    // leaves it clear.
    EXPECT_EQ(f.UsedAttributes() & xuaAlignment, xuaAlignment);
    f.SetHorizAlignment(chaGeneral);
    f.SetVertAlignment(cvaTop);
    EXPECT_EQ(f.UsedAttributes() & xuaAlignment, 0);

    // A border colour alone leaves the border flag clear, while a diagonal line style sets it.
    f.SetBorderColor(TBorderSide::Left, xcRed);
    EXPECT_EQ(f.UsedAttributes() & xuaBorder, 0);
    f.SetDiagonalStyle(cbsThin);
    EXPECT_EQ(f.UsedAttributes() & xuaBorder, xuaBorder);
    f.SetDiagonalStyle(cbsNone);
    EXPECT_EQ(f.UsedAttributes() & xuaBorder, 0);

    // Setting a pattern colour on an empty fill also picks fpPattern1 with a white background.
    f.SetPatternColor(xcRed);
    EXPECT_EQ(f.FillPattern(), fpPattern1);
    EXPECT_EQ(f.PatternBgColor(), xcWhite);
    EXPECT_EQ(f.UsedAttributes() & xuaBackground, xuaBackground);
    f.SetPatternColor(xcAutomatic);
    // With both colours automatic the background flag is clear again. An explicit fill pattern
    // sets it, and fpNone clears it.
    f.SetPatternBgColor(xcAutomatic);
    EXPECT_EQ(f.UsedAttributes() & xuaBackground, 0);
    f.SetFillPattern(fpPattern2);
    EXPECT_EQ(f.UsedAttributes() & xuaBackground, xuaBackground);
    f.SetFillPattern(fpNone);
    EXPECT_EQ(f.UsedAttributes() & xuaBackground, 0);
}

// Only the outer sides of the block get the medium line; each row states which of the four sides a
// cell should have. Every covered cell, even one with no lines, gets red border colours and the
// yellow pattern colour, and is created as a blank cell.
TEST(ApplyFormat, BorderBlockSidesOfEachShape) {
    using S = TBorderSide;
    struct Case {
        int col1, row1, col2, row2, col, row;
        bool left, top, right, bottom;
    };
    const Case cases[] = {
        {2, 2, 2, 2, 2, 2, true, true, true, true},   // single cell
        {2, 2, 2, 4, 2, 2, true, true, true, false},  // column, top
        {2, 2, 2, 4, 2, 3, true, false, true, false}, // column, middle
        {2, 2, 2, 4, 2, 4, true, false, true, true},  // column, bottom
        {2, 2, 4, 2, 2, 2, true, true, false, true},  // row, left end
        {2, 2, 4, 2, 3, 2, false, true, false, true}, // row, middle
        {2, 2, 4, 2, 4, 2, false, true, true, true},  // row, right end
        {2, 2, 4, 4, 2, 2, true, true, false, false}, // rectangle corners
        {2, 2, 4, 4, 4, 2, false, true, true, false},
        {2, 2, 4, 4, 2, 4, true, false, false, true},
        {2, 2, 4, 4, 4, 4, false, false, true, true},
        {2, 2, 4, 4, 2, 3, true, false, false, false}, // rectangle edges
        {2, 2, 4, 4, 4, 3, false, false, true, false},
        {2, 2, 4, 4, 3, 2, false, true, false, false},
        {2, 2, 4, 4, 3, 4, false, false, false, true},
        {2, 2, 4, 4, 3, 3, false, false, false, false}, // inside
    };
    // Each case uses a new Sheet, so cells and formats from one case do not affect the next.
    for (const Case& c : cases) {
        Sheet s;
        s.apply.BorderBlock(c.col1, c.row1, c.col2, c.row2, cbsMedium, xcYellow, xcRed);
        const TCell* cell = s.cells.Find(c.col, c.row);
        ASSERT_NE(cell, nullptr);
        const TCellFormat& f = cell->Format();
        // Only the line style is compared here; colours are checked on their own below.
        const auto line = [&](S side) { return f.BorderStyle(side) == cbsMedium; };
        SCOPED_TRACE(testing::Message() << "(" << c.col << "," << c.row << ") in " << c.col1 << ","
                                        << c.row1 << ".." << c.col2 << "," << c.row2);
        EXPECT_EQ(line(S::Left), c.left);
        EXPECT_EQ(line(S::Top), c.top);
        EXPECT_EQ(line(S::Right), c.right);
        EXPECT_EQ(line(S::Bottom), c.bottom);
        for (S side : {S::Left, S::Top, S::Right, S::Bottom}) {
            EXPECT_EQ(f.BorderColor(side), xcRed);
        }
        EXPECT_EQ(f.PatternColor(), xcYellow);
        EXPECT_EQ(cell->CellKind(), ckBlank);
    }
}

// With xcAutomatic as the fill, only the 8 border cells of the 3x3 block are created, and (1,1)
// does not exist. With a real fill all 9 cells are created. The centre then gets the fill and
// border colours, but no border flag, because it has no lines.
TEST(ApplyFormat, BorderBlockWithoutFillLeavesInsideAlone) {
    Sheet s;
    s.apply.BorderBlock(0, 0, 2, 2, cbsThin, xcAutomatic, xcGray50);
    EXPECT_EQ(s.cells.CellCount(), 8);
    EXPECT_EQ(s.cells.Find(1, 1), nullptr);
    EXPECT_EQ(s.cells.Find(0, 0)->Format().FillPattern(), fpNone);

    Sheet filled;
    filled.apply.BorderBlock(0, 0, 2, 2, cbsThin, xcPaleSky, xcGray50);
    EXPECT_EQ(filled.cells.CellCount(), 9);
    const TCellFormat& centre = filled.cells.Find(1, 1)->Format();
    EXPECT_EQ(centre.PatternColor(), xcPaleSky);
    EXPECT_EQ(centre.BorderColor(TBorderSide::Bottom), xcGray50);
    EXPECT_EQ(centre.UsedAttributes() & xuaBorder, 0);
}

// Alignment and font changes over empty cells create neither cells nor formats. A block whose
// first column is past its last does nothing.
TEST(ApplyFormat, AlignAndFontMakeNoCells) {
    Sheet s;
    s.apply.AlignBlock(0, 0, 5, 5, chaCenter, cvaCenter);
    s.apply.FontBlock(0, 0, 5, 5, Font("Arial", 30, 0xFF, true));
    s.apply.BorderBlock(3, 0, 2, 0, cbsThin, xcPaleSky, xcGray50); // reversed: nothing
    EXPECT_EQ(s.cells.CellCount(), 0);
    EXPECT_EQ(s.formats.Count(), 21);
}

// The 5 built-in fonts are all Arial, Height 200, black, charset 0. Acquire shares a font whose
// name differs only in letter case, so both calls return 5 and the use count is 2. FindFont also
// ignores case, but the bold flag alone makes -1.
TEST(XLSFonts, SharingIgnoresLetterCase) {
    TXFonts fonts;
    ASSERT_EQ(fonts.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(fonts.Item(i).Name, "Arial");
        EXPECT_EQ(fonts.Item(i).Height, 200);
        EXPECT_EQ(fonts.Item(i).Color, xcBlack);
        EXPECT_EQ(fonts.Item(i).Charset, 0);
    }
    const int a = fonts.Acquire(TXFont::FromToolkitFont(Font("arial", 12, 0, false)));
    const int b = fonts.Acquire(TXFont::FromToolkitFont(Font("Arial", 12, 0, false)));
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(fonts.Item(5).UseCount(), 2);
    EXPECT_EQ(fonts.FindFont(Font("ARIAL", 12, 0, true)), -1);
    EXPECT_EQ(fonts.FindFont(Font("ARIAL", 12, 0, false)), 5);
}

// Colours one step away from black or white map to the same index as the exact colour.
TEST(ExcelPalette, PaletteIndexOf) {
    const std::pair<uint32_t, int> table[] = {
        {0x000000, 8},  {0x0000FF, 12}, {0x010101, 8},  {0x008080, 49}, {0x808080, 55},
        {0x800080, 36}, {0xFF00FF, 33}, {0xFFFFFF, 9},  {0x99CCFF, 44}, {0xFFFF98, 43},
        {0xFEFEFE, 9},  {0x333334, 63}, {0xC0C0C0, 22}, {0x00FFFF, 15},
    };
    for (const auto& [rgb, index] : table) {
        EXPECT_EQ(PaletteIndexOf(rgb), index) << std::hex << rgb;
    }
}
