#pragma once

#include "workbook/XLSStream.h"

#include <cstdint>
#include <functional>

namespace malvor {

// One string of the shared string table as it is written: character count,
// option byte (0 one byte per character, 1 UTF-16LE) and the character bytes.
struct TSSTEntryData {
    std::uint16_t length = 0;
    std::uint8_t option = 0;
    const char* bytes = nullptr;
    int byteCount = 0;
};

// The EXTSST bucket size for a table of that many strings: one bucket for
// every so many strings, and never more buckets than one record holds.
int SSTBucketSize(int entryCount);

// Writes SST with its CONTINUE records, then EXTSST. Every string's count and
// option byte begin in a record with at least 16 bytes free; characters that
// run past a record continue after a repeated option byte, and a UTF-16
// character is never divided.
void WriteSSTRecords(TXLSStream& stream, std::uint32_t totalStrings, int entryCount,
                     const std::function<TSSTEntryData(int)>& entry,
                     int recordLimit = MaxRecordData);

} // namespace malvor
