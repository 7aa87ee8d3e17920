/*
 * Writes a string table as an SST record followed by as many CONTINUE records as needed, then an
 * EXTSST index. Entries come one at a time from the entry callback, and strings that do not fit in
 * the current record are split across record boundaries. SSTRecord writes each header with a zero
 * length and patches the real length once the record is full. Every bucketSize-th string has its
 * stream offset and its offset within the current record saved for EXTSST.
 */
#include "workbook/SSTWriter.h"

#include "workbook/RecordStorage.h"

#include <QString>
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace malvor {

namespace {

constexpr int MaxBuckets = (MaxRecordData - 2) / 8; // 1027

struct Bucket {
    std::uint32_t streamOffset;
    std::uint16_t recordOffset;
};

// The SST or CONTINUE record being filled, its length patched when it ends.
class SSTRecord {
public:
    SSTRecord(TXLSStream& stream, int limit) : stream_(stream), limit_(limit) {}

    // Saves where the header starts so that end() can find its length word later. room is reset to
    // the full body limit.
    void begin(std::uint16_t id) {
        headerPosition_ = stream_.StreamPosition();
        stream_.WriteHeader(id, 0);
        room = limit_;
    }
    void end(int length) {
        const qint64 here = stream_.StreamPosition();
        // The length word is two bytes after the header start; the stream position is restored
        // afterwards so that writing carries on where it stopped.
        stream_.SeekStream(headerPosition_ + 2, 0);
        stream_.WriteWord(static_cast<std::uint16_t>(length));
        stream_.SeekStream(here, 0);
    }
    qint64 headerPosition() const { return headerPosition_; }

    int room = 0;

private:
    TXLSStream& stream_;
    int limit_;
    qint64 headerPosition_ = 0;
};

} // namespace

int SSTBucketSize(int entryCount) {
    // This aims for the bucket count to stay within MaxBuckets. For example, 10000 entries give
    // 80000 / 8222 + 1 = 10, and ceil(10000 / 10) = 1000 buckets is within 1027, so 10 is kept.
    // Counts below 8222 give the minimum size of 8.
    int size = std::max(8, entryCount * 8 / 8222 + 1);
    if ((entryCount + size - 1) / size > MaxBuckets)
        size = (entryCount + MaxBuckets - 1) / MaxBuckets;
    return size;
}

void WriteSSTRecords(TXLSStream& stream, std::uint32_t totalStrings, int entryCount,
                     const std::function<TSSTEntryData(int)>& entry, int recordLimit) {
    const int bucketSize = SSTBucketSize(entryCount);
    std::vector<Bucket> buckets;
    buckets.reserve(static_cast<size_t>((entryCount + bucketSize - 1) / bucketSize));

    SSTRecord record(stream, recordLimit);
    record.begin(biff::SST);
    stream.WriteDWord(totalStrings);
    stream.WriteDWord(static_cast<std::uint32_t>(entryCount));
    // Accounts for the two dwords of string counts written at the start of the SST body.
    record.room -= 8;

    for (int p = 0; p < entryCount; ++p) {
        const TSSTEntryData e = entry(p);
        if (e.option != 0 && e.option != 1)
            throw std::runtime_error(
                QStringLiteral("STT: Unhandled string type in Write (%1) # %2")
                    .arg(
                        QString::number(e.option, 16).rightJustified(2, QLatin1Char('0')).toUpper())
                    .arg(p)
                    .toStdString());
        // A new record starts before a string when 15 bytes or fewer remain, so each string's
        // 3-byte header always lies in one record with at least some of its characters.
        if (record.room <= 15) {
            record.end(recordLimit - record.room);
            record.begin(biff::CONTINUE);
        }
        // The offset within the record is measured from the header start, so it includes the
        // record header.
        if (p % bucketSize == 0) {
            const qint64 at = stream.StreamPosition();
            buckets.push_back({static_cast<std::uint32_t>(at),
                               static_cast<std::uint16_t>(at - record.headerPosition())});
        }
        stream.WriteWord(e.length);
        stream.WriteByte(e.option);
        record.room -= 3;

        const bool wide = e.option & 1;
        const char* bytes = e.bytes;
        int n = e.byteCount;
        while (n > record.room) {
            // For wide text an odd room is cut by one byte so no UTF-16 character is split. For
            // example, with room 5 and 10 bytes left, 4 bytes go here, the record closes, and the
            // other 6 follow in the CONTINUE record after the repeated option byte.
            const int k = (wide && record.room % 2) ? record.room - 1 : record.room;
            stream.WriteRaw(bytes, k);
            record.end(recordLimit - record.room + k);
            record.begin(biff::CONTINUE);
            stream.WriteByte(e.option);
            // The repeated option byte has already taken one byte of the new record.
            record.room = recordLimit - 1;
            bytes += k;
            n -= k;
        }
        stream.WriteRaw(bytes, n);
        record.room -= n;
    }
    record.end(recordLimit - record.room);

    // The EXTSST body is the bucket-size word plus 8 bytes per bucket. With zero entries there are
    // no buckets and the length is 2.
    stream.WriteHeader(biff::EXTSST, static_cast<std::uint16_t>(2 + 8 * buckets.size()));
    stream.WriteWord(static_cast<std::uint16_t>(bucketSize));
    for (const Bucket& b : buckets) {
        stream.WriteDWord(b.streamOffset);
        stream.WriteWord(b.recordOffset);
        stream.WriteWord(0);
    }
}

} // namespace malvor
