/*
 * Holds the workbook records as fixed-length byte bodies with little-endian field access. Each
 * field read or write checks its bounds first. A storage owns an ordered list of records, and
 * WriteStored sends one of them to a TXLSStream as a header followed by its body. The globals and
 * sheet constructors build a default list in the order it is written. They keep raw pointers to
 * the records that their setters edit, and zero-length marker records hold the places where the
 * writer puts generated records. UseDefaults moves that list into the main list; the records keep
 * their addresses, so the pointers still refer to the same records.
 */
#include "workbook/RecordStorage.h"

#include "workbook/XLSStream.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace malvor {

// Throws when the field would start before the body or run past its end. For example, wordAt(15)
// on a 16-byte BOF body checks 15 + 2 = 17 > 16 and throws.
void TStoredRecord::check(int offset, int width) const {
    if (offset < 0 || offset + width > static_cast<int>(data_.size()))
        throw std::out_of_range("Record field outside the record body");
}

std::uint8_t TStoredRecord::byteAt(int offset) const {
    check(offset, 1);
    return data_[offset];
}

std::uint16_t TStoredRecord::wordAt(int offset) const {
    check(offset, 2);
    // The low byte comes first, so the bytes 0x34 0x12 read as 0x1234.
    return static_cast<std::uint16_t>(data_[offset] | (data_[offset + 1] << 8));
}

std::uint32_t TStoredRecord::dwordAt(int offset) const {
    check(offset, 4);
    return static_cast<std::uint32_t>(data_[offset]) |
           (static_cast<std::uint32_t>(data_[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(data_[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(data_[offset + 3]) << 24);
}

double TStoredRecord::doubleAt(int offset) const {
    check(offset, 8);
    // The single 8-byte check covers both dword reads. The low dword supplies bits 0..31 and the
    // high dword bits 32..63, and bit_cast reinterprets those bits as an IEEE double without any
    // numeric conversion.
    const std::uint64_t bits =
        dwordAt(offset) | (static_cast<std::uint64_t>(dwordAt(offset + 4)) << 32);
    return std::bit_cast<double>(bits);
}

void TStoredRecord::setByte(int offset, std::uint8_t value) {
    check(offset, 1);
    data_[offset] = value;
}

void TStoredRecord::setWord(int offset, std::uint16_t value) {
    check(offset, 2);
    data_[offset] = static_cast<std::uint8_t>(value);
    data_[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void TStoredRecord::setDWord(int offset, std::uint32_t value) {
    check(offset, 4);
    for (int i = 0; i < 4; ++i)
        data_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void TStoredRecord::setDouble(int offset, double value) {
    check(offset, 8);
    // The double's raw bits are stored least significant byte first, which is the inverse of
    // doubleAt.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        data_[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

TStoredRecord& TBaseRecordStorage::add(std::uint16_t id, std::uint16_t length) {
    // Each record lives behind its own unique_ptr, so the reference returned here stays valid when
    // later push_backs reallocate the vector.
    records_.push_back(std::make_unique<TStoredRecord>(id, length));
    return *records_.back();
}

void TBaseRecordStorage::WriteStored(int position, TXLSStream& stream) const {
    const TStoredRecord& record = at(position);
    stream.WriteHeader(record.id(), record.length());
    // A zero-length record, such as EOF_, gets its header only.
    if (record.length() > 0)
        stream.WriteData(record.data(), record.length());
}

TStoredRecord& TRecordStorageDefault::AddDefault(std::uint16_t id, std::uint16_t length) {
    defaults_.push_back(std::make_unique<TStoredRecord>(id, length));
    return *defaults_.back();
}

TStoredRecord& TRecordStorageDefault::AddDefaultWord(std::uint16_t id, std::uint16_t value) {
    TStoredRecord& record = AddDefault(id, 2);
    record.setWord(0, value);
    return record;
}

void TRecordStorageDefault::UseDefaults() {
    // Whatever was in the main list is destroyed first. The default records then move across as
    // unique_ptrs, so each TStoredRecord stays at its address and the pointers taken in the
    // constructors remain valid. A second call finds defaults_ empty and so leaves the main list
    // empty.
    records_.clear();
    records_ = std::move(defaults_);
    defaults_.clear();
    defaultsInUse_ = true;
}

namespace {

// The BOF body shared by the globals and the sheets; only the type differs.
void fillBof(TStoredRecord& bof, std::uint16_t type) {
    bof.setWord(0, 0x0600);
    bof.setWord(2, type);
    bof.setWord(4, 0x18AF);
    bof.setWord(6, 0x07CD);
    bof.setDWord(8, 0x000080C9);
    bof.setDWord(12, 0x00000106);
}

} // namespace

// The order of the AddDefault calls is the order the records are written, and UseDefaults keeps
// that order.
TRecordStorageGlobals::TRecordStorageGlobals() {
    fillBof(AddDefault(biff::BOF, 16), 0x0005);
    writeAccess_ = &AddDefault(biff::WRITEACCESS, WriteAccessLength);
    // Fills the new WRITEACCESS body with a zero count and 109 spaces.
    setUserName(QString());
    AddDefaultWord(biff::CODEPAGE, 1200);
    AddDefaultWord(biff::DSF, 0);
    AddDefault(biff::TABID, 0);
    AddDefaultWord(biff::FNGROUPCOUNT, 14);
    windowProtect_ = &AddDefaultWord(biff::WINDOWPROTECT, 0);
    AddDefaultWord(biff::PROTECT, 0);
    AddDefaultWord(biff::PASSWORD, 0);
    AddDefaultWord(biff::PROT4REV, 0);
    window1_ = &AddDefault(biff::WINDOW1, 18);
    setWindowLeft(100);
    setWindowTop(100);
    setWindowWidth(10000);
    setWindowHeight(7000);
    // The combined value is 0x08 | 0x10 | 0x20 = 0x38.
    setWindowOptions(window1::HScroll | window1::VScroll | window1::Tabs);
    setSelectedTab(0);
    window1_->setWord(12, 0);   // first visible tab
    window1_->setWord(14, 1);   // selected tab count
    window1_->setWord(16, 600); // tab bar ratio
    backup_ = &AddDefaultWord(biff::BACKUP, 0);
    hideObj_ = &AddDefaultWord(biff::HIDEOBJ, 0);
    AddDefaultWord(biff::DATEMODE, 0);
    precision_ = &AddDefaultWord(biff::PRECISION, 1);
    refreshAll_ = &AddDefaultWord(biff::REFRESHALL, 0);
    bookBool_ = &AddDefaultWord(biff::BOOKBOOL, 0);
    AddDefault(biff::FormatsMarker, 0);
    AddDefault(biff::BoundsheetsMarker, 0);
    TStoredRecord& country = AddDefault(biff::COUNTRY, 4);
    country.setWord(0, 1);
    country.setWord(2, 46);
    TStoredRecord& recalcId = AddDefault(biff::RECALCID, 8);
    recalcId.setWord(0, biff::RECALCID);
    recalcId.setDWord(4, 0x00FFFFFF);
    AddDefault(biff::NamesMarker, 0);
    AddDefault(biff::DrawingGroupMarker, 0);
    AddDefault(biff::SSTMarker, 0);
    AddDefault(biff::EOF_, 0);
}

void TRecordStorageGlobals::setUserName(const QString& name) {
    // One byte per character; characters beyond Latin-1 become '?'.
    const QByteArray bytes = name.left(UserNameMax).toLatin1();
    // The body is laid out as a count word at offset 0, a zero byte at offset 2 and the characters
    // from offset 3, with the rest spaces. For example, "Ann" gives 03 00 00 41 6E 6E followed by
    // 106 spaces. 3 + UserNameMax = 112 = WriteAccessLength, so the copy always fits.
    std::uint8_t* body = writeAccess_->data();
    std::memset(body, 0x20, WriteAccessLength);
    writeAccess_->setWord(0, static_cast<std::uint16_t>(bytes.size()));
    writeAccess_->setByte(2, 0);
    std::memcpy(body + 3, bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString TRecordStorageGlobals::userName() const {
    const int count = writeAccess_->wordAt(0);
    // Reads as many bytes from offset 3 as the count word at offset 0 says, and widens each byte
    // back to a QChar.
    return QString::fromLatin1(reinterpret_cast<const char*>(writeAccess_->data()) + 3, count);
}

TRecordStorageSheet::TRecordStorageSheet() {
    fillBof(AddDefault(biff::BOF, 16), 0x0010);
    calcMode_ = &AddDefaultWord(biff::CALCMODE, 1);
    calcCount_ = &AddDefaultWord(biff::CALCCOUNT, 100);
    refMode_ = &AddDefaultWord(biff::REFMODE, 1);
    iteration_ = &AddDefaultWord(biff::ITERATION, 0);
    delta_ = &AddDefault(biff::DELTA, 8);
    delta_->setDouble(0, 0.001);
    saveRecalc_ = &AddDefaultWord(biff::SAVERECALC, 1);
    printGridlines_ = &AddDefaultWord(biff::PRINTGRIDLINES, 0);
    printHeaders_ = &AddDefaultWord(biff::PRINTHEADERS, 0);
    AddDefaultWord(biff::GRIDSET, 1);
    AddDefault(biff::GUTS, 8);
    defaultRowHeight_ = &AddDefault(biff::DEFAULTROWHEIGHT, 4);
    // The height goes in the word at offset 2; the word at offset 0 stays zero.
    setDefaultRowHeight(255);
    // In terms of the wsbool bits, 0x04C1 = OutlineSymbols 0x0400 | ColSumsRight 0x0080 |
    // RowSumsBelow 0x0040 | ShowAutoBreaks 0x0001.
    wsBool_ = &AddDefaultWord(biff::WSBOOL, 0x04C1);
    AddDefault(biff::PageBreaksMarker, 0);
    AddDefault(biff::HeaderFooterMarker, 0);
    AddDefault(biff::MarginsMarker, 0);
    hCenter_ = &AddDefaultWord(biff::HCENTER, 0);
    vCenter_ = &AddDefaultWord(biff::VCENTER, 0);
    // The resolution words at offsets 12 and 14 and the copies word at offset 32 keep their zero
    // fill; only the fields set below change.
    setup_ = &AddDefault(biff::SETUP, 34);
    setPaperSize(0);
    setScalingFactor(100);
    setStartingPage(1);
    setFitWidth(1);
    setFitHeight(1);
    setSetupOptions(0x06B6);
    setHeaderMargin(0.5);
    setFooterMargin(0.5);
    protect_ = &AddDefaultWord(biff::PROTECT, 0);
    defColWidth_ = &AddDefaultWord(biff::DEFCOLWIDTH, 8);
    AddDefault(biff::ColumnsMarker, 0);
    // Readers that size the sheet when they meet DIMENSIONS need it before
    // the first ROW and cell record.
    dimensions_ = &AddDefault(biff::DIMENSIONS, 14);
    AddDefault(biff::CellsMarker, 0);
    AddDefault(biff::SheetObjectsMarker, 0);
    window2_ = &AddDefault(biff::WINDOW2, 18);
    // Base 0x04B0 together with 0x0002 and 0x0004 gives 0x04B6.
    setWindow2Options(window2::Base | window2::Gridlines | window2::RowColHeadings);
    window2_->setWord(6, 64); // gridline colour index
    TStoredRecord& selection = AddDefault(biff::SELECTION, 15);
    selection.setByte(0, 3); // active pane
    selection.setWord(1, 1); // active cell row
    selection.setWord(3, 1); // active cell column
    selection.setWord(5, 0); // active reference
    selection.setWord(7, 1); // one reference:
    selection.setWord(9, 1); //   rows 1..1
    selection.setWord(11, 1);
    selection.setByte(13, 1); //   columns 1..1
    selection.setByte(14, 1);
    AddDefault(biff::EOF_, 0);
}

void TRecordStorageSheet::setDimensions(std::uint32_t firstRow, std::uint32_t lastRowPlus1,
                                        std::uint16_t firstCol, std::uint16_t lastColPlus1) {
    dimensions_->setDWord(0, firstRow);
    dimensions_->setDWord(4, lastRowPlus1);
    dimensions_->setWord(8, firstCol);
    dimensions_->setWord(10, lastColPlus1);
    // The last word of the 14-byte body is written as zero on every call.
    dimensions_->setWord(12, 0);
}

void TRecordStorageSheet::setSelected(bool v) {
    const std::uint16_t options = window2Options();
    // Only bit 0x0200 changes. For example, 0x04B6 becomes 0x06B6 when v is true, and 0x06B6 goes
    // back to 0x04B6 when v is false.
    setWindow2Options(v ? (options | window2::Selected)
                        : static_cast<std::uint16_t>(options & ~window2::Selected));
}

} // namespace malvor
