#pragma once

#include "workbook/ApplyFormat.h"
#include "workbook/CellFormats.h"
#include "workbook/CellStorage.h"
#include "workbook/RecordStorage.h"
#include "workbook/SST.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace malvor {

// TSheetOptions bits. The first five are the sheet window's option bits.
enum TSheetOption : uint16_t {
    soShowFormulas = 0x0001,
    soGridlines = 0x0002,
    soRowColHeadings = 0x0004,
    soFrozenPanes = 0x0008,
    soShowZeros = 0x0010,
    soProtected = 0x0100,
    soR1C1Mode = 0x0200,
    soIteration = 0x0400,
};
using TSheetOptions = uint16_t;

// TWorkspaceOptions bits, as the workspace record holds them.
enum TWorkspaceOption : uint16_t {
    woShowAutoBreaks = 0x0001,
    woApplyStyles = 0x0020,
    woRowSumsBelow = 0x0040,
    woColSumsRight = 0x0080,
    woFitToPage = 0x0100,
    woOutlineSymbols = 0x0400,
};
using TWorkspaceOptions = uint16_t;

// TPrintSetupOptions bits: the low byte is the page setup's option word.
enum TPrintSetupOption : uint16_t {
    psoLeftToRight = 0x0001,
    psoPortrait = 0x0002,
    psoNoColor = 0x0008,
    psoDraftQuality = 0x0010,
    psoNotes = 0x0020,
    psoRowColHeading = 0x0100,
    psoGridlines = 0x0200,
    psoHorizCenter = 0x0400,
    psoVertCenter = 0x0800,
};
using TPrintSetupOptions = uint16_t;

// Windows paper codes.
enum TPaperSize : uint16_t { psNone = 0, psLetter = 1, psLegal = 5, psA3 = 8, psA4 = 9, psA5 = 11 };

// The print settings of a sheet. Page setup fields live in the sheet's
// records; header, footer and the four margins are kept here.
class TPrintSettings {
public:
    explicit TPrintSettings(TRecordStorageSheet& storage);

    const QString& Header() const { return FHeader; }
    void SetHeader(const QString& text) { FHeader = text; }
    const QString& Footer() const { return FFooter; }
    void SetFooter(const QString& text) { FFooter = text; }

    double HeaderMargin() const { return FStorage.headerMargin(); }
    void SetHeaderMargin(double inches) { FStorage.setHeaderMargin(inches); }
    double FooterMargin() const { return FStorage.footerMargin(); }
    void SetFooterMargin(double inches) { FStorage.setFooterMargin(inches); }

    // Inches; a negative margin is not set and gets no record.
    double MarginLeft() const { return FMargins[0]; }
    double MarginRight() const { return FMargins[1]; }
    double MarginTop() const { return FMargins[2]; }
    double MarginBottom() const { return FMargins[3]; }
    void SetMarginLeft(double inches) { FMargins[0] = inches; }
    void SetMarginRight(double inches) { FMargins[1] = inches; }
    void SetMarginTop(double inches) { FMargins[2] = inches; }
    void SetMarginBottom(double inches) { FMargins[3] = inches; }

    // The same margins in centimetres.
    double MarginLeftCm() const { return ToCm(FMargins[0]); }
    double MarginRightCm() const { return ToCm(FMargins[1]); }
    double MarginTopCm() const { return ToCm(FMargins[2]); }
    double MarginBottomCm() const { return ToCm(FMargins[3]); }
    void SetMarginLeftCm(double cm) { FMargins[0] = ToInches(cm); }
    void SetMarginRightCm(double cm) { FMargins[1] = ToInches(cm); }
    void SetMarginTopCm(double cm) { FMargins[2] = ToInches(cm); }
    void SetMarginBottomCm(double cm) { FMargins[3] = ToInches(cm); }

    // Both operands exact, so the quotient is correctly rounded and 2.0 cm
    // reads back as exactly 2.0 cm.
    static double ToInches(double cm) { return cm * 100.0 / 254.0; }
    static double ToCm(double inches) { return inches * 254.0 / 100.0; }

    TPrintSetupOptions Options() const { return FOptions; }
    void SetOptions(TPrintSetupOptions options);

    TPaperSize PaperSize() const { return TPaperSize(FStorage.paperSize()); }
    void SetPaperSize(TPaperSize size) { FStorage.setPaperSize(size); }
    int ScalingFactor() const { return FStorage.scalingFactor(); }
    void SetScalingFactor(int percent) { FStorage.setScalingFactor(uint16_t(percent)); }
    int StartingPage() const { return FStorage.startingPage(); }
    void SetStartingPage(int page) { FStorage.setStartingPage(uint16_t(page)); }
    int Copies() const { return FStorage.copies(); }
    void SetCopies(int copies) { FStorage.setCopies(uint16_t(copies)); }
    int Resolution() const { return FStorage.resolution(); }
    void SetResolution(int dpi) { FStorage.setResolution(uint16_t(dpi)); }

private:
    TRecordStorageSheet& FStorage;
    QString FHeader;
    QString FFooter;
    std::array<double, 4> FMargins{-1.0, -1.0, -1.0, -1.0};
    TPrintSetupOptions FOptions = 0;
};

class TXLSColumn : public TFormattedObject {
public:
    TXLSColumn(TCellFormats& formats, int formatIndex, int col, int width);

    int Col() const { return FCol; }
    int Width() const { return FWidth; }
    void SetWidth(int width) { FWidth = width; }
    bool Hidden() const { return FHidden; }
    int OutlineLevel() const { return FOutlineLevel; }
    bool Collapsed() const { return FCollapsed; }

private:
    int FCol;
    int FWidth;
    bool FHidden = false;
    int FOutlineLevel = 0;
    bool FCollapsed = false;
};

// One slot per column; a column at the default width has no entry.
class TXLSColumns {
public:
    static constexpr int DefaultWidth = 2500;

    explicit TXLSColumns(TCellFormats& formats) : FFormats(formats) {}

    // Fails with "Invalid columns" unless 0 <= first <= last <= 255.
    void SetColumnWidth(int first, int last, int width);
    const TXLSColumn* Item(int col) const;
    TXLSColumn* Item(int col);

private:
    TCellFormats& FFormats;
    std::array<std::unique_ptr<TXLSColumn>, 256> FItems;
};

class TXLSRow : public TFormattedObject {
public:
    static constexpr uint16_t Hidden = 0x20;
    static constexpr uint16_t CustomHeight = 0x40;
    static constexpr uint16_t OwnFormat = 0x80;

    TXLSRow(TCellFormats& formats, int formatIndex, int row, int height);

    int Row() const { return FRow; }
    int Height() const { return FHeight; }
    uint16_t Options() const { return FOptions; }

private:
    friend class TXLSRows;
    uint16_t FRow;
    uint16_t FHeight;
    uint16_t FOptions = 0;
};

// The rows that differ from the default, sorted by row number.
class TXLSRows {
public:
    static constexpr int DefaultHeight = 255;

    explicit TXLSRows(TCellFormats& formats) : FFormats(formats) {}

    // Fails with "Invalid rows" unless 0 <= first <= last <= 65535.
    void SetRowHeight(int first, int last, int height);

    int Count() const { return int(FItems.size()); }
    const TXLSRow& Item(int index) const { return FItems[size_t(index)]; }
    const TXLSRow* Find(int row) const;

private:
    int IndexOf(int row, int count) const;

    TCellFormats& FFormats;
    std::vector<TXLSRow> FItems;
};

class TSheets;

class TBasicSheet {
public:
    const QString& Name() const { return FName; }

protected:
    QString FName;
};

// A worksheet: its cells, columns, rows, print settings and records.
class TSheet : public TBasicSheet {
public:
    TSheet(TSheets& owner, TCellFormats& formats);
    TSheet(const TSheet&) = delete;
    TSheet& operator=(const TSheet&) = delete;

    // Keeps the old name and reports when another sheet has the name.
    bool SetName(const QString& name);

    TSheetOptions Options() const { return FOptions; }
    void SetOptions(TSheetOptions options);
    TWorkspaceOptions WorkspaceOptions() const { return FStorage.workspaceOptions(); }
    void SetWorkspaceOptions(TWorkspaceOptions options) { FStorage.setWorkspaceOptions(options); }
    int DefaultColWidth() const { return FStorage.defaultColWidth(); }
    void SetDefaultColWidth(int characters) { FStorage.setDefaultColWidth(uint16_t(characters)); }
    int DefaultRowHeight() const { return FStorage.defaultRowHeight(); }
    void SetDefaultRowHeight(int twips) { FStorage.setDefaultRowHeight(uint16_t(twips)); }
    int Zoom() const { return FStorage.zoom(); }
    void SetZoom(int percent) { FStorage.setZoom(uint16_t(percent)); }
    int ZoomPreview() const { return FStorage.zoomPreview(); }
    void SetZoomPreview(int percent) { FStorage.setZoomPreview(uint16_t(percent)); }
    bool RecalcFormulas() const { return FRecalcFormulas; }
    void SetRecalcFormulas(bool value) { FRecalcFormulas = value; }

    void ClearCells() { FCells.Clear(); }
    TCell& SetCellText(int col, int row, QStringView text);
    TCell& SetCellNumber(int col, int row, double value);
    TCell* FindCell(int col, int row) { return FCells.Find(col, row); }
    const TCell* FindCell(int col, int row) const { return FCells.Find(col, row); }
    int DefaultFormatIndex(int col, int row) const;
    TUsedRange UsedRange() const { return FCells.UsedRange(); }
    const TCell* NextCell(const TCell* after) const { return FCells.NextCell(after); }

    TCellStorage& Cells() { return FCells; }
    const TCellStorage& Cells() const { return FCells; }
    TXLSColumns& Columns() { return FColumns; }
    const TXLSColumns& Columns() const { return FColumns; }
    TXLSRows& Rows() { return FRows; }
    const TXLSRows& Rows() const { return FRows; }
    TPrintSettings& PrintSettings() { return FPrintSettings; }
    const TPrintSettings& PrintSettings() const { return FPrintSettings; }
    TApplyFormat& ApplyFormat() { return FApplyFormat; }
    TRecordStorageSheet& Storage() { return FStorage; }
    const TRecordStorageSheet& Storage() const { return FStorage; }
    // Whether the sheet's records have passed from their defaults into use.
    bool DefaultsUsed() const { return FDefaultsUsed; }
    void SetDefaultsUsed(bool value) { FDefaultsUsed = value; }

private:
    friend class TSheets;

    TSheets& FOwner;
    TRecordStorageSheet FStorage;
    TCellStorage FCells;
    TXLSColumns FColumns;
    TXLSRows FRows;
    TPrintSettings FPrintSettings;
    TApplyFormat FApplyFormat;
    TSheetOptions FOptions = soGridlines | soRowColHeadings | soShowZeros;
    bool FRecalcFormulas = true;
    bool FDefaultsUsed = false;
};

// The sheets in their order and the workbook's shared string table.
class TSheets {
public:
    explicit TSheets(TCellFormats& formats) : FFormats(formats) {}
    TSheets(const TSheets&) = delete;
    TSheets& operator=(const TSheets&) = delete;
    ~TSheets();

    int Count() const { return int(FItems.size()); }
    TSheet* Items(int index) { return FItems[size_t(index)].get(); }
    const TSheet* Items(int index) const { return FItems[size_t(index)].get(); }
    TSheet* Add(const QString& name);
    int IndexOf(const QString& name) const;

    TSST& SST() { return FSST; }
    const TSST& SST() const { return FSST; }
    // The number of text cells of all sheets.
    int StringCellCount() const;

    // Shows a message to the user; the workbook's window sets it. Without one
    // the message goes nowhere.
    std::function<void(const QString&)> OnMessage;

private:
    friend class TSheet;
    void Message(const QString& text) const;

    TCellFormats& FFormats;
    TSST FSST;
    std::vector<std::unique_ptr<TSheet>> FItems;
};

} // namespace malvor
