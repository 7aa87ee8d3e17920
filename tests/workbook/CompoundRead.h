/*
 * Extracts the single stream from a compound document for the tests. readSingleStream checks the
 * leading signature, then builds the FAT from the sector numbers in the header and any further
 * DIFAT sectors, and reads the directory by following its FAT chain. It then takes the start and
 * size from the second directory entry. Streams shorter than the header's cutoff at offset 56 are
 * read 64 bytes at a time from the mini stream, which is the root entry's own chain; longer ones
 * come straight from the FAT chain. readWorkbookStream only adds opening and reading the file.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>

namespace malvor::test {

// Reads the first stream of a compound document written by this program (a
// root storage holding one stream), following the FAT or mini FAT chains.
// Returns an empty array for anything it cannot follow.
inline QByteArray readSingleStream(const QByteArray& doc) {
    auto u32 = [&](qsizetype at) -> std::uint32_t {
        if (at < 0 || at + 4 > doc.size())
            return 0xFFFFFFFF;
        const auto* p = reinterpret_cast<const std::uint8_t*>(doc.constData() + at);
        // Bytes are joined little-endian; p[3] is widened first so that shifting it by 24 cannot
        // overflow a signed int.
        return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
    };
    // Sector numbers count from the end of the 512-byte header: sector 0 starts at byte 512 and
    // sector 3 at byte 2048.
    auto sector = [](std::uint32_t s) { return (qsizetype(s) + 1) * 512; };
    if (doc.size() < 512 || u32(0) != 0xE011CFD0u)
        return {};
    // FAT from the header's DIFAT and the DIFAT sectors.
    QByteArray fat;
    const std::uint32_t fatSectors = u32(44);
    std::uint32_t difat = u32(68);
    for (std::uint32_t i = 0; i < fatSectors; ++i) {
        std::uint32_t s;
        if (i < 109) {
            s = u32(76 + 4 * i);
        } else {
            // After the 109 header entries, each DIFAT sector holds 127 numbers and links on from
            // byte 508. For example, i = 109 uses the first DIFAT sector from offset 68, and i =
            // 236 gives j = 0 and moves to the next one.
            const std::uint32_t j = (i - 109) % 127;
            if (i > 109 && j == 0)
                difat = u32(sector(difat) + 508);
            s = u32(sector(difat) + 4 * j);
        }
        fat += doc.mid(sector(s), 512);
    }
    auto next = [&](const QByteArray& table, std::uint32_t s) -> std::uint32_t {
        if (qsizetype(s) * 4 + 4 > table.size())
            return 0xFFFFFFFE;
        const auto* p = reinterpret_cast<const std::uint8_t*>(table.constData() + s * 4);
        return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
    };
    auto chain = [&](std::uint32_t start) {
        QByteArray out;
        // Any value from 0xFFFFFFFA up ends the chain, including the 0xFFFFFFFF and 0xFFFFFFFE
        // that out-of-range reads return; the step cap bounds a chain that loops.
        for (std::uint32_t s = start, n = 0; s < 0xFFFFFFFA && n < 10000000; s = next(fat, s), ++n)
            out += doc.mid(sector(s), 512);
        return out;
    };
    const QByteArray dir = chain(u32(48));
    if (dir.size() < 256)
        return {};
    auto dirU32 = [&](qsizetype at) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(dir.constData() + at);
        return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
    };
    // Directory entries are 128 bytes long, so the stream is entry 1 at offset 128, and the root
    // entry's start at 116 begins the mini stream.
    const std::uint32_t start = dirU32(128 + 116);
    const std::uint32_t size = dirU32(128 + 120);
    if (size < u32(56)) {
        const QByteArray miniStream = chain(dirU32(116));
        const QByteArray miniFat = chain(u32(60));
        QByteArray out;
        // Stops once enough 64-byte mini sectors are gathered for size; the trailing left() trims
        // the last partial one.
        for (std::uint32_t s = start; s < 0xFFFFFFFA && out.size() < qsizetype(size);
             s = next(miniFat, s))
            out += miniStream.mid(qsizetype(s) * 64, 64);
        return out.left(size);
    }
    return chain(start).left(size);
}

inline QByteArray readWorkbookStream(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return readSingleStream(f.readAll());
}

} // namespace malvor::test
