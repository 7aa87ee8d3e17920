/*
 * Tests the sheet model. TXLSRows and TXLSColumns keep sorted entries for the rows and columns
 * that differ from the default and check their ranges. TPrintSettings converts centimetre margins
 * into its storage, and a sheet picks a cell's default format from its column, then its row. Sheet
 * names are compared without case, and workbook options reach each sheet through
 * CopyOptionsToSheets.
 */
#include "workbook/XLSWorkbook.h"

#include <bit>
#include <gtest/gtest.h>

using namespace malvor;

// Every row made gets options 0x40 and format 15, with rows kept in row order.
TEST(XLSRows, SetRowHeightMakesSortedEntries) {
    TCellFormats formats;
    TXLSRows rows(formats);
    rows.SetRowHeight(0, 1000, 512);
    ASSERT_EQ(rows.Count(), 1001);
    for (int i = 0; i < rows.Count(); ++i) {
        EXPECT_EQ(rows.Item(i).Row(), i);
        EXPECT_EQ(rows.Item(i).Height(), 512);
        EXPECT_EQ(rows.Item(i).Options(), 0x40);
        EXPECT_EQ(rows.Item(i).FormatIndex(), 15);
    }
    // Rows in between and around existing ones; the default height makes none.
    TXLSRows mixed(formats);
    // Ranges 10..12 and 5..15 merge into one run of rows 5..15, 11 entries in all. Rows 20..30 at
    // 255 make no entries. Setting row 11 back to 255 keeps its entry but clears its options to 0.
    mixed.SetRowHeight(10, 12, 300);
    mixed.SetRowHeight(5, 15, 400);
    mixed.SetRowHeight(20, 30, 255);
    mixed.SetRowHeight(11, 11, 255);
    ASSERT_EQ(mixed.Count(), 11);
    for (int i = 0; i < mixed.Count(); ++i) {
        EXPECT_EQ(mixed.Item(i).Row(), 5 + i);
    }
    EXPECT_EQ(mixed.Find(11)->Height(), 255);
    EXPECT_EQ(mixed.Find(11)->Options(), 0);
    EXPECT_EQ(mixed.Find(12)->Height(), 400);
    EXPECT_EQ(mixed.Find(20), nullptr);
}

TEST(XLSRows, RangeErrors) {
    TCellFormats formats;
    TXLSRows rows(formats);
    TXLSColumns columns(formats);
    // Rows run 0..65535 and columns 0..255, and first must not exceed last; each refusal throws
    // out_of_range with its own text.
    for (auto [first, last] : {std::pair{-1, 3}, {5, 4}, {0, 65536}}) {
        try {
            rows.SetRowHeight(first, last, 512);
            ADD_FAILURE() << first << ".." << last;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "Invalid rows");
        }
    }
    for (auto [first, last] : {std::pair{-1, 3}, {5, 4}, {0, 256}}) {
        try {
            columns.SetColumnWidth(first, last, 1280);
            ADD_FAILURE() << first << ".." << last;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "Invalid columns");
        }
    }
    // A width of 2500 leaves column 0 without an entry, while 1280 makes entries up to column 10
    // and no further.
    columns.SetColumnWidth(0, 3, 2500);
    EXPECT_EQ(columns.Item(0), nullptr);
    columns.SetColumnWidth(0, 10, 1280);
    EXPECT_EQ(columns.Item(10)->Width(), 1280);
    EXPECT_EQ(columns.Item(11), nullptr);
}

TEST(PrintSettings, CentimetreMargins) {
    TRecordStorageSheet storage;
    TPrintSettings ps(storage);
    // A fresh margin is -1.0 inch, which is -2.54 cm. Setting 2 cm stores 200/254 inches, the same
    // double the RecordStorage test checks.
    EXPECT_EQ(ps.MarginTop(), -1.0);
    EXPECT_DOUBLE_EQ(ps.MarginTopCm(), -2.54);
    ps.SetMarginTopCm(2.0);
    EXPECT_EQ(std::bit_cast<uint64_t>(ps.MarginTop()), 0x3FE93264C993264DULL);
    EXPECT_EQ(ps.MarginTopCm(), 2.0);
    EXPECT_EQ(storage.setupOptions(), 0x0002); // a fresh object is portrait
    // Portrait leaves setup options at 0x0002; centring and gridlines go to their own flags, and
    // the flags not named stay off.
    ps.SetOptions(psoPortrait | psoHorizCenter | psoGridlines);
    EXPECT_EQ(storage.setupOptions(), 0x0002);
    EXPECT_TRUE(storage.horizCenter());
    EXPECT_TRUE(storage.printGridlines());
    EXPECT_FALSE(storage.printHeaders());
    EXPECT_FALSE(storage.vertCenter());
}

TEST(XLSWorkbook, DefaultFormatFollowsColumnThenRow) {
    TXLSWorkbook xls;
    TSheet& s = *xls.Sheets().Add(QStringLiteral("S"));
    s.Columns().SetColumnWidth(2, 2, 1000);
    s.Columns().Item(2)->SetHorizAlignment(chaRight);
    s.Rows().SetRowHeight(4, 4, 400);
    // Column 2 has an entry, so its format wins over row 4's. Column 3 has none and falls back to
    // 15, the row entry's format, and a new cell in column 2 inherits its right alignment.
    EXPECT_EQ(s.DefaultFormatIndex(2, 4), s.Columns().Item(2)->FormatIndex());
    EXPECT_EQ(s.DefaultFormatIndex(3, 4), 15);
    EXPECT_EQ(s.SetCellNumber(2, 0, 1).Format().HorizAlignment(), chaRight);
}

TEST(XLSWorkbook, SheetNamesAndOptions) {
    TXLSWorkbook xls;
    QString shown;
    xls.Sheets().OnMessage = [&](const QString& m) { shown = m; };
    TSheet* a = xls.Sheets().Add(QStringLiteral("Malvor"));
    TSheet* b = xls.Sheets().Add(QString::fromUtf8("Solução"));
    EXPECT_EQ(b->Storage().window2Options(), 0x04B6);
    // Leaving out the gridlines option takes 0x0002 off the window2 options: 0x04B6 becomes
    // 0x04B4.
    a->SetOptions(soRowColHeadings | soShowZeros | soProtected);
    EXPECT_EQ(a->Storage().window2Options(), 0x04B4);
    EXPECT_FALSE(b->SetName(QStringLiteral("MALVOR")));
    EXPECT_EQ(shown, "Sheet name \"MALVOR\" allready exists");
    EXPECT_EQ(b->Name(), QString::fromUtf8("Solução"));
    EXPECT_TRUE(b->SetName(QStringLiteral("Outra")));
    EXPECT_EQ(xls.Sheets().IndexOf(QStringLiteral("outra")), 1);
    // cmAutoExTables becomes calcMode 0xFFFF, and R1C1 mode gives refMode 0, whereas the puzzle
    // workbook's sheets get 1.
    xls.OptionsDialog().CalcMode = cmAutoExTables;
    xls.OptionsDialog().R1C1Mode = true;
    xls.CopyOptionsToSheets();
    EXPECT_EQ(b->Storage().calcMode(), 0xFFFF);
    EXPECT_EQ(b->Storage().refMode(), 0);
}
