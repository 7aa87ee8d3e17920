/*
 * Writes workbooks through TXLSWorkbook, reads the workbook stream back out of the compound file,
 * and checks the records byte for byte; external readers (xlrd through Python, and ssconvert) also
 * check the files when they are installed. recordsOf splits a stream into records, and
 * substreamsOf groups them by their opening 0x0809 record. Most tests then walk a running cursor
 * through the groups in writing order. The ProgramWorkbook fixture builds a title sheet, a puzzle
 * sheet and a solution sheet, with boards computed by digit() and given(). SmallWorkbook covers
 * sheets the program never builds, and the failure tests check that errors surface as
 * std::runtime_error.
 */
#include "workbook/XLSWriter.h"

#include "tests/workbook/ByteHex.h"
#include "tests/workbook/CompoundRead.h"
#include "tests/workbook/PythonCheck.h"
#include "workbook/XLSWorkbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

namespace malvor {
namespace {

using test::hexOf;

const QString Notice = QString::fromUtf8("© 2026 Malvor Software");

// One record of the stream: its 16-bit id, its body without the 4-byte header, and the stream
// offset of that header, which BOUNDSHEET offsets are compared against.
struct Record {
    int id;
    QByteArray body;
    qint64 offset;
    std::string hex() const { return hexOf(body); }
};

// Reads a 4-byte header at each position, a little-endian id and then a little-endian length, and
// slices that many body bytes. The loop stops once fewer than 4 bytes remain. A length that runs
// past the end gives a short body from mid(), not an error. Example: the bytes 0A 00 00 00 give
// one record with id 0x000A, an empty body and offset 0.
std::vector<Record> recordsOf(const QByteArray& stream) {
    std::vector<Record> out;
    for (qsizetype p = 0; p + 4 <= stream.size();) {
        const auto* r = reinterpret_cast<const std::uint8_t*>(stream.constData() + p);
        const int id = r[0] | (r[1] << 8);
        const int length = r[2] | (r[3] << 8);
        out.push_back({id, stream.mid(p + 4, length), p});
        // Skips the header and the body to reach the next header, so offsets stay exact only if
        // every length field is right.
        p += 4 + length;
    }
    return out;
}

// The substreams of a workbook stream, each from its BOF to its EOF.
std::vector<std::vector<Record>> substreamsOf(const QByteArray& stream) {
    std::vector<std::vector<Record>> out;
    for (const Record& r : recordsOf(stream)) {
        // Each 0x0809 record opens a new group, and the check below comes after it so that the
        // opening record lands in its own group; any record before the first one fails the test
        // and is dropped.
        if (r.id == 0x0809)
            out.emplace_back();
        EXPECT_FALSE(out.empty()) << "record before the first BOF";
        if (!out.empty())
            out.back().push_back(r);
    }
    return out;
}

// Little-endian unsigned 32-bit read at byte offset at, with no bounds check, so callers must
// leave 4 bytes after it. The top byte is widened before the shift so that a byte of 0x80 or more
// cannot reach the sign bit of an int.
std::uint32_t dword(const QByteArray& b, int at) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(b.constData() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

// A solved board and which of its cells are givens, as a generator might leave them.
int digit(int i, int j, int n) {
    return (i + 3 * (j % 3) + j / 3 + n) % 9 + 1;
}
// Example: i=0, j=2, n=1 gives 3, a given; i=0, j=0, n=1 gives 1, not a given. Since 2i mod 3
// cycles 0, 2, 1, exactly three of the nine cells in each board row are givens, which makes 27 per
// board.
bool given(int i, int j, int n) {
    return (i * 2 + j + n) % 3 == 0;
}

// A workbook set up as the export window sets up its component, filled the
// way a run of the export fills it.
class ProgramWorkbook : public ::testing::Test {
protected:
    // Sheets are added in SetUp in a fixed order, so index 0 is the title sheet, 1 the puzzle
    // sheet and 2 the solution sheet throughout the tests.
    TXLSWorkbook wb;
    // Holds every file the tests write and is removed with the fixture.
    QTemporaryDir dir;

    // Applies the workbook-wide options and then the same view, workspace and print settings to
    // each of the three sheets; an invalid temporary directory stops the test before anything is
    // written.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        wb.Workbook().SetHeight(9000);
        wb.OptionsDialog().CalcCount = 0;
        wb.OptionsDialog().SaveRecalc = false;
        wb.OptionsDialog().SetPrecisionAsDisplayed(true);
        wb.SetUserName(QStringLiteral("Doran Vekki"));
        const QString names[] = {QStringLiteral("Malvor"), QStringLiteral("Puzzle"),
                                 QString::fromUtf8("Solução")};
        for (const QString& name : names) {
            TSheet* sheet = wb.Sheets().Add(name);
            // The first sheet alone gets no gridlines, which is one reason the WINDOW2
            // expectations differ between sheet 0 and the others.
            sheet->SetOptions(name == names[0] ? soRowColHeadings | soShowZeros
                                               : soGridlines | soRowColHeadings | soShowZeros);
            sheet->SetDefaultColWidth(8);
            sheet->SetDefaultRowHeight(255);
            sheet->SetWorkspaceOptions(woShowAutoBreaks | woRowSumsBelow | woColSumsRight |
                                       woOutlineSymbols);
            sheet->SetZoom(0);
            sheet->SetZoomPreview(0);
            TPrintSettings& p = sheet->PrintSettings();
            p.SetHeader(QStringLiteral("Malvor Sudoku"));
            p.SetFooter(Notice);
            p.SetHeaderMargin(0.5);
            p.SetFooterMargin(0.5);
            p.SetOptions(psoPortrait | psoHorizCenter);
            p.SetPaperSize(psA4);
            p.SetScalingFactor(100);
            p.SetStartingPage(1);
            p.SetCopies(0);
        }
    }

    // Dereferences Items(i) without a check, so i must name an existing sheet.
    TSheet& sheet(int i) { return *wb.Sheets().Items(i); }

    // Clears all three sheets first, so fill can run more than once. Puzzle n takes rows 10(n-1)
    // to 10(n-1)+9: nine board rows, then a caption row. Board cell (i, j) goes to column i+1, row
    // R+j. Example: n=2 puts cell (0, 0) at column 1, row 10, with digit (0+0+0+2)%9+1 = 3.
    void fill(int puzzles) {
        TToolkitFont blue{QStringLiteral("Courier New"), 14, 0x0000FF, true};
        TToolkitFont black{QStringLiteral("Courier New"), 14, 0x000000, true};
        TToolkitFont title{QStringLiteral("Arial"), 30, 0x0000FF, true};
        TToolkitFont caption{QStringLiteral("Arial"), 8, 0x0000FF, false};
        for (int s = 0; s < 3; ++s)
            sheet(s).ClearCells();
        for (int s = 1; s <= 2; ++s) {
            TPrintSettings& p = sheet(s).PrintSettings();
            // Only the two board sheets get explicit margins and the 140 scaling factor, so the
            // title sheet writes no margin records and its print setup differs from theirs.
            p.SetMarginTopCm(2.0);
            p.SetMarginBottomCm(2.0);
            p.SetMarginLeftCm(2.0);
            p.SetMarginRightCm(2.0);
            p.SetScalingFactor(140);
        }
        for (int n = 1; n <= puzzles; ++n) {
            const int R = 10 * (n - 1);
            for (int i = 0; i < 9; ++i) {
                for (int j = 0; j < 9; ++j) {
                    const int c = i + 1, r = R + j, v = digit(i, j, n);
                    const bool locked = given(i, j, n);
                    // Both board sheets first get an empty text. On the puzzle sheet only the
                    // givens are overwritten by numbers, so every other board cell stays as the
                    // empty string in the shared table. On the solution sheet every cell is
                    // overwritten.
                    sheet(1).SetCellText(c, r, u"");
                    sheet(2).SetCellText(c, r, u"");
                    if (locked)
                        sheet(1).SetCellNumber(c, r, v);
                    sheet(2).SetCellNumber(c, r, v);
                    // Alternates fills by 3x3 block: (i/3 + j/3) even is shaded, so i=4, j=4 gives
                    // 1+1=2 and the pale-sky fill, while i=3, j=0 gives 1 and light yellow.
                    const bool shade = (i / 3 + j / 3) % 2 == 0;
                    for (int s = 1; s <= 2; ++s)
                        sheet(s).ApplyFormat().BorderBlock(
                            c, r, c, r, cbsThin, shade ? xcPaleSky : xcLightYellow, xcGray50);
                    for (int s = 1; s <= 2; ++s) {
                        sheet(s).ApplyFormat().AlignBlock(c, r, c, r, 2, 1);
                        sheet(s).ApplyFormat().FontBlock(c, r, c, r, blue);
                    }
                    // Solved digits on the solution sheet get the black font on top of the blue
                    // one, so they can be told apart from the givens.
                    if (!locked)
                        sheet(2).ApplyFormat().FontBlock(c, r, c, r, black);
                }
            }
            for (int s = 1; s <= 2; ++s) {
                // The caption goes in column 1 of the tenth row of each block, left of the board's
                // first column index in the written cell order.
                sheet(s).SetCellText(1, R + 9, QStringLiteral("Puzzle %1 (médio)").arg(n));
                sheet(s).ApplyFormat().AlignBlock(1, R + 9, 1, R + 9, 1, 0);
                sheet(s).ApplyFormat().FontBlock(1, R + 9, 1, R + 9, caption);
            }
        }
        for (int s = 1; s <= 2; ++s) {
            // The ranges are inclusive: columns 0..10 and rows 0..10*puzzles, one row past the
            // last caption. With fill(2) that gives the 21 ROW records 0..20 that
            // WorksheetSubstreams expects.
            sheet(s).Columns().SetColumnWidth(0, 10, 1280);
            sheet(s).Rows().SetRowHeight(0, 10 * puzzles, 512);
        }
        // Title texts sit in column 1 of rows 3, 5 and 7, which gives that sheet its 3..8 row
        // bound and 1..2 column bound.
        sheet(0).SetCellText(1, 3, u"Malvor SuDoKu");
        sheet(0).SetCellText(1, 5, Notice);
        sheet(0).SetCellText(1, 7, QStringLiteral(" https://www.malvor.example"));
        sheet(0).ApplyFormat().FontBlock(1, 3, 1, 3, title);
        sheet(0).ApplyFormat().FontBlock(1, 5, 1, 5, title);
        sheet(0).ApplyFormat().FontBlock(1, 7, 1, 7, black);
    }

    // Each call overwrites the same file unless another name is given; failures come back as
    // std::runtime_error from Write.
    QString write(const QString& name = QStringLiteral("lote.xls")) {
        const QString path = dir.filePath(name);
        wb.SetFilename(path);
        wb.Write();
        return path;
    }
};

// Builds n bytes of 0x20 in the hexOf spelling. Each byte carries its own leading space, so the
// result joins directly onto a preceding hex string: spaces(2) is " 20 20".
std::string spaces(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += " 20";
    return s;
}

// fill(2) makes four substreams: the globals and one for each sheet.
TEST_F(ProgramWorkbook, GlobalsSubstreamRecordByRecord) {
    fill(2);
    const QByteArray stream = test::readWorkbookStream(write());
    ASSERT_FALSE(stream.isEmpty());
    const auto subs = substreamsOf(stream);
    ASSERT_EQ(subs.size(), 4u);
    const auto& g = subs[0];

    // The second record holds the user name set in SetUp, followed by 98 padding bytes.
    std::vector<std::pair<int, std::string>> head = {
        {0x0809, "00 06 05 00 AF 18 CD 07 C9 80 00 00 06 01 00 00"},
        {0x005C, "0B 00 00 44 6F 72 61 6E 20 56 65 6B 6B 69" + spaces(98)},
        {0x0042, "B0 04"},
        {0x0161, "00 00"},
        {0x013D, "01 00 02 00 03 00"},
        {0x009C, "0E 00"},
        {0x0019, "00 00"},
        {0x0012, "00 00"},
        {0x0013, "00 00"},
        {0x01AF, "00 00"},
        {0x003D, "64 00 64 00 10 27 28 23 38 00 00 00 00 00 01 00 58 02"},
        {0x0040, "00 00"},
        {0x008D, "00 00"},
        {0x0022, "00 00"},
        {0x000E, "01 00"},
        {0x01B7, "00 00"},
        {0x00DA, "00 00"},
    };
    // Strictly greater, so the cursor walk below still has records left after the fixed head.
    ASSERT_GT(g.size(), head.size());
    for (size_t i = 0; i < head.size(); ++i) {
        EXPECT_EQ(g[i].id, head[i].first) << i;
        EXPECT_EQ(g[i].hex(), head[i].second) << i;
    }

    // p only moves forward through the groups in writing order, so a wrong count in one group
    // shifts every check after it.
    size_t p = head.size();
    // Fonts: positions 0..3, then 5..8; the first four are the built-in Arial.
    const int fontCount = wb.Fonts().Count();
    // Nine fonts in the list give eight FONT records, because position 4 is never written; the
    // loop therefore runs fontCount-1 times.
    ASSERT_EQ(fontCount, 9);
    for (int i = 0; i < fontCount - 1; ++i, ++p) {
        ASSERT_EQ(g[p].id, 0x0031) << p;
        if (i < 4) {
            EXPECT_EQ(g[p].hex(), "C8 00 00 00 08 00 90 01 00 00 00 02 00 00 05 01 "
                                  "41 00 72 00 69 00 61 00 6C 00");
        }
    }
    // Position 5 in the list, the fifth FONT record: Courier New 14 blue bold, character set 1.
    EXPECT_EQ(g[p - 4].hex(), "18 01 00 00 0C 00 BC 02 00 00 00 02 01 00 0B 01 "
                              "43 00 6F 00 75 00 72 00 69 00 65 00 72 00 20 00 4E 00 65 00 77 00");

    // Each expected FORMAT record is built by the writer's own FORMAT helper, so this checks the
    // order and presence of the five built-in formats rather than restating their encoding.
    const std::pair<int, QString> formats[] = {
        {9, QStringLiteral("0%")},
        {42, QStringLiteral(R"(_($* #,##0_);_($* (#,##0);_($* "-"_);_(@_))")},
        {43, QStringLiteral(R"(_(* #,##0.00_);_(* (#,##0.00);_(* "-"??_);_(@_))")},
        {44, QStringLiteral(R"(_($* #,##0.00_);_($* (#,##0.00);_($* "-"??_);_(@_))")},
        {45, QStringLiteral("mm:ss")},
    };
    for (const auto& [number, text] : formats) {
        TRecordBuffer b;
        FORMAT(b, static_cast<std::uint16_t>(number), text);
        ASSERT_EQ(g[p].id, 0x041E);
        EXPECT_EQ(g[p].hex(), hexOf(b.data(), static_cast<size_t>(b.size()))) << number;
        ++p;
    }

    const char* xfs[] = {
        "00 00 00 00 F5 FF 20 00 00 00 00 00 00 00 00 00 00 00 C0 20",
        "01 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20",
        "01 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20",
        "02 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20",
        "02 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20",
    };
    const int xfCount = wb.Formats().Count();
    // 21 built-in XFs plus the seven cell formats that fill's combinations of fonts, fills and
    // alignments produce.
    EXPECT_EQ(xfCount, 21 + 7);
    for (int i = 0; i < xfCount; ++i, ++p) {
        ASSERT_EQ(g[p].id, 0x00E0) << i;
        std::string want;
        // XFs 0..15 come from fixed literals; 16..20 share one literal apart from a single byte,
        // taken in turn from a five-byte string indexed by i-16; XFs from 21 on are compared with
        // the writer's own image of each format, so for those only position and count are checked.
        if (i < 5)
            want = xfs[i];
        else if (i < 15)
            want = "00 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20";
        else if (i == 15)
            want = "00 00 00 00 01 00 20 00 00 00 00 00 00 00 00 00 00 00 C0 20";
        else if (i < 21)
            want = "00 00 " +
                   hexOf(std::vector<std::uint8_t>{std::uint8_t("\x2A\x2B\x2C\x2D\x09"[i - 16])}) +
                   " 00 F5 FF 20 00 00 00 00 00 00 00 00 00 00 00 C0 20";
        else
            want = hexOf(wb.Formats().Item(i).XFImage().data(), 20);
        EXPECT_EQ(g[p].hex(), want) << i;
    }
    // The board format with the blue font and the pale sky fill.
    bool boardFormat = false;
    // The board format may sit at any user index, so the matches are ORed over all of them.
    for (int i = 21; i < xfCount; ++i)
        boardFormat |= hexOf(wb.Formats().Item(i).XFImage().data(), 20) ==
                       "05 00 00 00 01 00 12 00 00 70 11 11 97 0B 97 0B 00 04 AC 04";
    EXPECT_TRUE(boardFormat);

    // Six STYLE records in a fixed order, right after the XFs.
    for (const char* style : {"10 80 03 FF", "11 80 06 FF", "12 80 04 FF", "13 80 07 FF",
                              "00 80 00 FF", "14 80 05 FF"}) {
        EXPECT_EQ(g[p].id, 0x0293);
        EXPECT_EQ(g[p].hex(), style);
        ++p;
    }
    const char* names[] = {"06 01 4D 00 61 00 6C 00 76 00 6F 00 72 00",
                           "06 01 50 00 75 00 7A 00 7A 00 6C 00 65 00",
                           "07 01 53 00 6F 00 6C 00 75 00 E7 00 E3 00 6F 00"};
    // Each BOUNDSHEET's first dword must equal the stream offset of the matching sheet's opening
    // record. substr(12) skips those four bytes, at three hex characters each, and compares the
    // rest with the name.
    for (int s = 0; s < 3; ++s, ++p) {
        ASSERT_EQ(g[p].id, 0x0085);
        // Each BOUNDSHEET points at its sheet's BOF.
        EXPECT_EQ(dword(g[p].body, 0), std::uint32_t(subs[s + 1].front().offset)) << s;
        EXPECT_EQ(g[p].hex().substr(12), "00 00 " + std::string(names[s])) << s;
    }
    EXPECT_EQ(g[p].id, 0x008C);
    EXPECT_EQ(g[p++].hex(), "01 00 2E 00");
    EXPECT_EQ(g[p].id, 0x01C1);
    EXPECT_EQ(g[p++].hex(), "C1 01 00 00 FF FF FF 00");
    ASSERT_EQ(g[p].id, 0x00FC);
    // Total strings: every text cell of the workbook; unique: the table's entries.
    const int textCells = wb.Sheets().StringCellCount();
    // The count is 3 title texts plus 2 captions on each of 2 sheets, plus one empty text for each
    // non-given puzzle cell: 54 per board, because the solution sheet's texts are overwritten by
    // numbers. That makes 7 + 108 = 115.
    int expectedText = 3 + 2 * 2;
    for (int n = 1; n <= 2; ++n)
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 9; ++j)
                expectedText += given(i, j, n) ? 0 : 1;
    EXPECT_EQ(textCells, expectedText);
    EXPECT_EQ(dword(g[p].body, 0), std::uint32_t(expectedText));
    // The second dword is the unique count, which must match the writer's shared table.
    EXPECT_EQ(dword(g[p].body, 4), std::uint32_t(wb.Sheets().SST().Count()));
    EXPECT_EQ(wb.Sheets().SST().Count(), 6); // "", 2 captions, 3 title texts
    ++p;
    ASSERT_EQ(g[p].id, 0x00FF);
    EXPECT_EQ(g[p].body.size(), 2 + 8);
    // The 10-byte record after the string table holds at offset 2 the table's offset plus 12: 4
    // header bytes plus the two 4-byte counts read above.
    EXPECT_EQ(dword(g[p].body, 2), std::uint32_t(g[p - 1].offset + 12));
    ++p;
    ASSERT_EQ(g[p].id, 0x000A);
    // EOF must be the last record of the globals.
    EXPECT_EQ(p + 1, g.size());
}

// What each worksheet substream holds, with its fixed records byte for byte.
TEST_F(ProgramWorkbook, WorksheetSubstreams) {
    fill(2);
    const auto subs = substreamsOf(test::readWorkbookStream(write()));
    ASSERT_EQ(subs.size(), 4u);
    // The header text is given literally, while the footer bytes come from the HEADER_FOOTER
    // helper applied to the same notice that SetUp sets.
    const std::string header =
        "0D 00 01 4D 00 61 00 6C 00 76 00 6F 00 72 00 20 00 53 00 75 00 64 00 "
        "6F 00 6B 00 75 00";
    TRecordBuffer footer;
    HEADER_FOOTER(footer, Notice);
    const std::string margin = "4D 26 93 C9 64 32 E9 3F";

    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE("sheet " + std::to_string(s));
        const auto& w = subs[s + 1];
        std::vector<std::pair<int, std::string>> want = {
            {0x0809, "00 06 10 00 AF 18 CD 07 C9 80 00 00 06 01 00 00"},
            {0x000D, "01 00"},
            {0x000C, "00 00"},
            {0x000F, "01 00"},
            {0x0011, "00 00"},
            {0x0010, "FC A9 F1 D2 4D 62 50 3F"},
            {0x005F, "00 00"},
            {0x002B, "00 00"},
            {0x002A, "00 00"},
            {0x0082, "01 00"},
            {0x0080, "00 00 00 00 00 00 00 00"},
            {0x0225, "00 00 FF 00"},
            {0x0081, "C1 04"},
            {0x0014, header},
            {0x0015, hexOf(footer.data(), static_cast<size_t>(footer.size()))},
        };
        // Margin records appear only on the board sheets, since fill sets margins there and
        // nowhere else.
        if (s > 0)
            for (int id : {0x0026, 0x0027, 0x0028, 0x0029})
                want.push_back({id, margin});
        want.push_back({0x0083, "01 00"});
        want.push_back({0x0084, "00 00"});
        // The single differing byte separates the title sheet from the board sheets, which fill
        // gives different print settings.
        want.push_back({0x00A1, std::string("09 00 ") + (s ? "8C" : "64") +
                                    " 00 01 00 01 00 01 00 02 00 00 00 00 00 "
                                    "00 00 00 00 00 00 E0 3F 00 00 00 00 00 00 E0 3F 00 00"});
        want.push_back({0x0012, "00 00"});
        want.push_back({0x0055, "08 00"});
        // The one column run that fill sets, columns 0..10, gives each board sheet a single
        // COLINFO record.
        if (s > 0)
            want.push_back({0x007D, "00 00 0A 00 00 05 0F 00 00 00 00 00"});
        // DIMENSIONS stands before the cell table.
        want.push_back({0x0200, s == 0 ? "03 00 00 00 08 00 00 00 01 00 02 00 00 00"
                                       : "00 00 00 00 14 00 00 00 01 00 0A 00 00 00"});
        if (s > 0) {
            for (int r = 0; r <= 20; ++r) {
                TRecordBuffer b;
                // One ROW record for each row given a height in fill, all 21 of them, built by the
                // writer's helper and compared on their first 16 bytes.
                ROW(b, std::uint16_t(r), 512, 0x0040, 15);
                want.push_back({0x0208, hexOf(b.data(), 16)});
            }
        }
        ASSERT_GT(w.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(w[i].id, want[i].first) << i;
            EXPECT_EQ(w[i].hex(), want[i].second) << i;
        }
        // The tail: WINDOW2, SELECTION, EOF.
        const size_t n = w.size();
        EXPECT_EQ(w[n - 3].id, 0x023E);
        EXPECT_EQ(w[n - 3].hex(), std::string(s == 0 ? "B4 06" : "B6 04") +
                                      " 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00");
        EXPECT_EQ(w[n - 2].id, 0x001D);
        EXPECT_EQ(w[n - 2].hex(), "03 01 00 01 00 00 00 01 00 01 00 01 00 01 01");
        EXPECT_EQ(w[n - 1].id, 0x000A);

        // Only cell records between the last ROW and WINDOW2.
        std::vector<Record> cells(w.begin() + static_cast<long>(want.size()), w.end() - 3);
        for (const Record& r : cells)
            EXPECT_TRUE(r.id == 0x00FD || r.id == 0x027E || r.id == 0x00BD) << r.id;
        if (s == 0) {
            // Three text cells, at rows 3, 5 and 7 of column 1, in that order; the first four
            // bytes are the row and the column.
            ASSERT_EQ(cells.size(), 3u);
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(cells[k].id, 0x00FD);
                EXPECT_EQ(cells[k].hex().substr(0, 11), (k == 0   ? "03 00 01 00"
                                                         : k == 1 ? "05 00 01 00"
                                                                  : "07 00 01 00"));
            }
        }
        if (s == 1) {
            // Givens as numbers, every other board cell the empty text (entry 0),
            // each row's records in column order.
            std::map<std::pair<int, int>, std::string> got;
            int lastKey = -1;
            auto put = [&](int row, int col, const std::string& v) {
                // Key row*256+col orders cells by row and then column, since columns stay below
                // 256; the strict check also catches two records for one cell.
                EXPECT_GT(row * 256 + col, lastKey) << row << " " << col;
                lastKey = row * 256 + col;
                got[{row, col}] = v;
            };
            for (const Record& r : cells) {
                const int row = static_cast<std::uint8_t>(r.body[0]) |
                                (static_cast<std::uint8_t>(r.body[1]) << 8);
                const int col = static_cast<std::uint8_t>(r.body[2]);
                // 0x00FD holds a shared-string index at offset 6 and 0x027E an RK value at offset
                // 6. 0x00BD holds 4 bytes of row and first column, then 6 bytes per cell (2 format
                // bytes and a 4-byte RK), then 2 trailing bytes, so nine cells give 4 + 54 + 2 =
                // 60 bytes and (60-6)/6 = 9.
                if (r.id == 0x00FD)
                    put(row, col, "sst " + std::to_string(dword(r.body, 6)));
                else if (r.id == 0x027E)
                    put(row, col, std::to_string(int(RkDecode(dword(r.body, 6)))));
                else
                    for (int k = 0; k < (r.body.size() - 6) / 6; ++k)
                        put(row, col + k,
                            std::to_string(int(RkDecode(dword(r.body, 4 + 6 * k + 2)))));
            }
            for (int n = 1; n <= 2; ++n)
                for (int i = 0; i < 9; ++i)
                    for (int j = 0; j < 9; ++j)
                        EXPECT_EQ((got[std::make_pair(10 * (n - 1) + j, i + 1)]),
                                  (given(i, j, n) ? std::to_string(digit(i, j, n)) : "sst 0"))
                            << n << " " << i << " " << j;
            // 2 boards of 81 cells plus the two caption texts.
            EXPECT_EQ(got.size(), 2u * 81 + 2);
        }
        if (s == 2) {
            // Per board row one MULRK of nine digits, then the caption.
            int mulrk = 0;
            for (const Record& r : cells) {
                if (r.id != 0x00BD)
                    continue;
                ++mulrk;
                EXPECT_EQ(r.body.size(), 6 + 6 * 9);
                // Only the low row byte is read, which is enough for the 20 rows of fill(2).
                // Example: row 13 gives n = 2 and j = 3.
                const int row = static_cast<std::uint8_t>(r.body[0]);
                const int n = row / 10 + 1, j = row % 10;
                for (int i = 0; i < 9; ++i) {
                    const std::uint32_t rk = dword(r.body, 4 + 6 * i + 2);
                    EXPECT_EQ(RkDecode(rk), digit(i, j, n)) << row << " " << i;
                }
            }
            // One run per board row: 9 rows times 2 puzzles.
            EXPECT_EQ(mulrk, 18);
        }
    }
}

// fill(3) gives the puzzle sheet 30 rows (three blocks of ten) and 10 columns (0 through 9). The
// script recomputes digit and given in Python, so the values are checked against the formulas, not
// against the writer. A height of 280 is 14 points in twentieths of a point, the unit xlrd
// reports.
TEST_F(ProgramWorkbook, IndependentReaderSeesTheSheetsAndValues) {
    MALVOR_NEED_READER(test::havePythonModule(QStringLiteral("xlrd")), "python3-xlrd");
    fill(3);
    const QString path = write();
    const QString script = QStringLiteral(R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
assert book.sheet_names() == ['Malvor', 'Puzzle', 'Solução'], book.sheet_names()
title, puzzle, solution = book.sheets()
assert (title.nrows, title.ncols) == (8, 2), (title.nrows, title.ncols)
assert title.cell_value(3, 1) == 'Malvor SuDoKu'
assert title.cell_value(7, 1) == ' https://www.malvor.example'
assert (puzzle.nrows, puzzle.ncols) == (30, 10), (puzzle.nrows, puzzle.ncols)
for n in range(1, 4):
    R = 10 * (n - 1)
    assert solution.cell_value(R + 9, 1) == 'Puzzle %d (médio)' % n
    for i in range(9):
        for j in range(9):
            d = (i + 3 * (j % 3) + j // 3 + n) % 9 + 1
            assert solution.cell_value(R + j, i + 1) == d
            g = (i * 2 + j + n) % 3 == 0
            assert puzzle.cell_value(R + j, i + 1) == (d if g else ''), (n, i, j)
xf = book.xf_list[solution.cell_xf_index(0, 1)]
font = book.font_list[xf.font_index]
assert (font.name, font.weight, font.height, font.colour_index) == ("Courier New", 700, 280, 8), (font.name, font.weight, font.height, font.colour_index)
assert puzzle.rowinfo_map[0].height == 512
assert puzzle.colinfo_map[1].width == 1280
print('ok')
)");
    const auto result = test::runPython(script, {path});
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

// The largest batch, through a second independent reader: every digit of
// every solution and every puzzle cell comes back.
TEST_F(ProgramWorkbook, HundredPuzzlesReadBackInGnumeric) {
    MALVOR_NEED_READER(test::haveSsconvert(), "ssconvert");
    // ssconvert's -S writes one CSV file per sheet and puts the sheet index where %n stands; the
    // wait allows 120 seconds.
    fill(100);
    const QString path = write();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(test::Ssconvert,
                  {QStringLiteral("-S"), path, dir.filePath(QStringLiteral("sheet%n.csv"))});
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAll().toStdString();

    // Strips every quote and drops empty lines, so the puzzle and solution files become exactly 10
    // lines per puzzle and line R+j lines up with sheet row R+j.
    auto lines = [&](int n) {
        QFile f(dir.filePath(QStringLiteral("sheet%1.csv").arg(n)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
        // Quotes removed: texts with spaces come quoted.
        return QString::fromUtf8(f.readAll())
            .remove(QLatin1Char('"'))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    // Lines start at the first used column; empty rows are left out here.
    EXPECT_EQ(lines(0), (QStringList{QStringLiteral("Malvor SuDoKu"), Notice,
                                     QStringLiteral(" https://www.malvor.example")}));
    const QStringList puzzle = lines(1);
    const QStringList solution = lines(2);
    // 100 puzzles times 10 rows; the extra row 1000, which has a height but no cells, gives no
    // line.
    ASSERT_EQ(puzzle.size(), 1000);
    ASSERT_EQ(solution.size(), 1000);
    for (int n = 1; n <= 100; ++n) {
        const int R = 10 * (n - 1);
        for (int j = 0; j < 9; ++j) {
            QString p, q;
            for (int i = 0; i < 9; ++i) {
                const QString d = QString::number(digit(i, j, n));
                // An empty text exports as an empty field, so a puzzle line keeps all eight commas
                // with blanks where non-givens were.
                p += (given(i, j, n) ? d : QString()) + (i < 8 ? QStringLiteral(",") : QString());
                q += d + (i < 8 ? QStringLiteral(",") : QString());
            }
            EXPECT_EQ(puzzle[R + j], p) << n << " " << j;
            EXPECT_EQ(solution[R + j], q) << n << " " << j;
        }
        // Eight trailing commas, because the exported rows span columns 1..9 and the caption fills
        // only the first of them.
        const QString caption = QStringLiteral("Puzzle %1 (médio),,,,,,,,").arg(n);
        EXPECT_EQ(puzzle[R + 9], caption);
        EXPECT_EQ(solution[R + 9], caption);
    }
}

// The record counts kept in storage must not grow between writes, so writing does not add its
// default records a second time; both streams must match body for body.
TEST_F(ProgramWorkbook, ASecondWriteGivesTheSameGlobalsWithoutAddingDefaults) {
    fill(1);
    const auto first = substreamsOf(test::readWorkbookStream(write()));
    const int globalsCount = wb.Storage().count();
    const auto second = substreamsOf(test::readWorkbookStream(write()));
    EXPECT_EQ(wb.Storage().count(), globalsCount);
    // After both writes the title sheet's storage holds 28 entries.
    EXPECT_EQ(sheet(0).Storage().count(), 28);
    ASSERT_EQ(first.size(), second.size());
    for (size_t s = 0; s < first.size(); ++s) {
        ASSERT_EQ(first[s].size(), second[s].size()) << s;
        for (size_t i = 0; i < first[s].size(); ++i)
            EXPECT_EQ(first[s][i].body, second[s][i].body) << s << " " << i;
    }
}

TEST_F(ProgramWorkbook, AFailedWriteLeavesNoFileAndTheOldWorkbookUntouched) {
    fill(1);
    const QString path = write();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    // A FORMAT record too long for any record fails inside the globals.
    wb.Formats().NumberFormats().Add(QString(5000, QLatin1Char('0')));
    try {
        write();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error on writing record # 17\rRecord too long");
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();
    // Only the first file may remain, with hidden files counted too, so a failed write leaves no
    // partial or side file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("lote.xls")});
}

TEST_F(ProgramWorkbook, AFolderThatCannotBeWrittenIsReported) {
    fill(1);
    for (const QString& name :
         {QStringLiteral("missing/lote.xls"), QStringLiteral("lote.xls/x.xls")}) {
        // The second path needs lote.xls to exist as a regular file, so that its parent is not a
        // directory; the first path has no parent folder at all.
        if (name.startsWith(QStringLiteral("lote.xls")))
            write(); // now lote.xls is a regular file
        EXPECT_THROW(write(name), std::runtime_error) << name.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(name)));
    }
    // An empty filename is rejected with its own message rather than a file error.
    wb.SetFilename(QString());
    try {
        wb.Write();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Filename is missing");
    }
}

// Sheets the program never makes, for what the writer derives from the model.
class SmallWorkbook : public ::testing::Test {
protected:
    TXLSWorkbook wb;
    QTemporaryDir dir;

    // Always writes to small.xls in the temporary directory and returns the substreams read back
    // from it.
    std::vector<std::vector<Record>> write() {
        wb.SetFilename(dir.filePath(QStringLiteral("small.xls")));
        wb.Write();
        return substreamsOf(test::readWorkbookStream(wb.Filename()));
    }
    // nth counts only matching records from zero, so find(w, id, 1) is the second record with that
    // id; it gives nullptr when there are fewer.
    static const Record* find(const std::vector<Record>& w, int id, int nth = 0) {
        for (const Record& r : w)
            if (r.id == id && nth-- == 0)
                return &r;
        return nullptr;
    }
};

// A workbook stream under 4096 bytes lives in the compound document's mini
// stream; both independent readers must find it there.
class SmallWorkbookInTheMiniStream : public SmallWorkbook {
protected:
    // The sheet holds a number at column 1, row 1 and a text at column 2, row 1; the assertion
    // keeps the stream below 4096 bytes, so the tests built on this fixture exercise the
    // mini-stream path.
    void SetUp() override {
        TSheet* s = wb.Sheets().Add(QStringLiteral("Small"));
        s->SetCellNumber(1, 1, 5);
        s->SetCellText(2, 1, u"cinco");
        write();
        ASSERT_LT(test::readWorkbookStream(wb.Filename()).size(), 4096);
    }
};

TEST_F(SmallWorkbookInTheMiniStream, OpensInXlrd) {
    MALVOR_NEED_READER(test::havePythonModule(QStringLiteral("xlrd")), "python3-xlrd");
    // Cells in row 1 up to column 2 give 2 rows and 3 columns.
    const auto result = test::runPython(QStringLiteral(R"(
import sys, xlrd
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_name('Small')
assert (sheet.nrows, sheet.ncols) == (2, 3), (sheet.nrows, sheet.ncols)
assert sheet.cell_value(1, 1) == 5 and sheet.cell_value(1, 2) == 'cinco'
)"),
                                        {wb.Filename()});
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
}

TEST_F(SmallWorkbookInTheMiniStream, OpensInGnumeric) {
    MALVOR_NEED_READER(test::haveSsconvert(), "ssconvert");
    const QString csv = dir.filePath(QStringLiteral("small.csv"));
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(test::Ssconvert, {wb.Filename(), csv});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // trimmed() drops the blank line for the empty row 0 and the final newline, leaving the one
    // used row starting at its first used column.
    EXPECT_EQ(f.readAll().trimmed(), QByteArray("5,cinco"));
}

TEST_F(SmallWorkbook, DimensionsFollowTheCells) {
    TSheet* empty = wb.Sheets().Add(QStringLiteral("Empty"));
    TSheet* a1 = wb.Sheets().Add(QStringLiteral("A1"));
    TSheet* colA = wb.Sheets().Add(QStringLiteral("ColumnA"));
    TSheet* rowsOnly = wb.Sheets().Add(QStringLiteral("Rows"));
    a1->SetCellNumber(0, 0, 1);
    colA->SetCellNumber(0, 4, 1);
    // 70000 % 65536 is 4464, so column A uses rows 4 and 4464 and its row bound is 4465.
    colA->SetCellText(0, 70000 % 65536, u"x");
    rowsOnly->Rows().SetRowHeight(2, 3, 400);
    (void)empty;
    const auto subs = write();
    ASSERT_EQ(subs.size(), 5u);
    // Sheet 1, with no cells, gives all zeros; A1 alone gives bounds 0 to 1 for rows and for
    // columns.
    EXPECT_EQ(find(subs[1], 0x0200)->hex(), "00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(find(subs[2], 0x0200)->hex(), "00 00 00 00 01 00 00 00 00 00 01 00 00 00");
    EXPECT_EQ(find(subs[3], 0x0200)->hex(), "04 00 00 00 71 11 00 00 00 00 01 00 00 00");
    // Row objects without cells still give ROW records; no cells, zero dimensions.
    EXPECT_EQ(find(subs[4], 0x0200)->hex(), "00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    // SetRowHeight(2, 3, ...) covers two rows, so exactly two ROW records appear even though the
    // dimensions stay zero.
    EXPECT_EQ(find(subs[4], 0x0208)->hex(), "02 00 00 00 00 00 90 01 00 00 00 00 40 00 0F 00");
    EXPECT_NE(find(subs[4], 0x0208, 1), nullptr);
    EXPECT_EQ(find(subs[4], 0x0208, 2), nullptr);
    // One sheet selected; TABID counts four.
    EXPECT_EQ(find(subs[1], 0x023E)->hex().substr(0, 5), "B6 06");
    EXPECT_EQ(find(subs[2], 0x023E)->hex().substr(0, 5), "B6 04");
    // One entry for each of the four sheets.
    EXPECT_EQ(find(subs[0], 0x013D)->hex(), "01 00 02 00 03 00 04 00");
}

TEST_F(SmallWorkbook, OneSheetMarginsHeadersAndColumnRuns) {
    TSheet* s = wb.Sheets().Add(QStringLiteral("Only"));
    TPrintSettings& p = s->PrintSettings();
    p.SetMarginLeft(0);
    p.SetMarginTop(1.25);
    s->Columns().SetColumnWidth(0, 3, 1000);
    s->Columns().SetColumnWidth(4, 4, 2000);
    s->Columns().SetColumnWidth(5, 6, 1000);
    s->Columns().SetColumnWidth(200, 255, 3000);
    s->Rows().SetRowHeight(1, 1, 300);
    s->SetCellNumber(1, 1, 5);
    const auto subs = write();
    ASSERT_EQ(subs.size(), 2u);
    const auto& w = subs[1];
    EXPECT_EQ(find(subs[0], 0x013D)->hex(), "01 00");
    // A single sheet gives one TABID entry and no second BOUNDSHEET.
    EXPECT_EQ(find(subs[0], 0x0085, 1), nullptr);
    // Only the built-in fonts and formats: four FONT records (no font 4),
    // five FORMAT, 21 XF and six STYLE records.
    for (auto [id, count] : {std::pair{0x0031, 4}, {0x041E, 5}, {0x00E0, 21}, {0x0293, 6}}) {
        // The nth-minus-one record must exist and the nth must not, which pins each count exactly.
        EXPECT_NE(find(subs[0], id, count - 1), nullptr) << id;
        EXPECT_EQ(find(subs[0], id, count), nullptr) << id;
    }
    // Empty header and footer texts still give their records, empty.
    EXPECT_EQ(find(w, 0x0014)->body.size(), 0);
    EXPECT_EQ(find(w, 0x0015)->body.size(), 0);
    // A margin of 0 is written, one left unset is not.
    EXPECT_EQ(find(w, 0x0026)->hex(), "00 00 00 00 00 00 00 00");
    EXPECT_EQ(find(w, 0x0027), nullptr);
    EXPECT_EQ(find(w, 0x0028)->hex(), "00 00 00 00 00 00 F4 3F");
    EXPECT_EQ(find(w, 0x0029), nullptr);
    const char* runs[] = {
        "00 00 03 00 E8 03 0F 00 00 00 00 00", "04 00 04 00 D0 07 0F 00 00 00 00 00",
        "05 00 06 00 E8 03 0F 00 00 00 00 00", "C8 00 FF 00 B8 0B 0F 00 00 00 00 00"};
    // Each SetColumnWidth call gives its own run, including the 200..255 range at the column
    // limit.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(find(w, 0x007D, i)->hex(), runs[i]);
    EXPECT_EQ(find(w, 0x007D, 4), nullptr);
    // Settings come before DIMENSIONS, which comes before WINDOW2.
    std::vector<int> order;
    for (const Record& r : w)
        order.push_back(r.id);
    const auto at = [&](int id) {
        return std::find(order.begin(), order.end(), id) - order.begin();
    };
    // Record order: column runs, then DIMENSIONS, ROW, the RK cell, WINDOW2, and EOF last.
    EXPECT_LT(at(0x007D), at(0x0200));
    EXPECT_LT(at(0x0200), at(0x0208));
    EXPECT_LT(at(0x0208), at(0x027E));
    EXPECT_LT(at(0x027E), at(0x023E));
    EXPECT_EQ(order.back(), 0x000A);
}

} // namespace
} // namespace malvor
