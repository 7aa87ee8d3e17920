/*
 * Writes a compound document whose root storage holds one stream, in a single front-to-back pass.
 * layoutFor sizes each region and fixes its first sector. Table fills the FAT and the mini FAT
 * with chains at those sector numbers, and the header, DIFAT and directory are built from the same
 * Layout. SectorWriter then emits everything in the layout's order, so the bytes must land exactly
 * where the tables already say they are. build sends the same output into a QByteArray.
 */
#include "workbook/CompoundFile.h"

#include <QBuffer>
#include <QIODevice>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace malvor {

namespace {

// These are the reserved FAT values: markers for DIFAT and FAT sectors, the end of a chain, and an
// unused entry. NoStream shares the free value and fills directory links that point nowhere.
constexpr std::uint32_t DifSect = 0xFFFFFFFC;
constexpr std::uint32_t FatSect = 0xFFFFFFFD;
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FreeSect = 0xFFFFFFFF;
constexpr std::uint32_t NoStream = 0xFFFFFFFF;
// 128 four-byte entries fit in a 512-byte sector, and the header itself holds the first 109 FAT
// sector numbers.
constexpr int EntriesPerSector = TCompoundFile::SectorSize / 4;
constexpr int HeaderDifatEntries = 109;
constexpr int DirEntrySize = 128;
constexpr int MaxNameChars = 31; // plus the terminating null

// Both helpers store little-endian, low byte first, whatever the host byte order is.
void put16(char* p, std::uint16_t v) {
    p[0] = static_cast<char>(v);
    p[1] = static_cast<char>(v >> 8);
}

void put32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>(v >> (8 * i));
}

// This is ceiling division: 1000 bytes in 64-byte units give 16, and 0 bytes give 0 sectors.
std::uint32_t sectorsFor(qint64 bytes, int unit) {
    return static_cast<std::uint32_t>((bytes + unit - 1) / unit);
}

// Where every part of the document goes, in sector numbers. The parts are
// laid out in this order: FAT, DIFAT, directory, mini FAT, mini stream, stream.
struct Layout {
    bool mini = false;
    std::uint32_t fatSectors = 0;
    std::uint32_t difatSectors = 0;
    std::uint32_t dirSectors = 1;
    std::uint32_t miniFatSectors = 0;
    std::uint32_t miniSectors = 0; // 64-byte sectors of the stream inside the mini stream
    std::uint32_t miniStreamSectors = 0;
    std::uint32_t streamSectors = 0;

    std::uint32_t firstDifat() const { return fatSectors; }
    std::uint32_t firstDir() const { return fatSectors + difatSectors; }
    std::uint32_t firstMiniFat() const { return firstDir() + dirSectors; }
    std::uint32_t firstMiniStream() const { return firstMiniFat() + miniFatSectors; }
    std::uint32_t firstStream() const { return firstMiniStream() + miniStreamSectors; }
    std::uint32_t total() const { return firstStream() + streamSectors; }
};

Layout layoutFor(qint64 size) {
    Layout l;
    // Only a non-empty stream under the cutoff goes to the mini stream, and an empty stream takes
    // no data sectors. For 1000 bytes this gives 16 mini sectors, a 1-sector mini FAT and 2
    // container sectors holding 1024 bytes.
    l.mini = size > 0 && size < TCompoundFile::MiniStreamCutoff;
    if (l.mini) {
        l.miniSectors = sectorsFor(size, TCompoundFile::MiniSectorSize);
        l.miniFatSectors = sectorsFor(qint64(l.miniSectors) * 4, TCompoundFile::SectorSize);
        l.miniStreamSectors = sectorsFor(qint64(l.miniSectors) * TCompoundFile::MiniSectorSize,
                                         TCompoundFile::SectorSize);
    } else {
        l.streamSectors = sectorsFor(size, TCompoundFile::SectorSize);
    }
    const std::uint32_t content =
        l.dirSectors + l.miniFatSectors + l.miniStreamSectors + l.streamSectors;
    // The FAT must map itself and the DIFAT sectors that list it.
    l.fatSectors = sectorsFor(content, EntriesPerSector);
    // Grows the FAT one sector at a time until its entries cover the content, the FAT itself and
    // its DIFAT sectors. Each DIFAT sector lists 127 FAT sectors beyond the header's 109. For a
    // 10000-byte stream, 20 stream sectors plus 1 directory sector make 21, and one FAT sector
    // covers 22.
    for (;;) {
        l.difatSectors = l.fatSectors > HeaderDifatEntries
                             ? sectorsFor(l.fatSectors - HeaderDifatEntries, EntriesPerSector - 1)
                             : 0;
        if (qint64(content) + l.fatSectors + l.difatSectors <=
            qint64(l.fatSectors) * EntriesPerSector)
            break;
        ++l.fatSectors;
    }
    return l;
}

class SectorWriter {
public:
    explicit SectorWriter(QIODevice& out) : out_(out) {}

    void write(const char* data, qint64 size) {
        qint64 done = 0;
        while (done < size) {
            // QIODevice::write may accept fewer bytes than asked, so the loop goes on from where
            // it stopped. A result of zero or less throws with the device's error text.
            const qint64 n = out_.write(data + done, size - done);
            if (n <= 0)
                throw std::runtime_error(out_.errorString().toStdString());
            done += n;
        }
    }
    // Bytes padded with zeros to whole sectors.
    void writePadded(const char* data, qint64 size, int unit) {
        write(data, size);
        // This is the number of zeros needed to reach the next multiple of unit. 1000 bytes in 512
        // units add 24, while an exact multiple or 0 bytes add none.
        const qint64 rest = (unit - size % unit) % unit;
        if (rest) {
            const std::vector<char> zeros(static_cast<size_t>(rest), 0);
            write(zeros.data(), rest);
        }
    }

private:
    QIODevice& out_;
};

// A table of 32-bit entries (FAT, mini FAT), filled as chains.
struct Table {
    std::vector<std::uint32_t> entries;
    // Every entry starts free. mark and chain do no bounds checks, so first plus count must stay
    // within the entries made here.
    explicit Table(std::uint32_t sectors) : entries(size_t(sectors) * EntriesPerSector, FreeSect) {}
    void mark(std::uint32_t first, std::uint32_t count, std::uint32_t value) {
        for (std::uint32_t i = 0; i < count; ++i)
            entries[first + i] = value;
    }
    // chain(2, 3) makes entry 2 hold 3, entry 3 hold 4 and entry 4 hold the end marker; a count of
    // 0 changes nothing.
    void chain(std::uint32_t first, std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i)
            entries[first + i] = i + 1 < count ? first + i + 1 : EndOfChain;
    }
    QByteArray bytes() const {
        QByteArray out(static_cast<qsizetype>(entries.size() * 4), Qt::Uninitialized);
        for (size_t i = 0; i < entries.size(); ++i)
            put32(out.data() + i * 4, entries[i]);
        return out;
    }
};

void putEntry(char* e, const QString& name, std::uint8_t type, std::uint32_t child,
              std::uint32_t start, std::uint32_t size) {
    std::memset(e, 0, DirEntrySize);
    for (int i = 0; i < name.size(); ++i)
        put16(e + 2 * i, name.at(i).unicode());
    // The name length is in bytes and includes the terminating null, so a 7-character name gives
    // 16.
    put16(e + 64, static_cast<std::uint16_t>((name.size() + 1) * 2));
    e[66] = static_cast<char>(type);
    e[67] = 1; // black: a tree of one node per level is a valid red-black tree
    put32(e + 68, NoStream);
    put32(e + 72, NoStream);
    put32(e + 76, child);
    put32(e + 116, start);
    put32(e + 120, size); // the high half stays 0 in a version 3 file
}

void putUnusedEntry(char* e) {
    std::memset(e, 0, DirEntrySize);
    put32(e + 68, NoStream);
    put32(e + 72, NoStream);
    put32(e + 76, NoStream);
}

} // namespace

void TCompoundFile::write(QIODevice& out, const QString& streamName, const QByteArray& stream) {
    // Both checks run before anything is written, so a rejected call leaves the device untouched.
    // The name is counted in UTF-16 units, and 31 of them plus the null fill the 64-byte name
    // field.
    if (stream.size() > MaxStreamSize)
        throw std::runtime_error("Workbook stream too large");
    if (streamName.isEmpty() || streamName.size() > MaxNameChars)
        throw std::runtime_error("Invalid stream name");

    const qint64 size = stream.size();
    const Layout l = layoutFor(size);

    Table fat(l.fatSectors);
    // The FAT's own sectors come first from sector 0, then the DIFAT sectors. Each data region is
    // chained so that its sectors point to one another in order.
    fat.mark(0, l.fatSectors, FatSect);
    fat.mark(l.firstDifat(), l.difatSectors, DifSect);
    fat.chain(l.firstDir(), l.dirSectors);
    fat.chain(l.firstMiniFat(), l.miniFatSectors);
    fat.chain(l.firstMiniStream(), l.miniStreamSectors);
    fat.chain(l.firstStream(), l.streamSectors);

    QByteArray header(SectorSize, 0);
    char* h = header.data();
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(h, signature, 8);
    put16(h + 24, 0x003E); // minor version
    put16(h + 26, 0x0003); // major version
    put16(h + 28, 0xFFFE); // byte order
    put16(h + 30, 9);      // 512-byte sectors
    put16(h + 32, 6);      // 64-byte mini sectors
    put32(h + 44, l.fatSectors);
    put32(h + 48, l.firstDir());
    put32(h + 56, MiniStreamCutoff);
    put32(h + 60, l.miniFatSectors ? l.firstMiniFat() : EndOfChain);
    put32(h + 64, l.miniFatSectors);
    put32(h + 68, l.difatSectors ? l.firstDifat() : EndOfChain);
    put32(h + 72, l.difatSectors);
    // Because the FAT starts at sector 0, FAT sector i is sector i. Slots past the FAT's count
    // stay free.
    for (int i = 0; i < HeaderDifatEntries; ++i)
        put32(h + 76 + 4 * i, std::uint32_t(i) < l.fatSectors ? std::uint32_t(i) : FreeSect);

    // DIFAT sectors list the FAT sectors beyond the header's 109, 127 a
    // sector, each sector ending with the number of the next one.
    QByteArray difat(static_cast<qsizetype>(l.difatSectors) * SectorSize, 0);
    for (std::uint32_t d = 0; d < l.difatSectors; ++d) {
        char* s = difat.data() + qsizetype(d) * SectorSize;
        for (int i = 0; i < EntriesPerSector - 1; ++i) {
            // Slot i of DIFAT sector d names FAT sector 109 + 127·d + i, so the first DIFAT sector
            // continues at FAT sector 109.
            const std::uint32_t fatIndex = HeaderDifatEntries + d * (EntriesPerSector - 1) + i;
            put32(s + 4 * i, fatIndex < l.fatSectors ? fatIndex : FreeSect);
        }
        put32(s + SectorSize - 4, d + 1 < l.difatSectors ? l.firstDifat() + d + 1 : EndOfChain);
    }

    QByteArray dir(static_cast<qsizetype>(l.dirSectors) * SectorSize, 0);
    // The mini stream's size counts whole mini sectors, so 1000 bytes give 1024. Without a mini
    // stream, the root's start is the end marker and its size is 0.
    const std::uint32_t miniStreamBytes = l.miniSectors * MiniSectorSize;
    // The root's child is entry 1, the only stream, which has no siblings.
    putEntry(dir.data(), QStringLiteral("Root Entry"), 5, 1,
             l.mini ? l.firstMiniStream() : EndOfChain, miniStreamBytes);
    // A mini stream starts at mini sector 0 of the container. An empty stream owns no sector and
    // gets the end marker.
    const std::uint32_t streamStart = l.mini ? 0 : (size ? l.firstStream() : EndOfChain);
    putEntry(dir.data() + DirEntrySize, streamName, 2, NoStream, streamStart,
             static_cast<std::uint32_t>(size));
    // The remaining slots of the directory sector, entries 2 and 3 with one sector, become unused
    // entries.
    for (int i = 2; i < (SectorSize / DirEntrySize) * int(l.dirSectors); ++i)
        putUnusedEntry(dir.data() + i * DirEntrySize);

    // The write order must follow the Layout: header, FAT, DIFAT, directory, then mini FAT and
    // data. Any other order puts data at sectors other than those recorded in the FAT.
    SectorWriter w(out);
    w.write(header.constData(), header.size());
    const QByteArray fatBytes = fat.bytes();
    w.write(fatBytes.constData(), fatBytes.size());
    w.write(difat.constData(), difat.size());
    w.write(dir.constData(), dir.size());
    if (l.mini) {
        Table miniFat(l.miniFatSectors);
        // Below the 4096-byte cutoff there are at most 64 mini sectors, so one mini FAT sector of
        // 128 entries covers them and the rest stay free.
        miniFat.chain(0, l.miniSectors);
        const QByteArray miniFatBytes = miniFat.bytes();
        w.write(miniFatBytes.constData(), miniFatBytes.size());
        // Padding to 512 rather than 64 fills the container's last sector. 1000 bytes become 1024,
        // exactly the 2 mini stream sectors of the layout.
        w.writePadded(stream.constData(), size, SectorSize);
    } else {
        w.writePadded(stream.constData(), size, SectorSize);
    }
}

QByteArray TCompoundFile::build(const QString& streamName, const QByteArray& stream) {
    QByteArray out;
    // The buffer writes into out. An exception from write leaves build without a result.
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    write(buffer, streamName, stream);
    return out;
}

} // namespace malvor
