/*
 * Turns a workbook model into an Excel 97 workbook stream, which is either committed to the
 * workbook's file or returned as bytes. writeWorkbook walks the globals record storage in order,
 * copying stored records as they are and expanding marker entries into fonts, formats, XFs,
 * styles, BOUNDSHEETs and the SST. Each sheet then walks its own storage the same way. Each
 * BOUNDSHEET is written with a zero offset, and its position is kept in FBoundsheets so that
 * writeSheet can patch in that sheet's BOF offset; the globals therefore must be written before
 * any sheet. Records are built in FBuffer and sent through writeBuffer into FStream.
 */
#include "workbook/XLSWriter.h"

#include "workbook/CellRecordWriter.h"
#include "workbook/RecordStorage.h"
#include "workbook/SSTWriter.h"
#include "workbook/SheetData.h"
#include "workbook/XLSWorkbook.h"

#include <stdexcept>

namespace malvor {

namespace {

// Puts the failing record's number before the cause's message, so a globals position or a cell
// number reaches the caller: record 7 gives "Error on writing record # 7\r" followed by the
// cause's text.
std::runtime_error recordError(int number, const std::exception& cause) {
    return std::runtime_error(
        QStringLiteral("Error on writing record # %1\r").arg(number).toStdString() + cause.what());
}

// Maps the font's underline style to the FONT record's byte; xulNone and any value outside the
// switch give 0.
std::uint8_t underlineCode(TXUnderline underline) {
    switch (underline) {
    case xulSingle:
        return 0x01;
    case xulDouble:
        return 0x02;
    case xulSingleAccount:
        return 0x21;
    case xulDoubleAccount:
        return 0x22;
    case xulNone:
        break;
    }
    return 0x00;
}

// The built-in styles of a workbook the component made itself: XF index and
// style number of Comma, Comma [0], Currency, Currency [0], Normal, Percent.
constexpr std::pair<std::uint16_t, std::uint8_t> BuiltInStyles[] = {{16, 3}, {17, 6}, {18, 4},
                                                                    {19, 7}, {0, 0},  {20, 5}};

} // namespace

// The sheet-level calculation options are copied into every sheet's records first, because the
// sheets' stored records are what get written.
void TXLSWorkbook::Write() {
    CopyOptionsToSheets();
    TXLSWriter writer(*this);
    writer.WriteBiff8();
}

// Same preparation as Write, but the writer keeps the bytes in memory and touches no file.
QByteArray TXLSWorkbook::Document() {
    CopyOptionsToSheets();
    TXLSWriter writer(*this);
    return writer.Document();
}

TXLSWriter::TXLSWriter(TXLSWorkbook& workbook) : FWorkbook(workbook) {}

void TXLSWriter::WriteBiff8() {
    writeWorkbook(true);
}

QByteArray TXLSWriter::Document() {
    return writeWorkbook(false);
}

QByteArray TXLSWriter::writeWorkbook(bool toFile) {
    if (FWorkbook.Version() < xvExcel50)
        throw std::runtime_error("Only Excel 5 and Excel 97 workbooks can be written");
    TSheets& sheets = FWorkbook.Sheets();
    // One entry per sheet, each a worksheet whose patch position stays unknown until
    // writeBoundsheets runs; only the first sheet is marked selected.
    FBoundsheets.clear();
    for (int i = 0; i < sheets.Count(); ++i) {
        TSheet& sheet = *sheets.Items(i);
        FBoundsheets.push_back({0, i, sheet.Name(), -1});
        sheet.Storage().setSelected(i == 0);
    }

    TRecordStorageGlobals& globals = FWorkbook.Storage();
    QByteArray document;
    try {
        // Tested before anything is written, so default globals records are filled in only when
        // the storage is empty; later writes reuse what is stored.
        const bool firstWrite = globals.isEmpty();
        if (toFile)
            FStream.CreateForWrite(FWorkbook.Filename(), FWorkbook.Version());
        else
            FStream.CreateInMemory(FWorkbook.Version());
        if (firstWrite)
            globals.UseDefaults();

        // Globals records go out in storage order, and a failure is rethrown with the record's
        // position.
        for (int i = 0; i < globals.count(); ++i) {
            try {
                writeGlobalsRecord(i);
            } catch (const std::exception& e) {
                throw recordError(i, e);
            }
        }
        for (int k = 0; k < sheets.Count(); ++k)
            writeSheet(*sheets.Items(k), k);
        // Commit runs only after every record is written, so a failure above leaves the target
        // file as it was.
        if (toFile)
            FStream.Commit();
        else
            document = FStream.Document();
    } catch (...) {
        FStream.CloseStream();
        FBoundsheets.clear();
        throw;
    }
    FStream.CloseStream();
    FBoundsheets.clear();
    return document;
}

void TXLSWriter::writeGlobalsRecord(int position) {
    const TRecordStorageGlobals& globals = FWorkbook.Storage();
    // Marker entries stand for groups of records built from the model; other stored records are
    // copied as stored.
    switch (globals.at(position).id()) {
    case biff::PASSWORD:
        // The PASSWORD record is written with a zero body whatever the storage holds.
        WordBody(FBuffer, 0);
        writeBuffer(biff::PASSWORD);
        break;
    case biff::TABID:
        // TABID is rebuilt from the current sheet count, so it follows sheets added or removed
        // since the storage was filled.
        TABID(FBuffer, FWorkbook.Sheets().Count());
        writeBuffer(biff::TABID);
        break;
    case biff::FormatsMarker:
        // XF records refer to fonts and formats by index, and STYLE records refer to XFs, so the
        // groups come in this order.
        writeFonts();
        writeFormats();
        writeXFs();
        writeStyles();
        break;
    case biff::BoundsheetsMarker:
        writeBoundsheets();
        break;
    case biff::SSTMarker:
        WriteSST();
        break;
    case biff::NamesMarker:
    case biff::DrawingGroupMarker:
        // The program's workbooks have no names and no drawings.
        break;
    default:
        // Markers without a case here write nothing.
        if (!globals.at(position).isMarker())
            globals.WriteStored(position, FStream);
        break;
    }
}

void TXLSWriter::writeFonts() {
    const TXFonts& fonts = FWorkbook.Fonts();
    for (int i = 0; i < fonts.Count(); ++i) {
        // Only the record is skipped; the other fonts keep their model positions, so model font 5
        // is still font 5 in the file.
        if (i == 4) // the file format has no font 4
            continue;
        const TXFont& f = fonts.Item(i);
        TFontRecordData data;
        data.height = static_cast<std::uint16_t>(f.Height);
        data.italic = f.Italic();
        data.strikeOut = f.StrikeOut();
        data.colour = static_cast<std::uint16_t>(f.Color);
        data.bold = f.Bold();
        data.escapement = static_cast<std::uint16_t>(f.SubSuperscript);
        data.underline = underlineCode(f.Underline);
        data.family = f.Family;
        data.charset = f.Charset;
        data.name = f.Name;
        FONT(FBuffer, data);
        writeBuffer(biff::FONT);
    }
}

void TXLSWriter::writeFormats() {
    const TNumberFormats& formats = FWorkbook.Formats().NumberFormats();
    // Starts at 1, so item 0 never gets a FORMAT record, and a negative UseCount also leaves a
    // format out. The record carries the format's own Number, not its list position.
    for (int i = 1; i < formats.Count(); ++i) {
        const TNumberFormat& f = formats.Item(i);
        if (f.UseCount < 0)
            continue;
        FORMAT(FBuffer, static_cast<std::uint16_t>(f.Number), f.Text);
        writeBuffer(biff::FORMAT);
    }
}

void TXLSWriter::writeXFs() {
    const TCellFormats& formats = FWorkbook.Formats();
    for (int i = 0; i < formats.Count(); ++i) {
        // One XF per cell format, in list order, so a cell's FormatIndex written later names the
        // XF at that position.
        XF(FBuffer, formats.Item(i).XFImage());
        writeBuffer(biff::XF);
    }
}

void TXLSWriter::writeStyles() {
    // Six STYLE records tie the built-in styles to XF 0 and XFs 16 to 20 written just above.
    for (auto [xf, style] : BuiltInStyles) {
        STYLE(FBuffer, xf, style);
        writeBuffer(biff::STYLE);
    }
}

void TXLSWriter::writeBoundsheets() {
    for (TBoundsheetData& entry : FBoundsheets) {
        // The BOF offset is the first field after the 4-byte record header: a BOUNDSHEET starting
        // at offset 1200 gets 1204 here. It is written as 0, and writeSheet overwrites it.
        entry.patchPosition = FStream.StreamPosition() + 4;
        BOUNDSHEET(FBuffer, 0, entry.kind == 1, entry.name);
        writeBuffer(biff::BOUNDSHEET);
    }
}

void TXLSWriter::WriteSST() {
    const TSheets& sheets = FWorkbook.Sheets();
    const TSST& sst = sheets.SST();
    // Fonts must exist before the SST; an empty font list stops the write.
    if (FWorkbook.Fonts().Count() == 0)
        throw std::runtime_error("Can not write SST when FFonts = Nil");
    // Passes the total of string cells, the number of unique entries, each entry as its length,
    // option byte and encoded bytes, and the version's record limit (8224 for Excel 97, 2080
    // otherwise), which decides where CONTINUE records begin.
    WriteSSTRecords(
        FStream, static_cast<std::uint32_t>(sheets.StringCellCount()), sst.Count(),
        [&sst](int i) {
            const TSSTEntry& e = sst.Entry(i);
            return TSSTEntryData{e.Length(), e.Option(), e.Bytes(), e.ByteCount()};
        },
        MaxRecordDataFor(FWorkbook.Version()));
}

void TXLSWriter::writeSheet(TSheet& sheet, int k) {
    TRecordStorageSheet& storage = sheet.Storage();
    // Defaults are applied to a sheet's storage once, tracked by DefaultsUsed, so repeated writes
    // do not apply them again.
    if (!sheet.DefaultsUsed()) {
        storage.UseDefaults();
        sheet.SetDefaultsUsed(true);
    }
    FCurrentSheet = k;

    // This sheet's BOF begins here: patch its BOUNDSHEET.
    const qint64 bof = FStream.StreamPosition();
    // Seeks back to the field recorded by writeBoundsheets, writes this sheet's BOF offset there,
    // then returns to the end (origin 2) so the sheet's records are appended; at() throws if the
    // sheet has no entry.
    FStream.SeekStream(FBoundsheets.at(k).patchPosition, 0);
    FStream.WriteDWord(static_cast<std::uint32_t>(bof));
    FStream.SeekStream(0, 2);

    // Set before the walk, so the stored records written below carry the current used range.
    updateDimensions(sheet);
    for (int i = 0; i < storage.count(); ++i) {
        switch (storage.at(i).id()) {
        case biff::HeaderFooterMarker:
            writeHeaderFooter(sheet);
            break;
        case biff::MarginsMarker:
            writeMargins(sheet);
            break;
        case biff::ColumnsMarker:
            writeColumns(sheet);
            break;
        case biff::CellsMarker:
            // ROW records go out before the cell records inside the cells block.
            writeRows(sheet);
            writeCells(sheet);
            break;
        case biff::PageBreaksMarker:
        case biff::SheetObjectsMarker:
            // No page breaks, panes, merged areas or drawings in the program's sheets.
            break;
        default:
            if (!storage.at(i).isMarker())
                storage.WriteStored(i, FStream);
            break;
        }
    }
}

void TXLSWriter::updateDimensions(TSheet& sheet) {
    TRecordStorageSheet& storage = sheet.Storage();
    // An empty sheet gets all-zero dimensions. Otherwise the last row and column are stored one
    // past the end: cells in rows 2..9 and columns 0..3 give 2, 10, 0, 4.
    if (sheet.Cells().CellCount() == 0) {
        storage.setDimensions(0, 0, 0, 0);
        return;
    }
    const TUsedRange r = sheet.UsedRange();
    storage.setDimensions(
        static_cast<std::uint32_t>(r.FirstRow), static_cast<std::uint32_t>(r.LastRow + 1),
        static_cast<std::uint16_t>(r.FirstCol), static_cast<std::uint16_t>(r.LastCol + 1));
}

void TXLSWriter::writeHeaderFooter(TSheet& sheet) {
    const TPrintSettings& print = sheet.PrintSettings();
    // The header record is written first, then the footer, each with its own record id.
    HEADER_FOOTER(FBuffer, print.Header());
    writeBuffer(biff::HEADER);
    HEADER_FOOTER(FBuffer, print.Footer());
    writeBuffer(biff::FOOTER);
}

void TXLSWriter::writeMargins(TSheet& sheet) {
    const TPrintSettings& print = sheet.PrintSettings();
    const std::pair<std::uint16_t, double> margins[] = {
        {biff::LEFTMARGIN, print.MarginLeft()},
        {biff::RIGHTMARGIN, print.MarginRight()},
        {biff::TOPMARGIN, print.MarginTop()},
        {biff::BOTTOMMARGIN, print.MarginBottom()},
    };
    // Each margin has its own record id and is written only when it is set.
    for (auto [id, inches] : margins) {
        if (inches >= 0) { // negative: not set
            MARGIN(FBuffer, inches);
            writeBuffer(id);
        }
    }
}

void TXLSWriter::writeColumns(TSheet& sheet) {
    const TXLSColumns& columns = sheet.Columns();
    auto same = [](const TXLSColumn& a, const TXLSColumn& b) {
        return a.Width() == b.Width() && a.Hidden() == b.Hidden() &&
               a.OutlineLevel() == b.OutlineLevel() && a.Collapsed() == b.Collapsed() &&
               a.FormatIndex() == b.FormatIndex();
    };
    // Runs of adjacent columns with equal width, hidden flag, outline level, collapsed flag and
    // format become one COLINFO, and columns with no item are skipped. Columns 2, 3 and 4 at the
    // same width give one record for 2..4, and the scan resumes at 5.
    int col = 0;
    while (col <= 255) {
        const TXLSColumn* first = columns.Item(col);
        if (!first) {
            ++col;
            continue;
        }
        int last = col;
        while (last < 255 && columns.Item(last + 1) && same(*first, *columns.Item(last + 1)))
            ++last;
        // Bit 0 marks a hidden column, bits 8-10 hold the outline level masked to 0-7, and bit 12
        // marks a collapsed one: a hidden column at level 2 gives 0x0201.
        const std::uint16_t options = static_cast<std::uint16_t>(
            (first->Hidden() ? 0x0001 : 0) | ((first->OutlineLevel() & 7) << 8) |
            (first->Collapsed() ? 0x1000 : 0));
        COLINFO(FBuffer, static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(last),
                static_cast<std::uint16_t>(first->Width()),
                static_cast<std::uint16_t>(first->FormatIndex()), options);
        writeBuffer(biff::COLINFO);
        col = last + 1;
    }
}

void TXLSWriter::writeRows(TSheet& sheet) {
    const TXLSRows& rows = sheet.Rows();
    for (int i = 0; i < rows.Count(); ++i) {
        const TXLSRow& row = rows.Item(i);
        const int xf = row.FormatIndex();
        std::uint16_t options = static_cast<std::uint16_t>(row.Options());
        // Bit 0x0080 is set exactly when the row's XF differs from the default cell format; the
        // other stored option bits pass through.
        options = xf == TCellFormats::DefaultCellFormat
                      ? static_cast<std::uint16_t>(options & ~0x0080)
                      : static_cast<std::uint16_t>(options | 0x0080);
        ROW(FBuffer, static_cast<std::uint16_t>(row.Row()),
            static_cast<std::uint16_t>(row.Height()), options, static_cast<std::uint16_t>(xf));
        writeBuffer(biff::ROW);
    }
}

void TXLSWriter::writeCells(TSheet& sheet) {
    // Cells go in NextCell order, starting from null, and Finish is called after the last one. Any
    // failure is reported with the cell writer's current cell number.
    TCellRecordWriter cells(FStream, FBuffer);
    try {
        const TCellStorage& store = sheet.Cells();
        for (const TCell* cell = store.NextCell(nullptr); cell; cell = store.NextCell(cell)) {
            TCellData data;
            data.row = static_cast<std::uint16_t>(cell->Row());
            data.col = static_cast<std::uint16_t>(cell->Col());
            data.xf = static_cast<std::uint16_t>(cell->FormatIndex());
            switch (cell->CellKind()) {
            case ckFloat:
                data.kind = TCellData::Number;
                data.value = cell->AsFloat();
                break;
            case ckString:
                data.kind = TCellData::Text;
                // A text cell refers to its shared string entry by that entry's index.
                data.sstIndex = static_cast<std::uint32_t>(cell->SstEntry()->Index());
                break;
            // Any kind other than number and string is written as a blank that keeps its format.
            default:
                data.kind = TCellData::Blank;
                break;
            }
            cells.Add(data);
        }
        cells.Finish();
    } catch (const std::exception& e) {
        throw recordError(cells.cellNumber(), e);
    }
}

} // namespace malvor
