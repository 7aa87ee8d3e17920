#pragma once

#include "workbook/ExcelPalette.h"
#include "workbook/NumberFormats.h"
#include "workbook/XLSFonts.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace malvor {

enum TCellBorderStyle : uint8_t {
    cbsNone,
    cbsThin,
    cbsMedium,
    cbsDashed,
    cbsDotted,
    cbsThick,
    cbsDouble,
    cbsHair,
    cbsMediumDashed,
    cbsDashDot,
    cbsMediumDashDot,
    cbsDashDotDot,
    cbsMediumDashDotDot,
    cbsSlantedDashDot
};

enum TExcelFillPattern : uint8_t {
    fpNone = 0,
    fpPattern1,
    fpPattern2,
    fpPattern3,
    fpPattern4,
    fpPattern5,
    fpPattern6,
    fpPattern7,
    fpPattern8,
    fpPattern9,
    fpPattern10,
    fpPattern11,
    fpPattern12,
    fpPattern13,
    fpPattern14,
    fpPattern15,
    fpPattern16,
    fpPattern17,
    fpPattern18
};

// Codes of the alignment byte.
enum TCellHorizAlignment : uint8_t {
    chaGeneral,
    chaLeft,
    chaCenter,
    chaRight,
    chaFill,
    chaJustify,
    chaCenterAcrossSelection
};
enum TCellVertAlignment : uint8_t { cvaTop, cvaCenter, cvaBottom, cvaJustify };

enum class TBorderSide : uint8_t { Left, Right, Top, Bottom };

// Used-attribute flags of byte 9.
enum TXFUsedAttribute : uint8_t {
    xuaNumberFormat = 0x04,
    xuaFont = 0x08,
    xuaAlignment = 0x10,
    xuaBorder = 0x20,
    xuaBackground = 0x40,
    xuaProtection = 0x80
};

using TXFImage = std::array<uint8_t, 20>;

class TCellFormats;

// One cell format, held as the 20 bytes of its XF record. Outside the list it
// serves as a temporary copy on which a change is made before it is looked up.
class TCellFormat {
public:
    // A temporary format of the list, with an empty image.
    explicit TCellFormat(TCellFormats* owner);
    // A temporary copy: same owner, same image.
    TCellFormat(const TCellFormat& source);
    TCellFormat& operator=(const TCellFormat&) = delete;
    ~TCellFormat();

    TCellFormats* Owner() const { return FOwner; }
    int Index() const { return FIndex; }
    int UseCount() const { return FUseCount; }
    const TXFImage& XFImage() const { return FImage; }
    // Copies an image in, counting a use of its number format.
    void AssignImage(const TXFImage& image);

    int FontIndex() const { return Word(0); }
    void SetFontIndex(int index) { SetWord(0, uint16_t(index)); }
    int NumberFormatIndex() const { return Word(2); }
    void SetNumberFormatIndex(int number);

    bool Locked() const { return FImage[4] & 0x01; }
    bool Hidden() const { return FImage[4] & 0x02; }
    void SetLocked(bool value) { SetBit(4, 0x01, value); }
    void SetHidden(bool value) { SetBit(4, 0x02, value); }

    int HorizAlignment() const { return FImage[6] & 0x07; }
    bool WrapText() const { return FImage[6] & 0x08; }
    int VertAlignment() const { return (FImage[6] >> 4) & 0x07; }
    void SetHorizAlignment(int code);
    void SetWrapText(bool value);
    void SetVertAlignment(int code);

    int Rotation() const { return FImage[7]; }
    void SetRotation(int value) { FImage[7] = uint8_t(value); }
    int Indent() const { return FImage[8] & 0x0F; }
    bool ShrinkToFit() const { return FImage[8] & 0x10; }
    void SetIndent(int value) { FImage[8] = uint8_t((FImage[8] & 0xF0) | (value & 0x0F)); }
    void SetShrinkToFit(bool value) { SetBit(8, 0x10, value); }

    int UsedAttributes() const { return FImage[9]; }

    TCellBorderStyle BorderStyle(TBorderSide side) const;
    void SetBorderStyle(TBorderSide side, TCellBorderStyle style);
    TExcelColor BorderColor(TBorderSide side) const;
    void SetBorderColor(TBorderSide side, TExcelColor color);
    int DiagonalLines() const { return int(Dword(10) >> 30); }
    void SetDiagonalLines(int lines) { SetBits(10, 30, 2, uint32_t(lines)); }
    TCellBorderStyle DiagonalStyle() const { return TCellBorderStyle((Dword(14) >> 21) & 0x0F); }
    void SetDiagonalStyle(TCellBorderStyle style);
    TExcelColor DiagonalColor() const { return TExcelColor((Dword(14) >> 14) & 0x7F); }
    void SetDiagonalColor(TExcelColor color) { SetBits(14, 14, 7, color); }

    TExcelFillPattern FillPattern() const { return TExcelFillPattern(Dword(14) >> 26); }
    void SetFillPattern(TExcelFillPattern pattern);
    TExcelColor PatternColor() const { return TExcelColor(Word(18) & 0x7F); }
    TExcelColor PatternBgColor() const { return TExcelColor((Word(18) >> 7) & 0x7F); }
    void SetPatternColor(TExcelColor color);
    void SetPatternBgColor(TExcelColor color);

private:
    friend class TCellFormats;

    uint16_t Word(int at) const { return uint16_t(FImage[at] | FImage[at + 1] << 8); }
    void SetWord(int at, uint16_t v);
    uint32_t Dword(int at) const {
        return uint32_t(FImage[at]) | uint32_t(FImage[at + 1]) << 8 |
               uint32_t(FImage[at + 2]) << 16 | uint32_t(FImage[at + 3]) << 24;
    }
    void SetBits(int at, int shift, int width, uint32_t value) {
        const uint32_t mask = ((1u << width) - 1u) << shift;
        const uint32_t v = (Dword(at) & ~mask) | ((value << shift) & mask);
        for (int i = 0; i < 4; ++i) {
            FImage[size_t(at + i)] = uint8_t(v >> (8 * i));
        }
    }
    void SetBit(int at, uint8_t mask, bool value) {
        FImage[size_t(at)] =
            value ? uint8_t(FImage[size_t(at)] | mask) : uint8_t(FImage[size_t(at)] & ~mask);
    }
    void UpdateAlignmentFlag();
    void UpdateBorderFlag();
    void UpdateBackgroundFlagFromColors();

    TCellFormats* FOwner;
    int FIndex = -1;
    int FUseCount = 0;
    TXFImage FImage{};
};

// The workbook's cell formats in file order; equal formats are shared.
class TCellFormats {
public:
    static constexpr int DefaultCount = 21;
    static constexpr int DefaultCellFormat = 15;

    explicit TCellFormats(TXFonts* fonts = nullptr);
    TCellFormats(const TCellFormats&) = delete;
    TCellFormats& operator=(const TCellFormats&) = delete;
    ~TCellFormats();

    int Count() const { return int(FItems.size()); }
    TCellFormat& Item(int index) { return *FItems[size_t(index)]; }
    const TCellFormat& Item(int index) const { return *FItems[size_t(index)]; }
    TNumberFormats& NumberFormats() { return FNumberFormats; }
    const TNumberFormats& NumberFormats() const { return FNumberFormats; }
    TXFonts* Fonts() const { return FFonts; }

    // Makes the 21 built-in formats; only into an empty list.
    void AddDefaultFormats();

    // The list format equal to the template, counting one more use; appended
    // when there is none.
    TCellFormat* Acquire(const TCellFormat& templ);
    // One use of a format referred to by position, as a new holder does.
    TCellFormat* Refer(int index);
    // One use less; a program format nothing uses any more leaves the list
    // and the formats after it move down.
    void Release(TCellFormat* format);

private:
    // The images packed side by side, so the search for an equal format
    // compares three words per format without touching the formats.
    struct TPackedImage {
        uint64_t a, b, c;
        bool operator==(const TPackedImage&) const = default;
        static TPackedImage Of(const TXFImage& image);
    };

    // First member: the formats release their number formats when destroyed.
    TNumberFormats FNumberFormats;
    std::vector<std::unique_ptr<TCellFormat>> FItems;
    std::vector<TPackedImage> FKeys;
    // Removed formats kept for reuse: a format change of one cell often makes
    // and drops an intermediate format, which should not cost an allocation.
    std::vector<std::unique_ptr<TCellFormat>> FSpare;
    TXFonts* FFonts;
};

// The base of everything that carries a cell format: cells, columns, rows.
class TFormattedObject {
public:
    TFormattedObject() = default;
    // Refers to the format at the position; an index outside the list gives the
    // default cell format.
    TFormattedObject(TCellFormats& formats, int formatIndex);
    TFormattedObject(const TFormattedObject&) = delete;
    TFormattedObject& operator=(const TFormattedObject&) = delete;
    TFormattedObject(TFormattedObject&& other) noexcept;
    TFormattedObject& operator=(TFormattedObject&& other) noexcept;
    ~TFormattedObject() { ReleaseFormat(); }

    TCellFormat& Format() const { return *FFormat; }
    int FormatIndex() const { return FFormat->Index(); }

    void AssignFormat(const TCellFormat& templ);

    void SetHorizAlignment(int code);
    void SetVertAlignment(int code);
    void SetWrapText(bool value);
    void SetShrinkToFit(bool value);
    void SetIndent(int value);
    void SetRotation(int value);
    void SetLocked(bool value);
    void SetHidden(bool value);
    void SetNumberFormat(int number);
    void SetBorderStyle(TBorderSide side, TCellBorderStyle style);
    void SetBorderColor(TBorderSide side, TExcelColor color);
    void SetDiagonalStyle(TCellBorderStyle style);
    void SetDiagonalColor(TExcelColor color);
    void SetFillPattern(TExcelFillPattern pattern);
    void SetPatternColor(TExcelColor color);
    void SetPatternBgColor(TExcelColor color);
    void SetFont(const TToolkitFont& font);

protected:
    void ReleaseFormat();

    TCellFormat* FFormat = nullptr;

private:
    template <class Change> void ChangeFormat(Change change);
};

} // namespace malvor
