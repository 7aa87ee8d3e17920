#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

namespace malvor {

// One string of the shared string table, stored as it is written: one byte
// per character when every character fits, else UTF-16LE.
class TSSTEntry {
public:
    int Index() const { return FIndex; }
    uint32_t Hash() const { return FHash; }
    int UseCount() const { return FUseCount; }
    uint16_t Length() const { return FLength; }
    uint8_t Option() const { return FOption; }
    const char* Bytes() const { return FBytes.constData(); }
    int ByteCount() const { return int(FBytes.size()); }
    QString Text() const;

private:
    friend class TSST;
    int FIndex = 0;
    uint32_t FHash = 0;
    int FUseCount = 1;
    uint16_t FLength = 0;
    uint8_t FOption = 0;
    QByteArray FBytes;
};

// The workbook's shared strings, in ascending order of their ELF hash.
class TSST {
public:
    static constexpr int MaxLength = 0xFFFF;

    TSST() = default;
    TSST(const TSST&) = delete;
    TSST& operator=(const TSST&) = delete;

    int Count() const { return int(FItems.size()); }
    const TSSTEntry& Entry(int index) const { return *FItems[size_t(index)]; }

    // The entry for the text, counting one more use; added when there is none.
    const TSSTEntry* AddString(QStringView text);

    static uint32_t ElfHash(const char* bytes, int count);

private:
    std::vector<std::unique_ptr<TSSTEntry>> FItems;
};

} // namespace malvor
