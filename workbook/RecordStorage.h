/*
 * Declares the BIFF8 record ids, the marker ids that stand in for generated record runs, and the
 * stored record type with its checked little-endian field accessors. It also declares a storage
 * hierarchy: a base list of owned records, a subclass with a second list of defaults, and the
 * workbook globals and worksheet storages built on it. The globals and sheet classes cache
 * non-owning pointers to particular default records in their constructors. Their inline getters
 * and setters then read and write fixed offsets of those records. The option-bit namespaces give
 * names to bits of the WINDOW1, WSBOOL, SETUP and WINDOW2 words.
 */
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace malvor {

class TXLSStream;

// Record ids of the BIFF8 records the storages hold or the writer builds.
namespace biff {
inline constexpr std::uint16_t BOF = 0x0809;
inline constexpr std::uint16_t EOF_ = 0x000A;
inline constexpr std::uint16_t WRITEACCESS = 0x005C;
inline constexpr std::uint16_t CODEPAGE = 0x0042;
inline constexpr std::uint16_t DSF = 0x0161;
inline constexpr std::uint16_t TABID = 0x013D;
inline constexpr std::uint16_t FNGROUPCOUNT = 0x009C;
inline constexpr std::uint16_t WINDOWPROTECT = 0x0019;
inline constexpr std::uint16_t PROTECT = 0x0012;
inline constexpr std::uint16_t PASSWORD = 0x0013;
inline constexpr std::uint16_t PROT4REV = 0x01AF;
inline constexpr std::uint16_t WINDOW1 = 0x003D;
inline constexpr std::uint16_t BACKUP = 0x0040;
inline constexpr std::uint16_t HIDEOBJ = 0x008D;
inline constexpr std::uint16_t DATEMODE = 0x0022; // the "1904" record
inline constexpr std::uint16_t PRECISION = 0x000E;
inline constexpr std::uint16_t REFRESHALL = 0x01B7;
inline constexpr std::uint16_t BOOKBOOL = 0x00DA;
inline constexpr std::uint16_t COUNTRY = 0x008C;
inline constexpr std::uint16_t RECALCID = 0x01C1;
inline constexpr std::uint16_t FONT = 0x0031;
inline constexpr std::uint16_t FORMAT = 0x041E;
inline constexpr std::uint16_t XF = 0x00E0;
inline constexpr std::uint16_t STYLE = 0x0293;
inline constexpr std::uint16_t BOUNDSHEET = 0x0085;
inline constexpr std::uint16_t SST = 0x00FC;
inline constexpr std::uint16_t EXTSST = 0x00FF;
inline constexpr std::uint16_t CONTINUE = 0x003C;

inline constexpr std::uint16_t CALCMODE = 0x000D;
inline constexpr std::uint16_t CALCCOUNT = 0x000C;
inline constexpr std::uint16_t REFMODE = 0x000F;
inline constexpr std::uint16_t ITERATION = 0x0011;
inline constexpr std::uint16_t DELTA = 0x0010;
inline constexpr std::uint16_t SAVERECALC = 0x005F;
inline constexpr std::uint16_t PRINTGRIDLINES = 0x002B;
inline constexpr std::uint16_t PRINTHEADERS = 0x002A;
inline constexpr std::uint16_t GRIDSET = 0x0082;
inline constexpr std::uint16_t GUTS = 0x0080;
inline constexpr std::uint16_t DEFAULTROWHEIGHT = 0x0225;
inline constexpr std::uint16_t WSBOOL = 0x0081;
inline constexpr std::uint16_t HEADER = 0x0014;
inline constexpr std::uint16_t FOOTER = 0x0015;
inline constexpr std::uint16_t LEFTMARGIN = 0x0026;
inline constexpr std::uint16_t RIGHTMARGIN = 0x0027;
inline constexpr std::uint16_t TOPMARGIN = 0x0028;
inline constexpr std::uint16_t BOTTOMMARGIN = 0x0029;
inline constexpr std::uint16_t HCENTER = 0x0083;
inline constexpr std::uint16_t VCENTER = 0x0084;
inline constexpr std::uint16_t SETUP = 0x00A1;
inline constexpr std::uint16_t DEFCOLWIDTH = 0x0055;
inline constexpr std::uint16_t COLINFO = 0x007D;
inline constexpr std::uint16_t ROW = 0x0208;
inline constexpr std::uint16_t DIMENSIONS = 0x0200;
inline constexpr std::uint16_t WINDOW2 = 0x023E;
inline constexpr std::uint16_t SELECTION = 0x001D;
inline constexpr std::uint16_t BLANK = 0x0201;
inline constexpr std::uint16_t MULBLANK = 0x00BE;
inline constexpr std::uint16_t RK = 0x027E;
inline constexpr std::uint16_t MULRK = 0x00BD;
inline constexpr std::uint16_t NUMBER = 0x0203;
inline constexpr std::uint16_t LABELSST = 0x00FD;

// Markers stand in the lists where the writer generates records from the
// model; they never reach the file.
inline constexpr std::uint16_t FirstMarker = 0x8001;
// FormatsMarker equals FirstMarker, so it is the lowest marker id. The globals markers use 0x80xx
// and the sheet markers 0x81xx.
inline constexpr std::uint16_t FormatsMarker = 0x8001;
inline constexpr std::uint16_t BoundsheetsMarker = 0x8002;
inline constexpr std::uint16_t NamesMarker = 0x8003;
inline constexpr std::uint16_t DrawingGroupMarker = 0x8004;
inline constexpr std::uint16_t SSTMarker = 0x8005;
inline constexpr std::uint16_t PageBreaksMarker = 0x8101;
inline constexpr std::uint16_t HeaderFooterMarker = 0x8102;
inline constexpr std::uint16_t MarginsMarker = 0x8103;
inline constexpr std::uint16_t ColumnsMarker = 0x8104;
inline constexpr std::uint16_t CellsMarker = 0x8105;
inline constexpr std::uint16_t SheetObjectsMarker = 0x8106;
} // namespace biff

// One record of a storage: id, and a body of fixed length set at creation.
// All multi-byte fields are little-endian.
class TStoredRecord {
public:
    // The body is zero-filled to the given length. No member of the class changes that length
    // afterwards.
    TStoredRecord(std::uint16_t id, std::uint16_t length) : id_(id), data_(length, 0) {}

    std::uint16_t id() const { return id_; }
    // The constructor takes a uint16_t length, so the cast cannot lose bits.
    std::uint16_t length() const { return static_cast<std::uint16_t>(data_.size()); }
    // Any id at or above 0x8001 counts as a marker, so every real record id must stay below
    // FirstMarker.
    bool isMarker() const { return id_ >= biff::FirstMarker; }
    const std::uint8_t* data() const { return data_.data(); }
    // Writes through this pointer skip check(). setUserName uses it for its memset and memcpy.
    std::uint8_t* data() { return data_.data(); }
    const std::vector<std::uint8_t>& bytes() const { return data_; }

    // Field access; an offset outside the body throws std::out_of_range.
    std::uint8_t byteAt(int offset) const;
    std::uint16_t wordAt(int offset) const;
    std::uint32_t dwordAt(int offset) const;
    double doubleAt(int offset) const;
    void setByte(int offset, std::uint8_t value);
    void setWord(int offset, std::uint16_t value);
    void setDWord(int offset, std::uint32_t value);
    void setDouble(int offset, double value);

private:
    void check(int offset, int width) const;

    std::uint16_t id_;
    // Holds the record body only; the id and length are written separately by WriteStored.
    std::vector<std::uint8_t> data_;
};

// An ordered list of stored records that it owns.
class TBaseRecordStorage {
public:
    TBaseRecordStorage() = default;
    // Copying is deleted because the storage owns its records through unique_ptr, and subclasses
    // keep raw pointers into them.
    TBaseRecordStorage(const TBaseRecordStorage&) = delete;
    TBaseRecordStorage& operator=(const TBaseRecordStorage&) = delete;
    virtual ~TBaseRecordStorage() = default;

    int count() const { return static_cast<int>(records_.size()); }
    bool isEmpty() const { return records_.empty(); }
    // vector::at throws std::out_of_range for a position outside 0..count()-1.
    const TStoredRecord& at(int position) const { return *records_.at(position); }
    TStoredRecord& at(int position) { return *records_.at(position); }
    TStoredRecord& add(std::uint16_t id, std::uint16_t length);
    // Destroys every record in the main list. After UseDefaults, that includes the records the
    // subclass field pointers refer to.
    void clear() { records_.clear(); }

    // Writes the record at the position whole: header, then its body as counted data.
    void WriteStored(int position, TXLSStream& stream) const;

protected:
    // Records in write order, each owned by its unique_ptr, so their addresses do not change while
    // the vector grows or moves.
    std::vector<std::unique_ptr<TStoredRecord>> records_;
};

// A storage with a second list of default records that passes into use at
// the first write. Records keep their addresses when they move, so
// references taken while building the defaults stay valid.
class TRecordStorageDefault : public TBaseRecordStorage {
public:
    // Appends a zero-filled record to the default list, not the main list, and returns it for
    // filling in.
    TStoredRecord& AddDefault(std::uint16_t id, std::uint16_t length);
    // Builds a 2-byte body holding the value, low byte first.
    TStoredRecord& AddDefaultWord(std::uint16_t id, std::uint16_t value);
    // Empties the main list and moves every default record into it, in order.
    void UseDefaults();

    int defaultCount() const { return static_cast<int>(defaults_.size()); }
    // Throws std::out_of_range for a bad position. After UseDefaults, defaultCount() is zero.
    const TStoredRecord& defaultAt(int position) const { return *defaults_.at(position); }
    // True once UseDefaults has run.
    bool defaultsInUse() const { return defaultsInUse_; }

private:
    std::vector<std::unique_ptr<TStoredRecord>> defaults_;
    // Set by UseDefaults and never reset by any member shown.
    bool defaultsInUse_ = false;
};

// WINDOW1 option bits (the model's TWorkbookOptions).
namespace window1 {
inline constexpr std::uint16_t Hidden = 0x01;
inline constexpr std::uint16_t Iconized = 0x02;
inline constexpr std::uint16_t HScroll = 0x08;
inline constexpr std::uint16_t VScroll = 0x10;
inline constexpr std::uint16_t Tabs = 0x20;
} // namespace window1

// The workbook globals: the default substream and its settings fields.
class TRecordStorageGlobals : public TRecordStorageDefault {
public:
    // Made of 3 bytes of count and flag plus UserNameMax = 109 character bytes.
    static constexpr int WriteAccessLength = 112;
    static constexpr int UserNameMax = 109;

    TRecordStorageGlobals();

    // WRITEACCESS: the first 109 characters, one byte each, space-padded.
    void setUserName(const QString& name);
    QString userName() const;

    // WINDOW1
    std::uint16_t windowLeft() const { return window1_->wordAt(0); }
    std::uint16_t windowTop() const { return window1_->wordAt(2); }
    std::uint16_t windowWidth() const { return window1_->wordAt(4); }
    std::uint16_t windowHeight() const { return window1_->wordAt(6); }
    // A mask of the window1 bits; the constructor sets HScroll, VScroll and Tabs.
    std::uint16_t windowOptions() const { return window1_->wordAt(8); }
    std::uint16_t selectedTab() const { return window1_->wordAt(10); }
    void setWindowLeft(std::uint16_t v) { window1_->setWord(0, v); }
    void setWindowTop(std::uint16_t v) { window1_->setWord(2, v); }
    void setWindowWidth(std::uint16_t v) { window1_->setWord(4, v); }
    void setWindowHeight(std::uint16_t v) { window1_->setWord(6, v); }
    void setWindowOptions(std::uint16_t v) { window1_->setWord(8, v); }
    void setSelectedTab(std::uint16_t v) { window1_->setWord(10, v); }

    // Reads the WINDOWPROTECT record, which is separate from the PROTECT record that sits next to
    // it in the list.
    bool bookProtected() const { return windowProtect_->wordAt(0) != 0; }
    void setBookProtected(bool v) { windowProtect_->setWord(0, v ? 1 : 0); }
    bool backup() const { return backup_->wordAt(0) != 0; }
    void setBackup(bool v) { backup_->setWord(0, v ? 1 : 0); }
    // 0 show all, 1 placeholders, 2 hide all
    std::uint16_t hideObjects() const { return hideObj_->wordAt(0); }
    void setHideObjects(std::uint16_t v) { hideObj_->setWord(0, v); }
    // The PRECISION word starts at 1, so this returns true until it is set to false.
    bool precisionAsDisplayed() const { return precision_->wordAt(0) != 0; }
    void setPrecisionAsDisplayed(bool v) { precision_->setWord(0, v ? 1 : 0); }
    bool refreshAll() const { return refreshAll_->wordAt(0) != 0; }
    void setRefreshAll(bool v) { refreshAll_->setWord(0, v ? 1 : 0); }
    // Backed by the BOOKBOOL word, where any non-zero value reads as true.
    bool saveExtLinkVal() const { return bookBool_->wordAt(0) != 0; }
    void setSaveExtLinkVal(bool v) { bookBool_->setWord(0, v ? 1 : 0); }

    // Callers that edit the body directly must keep the count word at offset 0 no larger than
    // UserNameMax, because userName reads that many bytes from offset 3.
    TStoredRecord& writeAccessRecord() { return *writeAccess_; }
    TStoredRecord& window1Record() { return *window1_; }

private:
    // These are non-owning pointers set once in the constructor. They point into defaults_ and,
    // after UseDefaults, into records_.
    TStoredRecord* writeAccess_ = nullptr;
    TStoredRecord* window1_ = nullptr;
    TStoredRecord* windowProtect_ = nullptr;
    TStoredRecord* backup_ = nullptr;
    TStoredRecord* hideObj_ = nullptr;
    TStoredRecord* precision_ = nullptr;
    TStoredRecord* refreshAll_ = nullptr;
    TStoredRecord* bookBool_ = nullptr;
};

// Option words of the sheet records.
namespace wsbool {
inline constexpr std::uint16_t ShowAutoBreaks = 0x0001;
inline constexpr std::uint16_t ApplyStyles = 0x0020;
inline constexpr std::uint16_t RowSumsBelow = 0x0040;
inline constexpr std::uint16_t ColSumsRight = 0x0080;
inline constexpr std::uint16_t FitToPage = 0x0100;
inline constexpr std::uint16_t OutlineSymbols = 0x0400;
} // namespace wsbool

namespace setup {
inline constexpr std::uint16_t LeftToRight = 0x0001;
inline constexpr std::uint16_t Portrait = 0x0002;
inline constexpr std::uint16_t NoColor = 0x0008;
inline constexpr std::uint16_t DraftQuality = 0x0010;
inline constexpr std::uint16_t Notes = 0x0020;
} // namespace setup

namespace window2 {
inline constexpr std::uint16_t ShowFormulas = 0x0001;
inline constexpr std::uint16_t Gridlines = 0x0002;
inline constexpr std::uint16_t RowColHeadings = 0x0004;
inline constexpr std::uint16_t FrozenPanes = 0x0008;
inline constexpr std::uint16_t ShowZeros = 0x0010;
inline constexpr std::uint16_t DefaultGridColour = 0x0020;
inline constexpr std::uint16_t OutlineSymbols = 0x0080;
// This is the only bit that setSelected changes.
inline constexpr std::uint16_t Selected = 0x0200;
inline constexpr std::uint16_t Shown = 0x0400;
// The bits every sheet carries before its own options are added.
inline constexpr std::uint16_t Base = 0x04B0;
} // namespace window2

// One worksheet: the default substream and its settings fields.
class TRecordStorageSheet : public TRecordStorageDefault {
public:
    TRecordStorageSheet();

    // Calculation options, copied in from the workbook before each write.
    std::uint16_t calcMode() const { return calcMode_->wordAt(0); } // 0, 1 or 0xFFFF
    // Writes the word unchecked against the 0, 1 or 0xFFFF range.
    void setCalcMode(std::uint16_t v) { calcMode_->setWord(0, v); }
    std::uint16_t calcCount() const { return calcCount_->wordAt(0); }
    void setCalcCount(std::uint16_t v) { calcCount_->setWord(0, v); }
    std::uint16_t refMode() const { return refMode_->wordAt(0); } // 1 = A1 style
    void setRefMode(std::uint16_t v) { refMode_->setWord(0, v); }
    bool iteration() const { return iteration_->wordAt(0) != 0; }
    void setIteration(bool v) { iteration_->setWord(0, v ? 1 : 0); }
    // Has no setter. The value comes from the 8-byte DELTA body that the constructor sets to
    // 0.001.
    double delta() const { return delta_->doubleAt(0); }
    bool saveRecalc() const { return saveRecalc_->wordAt(0) != 0; }
    void setSaveRecalc(bool v) { saveRecalc_->setWord(0, v ? 1 : 0); }

    bool printGridlines() const { return printGridlines_->wordAt(0) != 0; }
    void setPrintGridlines(bool v) { printGridlines_->setWord(0, v ? 1 : 0); }
    bool printHeaders() const { return printHeaders_->wordAt(0) != 0; }
    void setPrintHeaders(bool v) { printHeaders_->setWord(0, v ? 1 : 0); }
    // Offset 2 of the 4-byte DEFAULTROWHEIGHT body, in twips; the constructor sets 255.
    std::uint16_t defaultRowHeight() const { return defaultRowHeight_->wordAt(2); }
    void setDefaultRowHeight(std::uint16_t twips) { defaultRowHeight_->setWord(2, twips); }
    std::uint16_t workspaceOptions() const { return wsBool_->wordAt(0); }
    void setWorkspaceOptions(std::uint16_t v) { wsBool_->setWord(0, v); }
    bool horizCenter() const { return hCenter_->wordAt(0) != 0; }
    void setHorizCenter(bool v) { hCenter_->setWord(0, v ? 1 : 0); }
    bool vertCenter() const { return vCenter_->wordAt(0) != 0; }
    void setVertCenter(bool v) { vCenter_->setWord(0, v ? 1 : 0); }

    // SETUP
    std::uint16_t paperSize() const { return setup_->wordAt(0); }
    void setPaperSize(std::uint16_t v) { setup_->setWord(0, v); }
    // The constructor sets 100.
    std::uint16_t scalingFactor() const { return setup_->wordAt(2); }
    void setScalingFactor(std::uint16_t v) { setup_->setWord(2, v); }
    std::uint16_t startingPage() const { return setup_->wordAt(4); }
    void setStartingPage(std::uint16_t v) { setup_->setWord(4, v); }
    std::uint16_t fitWidth() const { return setup_->wordAt(6); }
    void setFitWidth(std::uint16_t v) { setup_->setWord(6, v); }
    std::uint16_t fitHeight() const { return setup_->wordAt(8); }
    void setFitHeight(std::uint16_t v) { setup_->setWord(8, v); }
    std::uint16_t setupOptions() const { return setup_->wordAt(10); }
    void setSetupOptions(std::uint16_t v) { setup_->setWord(10, v); }
    // Both resolution words keep the constructor's zero unless set here.
    std::uint16_t resolution() const { return setup_->wordAt(12); }
    void setResolution(std::uint16_t v) { setup_->setWord(12, v); }
    std::uint16_t verticalResolution() const { return setup_->wordAt(14); }
    void setVerticalResolution(std::uint16_t v) { setup_->setWord(14, v); }
    // The margins are 8-byte doubles at offsets 16 and 24, stored least significant byte first.
    double headerMargin() const { return setup_->doubleAt(16); }
    void setHeaderMargin(double inches) { setup_->setDouble(16, inches); }
    double footerMargin() const { return setup_->doubleAt(24); }
    void setFooterMargin(double inches) { setup_->setDouble(24, inches); }
    // Copies occupy offsets 32..33, the last field of the 34-byte SETUP body.
    std::uint16_t copies() const { return setup_->wordAt(32); }
    void setCopies(std::uint16_t v) { setup_->setWord(32, v); }

    bool sheetProtected() const { return protect_->wordAt(0) != 0; }
    void setSheetProtected(bool v) { protect_->setWord(0, v ? 1 : 0); }
    std::uint16_t defaultColWidth() const { return defColWidth_->wordAt(0); }
    // Stored as a plain word; the constructor sets 8.
    void setDefaultColWidth(std::uint16_t characters) { defColWidth_->setWord(0, characters); }

    // DIMENSIONS: first row, last row + 1, first column, last column + 1.
    std::uint32_t dimFirstRow() const { return dimensions_->dwordAt(0); }
    // The end values are exclusive. For example, rows 0..9 and columns 0..3 are stored as 0, 10,
    // 0, 4.
    std::uint32_t dimLastRowPlus1() const { return dimensions_->dwordAt(4); }
    std::uint16_t dimFirstCol() const { return dimensions_->wordAt(8); }
    std::uint16_t dimLastColPlus1() const { return dimensions_->wordAt(10); }
    // Writes all 14 bytes of the DIMENSIONS body, including a zero in the trailing word.
    void setDimensions(std::uint32_t firstRow, std::uint32_t lastRowPlus1, std::uint16_t firstCol,
                       std::uint16_t lastColPlus1);

    // WINDOW2
    std::uint16_t window2Options() const { return window2_->wordAt(0); }
    void setWindow2Options(std::uint16_t v) { window2_->setWord(0, v); }
    // True when bit 0x0200 of the WINDOW2 options word is set.
    bool selected() const { return (window2Options() & window2::Selected) != 0; }
    void setSelected(bool v);
    // The words at offsets 10 and 12 of the 18-byte WINDOW2 body; the constructor leaves both
    // zero.
    std::uint16_t zoomPreview() const { return window2_->wordAt(10); }
    void setZoomPreview(std::uint16_t v) { window2_->setWord(10, v); }
    std::uint16_t zoom() const { return window2_->wordAt(12); }
    void setZoom(std::uint16_t v) { window2_->setWord(12, v); }

    TStoredRecord& setupRecord() { return *setup_; }
    TStoredRecord& window2Record() { return *window2_; }
    // Mutable access for fields that have no named accessor, such as the gridline colour word at
    // offset 6 of WINDOW2.
    TStoredRecord& dimensionsRecord() { return *dimensions_; }

private:
    // These are non-owning pointers into the default list, assigned in the constructor in list
    // order.
    TStoredRecord* calcMode_ = nullptr;
    TStoredRecord* calcCount_ = nullptr;
    TStoredRecord* refMode_ = nullptr;
    TStoredRecord* iteration_ = nullptr;
    TStoredRecord* delta_ = nullptr;
    TStoredRecord* saveRecalc_ = nullptr;
    TStoredRecord* printGridlines_ = nullptr;
    TStoredRecord* printHeaders_ = nullptr;
    TStoredRecord* defaultRowHeight_ = nullptr;
    TStoredRecord* wsBool_ = nullptr;
    TStoredRecord* hCenter_ = nullptr;
    TStoredRecord* vCenter_ = nullptr;
    TStoredRecord* setup_ = nullptr;
    TStoredRecord* protect_ = nullptr;
    TStoredRecord* defColWidth_ = nullptr;
    TStoredRecord* dimensions_ = nullptr;
    TStoredRecord* window2_ = nullptr;
};

} // namespace malvor
