/*
 * Checks the record lists behind workbook and sheet settings. A storage holds a default list and a
 * main list; UseDefaults moves the defaults into the main list, and the setters change single
 * fields in the records already there, as little-endian bytes. The tests pin the default globals
 * and worksheet substreams byte by byte, the user-name padding, the window2 selected bit, exact
 * margin conversion, bounds on record fields, and that references to records outlive UseDefaults.
 */
#include "workbook/RecordStorage.h"

#include "tests/workbook/ByteHex.h"

#include <gtest/gtest.h>

namespace malvor {
namespace {

using test::hexOf;

// Body is spaced upper-case hex, in the form hexOf prints.
struct ExpectedRecord {
    std::uint16_t id;
    const char* body; // hex
};

// Comparing counts with ASSERT first keeps the loop from indexing past expected; SCOPED_TRACE tags
// each failure with its position.
void expectList(const TBaseRecordStorage& storage, const std::vector<ExpectedRecord>& expected) {
    ASSERT_EQ(storage.count(), static_cast<int>(expected.size()));
    for (int i = 0; i < storage.count(); ++i) {
        SCOPED_TRACE("position " + std::to_string(i));
        EXPECT_EQ(storage.at(i).id(), expected[i].id);
        EXPECT_EQ(hexOf(storage.at(i).bytes()), expected[i].body);
    }
}

// 109 spaces as hexOf would print them, with no leading space, so the string can follow "00 00 00
// ".
const std::string Spaces109 = [] {
    std::string s;
    for (int i = 0; i < 109; ++i)
        s += i ? " 20" : "20";
    return s;
}();

// A fresh storage is empty until UseDefaults; afterwards the default list has been emptied into
// the main list.
TEST(RecordStorageGlobals, DefaultListIsTheFixedGlobalsSubstream) {
    TRecordStorageGlobals globals;
    EXPECT_TRUE(globals.isEmpty());
    EXPECT_FALSE(globals.defaultsInUse());
    globals.UseDefaults();
    EXPECT_EQ(globals.defaultCount(), 0);
    EXPECT_TRUE(globals.defaultsInUse());

    // The 0x005C body is three zero bytes plus 109 spaces, 112 bytes in all. Ids from 0x8001 with
    // empty bodies are markers, as StoredRecord.FieldsOutsideTheBodyAreRefused shows.
    const std::string writeAccess = "00 00 00 " + Spaces109;
    expectList(globals, {
                            {0x0809, "00 06 05 00 AF 18 CD 07 C9 80 00 00 06 01 00 00"},
                            {0x005C, writeAccess.c_str()},
                            {0x0042, "B0 04"},
                            {0x0161, "00 00"},
                            {0x013D, ""},
                            {0x009C, "0E 00"},
                            {0x0019, "00 00"},
                            {0x0012, "00 00"},
                            {0x0013, "00 00"},
                            {0x01AF, "00 00"},
                            {0x003D, "64 00 64 00 10 27 58 1B 38 00 00 00 00 00 01 00 58 02"},
                            {0x0040, "00 00"},
                            {0x008D, "00 00"},
                            {0x0022, "00 00"},
                            {0x000E, "01 00"},
                            {0x01B7, "00 00"},
                            {0x00DA, "00 00"},
                            {0x8001, ""},
                            {0x8002, ""},
                            {0x008C, "01 00 2E 00"},
                            {0x01C1, "C1 01 00 00 FF FF FF 00"},
                            {0x8003, ""},
                            {0x8004, ""},
                            {0x8005, ""},
                            {0x000A, ""},
                        });
}

// After UseDefaults the setters edit the main list in place. In record 10, 9000 = 0x2328 replaces
// 7000 = 0x1B58 at offset 6 (28 23 for 58 1B), and the selected tab 2 lands at offset 10. Options
// 0x38 was already the default there.
TEST(RecordStorageGlobals, SettersChangeTheRecordsInPlaceAfterUseDefaults) {
    TRecordStorageGlobals globals;
    globals.UseDefaults();
    globals.setWindowHeight(9000);
    globals.setWindowOptions(0x0038);
    globals.setSelectedTab(2);
    globals.setBookProtected(true);
    globals.setBackup(true);
    globals.setHideObjects(2);
    globals.setPrecisionAsDisplayed(false);
    globals.setRefreshAll(true);
    globals.setSaveExtLinkVal(true);
    EXPECT_EQ(hexOf(globals.at(10).bytes()),
              "64 00 64 00 10 27 28 23 38 00 02 00 00 00 01 00 58 02");
    EXPECT_EQ(hexOf(globals.at(6).bytes()), "01 00");  // WINDOWPROTECT
    EXPECT_EQ(hexOf(globals.at(11).bytes()), "01 00"); // BACKUP
    EXPECT_EQ(hexOf(globals.at(12).bytes()), "02 00"); // HIDEOBJ
    EXPECT_EQ(hexOf(globals.at(14).bytes()), "00 00"); // PRECISION
    EXPECT_EQ(hexOf(globals.at(15).bytes()), "01 00"); // REFRESHALL
    EXPECT_EQ(hexOf(globals.at(16).bytes()), "01 00"); // BOOKBOOL
}

// Set before UseDefaults, the name goes into default record 1. Byte 0 holds the length (11 =
// 0x0B), two zero bytes follow, then the characters, and spaces pad the body to 112 bytes.
TEST(RecordStorageGlobals, WriteAccessHoldsTheUserNameSpacePadded) {
    TRecordStorageGlobals globals;
    globals.setUserName(QStringLiteral("Doran Vekki"));
    EXPECT_EQ(globals.userName(), QStringLiteral("Doran Vekki"));
    const auto& body = globals.defaultAt(1).bytes();
    ASSERT_EQ(body.size(), 112u);
    EXPECT_EQ(hexOf(body.data(), 14), "0B 00 00 44 6F 72 61 6E 20 56 65 6B 6B 69");
    for (std::size_t i = 14; i < 112; ++i)
        EXPECT_EQ(body[i], 0x20) << i;

    // A long name keeps its first 109 characters; a shorter one clears the rest.
    globals.setUserName(QString(200, QLatin1Char('x')));
    EXPECT_EQ(globals.userName(), QString(109, QLatin1Char('x')));
    // 109 is 0x6D. The reference taken above still sees the new bytes, so setUserName rewrites the
    // same body rather than replacing it.
    EXPECT_EQ(hexOf(body.data(), 3), "6D 00 00");
    // An empty name writes length 0 and returns every character byte to a space.
    globals.setUserName(QString());
    EXPECT_EQ(hexOf(body), "00 00 00 " + Spaces109);
}

TEST(RecordStorageSheet, DefaultListIsTheFixedWorksheetSubstream) {
    TRecordStorageSheet sheet;
    sheet.UseDefaults();
    expectList(sheet, {
                          {0x0809, "00 06 10 00 AF 18 CD 07 C9 80 00 00 06 01 00 00"},
                          {0x000D, "01 00"},
                          {0x000C, "64 00"},
                          {0x000F, "01 00"},
                          {0x0011, "00 00"},
                          {0x0010, "FC A9 F1 D2 4D 62 50 3F"},
                          {0x005F, "01 00"},
                          {0x002B, "00 00"},
                          {0x002A, "00 00"},
                          {0x0082, "01 00"},
                          {0x0080, "00 00 00 00 00 00 00 00"},
                          {0x0225, "00 00 FF 00"},
                          {0x0081, "C1 04"},
                          {0x8101, ""},
                          {0x8102, ""},
                          {0x8103, ""},
                          {0x0083, "00 00"},
                          {0x0084, "00 00"},
                          {0x00A1, "00 00 64 00 01 00 01 00 01 00 B6 06 00 00 00 00 "
                                   "00 00 00 00 00 00 E0 3F 00 00 00 00 00 00 E0 3F 00 00"},
                          {0x0012, "00 00"},
                          {0x0055, "08 00"},
                          {0x8104, ""},
                          {0x0200, "00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
                          {0x8105, ""},
                          {0x8106, ""},
                          {0x023E, "B6 04 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00"},
                          {0x001D, "03 01 00 01 00 00 00 01 00 01 00 01 00 01 01"},
                          {0x000A, ""},
                      });
}

// The program's sheets: what the export's settings make of the records.
TEST(RecordStorageSheet, ProgramSettingsGiveTheProgramsRecords) {
    // Setters called before UseDefaults write into the default records, which UseDefaults then
    // carries into the main list.
    TRecordStorageSheet sheet;
    sheet.setCalcMode(1);
    sheet.setCalcCount(0);
    sheet.setRefMode(1);
    sheet.setIteration(false);
    sheet.setSaveRecalc(false);
    sheet.setPaperSize(9);
    sheet.setScalingFactor(140);
    sheet.setSetupOptions(setup::Portrait);
    sheet.setHorizCenter(true);
    sheet.setDimensions(0, 30, 1, 10);
    sheet.UseDefaults();

    // Position 2 went from 64 00 to 00 00 through setCalcCount(0), and position 6 from 01 00 to 00
    // 00 through setSaveRecalc(false).
    EXPECT_EQ(hexOf(sheet.at(2).bytes()), "00 00");
    EXPECT_EQ(hexOf(sheet.at(6).bytes()), "00 00");
    EXPECT_EQ(hexOf(sheet.at(16).bytes()), "01 00");
    // Paper size 9 and scaling 140 = 0x8C open the record, and the options word reads 02 00 where
    // the default had B6 06.
    EXPECT_EQ(hexOf(sheet.at(18).bytes()), "09 00 8C 00 01 00 01 00 01 00 02 00 00 00 00 00 "
                                           "00 00 00 00 00 00 E0 3F 00 00 00 00 00 00 E0 3F 00 00");
    // setDimensions(0, 30, 1, 10): rows as two 32-bit values (0, 0x1E), then columns as two 16-bit
    // values (1, 0x0A).
    EXPECT_EQ(hexOf(sheet.at(22).bytes()), "00 00 00 00 1E 00 00 00 01 00 0A 00 00 00");

    struct Case {
        std::uint16_t options;
        bool selected;
        const char* body;
    };
    // Selecting adds 0x0200 to the stored word: 0x04B4 + 0x0200 = 0x06B4, written as B4 06.
    // window2Options() still returns the options alone once deselected.
    const Case cases[] = {
        {window2::Base | window2::RowColHeadings, true,
         "B4 06 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00"},
        {window2::Base | window2::Gridlines | window2::RowColHeadings, false,
         "B6 04 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00"},
    };
    for (const Case& c : cases) {
        sheet.setWindow2Options(c.options);
        sheet.setSelected(c.selected);
        EXPECT_EQ(hexOf(sheet.window2Record().bytes()), c.body);
        sheet.setSelected(false);
        EXPECT_EQ(sheet.window2Options(), c.options);
    }

    // Zoom 75 = 0x4B and preview 60 = 0x3C land at offsets 12 and 10 of the record.
    sheet.setZoom(75);
    sheet.setZoomPreview(60);
    EXPECT_EQ(hexOf(sheet.window2Record().bytes()),
              "B6 04 00 00 00 00 40 00 00 00 3C 00 4B 00 00 00 00 00");
}

// 2 cm is 200/254 inches. Multiplying the stored double back by 254/100 gives exactly 2.0, so the
// centimetre value survives the round trip.
TEST(RecordStorageSheet, CentimetreMarginsAreExactInHeaderMargins) {
    TRecordStorageSheet sheet;
    sheet.setHeaderMargin(2.0 * 100 / 254);
    EXPECT_EQ(hexOf(sheet.setupRecord().data() + 16, 8), "4D 26 93 C9 64 32 E9 3F");
    EXPECT_EQ(sheet.headerMargin() * 254 / 100, 2.0);
}

// Every access must fit inside the 4-byte body. wordAt(2) reads the upper half, 0x1122; setWord(3)
// would need bytes 3..4 and dwordAt(1) bytes 1..4, so both throw, as does a negative offset.
TEST(StoredRecord, FieldsOutsideTheBodyAreRefused) {
    TStoredRecord record(0x0001, 4);
    record.setDWord(0, 0x11223344);
    EXPECT_EQ(hexOf(record.bytes()), "44 33 22 11");
    EXPECT_EQ(record.wordAt(2), 0x1122);
    EXPECT_THROW(record.setWord(3, 0), std::out_of_range);
    EXPECT_THROW((void)record.dwordAt(1), std::out_of_range);
    EXPECT_THROW((void)record.byteAt(-1), std::out_of_range);
    EXPECT_FALSE(record.isMarker());
    EXPECT_TRUE(TStoredRecord(0x8001, 0).isMarker());
}

// add() fills the main list and AddDefault* fill the default list. UseDefaults drops the 0x0001
// record and moves both defaults across, so the reference a still points at element 0.
TEST(RecordStorageDefault, UseDefaultsReplacesTheMainListAndKeepsReferences) {
    TRecordStorageDefault storage;
    storage.add(0x0001, 0);
    TStoredRecord& a = storage.AddDefaultWord(0x0002, 7);
    storage.AddDefault(0x0003, 3);
    storage.UseDefaults();
    ASSERT_EQ(storage.count(), 2);
    EXPECT_EQ(&storage.at(0), &a);
    EXPECT_EQ(storage.at(1).length(), 3);
    a.setWord(0, 9);
    EXPECT_EQ(storage.at(0).wordAt(0), 9);
    // A second call has nothing left to move.
    storage.UseDefaults();
    EXPECT_EQ(storage.count(), 0);
}

} // namespace
} // namespace malvor
