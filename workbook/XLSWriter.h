#pragma once

#include "workbook/BiffRecords.h"
#include "workbook/XLSStream.h"

#include <QString>
#include <vector>

namespace malvor {

class TXLSWorkbook;
class TSheet;
class TRecordStorageSheet;

struct TBoundsheetData {
    int kind = 0;  // 0 worksheet, 1 chart
    int index = 0; // among the sheets of its kind
    QString name;
    // Offset in the workbook stream of the BOUNDSHEET's BOF position field.
    qint64 patchPosition = -1;
};

using TBoundsheetList = std::vector<TBoundsheetData>;

// Writes one workbook model as an Excel 97 workbook stream: the globals
// substream from the globals record storage, then one worksheet substream
// per sheet. Lives for one write.
class TXLSWriter {
public:
    explicit TXLSWriter(TXLSWorkbook& workbook);
    TXLSWriter(const TXLSWriter&) = delete;
    TXLSWriter& operator=(const TXLSWriter&) = delete;

    // To the workbook's file, or into memory as that file's bytes.
    void WriteBiff8();
    QByteArray Document();

private:
    QByteArray writeWorkbook(bool toFile);
    void writeGlobalsRecord(int position);
    void writeFonts();
    void writeFormats();
    void writeXFs();
    void writeStyles();
    void writeBoundsheets();
    void WriteSST();

    void writeSheet(TSheet& sheet, int k);
    void updateDimensions(TSheet& sheet);
    void writeHeaderFooter(TSheet& sheet);
    void writeMargins(TSheet& sheet);
    void writeColumns(TSheet& sheet);
    void writeRows(TSheet& sheet);
    void writeCells(TSheet& sheet);

    void writeBuffer(std::uint16_t id) { FBuffer.writeTo(FStream, id); }

    TXLSWorkbook& FWorkbook;
    TRecordBuffer FBuffer;
    TXLSStream FStream;
    TBoundsheetList FBoundsheets;
    int FCurrentSheet = 0;
};

} // namespace malvor
