#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace malvor {

enum TExcelVersion {
    xvNone,
    xvExcelUnknown,
    xvExcel21,
    xvExcel30,
    xvExcel40,
    xvExcel50,
    xvExcel97
};

// Largest record body of a version; longer data continues in CONTINUE records.
inline constexpr int MaxRecordData = 8224;
inline constexpr int MaxRecordDataFor(TExcelVersion version) {
    return version == xvExcel97 ? 8224 : 2080;
}

// The byte sink of the workbook writer: BIFF records laid into the
// "Workbook" stream of a compound document.
//
// The stream is assembled in memory, so lengths and offsets written earlier
// can be patched. Commit() builds the compound document and puts it in place
// of the target file in one step (AtomicSaveFile); until then the target is
// untouched and no file of ours is there, and CloseStream() without Commit()
// leaves nothing behind.
class TXLSStream {
public:
    TXLSStream();
    ~TXLSStream();
    TXLSStream(const TXLSStream&) = delete;
    TXLSStream& operator=(const TXLSStream&) = delete;

    // Opens the stream for the target (its folder must accept the new file,
    // and an existing target must be a regular file the user may write);
    // throws "Filename is missing" for an empty name, or a FileError.
    void CreateForWrite(const QString& filename, TExcelVersion version);
    // An open stream without a file, for building a workbook in memory.
    void CreateInMemory(TExcelVersion version = xvExcel97);
    // The whole file as written so far: the compound document holding the
    // stream, or the bare stream for the oldest versions.
    QByteArray Document() const;
    // Writes the finished document and replaces the target with it; throws
    // a FileError when it cannot, and the target stays as it was.
    void Commit();
    // Releases everything; a stream not committed leaves no file.
    void CloseStream();
    bool isOpen() const { return open_; }

    qint64 WriteRaw(const void* data, qint64 count);
    qint64 WriteData(const void* data, qint64 count);
    void WriteHeader(std::uint16_t id, std::uint16_t length);
    void WriteWord(std::uint16_t value);
    void WriteByte(std::uint8_t value);
    void WriteDWord(std::uint32_t value);

    qint64 StreamPosition() const { return position_; }
    // origin: 0 from the start, 1 from the current position, 2 from the end.
    qint64 SeekStream(qint64 offset, int origin);
    qint64 size() const { return stream_.size(); }

    // Continued mode: data beyond limit bytes per part goes into CONTINUE
    // records. Call BeginContinued just before writing the record's header.
    void BeginContinued(int limit);
    void EndContinued();
    int continuedCount() const { return continuedCount_; }

    // One whole record, split into CONTINUE records after 8224 bytes of data.
    void WriteSplitRecord(std::uint16_t id, const void* data, int count);

    // The workbook stream as written so far.
    const QByteArray& workbookStream() const { return stream_; }
    // The name of the stream inside the document: "Workbook" for Excel 97.
    QString streamName() const;

private:
    void requireOpen() const;

    QByteArray stream_;
    qint64 position_ = 0;
    bool open_ = false;
    TExcelVersion version_ = xvExcel97;
    QString filename_; // the target, when there is one
    qint64 continuedHeaderPosition_ = -1;
    int continuedCount_ = 0;
    int continuedLimit_ = -1;
};

} // namespace malvor
