/*
 * Builds a workbook's record stream in memory and, for file output, writes it out in one piece on
 * Commit. Writes go through WriteRaw, which grows the buffer and advances the position. Once
 * BeginContinued has set a limit, WriteData also splits long records into CONTINUE records and
 * patches each record's length word in place. Document wraps the stream in a compound file for
 * Excel 5.0 and later. A stream must be created with CreateForWrite or CreateInMemory before any
 * write, and CloseStream resets all state.
 */
#include "workbook/XLSStream.h"

#include "files/AtomicSaveFile.h"
#include "workbook/CompoundFile.h"
#include "workbook/RecordStorage.h"

#include <cstring>
#include <stdexcept>

namespace malvor {

TXLSStream::TXLSStream() = default;

TXLSStream::~TXLSStream() {
    CloseStream();
}

void TXLSStream::CreateForWrite(const QString& filename, TExcelVersion version) {
    CloseStream();
    version_ = version;
    if (filename.isEmpty())
        throw std::runtime_error("Filename is missing");
    // An unwritable folder or target is reported before any work is done;
    // the file itself is written only once the document is complete.
    checkSaveCanBegin(filename);
    filename_ = filename;
    open_ = true;
}

void TXLSStream::CreateInMemory(TExcelVersion version) {
    CloseStream();
    version_ = version;
    open_ = true;
}

QString TXLSStream::streamName() const {
    // Excel 97 names its stream Workbook; the older container versions use Book.
    return version_ == xvExcel97 ? QStringLiteral("Workbook") : QStringLiteral("Book");
}

QByteArray TXLSStream::Document() const {
    requireOpen();
    // The oldest versions are a plain record file without a container.
    if (version_ < xvExcel50)
        return stream_;
    return TCompoundFile::build(streamName(), stream_);
}

void TXLSStream::Commit() {
    requireOpen();
    // An in-memory stream has no filename, so Commit does nothing there; clearing the name
    // afterwards makes a second Commit do nothing too.
    if (filename_.isEmpty())
        return;
    saveFileAtomically(filename_, Document());
    filename_.clear();
}

void TXLSStream::CloseStream() {
    filename_.clear();
    stream_.clear();
    // squeeze releases the buffer's memory as well as emptying it.
    stream_.squeeze();
    position_ = 0;
    open_ = false;
    continuedHeaderPosition_ = -1;
    continuedCount_ = 0;
    continuedLimit_ = -1;
}

void TXLSStream::requireOpen() const {
    if (!open_)
        throw std::runtime_error("Workbook stream is not open");
}

qint64 TXLSStream::WriteRaw(const void* data, qint64 count) {
    requireOpen();
    if (count <= 0)
        return 0;
    const qint64 end = position_ + count;
    // The size limit is checked before the buffer grows, so an oversized write leaves the stream
    // unchanged.
    if (end > TCompoundFile::MaxStreamSize)
        throw std::runtime_error("Workbook stream too large");
    if (end > stream_.size()) {
        // Seeking past the end and writing there leaves zeros in the gap.
        const qsizetype old = stream_.size();
        if (stream_.capacity() < end)
            stream_.reserve(std::max<qsizetype>(end, stream_.capacity() * 2));
        stream_.resize(end);
        if (position_ > old)
            std::memset(stream_.data() + old, 0, static_cast<size_t>(position_ - old));
    }
    std::memcpy(stream_.data() + position_, data, static_cast<size_t>(count));
    position_ = end;
    return count;
}

qint64 TXLSStream::WriteData(const void* data, qint64 count) {
    // Without a limit the bytes pass straight through, though the count is still kept.
    if (continuedLimit_ <= 0) {
        const qint64 written = WriteRaw(data, count);
        continuedCount_ += static_cast<int>(written);
        return written;
    }
    const auto* bytes = static_cast<const char*>(data);
    // Example with limit 100: with 90 bytes already in the record and 25 to write, there is room
    // for 10. Those 10 fill the record, its length word is patched to 100, a CONTINUE header with
    // length 0 follows, and the other 15 bytes go into it.
    while (continuedCount_ + count > continuedLimit_) {
        const int room = continuedLimit_ - continuedCount_;
        // The length word sits two bytes after the record id; the seek back to the end lets
        // appending resume.
        SeekStream(continuedHeaderPosition_ + 2, 0);
        WriteWord(static_cast<std::uint16_t>(continuedLimit_));
        SeekStream(0, 2);
        WriteRaw(bytes, room);
        bytes += room;
        count -= room;
        continuedHeaderPosition_ = StreamPosition();
        WriteHeader(biff::CONTINUE, 0);
        continuedCount_ = 0;
    }
    WriteRaw(bytes, count);
    continuedCount_ += static_cast<int>(count);
    return 0;
}

void TXLSStream::WriteHeader(std::uint16_t id, std::uint16_t length) {
    const std::uint8_t header[4] = {
        static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
        static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8)};
    WriteRaw(header, 4);
}

void TXLSStream::WriteWord(std::uint16_t value) {
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(value),
                               static_cast<std::uint8_t>(value >> 8)};
    WriteRaw(b, 2);
}

void TXLSStream::WriteByte(std::uint8_t value) {
    WriteRaw(&value, 1);
}

void TXLSStream::WriteDWord(std::uint32_t value) {
    const std::uint8_t b[4] = {
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    WriteRaw(b, 4);
}

qint64 TXLSStream::SeekStream(qint64 offset, int origin) {
    // Origins 0, 1 and 2 count from the start, the current position and the end. The target may
    // lie past the end, and WriteRaw then fills the gap with zeros.
    requireOpen();
    qint64 target = 0;
    switch (origin) {
    case 0:
        target = offset;
        break;
    case 1:
        target = position_ + offset;
        break;
    case 2:
        target = stream_.size() + offset;
        break;
    default:
        throw std::runtime_error("Invalid seek origin");
    }
    if (target < 0 || target > TCompoundFile::MaxStreamSize)
        throw std::runtime_error("Seek outside the workbook stream");
    position_ = target;
    return position_;
}

void TXLSStream::BeginContinued(int limit) {
    continuedLimit_ = limit;
    continuedCount_ = 0;
    // The current position is taken as the start of the record header written next, so the caller
    // writes that header right after this call.
    continuedHeaderPosition_ = StreamPosition();
}

void TXLSStream::EndContinued() {
    // Only the last record's length is patched here, because earlier ones were set to the limit as
    // they filled. When nothing was written, the header keeps the length it was given.
    if (continuedCount_ > 0) {
        SeekStream(continuedHeaderPosition_ + 2, 0);
        WriteWord(static_cast<std::uint16_t>(continuedCount_));
        SeekStream(0, 2);
    }
    continuedLimit_ = -1;
}

void TXLSStream::WriteSplitRecord(std::uint16_t id, const void* data, int count) {
    const auto* bytes = static_cast<const char*>(data);
    WriteWord(id);
    // A record that fits takes one header. A larger one fills a first record to MaxRecordData and
    // carries the rest in CONTINUE records; for example, twice MaxRecordData plus 10 bytes gives
    // parts of MaxRecordData, MaxRecordData and 10.
    if (count <= MaxRecordData) {
        WriteWord(static_cast<std::uint16_t>(count));
        if (count > 0)
            WriteData(bytes, count);
        return;
    }
    WriteWord(MaxRecordData);
    WriteRaw(bytes, MaxRecordData);
    int done = MaxRecordData;
    while (done < count) {
        const int part = std::min(count - done, MaxRecordData);
        WriteWord(biff::CONTINUE);
        WriteWord(static_cast<std::uint16_t>(part));
        WriteRaw(bytes + done, part);
        done += part;
    }
}

} // namespace malvor
