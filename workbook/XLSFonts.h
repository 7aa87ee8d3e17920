#pragma once

#include "workbook/ExcelPalette.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace malvor {

// A font as the program asks for it: the plain values a desktop toolkit font
// carries, so the workbook needs no widget library.
struct TToolkitFont {
    QString Name = QStringLiteral("Arial");
    int Size = 10;             // points
    uint32_t Color = 0x000000; // 0xRRGGBB
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    uint8_t Charset = 1; // the toolkit's default character set

    static TToolkitFont Make(const char* name, int size, uint32_t color, bool bold) {
        TToolkitFont f;
        f.Name = QString::fromLatin1(name);
        f.Size = size;
        f.Color = color;
        f.Bold = bold;
        return f;
    }
};

enum TXFontStyle : uint8_t { xfsBold = 0x01, xfsItalic = 0x02, xfsStrikeOut = 0x04 };
enum TXSubSuperscript : uint8_t { xssNone, xssSuperscript, xssSubscript };
enum TXUnderline : uint8_t { xulNone, xulSingle, xulDouble, xulSingleAccount, xulDoubleAccount };

class TXFont {
public:
    QString Name;
    uint8_t Charset = 0;
    uint8_t Family = 2;
    TExcelColor Color = xcBlack;
    int Height = 200;  // twentieths of a point
    uint8_t Style = 0; // TXFontStyle bits
    TXSubSuperscript SubSuperscript = xssNone;
    TXUnderline Underline = xulNone;
    bool OwnedByChart = false;

    static TXFont FromToolkitFont(const TToolkitFont& font);

    bool Bold() const { return Style & xfsBold; }
    bool Italic() const { return Style & xfsItalic; }
    bool StrikeOut() const { return Style & xfsStrikeOut; }
    int Index() const { return FIndex; }
    int UseCount() const { return FUseCount; }

    // Same look: the name compared without regard to letter case.
    bool SameAs(const TXFont& other) const;

private:
    friend class TXFonts;
    int FIndex = -1;
    int FUseCount = 0;
};

// The workbook's fonts in file order. Positions 0..4 are built in.
class TXFonts {
public:
    static constexpr int DefaultCount = 5;

    TXFonts();
    TXFonts(const TXFonts&) = delete;
    TXFonts& operator=(const TXFonts&) = delete;

    int Count() const { return int(FItems.size()); }
    const TXFont& Item(int index) const { return *FItems[size_t(index)]; }

    int FindFont(const TXFont& font) const;
    int FindFont(const TToolkitFont& font) const;

    // The position of a font equal to the given one, counting one more use;
    // appended when there is none.
    int Acquire(const TXFont& font);
    int Acquire(const TToolkitFont& font);
    // One use less of a program font. A font stays in the list even when
    // nothing uses it any more, so no format's font index ever moves.
    void Release(int index);

private:
    std::vector<std::unique_ptr<TXFont>> FItems;
};

} // namespace malvor
