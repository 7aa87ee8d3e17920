/*
 * Checks the workbook record writers byte for byte: the RK form of numbers, the fixed bodies of
 * global and sheet records, the record buffer's size limit, which cell records a run of cells
 * becomes, and how the shared string table splits into SST, CONTINUE and EXTSST records. Single
 * records are built in a TRecordBuffer and compared as spaced uppercase hex from hexOf. Cell and
 * string tests write into an in-memory TXLSStream and walk it record by record, each record being
 * a little-endian 2-byte id, a 2-byte body length and then the body.
 */
#include "workbook/BiffRecords.h"

#include "tests/workbook/ByteHex.h"
#include "workbook/CellRecordWriter.h"
#include "workbook/SSTWriter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace malvor {
namespace {

using test::hexOf;

// The tests expect each writer call to leave only its own body in the buffer, so the same buffer
// is reused from record to record.
std::string bodyHex(const TRecordBuffer& b) {
    return hexOf(b.data(), static_cast<size_t>(b.size()));
}

// An RK value is 32 bits: bit 0 means divide by 100, bit 1 means a 30-bit signed integer in the
// upper bits, and otherwise the upper 30 bits are the top of an IEEE double whose low 34 bits must
// be zero. For example 123456789 is 0x075BCD15, and shifted left twice with bit 1 set it gives
// 0x1D6F3456.
TEST(RkValue, FormsInTheirOrderOfPreference) {
    struct Case {
        double x;
        std::optional<std::uint32_t> rk;
    };
    // -536870913 is one below the smallest 30-bit integer and its double has low bits set, so
    // neither form fits; 1e10 and 1.5e-310 likewise have low mantissa bits set.
    const Case cases[] = {
        {0.0, 0x00000000u},
        {0.5, 0x3FE00000u},
        {1.23, 0x405EC001u},      // floating form of 123, divided by 100
        {123456789, 0x1D6F3456u}, // integer form
        {-1, 0xBFF00000u},        // floating before integer
        {-536870913, std::nullopt},
        {1e10, std::nullopt},
        {0.1, 0x40240001u},
        {1.5e-310, std::nullopt},
        // 5 / 100 is 0.05, not this neighbour of it: no form rather than another number.
        {std::nextafter(0.05, 0.0), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RkValue(c.x), c.rk) << c.x;
        if (c.rk) {
            // Each form is checked to decode back to exactly the same double, so a value is taken
            // only when nothing is lost.
            EXPECT_EQ(RkDecode(*c.rk), c.x);
        }
    }
    // The board's digits, all in floating form.
    const std::uint32_t digits[] = {0x3FF00000, 0x40000000, 0x40080000, 0x40100000, 0x40140000,
                                    0x40180000, 0x401C0000, 0x40200000, 0x40220000};
    // Small integers are exact in the upper half of a double, for instance 3.0 is
    // 0x4008000000000000, so the floating form is chosen for each of them.
    for (int d = 1; d <= 9; ++d)
        EXPECT_EQ(RkValue(d), digits[d - 1]) << d;
    // Integer forms, plain and divided by 100.
    EXPECT_EQ(RkValue(-123456789), 0xE290CBAEu);
    // 123456.79 times 100 is 12345679, stored as an integer with both low bits set.
    EXPECT_EQ(RkValue(123456.79), (12345679u << 2) + 3);
}

TEST(GlobalsRecords, FixedBodies) {
    TRecordBuffer b;
    struct Case {
        std::uint16_t number;
        const char* text;
        const char* body;
    };
    const Case formats[] = {
        {9, "0%", "09 00 02 00 01 30 00 25 00"},
        {45, "mm:ss", "2D 00 05 00 01 6D 00 6D 00 3A 00 73 00 73 00"},
    };
    // A FORMAT body is the index, a 2-byte character count, a flag byte of 1 and then UTF-16
    // characters: "0%" is 09 00, 02 00, 01, 30 00 25 00.
    for (const Case& c : formats) {
        FORMAT(b, c.number, QString::fromLatin1(c.text));
        EXPECT_EQ(bodyHex(b), c.body);
    }
    FORMAT(b, 42, QStringLiteral(R"(_($* #,##0_);_($* (#,##0);_($* "-"_);_(@_))"));
    // Five header bytes plus two bytes for each of the 42 characters gives 89.
    EXPECT_EQ(b.size(), 5 + 2 * 42);

    // Each STYLE body is the XF index with 0x8000 set, the style number and FF, so XF 16 with
    // style 3 is 10 80 03 FF.
    const std::pair<int, int> styles[] = {{16, 3}, {17, 6}, {18, 4}, {19, 7}, {0, 0}, {20, 5}};
    std::string all;
    for (auto [xf, style] : styles) {
        STYLE(b, static_cast<std::uint16_t>(xf), static_cast<std::uint8_t>(style));
        all += (all.empty() ? "" : " | ") + bodyHex(b);
    }
    EXPECT_EQ(all,
              "10 80 03 FF | 11 80 06 FF | 12 80 04 FF | 13 80 07 FF | 00 80 00 FF | 14 80 05 FF");

    // TABID lists the sheet numbers from 1 up to the count, one little-endian word each.
    TABID(b, 3);
    EXPECT_EQ(bodyHex(b), "01 00 02 00 03 00");
    TABID(b, 1);
    EXPECT_EQ(bodyHex(b), "01 00");

    // The offset 0x1234 is written low byte first, followed by two zero bytes, the length 7, the
    // flag 01 and the name in UTF-16, where ç is E7 00 and ã is E3 00.
    BOUNDSHEET(b, 0x1234, false, QStringLiteral("Solução"));
    EXPECT_EQ(bodyHex(b), "34 12 00 00 00 00 07 01 53 00 6F 00 6C 00 75 00 E7 00 E3 00 6F 00");

    TFontRecordData font;
    font.name = QStringLiteral("Arial");
    // With only the name set, the height is C8 00 (200) and 400 appears as 90 01.
    FONT(b, font);
    EXPECT_EQ(bodyHex(b),
              "C8 00 00 00 08 00 90 01 00 00 00 02 00 00 05 01 41 00 72 00 69 00 61 00 6C 00");
    TFontRecordData courier{280, true, true, 12, true,
                            2,   0x22, 2,    1,  QStringLiteral("Courier New")};
    FONT(b, courier);
    // Only the first 16 bytes are compared, 47 hex characters with the spaces between them; 280
    // becomes 18 01 and 700 becomes BC 02.
    EXPECT_EQ(bodyHex(b).substr(0, 47), "18 01 0A 00 0C 00 BC 02 02 00 22 02 01 00 0B 01");
    // 16 fixed bytes plus 22 for the 11 UTF-16 characters of the name.
    EXPECT_EQ(b.size(), 16 + 22);

    std::array<std::uint8_t, 20> image{};
    for (int i = 0; i < 20; ++i)
        image[i] = static_cast<std::uint8_t>(i);
    // The 20 bytes of the image come out verbatim and in order.
    XF(b, image);
    EXPECT_EQ(bodyHex(b), "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13");
}

TEST(SheetRecords, FixedBodies) {
    TRecordBuffer b;
    // An empty text gives an empty body, not a zero length.
    HEADER_FOOTER(b, QString());
    EXPECT_EQ(b.size(), 0);
    HEADER_FOOTER(b, QStringLiteral("Malvor Sudoku"));
    EXPECT_EQ(
        bodyHex(b),
        "0D 00 01 4D 00 61 00 6C 00 76 00 6F 00 72 00 20 00 53 00 75 00 64 00 6F 00 6B 00 75 00");
    // Two centimetres in inches, 0.7874..., written as an 8-byte little-endian double.
    MARGIN(b, 2.0 * 100 / 254);
    EXPECT_EQ(bodyHex(b), "4D 26 93 C9 64 32 E9 3F");
    COLINFO(b, 0, 10, 1280, 15, 0);
    EXPECT_EQ(bodyHex(b), "00 00 0A 00 00 05 0F 00 00 00 00 00");
    ROW(b, 7, 512, 0x0040, 15);
    EXPECT_EQ(bodyHex(b), "07 00 00 00 00 00 00 02 00 00 00 00 40 00 0F 00");
    // 1e10 has no RK form, so NUMBER carries the full 8-byte double after row, column and XF.
    NUMBER(b, 1, 2, 15, 1e10);
    EXPECT_EQ(bodyHex(b), "01 00 02 00 0F 00 00 00 00 20 5F A0 02 42");
    // The string index 70000 is 0x11170 and takes four bytes, 70 11 01 00.
    LABELSST(b, 3, 1, 21, 70000);
    EXPECT_EQ(bodyHex(b), "03 00 01 00 15 00 70 11 01 00");
}

TEST(RecordBuffer, RefusesBodiesLongerThanARecord) {
    TRecordBuffer b;
    const std::vector<char> full(MaxRecordData, 'x');
    // The body is filled to MaxRecordData, so one byte more must throw.
    b.bytes(full.data(), MaxRecordData);
    EXPECT_THROW(b.u8(0), std::runtime_error);
    // 5000 UTF-16 characters are far beyond one record's body, so FORMAT throws before writing
    // them.
    EXPECT_THROW(FORMAT(b, 50, QString(5000, QLatin1Char('x'))), std::runtime_error);
}

// Cells in, records out, as "id: body" lines.
std::vector<std::string> cellRecords(const std::vector<TCellData>& cells) {
    TXLSStream s;
    s.CreateInMemory();
    TRecordBuffer b;
    TCellRecordWriter w(s, b);
    for (const TCellData& c : cells)
        w.Add(c);
    // The records are read only after Finish, and the cases rely on the last open run appearing
    // once it is called.
    w.Finish();
    std::vector<std::string> out;
    const QByteArray& bytes = s.workbookStream();
    // Each step reads the 4-byte header, prints its id as four hex digits and its body, then jumps
    // 4 + length to the next record.
    for (qsizetype p = 0; p < bytes.size();) {
        const auto* r = reinterpret_cast<const std::uint8_t*>(bytes.constData() + p);
        const int id = r[0] | (r[1] << 8);
        const int length = r[2] | (r[3] << 8);
        char name[8];
        std::snprintf(name, sizeof name, "%04X", id);
        out.push_back(std::string(name) + ": " + hexOf(r + 4, static_cast<size_t>(length)));
        p += 4 + length;
    }
    return out;
}

// 15 is the XF index these cell helpers use unless told otherwise.
TCellData num(int row, int col, double v, int xf = 15) {
    return {TCellData::Number, std::uint16_t(row), std::uint16_t(col), std::uint16_t(xf), v, 0};
}
TCellData text(int row, int col, std::uint32_t index, int xf = 15) {
    return {TCellData::Text, std::uint16_t(row), std::uint16_t(col), std::uint16_t(xf), 0, index};
}
TCellData blank(int row, int col, int xf = 15) {
    return {TCellData::Blank, std::uint16_t(row), std::uint16_t(col), std::uint16_t(xf), 0, 0};
}

TEST(CellRecords, RecordChoice) {
    struct Case {
        const char* name;
        std::vector<TCellData> cells;
        std::vector<std::string> records;
    };
    // Ids expected: 00BD MULRK, 027E RK, 0203 NUMBER, 00FD LABELSST, 0201 BLANK, 00BE MULBLANK. A
    // MULRK body is row, first column, one XF and RK pair per cell and the last column, so the
    // first case ends with 03 00 for column 3.
    const std::vector<Case> cases = {
        {"three numbers side by side make one MULRK",
         {num(0, 1, 1), num(0, 2, 2, 16), num(0, 3, 3)},
         {"00BD: 00 00 01 00 0F 00 00 00 F0 3F 10 00 00 00 00 40 0F 00 00 00 08 40 03 00"}},
        {"a gap makes the second number a NUMBER",
         {num(0, 1, 1), num(0, 3, 3)},
         {"027E: 00 00 01 00 0F 00 00 00 F0 3F",
          "0203: 00 00 03 00 0F 00 00 00 00 00 00 00 08 40"}},
        {"a text between numbers splits them",
         {num(2, 1, 1), text(2, 2, 0), num(2, 3, 9)},
         {"027E: 02 00 01 00 0F 00 00 00 F0 3F", "00FD: 02 00 02 00 0F 00 00 00 00 00",
          "027E: 02 00 03 00 0F 00 00 00 22 40"}},
        {"a new row starts a new run",
         {num(0, 8, 4), num(1, 0, 5), num(1, 1, 6)},
         {"027E: 00 00 08 00 0F 00 00 00 10 40",
          "00BD: 01 00 00 00 0F 00 00 00 14 40 0F 00 00 00 18 40 01 00"}},
        {"a number without RK form flushes the run and the next starts anew",
         {num(0, 0, 1), num(0, 1, 1e10), num(0, 2, 2), num(0, 3, 3)},
         {"027E: 00 00 00 00 0F 00 00 00 F0 3F", "0203: 00 00 01 00 0F 00 00 00 00 20 5F A0 02 42",
          "00BD: 00 00 02 00 0F 00 00 00 00 40 0F 00 00 00 08 40 03 00"}},
        {"blanks: one BLANK, a run MULBLANK, a gap or another kind ends the run",
         {blank(0, 0), blank(0, 2, 21), blank(0, 3, 22), blank(0, 4, 23), num(0, 5, 1), blank(1, 5),
          blank(2, 0)},
         {"0201: 00 00 00 00 0F 00", "00BE: 00 00 02 00 15 00 16 00 17 00 04 00",
          "027E: 00 00 05 00 0F 00 00 00 F0 3F", "0201: 01 00 05 00 0F 00",
          "0201: 02 00 00 00 0F 00"}},
        {"nothing in, nothing out", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cellRecords(c.cells), c.records) << c.name;
}

// 256 cells from column 0 to 255 fill one row with numbers.
TEST(CellRecords, AWholeRowOfNumbersIsOneMulrk) {
    std::vector<TCellData> cells;
    for (int col = 0; col < 256; ++col)
        cells.push_back(num(5, col, col));
    const auto records = cellRecords(cells);
    ASSERT_EQ(records.size(), 1u);
    // The body is 6 bytes of row and columns plus 6 per cell, 1542 bytes, each shown as 3
    // characters less the final space.
    EXPECT_EQ(records[0].size(), std::string("00BD: ").size() + (6 + 6 * 256) * 3 - 1);
}

TEST(CellRecords, CellNumbersCountABlankRunOnce) {
    TXLSStream s;
    s.CreateInMemory();
    TRecordBuffer b;
    TCellRecordWriter w(s, b);
    // Five cells are added and 3 is expected, which counting the three side-by-side blanks as one
    // accounts for.
    for (const TCellData& c : {blank(0, 0), blank(0, 1), blank(0, 2), num(0, 3, 1), text(1, 0, 0)})
        w.Add(c);
    EXPECT_EQ(w.cellNumber(), 3);
}

// SST parsing: (id, length) of each record, and the EXTSST body.
struct ParsedSST {
    std::vector<std::pair<int, int>> records;
    QByteArray bytes;
};

ParsedSST writeSST(std::uint32_t total, const std::vector<QByteArray>& strings,
                   const std::vector<std::uint8_t>& options) {
    TXLSStream s;
    s.CreateInMemory();
    // A nonzero option byte marks two bytes per character, so the character count is half the byte
    // length; with no options every entry is one byte per character.
    WriteSSTRecords(s, total, static_cast<int>(strings.size()), [&](int i) {
        const std::uint8_t option = options.empty() ? 0 : options[i];
        const int chars = option ? strings[i].size() / 2 : strings[i].size();
        return TSSTEntryData{std::uint16_t(chars), option, strings[i].constData(),
                             int(strings[i].size())};
    });
    ParsedSST out;
    out.bytes = s.workbookStream();
    // The same header walk as for cells, keeping only each record's id and length, while the raw
    // bytes are kept for offset checks.
    for (qsizetype p = 0; p < out.bytes.size();) {
        const auto* r = reinterpret_cast<const std::uint8_t*>(out.bytes.constData() + p);
        out.records.emplace_back(r[0] | (r[1] << 8), r[2] | (r[3] << 8));
        p += 4 + (r[2] | (r[3] << 8));
    }
    return out;
}

std::uint32_t dwordAt(const QByteArray& b, qsizetype p) {
    const auto* r = reinterpret_cast<const std::uint8_t*>(b.constData() + p);
    // The top byte is widened to 32 bits before shifting by 24 so that a set top bit does not
    // overflow a signed int.
    return r[0] | (r[1] << 8) | (r[2] << 16) | (std::uint32_t(r[3]) << 24);
}
int wordAt(const QByteArray& b, qsizetype p) {
    const auto* r = reinterpret_cast<const std::uint8_t*>(b.constData() + p);
    return r[0] | (r[1] << 8);
}

TEST(SSTRecords, EmptyTable) {
    const auto sst = writeSST(0, {}, {});
    // An SST of total 0 and unique 0, then an EXTSST whose body is only the bucket size 8.
    EXPECT_EQ(hexOf(sst.bytes), "FC 00 08 00 00 00 00 00 00 00 00 00 FF 00 02 00 08 00");
}

TEST(SSTRecords, SmallTableByteForByte) {
    const auto sst = writeSST(5, {QByteArray(), QByteArray("ab")}, {});
    // The empty string is header 00 00 00; the EXTSST's single bucket points at stream offset 12
    // and offset 12 within the record, counted from the record's own header.
    EXPECT_EQ(hexOf(sst.bytes), "FC 00 10 00 05 00 00 00 02 00 00 00 00 00 00 02 00 00 61 62 "
                                "FF 00 0A 00 08 00 0C 00 00 00 0C 00 00 00");
}

TEST(SSTRecords, BucketSizes) {
    // The bucket size never goes below 8 and grows only when the number of buckets, rounded up,
    // would pass 1027: 9000 / 8 rounds up to 1125, while 9000 / 9 is 1000.
    EXPECT_EQ(SSTBucketSize(0), 8);
    EXPECT_EQ(SSTBucketSize(1000), 8);
    EXPECT_EQ(SSTBucketSize(9000), 9);
    EXPECT_EQ(SSTBucketSize(8216), 8); // 1027 buckets, the most one EXTSST holds
    for (int n : {8216, 8217, 8300, 20000, 65535, 1000000}) {
        const int size = SSTBucketSize(n);
        EXPECT_LE((n + size - 1) / size, 1027) << n;
    }
}

// Strings of 1000 one-byte characters: the ninth runs past the first record.
TEST(SSTRecords, CharactersContinueAfterARepeatedOptionByte) {
    std::vector<QByteArray> strings;
    for (int i = 0; i < 10; ++i)
        strings.push_back(QByteArray(1000, char('a' + i)));
    // Each entry is a 3-byte header plus 1000 characters, so the SST body holds 8 + 8 × 1003 =
    // 8032 bytes and 192 more for the ninth.
    const auto sst = writeSST(10, strings, {});
    // SST: 8 + 8 × 1003 = 8032, then 3 + 189 characters of the ninth string.
    ASSERT_GE(sst.records.size(), 3u);
    // 8224 is the largest body allowed, and the CONTINUE carries one option byte, the 811
    // characters left and the whole tenth entry.
    EXPECT_EQ(sst.records[0], std::make_pair(0x00FC, 8224));
    EXPECT_EQ(sst.records[1], std::make_pair(0x003C, 1 + 811 + 1003));
    EXPECT_EQ(sst.records[2].first, 0x00FF);
    const qsizetype cont = 4 + 8224;
    EXPECT_EQ(sst.bytes.at(cont + 4), 0); // option byte again
    EXPECT_EQ(sst.bytes.at(cont + 5), 'i');
    // The last byte of the SST and the first character after the repeated option byte are both
    // 'i', so the string is split with nothing lost.
    EXPECT_EQ(sst.bytes.at(cont - 1), 'i');
}

// UTF-16 strings continue after a byte 1; an odd room holds back one byte
// so no character is divided.
TEST(SSTRecords, WideCharactersAreNeverDivided) {
    // 8 + 8003 used, 213 left; a one-character string leaves 209, and the
    // third string's header 206: even, so the record fills up exactly.
    std::vector<QByteArray> strings = {QByteArray(8000, 'w'), QByteArray("x"),
                                       QByteArray(1000, 'v')};
    // Options 1, 0, 1 make the first and third strings two bytes per character.
    const auto sst = writeSST(3, strings, {1, 0, 1});
    EXPECT_EQ(sst.records[0], std::make_pair(0x00FC, 8224));
    // The CONTINUE holds the option byte and the 794 bytes that did not fit.
    EXPECT_EQ(sst.records[1], std::make_pair(0x003C, 1 + 1000 - 206));

    strings[1] = QByteArray("xy");
    const auto odd = writeSST(3, strings, {1, 0, 1});
    // Two characters leave 205 after the header, odd: 204 bytes go and the
    // record ends at 8223.
    EXPECT_EQ(odd.records[0], std::make_pair(0x00FC, 8223));
    EXPECT_EQ(odd.records[1], std::make_pair(0x003C, 1 + 1000 - 204));
    // The byte right after the CONTINUE header is the repeated option byte 1.
    EXPECT_EQ(odd.bytes.at(4 + 8223 + 4), 1);
}

// An entry that would start with 15 or fewer bytes left starts a CONTINUE,
// and a bucket that begins there points 4 bytes into it.
TEST(SSTRecords, EntryHeadersStartWithRoomAndBucketsPointAtThem) {
    // Seven strings of 1173 bytes each fill 8 + 8211 = 8219 bytes: 5 are
    // left, so entry 7 starts a CONTINUE, and entry 8 opens bucket 1 there.
    std::vector<QByteArray> strings;
    // 1170 characters plus the 3-byte header make each of these entries 1173 bytes.
    for (int i = 0; i < 7; ++i)
        strings.push_back(QByteArray(1170, 'a'));
    for (int i = 0; i < 9; ++i)
        strings.push_back(QByteArray(3, 'b'));
    // Sixteen entries with the bucket size 8 give two buckets, hence an EXTSST body of 2 + 8 × 2.
    const auto sst = writeSST(16, strings, {});
    EXPECT_EQ(sst.records[0], std::make_pair(0x00FC, 8219));
    EXPECT_EQ(sst.records[1], std::make_pair(0x003C, 9 * 6));
    ASSERT_EQ(sst.records[2], std::make_pair(0x00FF, 2 + 8 * 2));
    // The EXTSST body starts after the SST record, the CONTINUE's header and its 54 bytes, and the
    // EXTSST's own header.
    const qsizetype ext = 4 + 8219 + 4 + 54 + 4;
    EXPECT_EQ(wordAt(sst.bytes, ext), 8);
    // Bucket 0: the first entry, 12 bytes into the SST record.
    EXPECT_EQ(dwordAt(sst.bytes, ext + 2), 12u);
    EXPECT_EQ(wordAt(sst.bytes, ext + 6), 12);
    // Bucket 1: entry 8, the second entry of the CONTINUE.
    const qsizetype continueAt = 4 + 8219;
    // Entry 7 takes the first 6 bytes of the CONTINUE body, so entry 8 starts 4 + 6 bytes past the
    // CONTINUE's start.
    EXPECT_EQ(dwordAt(sst.bytes, ext + 10), std::uint32_t(continueAt + 4 + 6));
    EXPECT_EQ(wordAt(sst.bytes, ext + 14), 10);

    // With exactly 16 bytes left entry 7 still starts in the SST record.
    strings[0] = QByteArray(1159, 'a'); // 8208 used, 16 left
    const auto fits = writeSST(16, strings, {});
    EXPECT_EQ(fits.records[0].second, 8208 + 6);
}

TEST(SSTRecords, ABucketStartingAContinuePointsJustPastItsHeader) {
    std::vector<QByteArray> strings;
    for (int i = 0; i < 8; ++i)
        strings.push_back(QByteArray(1024, 'a')); // 8 + 8 × 1027 = 8224: the SST is full
    strings.push_back(QByteArray("z"));           // entry 8 opens bucket 1 in a CONTINUE
    const auto sst = writeSST(9, strings, {});
    EXPECT_EQ(sst.records[0], std::make_pair(0x00FC, 8224));
    EXPECT_EQ(sst.records[1], std::make_pair(0x003C, 4));
    const qsizetype ext = 4 + 8224 + 4 + 4 + 4;
    // Entry 8 is the first thing in the CONTINUE, so its bucket points just past the 4-byte
    // header, and 4 into the record.
    EXPECT_EQ(dwordAt(sst.bytes, ext + 10), std::uint32_t(4 + 8224 + 4));
    EXPECT_EQ(wordAt(sst.bytes, ext + 14), 4);
}

TEST(SSTRecords, ManyEntriesGiveOneBucketPerBucketSize) {
    for (int n : {1000, 9000}) {
        std::vector<QByteArray> strings(static_cast<size_t>(n), QByteArray("abcdef"));
        const auto sst = writeSST(std::uint32_t(n) * 2, strings, {});
        const auto& ext = sst.records.back();
        // Bucket size 8 gives 1000 / 8 = 125 buckets; 9000 needs size 9, giving 1000 buckets.
        const int buckets = n == 1000 ? 125 : 1000;
        EXPECT_EQ(ext, std::make_pair(0x00FF, 2 + 8 * buckets)) << n;
        // Total and unique counts head the SST.
        EXPECT_EQ(dwordAt(sst.bytes, 4), std::uint32_t(n) * 2);
        EXPECT_EQ(dwordAt(sst.bytes, 8), std::uint32_t(n));
        for (const auto& r : sst.records)
            EXPECT_LE(r.second, 8224);
        // Every bucket points at a string header: a count of 6 and option 0.
        const qsizetype at = sst.bytes.size() - (8 * buckets);
        for (int i = 0; i < buckets; ++i) {
            const std::uint32_t offset = dwordAt(sst.bytes, at + 8 * i);
            EXPECT_EQ(wordAt(sst.bytes, offset), 6) << i;
            EXPECT_EQ(sst.bytes.at(offset + 2), 0) << i;
            const int inRecord = wordAt(sst.bytes, at + 8 * i + 4);
            // Going back from the entry by its offset within the record must land on the id of an
            // SST or CONTINUE record.
            const int id = wordAt(sst.bytes, offset - inRecord);
            EXPECT_TRUE(id == 0x00FC || id == 0x003C) << i;
        }
    }
}

TEST(SSTRecords, UnknownOptionBytesAreRefused) {
    TXLSStream s;
    s.CreateInMemory();
    try {
        // The first entry is accepted and only the second, with option byte 0x4A, is expected to
        // fail, the message naming the byte in hex and the entry index 1.
        WriteSSTRecords(s, 1, 2, [](int i) {
            return TSSTEntryData{1, std::uint8_t(i ? 0x4A : 0), "a", 1};
        });
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "STT: Unhandled string type in Write (4A) # 1");
    }
}

} // namespace
} // namespace malvor
