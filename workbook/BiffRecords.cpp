/*
 * Builds the bodies of BIFF records in one reusable byte buffer, least significant byte first, and
 * writes them to a stream. Each record function clears the buffer and appends its fields in order.
 * writeTo then emits a header carrying the body's length, followed by the body, so a body must be
 * complete before it is written and the buffer only ever holds one record. RkValue and RkDecode
 * turn numbers into the compact 32-bit RK form and back.
 */
#include "workbook/BiffRecords.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace malvor {

void TRecordBuffer::reserve(int n) {
    // The check runs before any byte is written, so a field that would overflow leaves the buffer
    // unchanged and throws instead.
    if (size_ + n > MaxRecordData)
        throw std::runtime_error("Record too long");
}

void TRecordBuffer::u8(std::uint8_t v) {
    reserve(1);
    data_[size_++] = v;
}

void TRecordBuffer::u16(std::uint16_t v) {
    reserve(2);
    data_[size_++] = static_cast<std::uint8_t>(v);
    data_[size_++] = static_cast<std::uint8_t>(v >> 8);
}

void TRecordBuffer::u32(std::uint32_t v) {
    reserve(4);
    for (int i = 0; i < 4; ++i)
        data_[size_++] = static_cast<std::uint8_t>(v >> (8 * i));
}

void TRecordBuffer::f64(double v) {
    reserve(8);
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        data_[size_++] = static_cast<std::uint8_t>(bits >> (8 * i));
}

void TRecordBuffer::bytes(const void* p, int n) {
    reserve(n);
    std::memcpy(data_.data() + size_, p, static_cast<size_t>(n));
    size_ += n;
}

void TRecordBuffer::utf16(const QString& text) {
    // Reserving room for the whole text first means a text that is too long throws before any of
    // its characters is appended.
    reserve(2 * static_cast<int>(text.size()));
    for (QChar c : text)
        u16(c.unicode());
}

void TRecordBuffer::writeTo(TXLSStream& stream, std::uint16_t id) const {
    // The length field holds the body's byte count; an empty body writes the header alone.
    stream.WriteHeader(id, static_cast<std::uint16_t>(size_));
    if (size_ > 0)
        stream.WriteData(data_.data(), size_);
}

double RkDecode(std::uint32_t rk) {
    double v;
    // If bit 1 is set, the upper 30 bits are a signed integer, recovered by an arithmetic shift.
    // If it is clear, they are the top 30 bits of a double whose low 32 bits are zero. Bit 0 then
    // divides the result by 100.
    if (rk & 2)
        v = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    else
        v = std::bit_cast<double>(static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32);
    return (rk & 1) ? v / 100 : v;
}

std::optional<std::uint32_t> RkValue(double x) {
    // Tries x itself, then x times 100 with bit 0 set. For example, 123456789 has mantissa bits in
    // the low word of its double, so the float form fails and the integer form gives (123456789 <<
    // 2) + 2.
    for (int m : {1, 100}) {
        const double y = x * m;
        const std::uint32_t marked = m == 100 ? 1 : 0;
        const auto bits = std::bit_cast<std::uint64_t>(y);
        std::optional<std::uint32_t> rk;
        // The float form needs the low 32 bits of the double to be empty and the two lowest bits
        // of the high word to be free for the flags.
        if ((bits & 0xFFFFFFFFu) == 0 && ((bits >> 32) & 3) == 0)
            rk = static_cast<std::uint32_t>(bits >> 32) + marked;
        else if (y == std::floor(y) && y >= -536870912.0 && y <= 536870911.0)
            rk = (static_cast<std::uint32_t>(static_cast<std::int32_t>(y)) << 2) + 2 + marked;
        // A form that a reader would turn into another number is no form: the
        // division by 100 does not always give x back.
        if (rk && std::bit_cast<std::uint64_t>(RkDecode(*rk)) == std::bit_cast<std::uint64_t>(x))
            return rk;
    }
    return std::nullopt;
}

void FONT(TRecordBuffer& b, const TFontRecordData& f) {
    // The name's length is stored in one byte, so the name is cut to 255 characters.
    const QString name = f.name.left(255);
    b.clear();
    b.u16(f.height);
    b.u16(static_cast<std::uint16_t>((f.italic ? 0x0002 : 0) | (f.strikeOut ? 0x0008 : 0)));
    b.u16(f.colour);
    b.u16(f.bold ? 700 : 400);
    b.u16(f.escapement);
    b.u8(f.underline);
    b.u8(f.family);
    b.u8(f.charset);
    b.u8(0);
    b.u8(static_cast<std::uint8_t>(name.size()));
    // Flag 1 marks the characters that follow as two bytes each, the way utf16 writes them.
    b.u8(1);
    b.utf16(name);
}

void FORMAT(TRecordBuffer& b, std::uint16_t number, const QString& text) {
    b.clear();
    b.u16(number);
    b.u16(static_cast<std::uint16_t>(text.size()));
    b.u8(1);
    b.utf16(text);
}

void XF(TRecordBuffer& b, const std::array<std::uint8_t, 20>& image) {
    b.clear();
    b.bytes(image.data(), 20);
}

void STYLE(TRecordBuffer& b, std::uint16_t xfIndex, std::uint8_t builtinStyle) {
    b.clear();
    b.u16(static_cast<std::uint16_t>(0x8000 | xfIndex));
    b.u8(builtinStyle);
    b.u8(0xFF);
}

void BOUNDSHEET(TRecordBuffer& b, std::uint32_t bofOffset, bool chart, const QString& name) {
    const QString n = name.left(255);
    b.clear();
    b.u32(bofOffset);
    b.u16(chart ? 0x0200 : 0x0000);
    b.u8(static_cast<std::uint8_t>(n.size()));
    b.u8(1);
    b.utf16(n);
}

void TABID(TRecordBuffer& b, int sheetCount) {
    b.clear();
    for (int i = 1; i <= sheetCount; ++i)
        b.u16(static_cast<std::uint16_t>(i));
}

void WordBody(TRecordBuffer& b, std::uint16_t value) {
    b.clear();
    b.u16(value);
}

void HEADER_FOOTER(TRecordBuffer& b, const QString& text) {
    b.clear();
    if (text.isEmpty())
        return;
    b.u16(static_cast<std::uint16_t>(text.size()));
    b.u8(1);
    b.utf16(text);
}

void MARGIN(TRecordBuffer& b, double inches) {
    b.clear();
    b.f64(inches);
}

void COLINFO(TRecordBuffer& b, std::uint16_t firstCol, std::uint16_t lastCol, std::uint16_t width,
             std::uint16_t xf, std::uint16_t options) {
    b.clear();
    b.u16(firstCol);
    b.u16(lastCol);
    b.u16(width);
    b.u16(xf);
    b.u16(options);
    b.u16(0);
}

void ROW(TRecordBuffer& b, std::uint16_t row, std::uint16_t height, std::uint16_t options,
         std::uint16_t xf) {
    b.clear();
    b.u16(row);
    b.u16(0);
    b.u16(0);
    b.u16(height);
    b.u16(0);
    b.u16(0);
    b.u16(options);
    b.u16(xf);
}

void BLANK(TRecordBuffer& b, std::uint16_t row, std::uint16_t col, std::uint16_t xf) {
    b.clear();
    b.u16(row);
    b.u16(col);
    b.u16(xf);
}

void MULBLANK(TRecordBuffer& b, std::uint16_t row, std::uint16_t firstCol, const std::uint16_t* xfs,
              int count) {
    b.clear();
    b.u16(row);
    b.u16(firstCol);
    for (int i = 0; i < count; ++i)
        b.u16(xfs[i]);
    // The last column closes the record after the per-cell entries: three entries starting at
    // column 4 end with 6.
    b.u16(static_cast<std::uint16_t>(firstCol + count - 1));
}

void RK(TRecordBuffer& b, std::uint16_t row, std::uint16_t col, std::uint16_t xf,
        std::uint32_t rk) {
    b.clear();
    b.u16(row);
    b.u16(col);
    b.u16(xf);
    b.u32(rk);
}

void MULRK(TRecordBuffer& b, std::uint16_t row, std::uint16_t firstCol, const TRkPair* pairs,
           int count) {
    b.clear();
    b.u16(row);
    b.u16(firstCol);
    for (int i = 0; i < count; ++i) {
        b.u16(pairs[i].xf);
        b.u32(pairs[i].rk);
    }
    b.u16(static_cast<std::uint16_t>(firstCol + count - 1));
}

void NUMBER(TRecordBuffer& b, std::uint16_t row, std::uint16_t col, std::uint16_t xf,
            double value) {
    b.clear();
    b.u16(row);
    b.u16(col);
    b.u16(xf);
    b.f64(value);
}

void LABELSST(TRecordBuffer& b, std::uint16_t row, std::uint16_t col, std::uint16_t xf,
              std::uint32_t sstIndex) {
    b.clear();
    b.u16(row);
    b.u16(col);
    b.u16(xf);
    b.u32(sstIndex);
}

} // namespace malvor
