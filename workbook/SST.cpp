/*
 * Builds the shared string table. Each distinct text is stored once, in the bytes it will be
 * written with: one byte per character when every character is at most 0xFF, otherwise UTF-16LE.
 * AddString hashes those bytes with the ELF hash and binary-searches the table, which is kept
 * sorted by hash. A match only adds one to the use count; otherwise a new entry is inserted at the
 * sorted position and every later index is shifted up. Because of this, TSST::ElfHash over an
 * entry's Bytes() gives the same value as its Hash().
 */
#include "workbook/SST.h"

#include <cstring>
#include <stdexcept>

namespace malvor {

namespace {

// Shifts in the byte four bits at a time and folds any top nibble back down 24 bits before
// clearing it, so the hash always fits in 28 bits. For example, from h = 0 the byte 0x41 gives
// 0x41.
inline uint32_t ElfStep(uint32_t h, uint8_t b) {
    h = (h << 4) + b;
    const uint32_t g = h & 0xF0000000u;
    if (g != 0) {
        h ^= g >> 24;
    }
    return h & ~g;
}

// Characters up to 0xFF fit in one byte. An empty text passes, so it is stored in one-byte form.
bool OneByteForm(QStringView text) {
    for (QChar c : text) {
        if (c.unicode() > 0xFF) {
            return false;
        }
    }
    return true;
}

// Whether the entry holds exactly the bytes the text takes in the given form,
// compared without converting the text first.
bool SameBytes(const TSSTEntry& e, QStringView text, bool oneByte) {
    const auto* p = reinterpret_cast<const uint8_t*>(e.Bytes());
    if (oneByte) {
        if (e.ByteCount() != text.size()) {
            return false;
        }
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (p[i] != uint8_t(text[i].unicode())) {
                return false;
            }
        }
        return true;
    }
    if (e.ByteCount() != 2 * text.size()) {
        return false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (p[2 * i] != uint8_t(u) || p[2 * i + 1] != uint8_t(u >> 8)) {
            return false;
        }
    }
    return true;
}

} // namespace

// Option bit 0 selects the UTF-16LE form, where each character is rebuilt from a low and a high
// byte. Without that bit, each byte becomes one Latin-1 character.
QString TSSTEntry::Text() const {
    if (FOption & 0x01) {
        QString s(FLength, Qt::Uninitialized);
        for (int i = 0; i < FLength; ++i) {
            s[i] = QChar(char16_t(uint8_t(FBytes[2 * i]) | uint8_t(FBytes[2 * i + 1]) << 8));
        }
        return s;
    }
    return QString::fromLatin1(FBytes);
}

uint32_t TSST::ElfHash(const char* bytes, int count) {
    uint32_t h = 0;
    for (int i = 0; i < count; ++i) {
        h = ElfStep(h, uint8_t(bytes[i]));
    }
    return h;
}

const TSSTEntry* TSST::AddString(QStringView text) {
    // The limit keeps the character count within the uint16_t length field.
    if (text.size() > MaxLength) {
        throw std::length_error("String too long for the shared string table");
    }
    const bool oneByte = OneByteForm(text);
    uint32_t hash = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Wide text feeds the low byte and then the high byte of each character, matching the
        // order in which the bytes are stored below.
        hash = ElfStep(hash, uint8_t(u));
        if (!oneByte) {
            hash = ElfStep(hash, uint8_t(u >> 8));
        }
    }
    const auto length = uint16_t(text.size());

    int lo = 0;
    int hi = Count() - 1;
    int probe = -1;
    while (lo <= hi) {
        probe = (lo + hi) / 2;
        TSSTEntry& e = *FItems[size_t(probe)];
        // A match needs the same hash, length and bytes; two different texts can share a hash.
        if (e.FHash == hash && e.FLength == length && SameBytes(e, text, oneByte)) {
            ++e.FUseCount;
            return &e;
        }
        if (e.FHash > hash) {
            hi = probe - 1;
        } else {
            lo = probe + 1; // an equal hash with another string moves right
        }
    }
    // An empty table leaves probe at -1, giving position 0. Otherwise the new entry goes next to
    // the last probe. For example, with hashes 10 and 30 and a new hash of 20, the last probe sits
    // at 30, which is not below 20, so the entry is inserted at position 1.
    int position = 0;
    if (probe >= 0) {
        position = FItems[size_t(probe)]->FHash < hash ? probe + 1 : probe;
    }

    auto entry = std::make_unique<TSSTEntry>();
    entry->FHash = hash;
    entry->FLength = length;
    entry->FOption = oneByte ? 0 : 1;
    if (oneByte) {
        entry->FBytes.resize(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            entry->FBytes[i] = char(uint8_t(text[i].unicode()));
        }
    } else {
        entry->FBytes.resize(2 * text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t u = text[i].unicode();
            entry->FBytes[2 * i] = char(uint8_t(u));
            entry->FBytes[2 * i + 1] = char(uint8_t(u >> 8));
        }
    }
    entry->FIndex = position;
    FItems.insert(FItems.begin() + position, std::move(entry));
    // Keeps each Index equal to the entry's position, so an index read before this call may now be
    // one lower than the entry's current position.
    for (size_t i = size_t(position) + 1; i < FItems.size(); ++i) {
        ++FItems[i]->FIndex;
    }
    return FItems[size_t(position)].get();
}

} // namespace malvor
