#pragma once

#include "workbook/XLSStream.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace malvor {

// The one buffer in which the writer builds record bodies, reused for every
// record. Appending past MaxRecordData bytes throws.
class TRecordBuffer {
public:
    void clear() { size_ = 0; }
    int size() const { return size_; }
    const std::uint8_t* data() const { return data_.data(); }

    void u8(std::uint8_t v);
    void u16(std::uint16_t v);
    void u32(std::uint32_t v);
    void f64(double v);
    void bytes(const void* p, int n);
    // The characters of a text as UTF-16LE.
    void utf16(const QString& text);

    // Header with the final length, then the body as counted data.
    void writeTo(TXLSStream& stream, std::uint16_t id) const;

private:
    void reserve(int n);

    std::array<std::uint8_t, MaxRecordData> data_{};
    int size_ = 0;
};

// The RK form of a number, when it has one: the value reads back exactly.
std::optional<std::uint32_t> RkValue(double x);
// What a reader makes of an RK value.
double RkDecode(std::uint32_t rk);

// Record bodies; each clears the buffer and builds one body.

struct TFontRecordData {
    std::uint16_t height = 200; // twips
    bool italic = false;
    bool strikeOut = false;
    std::uint16_t colour = 8;
    bool bold = false;
    std::uint16_t escapement = 0; // 0 none, 1 superscript, 2 subscript
    std::uint8_t underline = 0;   // 0, 1, 2, 0x21, 0x22
    std::uint8_t family = 2;
    std::uint8_t charset = 0;
    QString name;
};
void FONT(TRecordBuffer& b, const TFontRecordData& font);
void FORMAT(TRecordBuffer& b, std::uint16_t number, const QString& text);
void XF(TRecordBuffer& b, const std::array<std::uint8_t, 20>& image);
// Built-in style: 0x8000 + XF index, style number, outline level 0xFF.
void STYLE(TRecordBuffer& b, std::uint16_t xfIndex, std::uint8_t builtinStyle);
// The BOF offset is the first field, patched once the sheet's BOF is written.
void BOUNDSHEET(TRecordBuffer& b, std::uint32_t bofOffset, bool chart, const QString& name);
void TABID(TRecordBuffer& b, int sheetCount);
// A body of one 16-bit value (PASSWORD and the other flag records).
void WordBody(TRecordBuffer& b, std::uint16_t value);

// HEADER and FOOTER: empty text gives an empty body.
void HEADER_FOOTER(TRecordBuffer& b, const QString& text);
void MARGIN(TRecordBuffer& b, double inches);
void COLINFO(TRecordBuffer& b, std::uint16_t firstCol, std::uint16_t lastCol, std::uint16_t width,
             std::uint16_t xf, std::uint16_t options);
void ROW(TRecordBuffer& b, std::uint16_t row, std::uint16_t height, std::uint16_t options,
         std::uint16_t xf);

void BLANK(TRecordBuffer& b, std::uint16_t row, std::uint16_t col, std::uint16_t xf);
void MULBLANK(TRecordBuffer& b, std::uint16_t row, std::uint16_t firstCol, const std::uint16_t* xfs,
              int count);
void RK(TRecordBuffer& b, std::uint16_t row, std::uint16_t col, std::uint16_t xf, std::uint32_t rk);
struct TRkPair {
    std::uint16_t xf;
    std::uint32_t rk;
};
void MULRK(TRecordBuffer& b, std::uint16_t row, std::uint16_t firstCol, const TRkPair* pairs,
           int count);
void NUMBER(TRecordBuffer& b, std::uint16_t row, std::uint16_t col, std::uint16_t xf, double value);
void LABELSST(TRecordBuffer& b, std::uint16_t row, std::uint16_t col, std::uint16_t xf,
              std::uint32_t sstIndex);

} // namespace malvor
