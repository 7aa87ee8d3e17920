#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class QIODevice;

namespace malvor {

// A compound document (version 3, 512-byte sectors) whose root storage holds
// one stream. Streams under 4096 bytes go into the mini stream; the FAT
// grows through DIFAT sectors as far as the stream needs.
class TCompoundFile {
public:
    static constexpr int SectorSize = 512;
    static constexpr int MiniSectorSize = 64;
    static constexpr int MiniStreamCutoff = 4096;
    // Record offsets inside a workbook stream are 32-bit; keeping the stream
    // below 2 GiB also keeps every sector number far from the reserved values.
    static constexpr qint64 MaxStreamSize = 0x7FFFFFFF;

    // Writes the whole document to out, front to back. Throws
    // std::runtime_error when the stream is too large, the name too long or
    // the device refuses a write.
    static void write(QIODevice& out, const QString& streamName, const QByteArray& stream);
    // The same into memory.
    static QByteArray build(const QString& streamName, const QByteArray& stream);
};

} // namespace malvor
