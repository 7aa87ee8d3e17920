#pragma once

#include "workbook/CellFormats.h"
#include "workbook/RecordStorage.h"
#include "workbook/SheetData.h"
#include "workbook/XLSFonts.h"
#include "workbook/XLSStream.h"

#include <QString>
#include <cstdint>

namespace malvor {

// TWorkbookOptions bits, as the workbook window record holds them.
enum TWorkbookOption : uint16_t {
    woHidden = 0x01,
    woIconized = 0x02,
    woHScroll = 0x08,
    woVScroll = 0x10,
    woTabs = 0x20,
};
using TWorkbookOptions = uint16_t;

// The workbook window settings, kept in the workbook window record.
class TWorkbookData {
public:
    explicit TWorkbookData(TRecordStorageGlobals& storage) : FStorage(storage) {}

    int Left() const { return FStorage.windowLeft(); }
    void SetLeft(int twips) { FStorage.setWindowLeft(uint16_t(twips)); }
    int Top() const { return FStorage.windowTop(); }
    void SetTop(int twips) { FStorage.setWindowTop(uint16_t(twips)); }
    int Width() const { return FStorage.windowWidth(); }
    void SetWidth(int twips) { FStorage.setWindowWidth(uint16_t(twips)); }
    int Height() const { return FStorage.windowHeight(); }
    void SetHeight(int twips) { FStorage.setWindowHeight(uint16_t(twips)); }
    int SelectedTab() const { return FStorage.selectedTab(); }
    void SetSelectedTab(int index) { FStorage.setSelectedTab(uint16_t(index)); }
    TWorkbookOptions Options() const { return FStorage.windowOptions(); }
    void SetOptions(TWorkbookOptions options) { FStorage.setWindowOptions(options); }

private:
    TRecordStorageGlobals& FStorage;
};

enum TCalcMode { cmManual, cmAutomatic, cmAutoExTables };
enum TShowObjects { soShowAll, soPlaceholders, soHideAll };

// Calculation options. The sheet-level ones are copied into every sheet just
// before a write; the workbook-level ones live in the globals records.
class TOptionsDialog {
public:
    explicit TOptionsDialog(TRecordStorageGlobals& storage) : FStorage(storage) {}

    TCalcMode CalcMode = cmAutomatic;
    int CalcCount = 100;
    bool R1C1Mode = false;
    bool Iteration = false;
    bool SaveRecalc = true;
    double Delta = 0.001;
    bool RecalcBeforeSave = false;
    bool Uncalced = false;

    bool PrecisionAsDisplayed() const { return FStorage.precisionAsDisplayed(); }
    void SetPrecisionAsDisplayed(bool v) { FStorage.setPrecisionAsDisplayed(v); }
    bool SaveExtLinkVal() const { return FStorage.saveExtLinkVal(); }
    void SetSaveExtLinkVal(bool v) { FStorage.setSaveExtLinkVal(v); }
    TShowObjects ShowObjects() const { return TShowObjects(FStorage.hideObjects()); }
    void SetShowObjects(TShowObjects v) { FStorage.setHideObjects(uint16_t(v)); }

private:
    TRecordStorageGlobals& FStorage;
};

// The workbook component: fonts, formats, sheets with their shared strings,
// and the workbook settings, written as an Excel 97 file by Write.
class TXLSWorkbook {
public:
    TXLSWorkbook();
    TXLSWorkbook(const TXLSWorkbook&) = delete;
    TXLSWorkbook& operator=(const TXLSWorkbook&) = delete;
    ~TXLSWorkbook();

    TXFonts& Fonts() { return FFonts; }
    const TXFonts& Fonts() const { return FFonts; }
    TCellFormats& Formats() { return FFormats; }
    const TCellFormats& Formats() const { return FFormats; }
    TSheets& Sheets() { return FSheets; }
    const TSheets& Sheets() const { return FSheets; }
    TWorkbookData& Workbook() { return FWorkbook; }
    TOptionsDialog& OptionsDialog() { return FOptionsDialog; }
    const TOptionsDialog& OptionsDialog() const { return FOptionsDialog; }
    TRecordStorageGlobals& Storage() { return FStorage; }
    const TRecordStorageGlobals& Storage() const { return FStorage; }

    TExcelVersion Version() const { return FVersion; }
    void SetVersion(TExcelVersion version) { FVersion = version; }
    int MaxRecordData() const { return MaxRecordDataFor(FVersion); }
    const QString& Filename() const { return FFilename; }
    void SetFilename(const QString& name) { FFilename = name; }

    QString UserName() const { return FStorage.userName(); }
    void SetUserName(const QString& name) { FStorage.setUserName(name); }
    bool BookProtected() const { return FStorage.bookProtected(); }
    void SetBookProtected(bool v) { FStorage.setBookProtected(v); }
    bool Backup() const { return FStorage.backup(); }
    void SetBackup(bool v) { FStorage.setBackup(v); }
    bool RefreshAll() const { return FStorage.refreshAll(); }
    void SetRefreshAll(bool v) { FStorage.setRefreshAll(v); }
    bool IsMac = false;
    bool PreserveMacros = true;
    // Shown by viewers of the model only; none of them reaches the file.
    QString TrueText = QStringLiteral("TRUE");
    QString FalseText = QStringLiteral("FALSE");
    bool ShowFormulas = false;

    // Copies the calculation options into every sheet's records.
    void CopyOptionsToSheets();
    // Writes the whole model to Filename as an Excel 97 workbook.
    void Write();
    // The bytes Write would put in the file, written nowhere.
    QByteArray Document();

private:
    // Declared first: everything below refers to the storage or the lists.
    TRecordStorageGlobals FStorage;
    TXFonts FFonts;
    TCellFormats FFormats;
    TSheets FSheets;
    TWorkbookData FWorkbook;
    TOptionsDialog FOptionsDialog;
    TExcelVersion FVersion = xvExcel97;
    QString FFilename;
};

} // namespace malvor
