/*
 * Tests the record writer on in-memory streams. The tests cover splitting long data into
 * continuation records, both inside the BeginContinued/EndContinued bracket and through
 * WriteSplitRecord, and seeking back to patch bytes. They also cover writing stored records,
 * refusing writes when no stream is open, and the record size limit per file version. Stream
 * contents are checked through recordsOf, which walks the 4-byte id and length headers.
 */
#include "workbook/XLSStream.h"

#include "tests/workbook/ByteHex.h"
#include "workbook/RecordStorage.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>
#include <vector>

namespace malvor {
namespace {

using test::hexOf;

// (id, length) of every record of a stream; fails when the records do not
// exactly fill it.
std::vector<std::pair<int, int>> recordsOf(const QByteArray& s) {
    // Walks the headers while at least four bytes remain; p ends past the stream end when a length
    // overruns it.
    std::vector<std::pair<int, int>> out;
    qsizetype p = 0;
    while (p + 4 <= s.size()) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(s.constData() + p);
        const int id = b[0] | (b[1] << 8);
        const int length = b[2] | (b[3] << 8);
        out.emplace_back(id, length);
        p += 4 + length;
    }
    EXPECT_EQ(p, s.size()) << "records do not fill the stream";
    return out;
}

// Bytes i*7+1 (wrapping as char) so that a chunk moved or repeated between records shows up as a
// mismatch.
std::vector<char> counting(int n) {
    std::vector<char> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[i] = static_cast<char>(i * 7 + 1);
    return v;
}

TEST(XLSStream, ContinuedModeSplitsAtTheLimitAndPatchesEachLength) {
    TXLSStream s;
    s.CreateInMemory();
    // With a limit of 4, the 10 bytes become bodies of 4, 4 and 2. The first header's length 0 is
    // patched to 4, and each later piece gets a 0x3C header.
    s.BeginContinued(4);
    s.WriteHeader(0x00EB, 0);
    const char data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Inside the bracket WriteData returns 0; outside it returns the count written.
    EXPECT_EQ(s.WriteData(data, 3), 0);
    s.WriteData(data + 3, 7);
    s.EndContinued();
    EXPECT_EQ(hexOf(s.workbookStream()), "EB 00 04 00 01 02 03 04 "
                                         "3C 00 04 00 05 06 07 08 "
                                         "3C 00 02 00 09 0A");
    // Outside the bracket data is plain again.
    EXPECT_EQ(s.WriteData(data, 2), 2);
}

TEST(XLSStream, ContinuedModeBoundariesAtTheExcel97Limit) {
    struct Case {
        std::vector<int> writes;
        std::vector<std::pair<int, int>> records;
    };
    const std::vector<Case> cases = {
        {{}, {{0x00EB, 0}}},
        {{8224}, {{0x00EB, 8224}}},
        {{8224, 1}, {{0x00EB, 8224}, {0x003C, 1}}},
        {{8225}, {{0x00EB, 8224}, {0x003C, 1}}},
        {{8000, 8000, 8000}, {{0x00EB, 8224}, {0x003C, 8224}, {0x003C, 7552}}},
        {{16448}, {{0x00EB, 8224}, {0x003C, 8224}}},
    };
    for (const Case& c : cases) {
        TXLSStream s;
        s.CreateInMemory();
        s.BeginContinued(MaxRecordData);
        s.WriteHeader(0x00EB, 0);
        std::vector<char> all;
        for (int n : c.writes) {
            const auto part = counting(n);
            s.WriteData(part.data(), n);
            all.insert(all.end(), part.begin(), part.end());
        }
        s.EndContinued();
        EXPECT_EQ(recordsOf(s.workbookStream()), c.records);
        // The data survives in order between the headers.
        QByteArray joined;
        qsizetype p = 0;
        const QByteArray& w = s.workbookStream();
        for (const auto& r : c.records) {
            joined += w.mid(p + 4, r.second);
            p += 4 + r.second;
        }
        EXPECT_EQ(joined, QByteArray(all.data(), static_cast<qsizetype>(all.size())));
    }
}

TEST(XLSStream, WriteSplitRecordBoundaries) {
    struct Case {
        int count;
        std::vector<std::pair<int, int>> records;
    };
    const std::vector<Case> cases = {
        {0, {{0x00EC, 0}}},
        {1, {{0x00EC, 1}}},
        {8224, {{0x00EC, 8224}}},
        {8225, {{0x00EC, 8224}, {0x003C, 1}}},
        {16448, {{0x00EC, 8224}, {0x003C, 8224}}},
        {16449, {{0x00EC, 8224}, {0x003C, 8224}, {0x003C, 1}}},
    };
    for (const Case& c : cases) {
        TXLSStream s;
        s.CreateInMemory();
        const auto data = counting(c.count);
        s.WriteSplitRecord(0x00EC, data.data(), c.count);
        EXPECT_EQ(recordsOf(s.workbookStream()), c.records) << c.count;
        // Each record adds a 4-byte header; for example 16449 bytes make three records, for a size
        // of 16461.
        EXPECT_EQ(s.size(), c.count + 4 * static_cast<qint64>(c.records.size()));
    }
    TXLSStream s;
    s.CreateInMemory();
    const char three[3] = {9, 8, 7};
    s.WriteSplitRecord(0x00EC, three, 3);
    EXPECT_EQ(hexOf(s.workbookStream()), "EC 00 03 00 09 08 07");
}

TEST(XLSStream, SeekAndPatchOverwriteInPlace) {
    TXLSStream s;
    s.CreateInMemory();
    s.WriteHeader(0x00FC, 0);
    const qint64 lengthField = s.StreamPosition() - 2;
    s.WriteDWord(0xAABBCCDD);
    s.WriteByte(0x11);
    // Origin 0 counts from the start, 1 from the current position and 2 from the end. The header's
    // length field is at 2, and overwriting it does not move the end.
    EXPECT_EQ(s.SeekStream(lengthField, 0), 2);
    s.WriteWord(5);
    // The end is 9 bytes in; stepping back one from there and writing replaces the byte at 8.
    EXPECT_EQ(s.SeekStream(0, 2), 9);
    EXPECT_EQ(s.SeekStream(-1, 1), 8);
    s.WriteByte(0x22);
    EXPECT_EQ(hexOf(s.workbookStream()), "FC 00 05 00 DD CC BB AA 22");

    // Writing past the end leaves zeros in the gap.
    s.SeekStream(2, 2);
    // Two past the end of 9 puts the byte at 11, so bytes 9 and 10 are zero.
    s.WriteByte(0x33);
    EXPECT_EQ(hexOf(s.workbookStream()), "FC 00 05 00 DD CC BB AA 22 00 00 33");
    EXPECT_THROW(s.SeekStream(-1, 0), std::runtime_error);
}

TEST(XLSStream, WriteStoredWritesHeaderAndBody) {
    TRecordStorageSheet sheet;
    sheet.UseDefaults();
    TXLSStream s;
    s.CreateInMemory();
    // The argument is a position in the default list: 0, 12 and 27 are the 0x0809, 0x0081 and
    // 0x000A records, each written as its header followed by its body.
    sheet.WriteStored(0, s);  // BOF
    sheet.WriteStored(12, s); // WSBOOL
    sheet.WriteStored(27, s); // EOF
    EXPECT_EQ(hexOf(s.workbookStream()),
              "09 08 10 00 00 06 10 00 AF 18 CD 07 C9 80 00 00 06 01 00 00 "
              "81 00 02 00 C1 04 0A 00 00 00");
}

TEST(XLSStream, ClosedStreamRefusesWrites) {
    TXLSStream s;
    // Writing before CreateInMemory or after CloseStream throws runtime_error.
    EXPECT_THROW(s.WriteByte(1), std::runtime_error);
    s.CloseStream(); // safe when nothing is open
    s.CreateInMemory();
    s.WriteByte(1);
    s.CloseStream();
    EXPECT_FALSE(s.isOpen());
    EXPECT_THROW(s.WriteByte(1), std::runtime_error);
}

TEST(XLSStream, MaxRecordDataFollowsTheVersion) {
    // Excel 97 allows 8224 bytes per record body; the two older versions allow 2080.
    EXPECT_EQ(MaxRecordDataFor(xvExcel97), 8224);
    EXPECT_EQ(MaxRecordDataFor(xvExcel50), 2080);
    EXPECT_EQ(MaxRecordDataFor(xvExcel21), 2080);
}

} // namespace
} // namespace malvor
