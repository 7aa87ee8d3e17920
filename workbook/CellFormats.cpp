/*
 * Keeps a workbook's cell formats as 20-byte XF images in one list, where equal images are shared
 * and their uses are counted. A holder (TFormattedObject) points at one list format. To change an
 * attribute it copies that format, edits the copy through TCellFormat's bit setters, and calls
 * Acquire, which returns an equal list format or appends a new one; the old format is released
 * just before that. At zero uses, Release moves a program format to a spare pool and renumbers the
 * formats after it. Each format that has an owner counts one use of its number format and gives
 * that use back when destroyed or released.
 */
#include "workbook/CellFormats.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace malvor {

// ---- TCellFormat -----------------------------------------------------------

TCellFormat::TCellFormat(TCellFormats* owner) : FOwner(owner) {}

// The copy counts its own use of the number format and its destructor gives that use back, so a
// temporary copy leaves the counts as they were.
TCellFormat::TCellFormat(const TCellFormat& source) : FOwner(source.FOwner) {
    AssignImage(source.FImage);
}

TCellFormat::~TCellFormat() {
    if (FOwner) {
        // A format removed by TCellFormats::Release has no owner, so its number format is not
        // given back a second time here.
        FOwner->NumberFormats().Release(NumberFormatIndex());
    }
}

void TCellFormat::AssignImage(const TXFImage& image) {
    FImage = image;
    if (FOwner) {
        FOwner->NumberFormats().Use(NumberFormatIndex());
    }
}

// The word is stored little-endian: with at 2 and v 0x012C, byte 2 gets 0x2C and byte 3 gets 0x01.
void TCellFormat::SetWord(int at, uint16_t v) {
    FImage[size_t(at)] = uint8_t(v);
    FImage[size_t(at) + 1] = uint8_t(v >> 8);
}

void TCellFormat::SetNumberFormatIndex(int number) {
    if (!FOwner) {
        throw std::logic_error("CellFormat has no parent");
    }
    TNumberFormats& formats = FOwner->NumberFormats();
    if (!formats.Exists(number)) {
        throw std::out_of_range("Can not find number format# " + std::to_string(number));
    }
    // The new number is counted before the old one is released, so when both are equal its count
    // never drops in between.
    formats.Use(number);
    formats.Release(NumberFormatIndex());
    SetWord(2, uint16_t(number));
}

void TCellFormat::UpdateAlignmentFlag() {
    // Bits 0..6 of byte 6 hold the horizontal code, the wrap bit and the vertical code. The flag
    // is set if any of them is nonzero; vertical code 2 alone gives 0x20 and sets it.
    SetBit(9, xuaAlignment, (FImage[6] & 0x7F) != 0);
}

void TCellFormat::SetHorizAlignment(int code) {
    // Only the low three bits of the code are kept, so 9 is stored as 1.
    FImage[6] = uint8_t((FImage[6] & ~0x07) | (code & 0x07));
    UpdateAlignmentFlag();
}

void TCellFormat::SetWrapText(bool value) {
    SetBit(6, 0x08, value);
    UpdateAlignmentFlag();
}

void TCellFormat::SetVertAlignment(int code) {
    // The vertical code takes bits 4..6, so code 2 becomes 0x20.
    FImage[6] = uint8_t((FImage[6] & ~0x70) | ((code & 0x07) << 4));
    UpdateAlignmentFlag();
}

namespace {

// Position of each side's line style in the dword at offset 10, and of its
// colour (left and right in the dword at 10, top and bottom in the one at 14).
struct SideBits {
    int styleShift;
    int colorAt;
    int colorShift;
};

// Indexed by the value of TBorderSide, so the rows must follow Left, Right, Top, Bottom. For
// example, Right's style is bits 4..7 of the dword at 10, and its colour is bits 23..29 of that
// same dword.
constexpr SideBits SideTable[4] = {
    {0, 10, 16}, // left
    {4, 10, 23}, // right
    {8, 14, 0},  // top
    {12, 14, 7}, // bottom
};

constexpr const SideBits& BitsOf(TBorderSide side) {
    return SideTable[size_t(side)];
}

} // namespace

TCellBorderStyle TCellFormat::BorderStyle(TBorderSide side) const {
    return TCellBorderStyle((Dword(10) >> BitsOf(side).styleShift) & 0x0F);
}

void TCellFormat::SetBorderStyle(TBorderSide side, TCellBorderStyle style) {
    SetBits(10, BitsOf(side).styleShift, 4, style);
    UpdateBorderFlag();
}

TExcelColor TCellFormat::BorderColor(TBorderSide side) const {
    const SideBits b = BitsOf(side);
    return TExcelColor((Dword(b.colorAt) >> b.colorShift) & 0x7F);
}

void TCellFormat::SetBorderColor(TBorderSide side, TExcelColor color) {
    const SideBits b = BitsOf(side);
    SetBits(b.colorAt, b.colorShift, 7, color);
}

void TCellFormat::SetDiagonalStyle(TCellBorderStyle style) {
    SetBits(14, 21, 4, style);
    UpdateBorderFlag();
}

void TCellFormat::UpdateBorderFlag() {
    // The low 16 bits of the dword at 10 are the four 4-bit side styles, so any side line or a
    // diagonal style sets the border flag.
    SetBit(9, xuaBorder, (Dword(10) & 0xFFFF) != 0 || DiagonalStyle() != cbsNone);
}

void TCellFormat::SetFillPattern(TExcelFillPattern pattern) {
    // The pattern takes bits 26..31 of the dword at 14, above the diagonal style and colour.
    SetBits(14, 26, 6, pattern);
    SetBit(9, xuaBackground, pattern != fpNone);
}

void TCellFormat::UpdateBackgroundFlagFromColors() {
    SetBit(9, xuaBackground, !(PatternColor() == xcAutomatic && PatternBgColor() == xcAutomatic));
}

void TCellFormat::SetPatternColor(TExcelColor color) {
    // The foreground colour is bits 0..6 of the word at 18 and the background bits 7..13. The
    // default bytes 0xC0 0x20 make 0x20C0, which is foreground 0x40 and background 0x41.
    SetWord(18, uint16_t((Word(18) & ~0x7F) | (color & 0x7F)));
    // Any foreground other than xcAutomatic also forces fill pattern 1 and a white background,
    // overwriting both.
    if (color != xcAutomatic) {
        SetBits(14, 26, 6, fpPattern1);
        SetWord(18, uint16_t((Word(18) & ~(0x7F << 7)) | (xcWhite << 7)));
    }
    // The background flag then follows only the two colours, replacing whatever the pattern step
    // implied.
    UpdateBackgroundFlagFromColors();
}

void TCellFormat::SetPatternBgColor(TExcelColor color) {
    SetWord(18, uint16_t((Word(18) & ~(0x7F << 7)) | ((color & 0x7F) << 7)));
    UpdateBackgroundFlagFromColors();
}

// ---- TCellFormats ----------------------------------------------------------

TCellFormats::TCellFormats(TXFonts* fonts) : FFonts(fonts) {
    AddDefaultFormats();
}

TCellFormats::~TCellFormats() {
    // Items are destroyed here while FNumberFormats still exists, and each owned format gives back
    // its number format. Spare formats have no owner and give back nothing.
    FItems.clear();
    FSpare.clear();
}

void TCellFormats::AddDefaultFormats() {
    if (!FItems.empty()) {
        throw std::logic_error("Add default formats when not empty.");
    }
    // Style formats 0..14 and 16..20, the default cell format 15; all bottom
    // aligned with automatic pattern colours.
    for (int i = 0; i < DefaultCount; ++i) {
        TXFImage image{};
        int font = 0;
        // Formats 1 and 2 take font 1, formats 3 and 4 take font 2, and all others take font 0.
        if (i == 1 || i == 2) {
            font = 1;
        } else if (i == 3 || i == 4) {
            font = 2;
        }
        static constexpr int NumberFormatOf[] = {42, 43, 44, 45, 9};
        // Formats 16..20 take number formats 42, 43, 44, 45 and 9 in that order; all others take
        // 0.
        const int number = i >= 16 ? NumberFormatOf[i - 16] : 0;
        const uint16_t type = i == DefaultCellFormat ? 0x0001 : 0xFFF5;
        image[0] = uint8_t(font);
        image[2] = uint8_t(number);
        image[4] = uint8_t(type);
        image[5] = uint8_t(type >> 8);
        // 0x20 is vertical code 2 (cvaBottom) with general horizontal alignment and no wrap.
        image[6] = 0x20;
        // 0xF4 sets the number format, alignment, border, background and protection flags, that
        // is, every flag except the font flag.
        image[9] = (i >= 1 && i <= 14) ? 0xF4 : 0x00;
        image[18] = 0xC0;
        image[19] = 0x20;
        auto f = std::make_unique<TCellFormat>(this);
        f->AssignImage(image);
        // Default formats keep a use count of 0. Release skips them by index, so they never leave
        // the list.
        f->FIndex = i;
        FItems.push_back(std::move(f));
        // FKeys stays parallel to FItems: the key at i is the image of the format at i.
        FKeys.push_back(TPackedImage::Of(image));
    }
}

TCellFormats::TPackedImage TCellFormats::TPackedImage::Of(const TXFImage& image) {
    // Zeroing first matters: the 20 image bytes fill only part of the 24-byte struct, and the last
    // four bytes must match for equal images to compare equal.
    TPackedImage p{0, 0, 0};
    std::memcpy(&p, image.data(), sizeof(TXFImage));
    return p;
}

TCellFormat* TCellFormats::Acquire(const TCellFormat& templ) {
    const TPackedImage key = TPackedImage::Of(templ.FImage);
    // This is a linear search, and the first match wins. Default formats 5..14 have identical
    // images, so a template equal to any of them always finds format 5.
    for (size_t i = 0; i < FKeys.size(); ++i) {
        if (FKeys[i] == key) {
            TCellFormat* f = FItems[i].get();
            ++f->FUseCount;
            return f;
        }
    }
    std::unique_ptr<TCellFormat> f;
    if (FSpare.empty()) {
        f = std::make_unique<TCellFormat>(this);
    } else {
        // A reused format comes back with no owner and index -1 from Release; both are set again
        // below.
        f = std::move(FSpare.back());
        FSpare.pop_back();
        f->FOwner = this;
    }
    // This runs after the owner is set, so the number format use is counted.
    f->AssignImage(templ.FImage);
    // Count() before the push is the position the new format takes.
    f->FIndex = Count();
    f->FUseCount = 1;
    FItems.push_back(std::move(f));
    FKeys.push_back(key);
    return FItems.back().get();
}

TCellFormat* TCellFormats::Refer(int index) {
    if (index < 0 || index >= Count()) {
        // An index outside the list, such as -1 or Count(), yields format 15.
        index = DefaultCellFormat;
    }
    TCellFormat* f = FItems[size_t(index)].get();
    ++f->FUseCount;
    return f;
}

void TCellFormats::Release(TCellFormat* format) {
    // Default formats (indexes 0..20) are never counted down or removed.
    if (!format || format->FIndex < DefaultCount) {
        return;
    }
    if (--format->FUseCount > 0) {
        return;
    }
    const size_t at = size_t(format->FIndex);
    FNumberFormats.Release(format->NumberFormatIndex());
    format->FOwner = nullptr; // its number format is released already
    format->FIndex = -1;
    FSpare.push_back(std::move(FItems[at]));
    FItems.erase(FItems.begin() + std::ptrdiff_t(at));
    FKeys.erase(FKeys.begin() + std::ptrdiff_t(at));
    // Holders point at formats, not positions, so only the stored indexes change: removing index
    // 22 of 25 turns 23 and 24 into 22 and 23.
    for (size_t i = at; i < FItems.size(); ++i) {
        FItems[i]->FIndex = int(i);
    }
}

// ---- TFormattedObject ------------------------------------------------------

TFormattedObject::TFormattedObject(TCellFormats& formats, int formatIndex)
    : FFormat(formats.Refer(formatIndex)) {}

TFormattedObject::TFormattedObject(TFormattedObject&& other) noexcept : FFormat(other.FFormat) {
    // The source is left without a format, so its destructor releases nothing.
    other.FFormat = nullptr;
}

TFormattedObject& TFormattedObject::operator=(TFormattedObject&& other) noexcept {
    if (this != &other) {
        // Our own format is given back first; the taken format is not counted again, because its
        // use simply moves here.
        ReleaseFormat();
        FFormat = other.FFormat;
        other.FFormat = nullptr;
    }
    return *this;
}

void TFormattedObject::ReleaseFormat() {
    if (FFormat) {
        TCellFormat* f = FFormat;
        // The pointer is cleared before Release, so this object never points at a format that may
        // have left the list.
        FFormat = nullptr;
        // A format without an owner has already left its list and is not released twice.
        if (f->Owner()) {
            f->Owner()->Release(f);
        }
    }
}

void TFormattedObject::AssignFormat(const TCellFormat& templ) {
    // The list is read before ReleaseFormat: if templ is this object's own format and this is its
    // last use, Release clears templ's owner.
    TCellFormats* list = templ.Owner();
    ReleaseFormat();
    FFormat = list->Acquire(templ);
}

template <class Change> void TFormattedObject::ChangeFormat(Change change) {
    // The copy counts a number format use that its destructor gives back when ChangeFormat
    // returns. FFormat must be set, which the default constructor does not do.
    TCellFormat copy(*FFormat);
    change(copy);
    AssignFormat(copy);
}

void TFormattedObject::SetHorizAlignment(int code) {
    // In this and each setter below, an unchanged value returns early, so no copy, lookup or
    // release takes place.
    if (FFormat->HorizAlignment() != code) {
        ChangeFormat([&](TCellFormat& f) { f.SetHorizAlignment(code); });
    }
}

void TFormattedObject::SetVertAlignment(int code) {
    if (FFormat->VertAlignment() != code) {
        ChangeFormat([&](TCellFormat& f) { f.SetVertAlignment(code); });
    }
}

void TFormattedObject::SetWrapText(bool value) {
    if (FFormat->WrapText() != value) {
        ChangeFormat([&](TCellFormat& f) { f.SetWrapText(value); });
    }
}

void TFormattedObject::SetShrinkToFit(bool value) {
    if (FFormat->ShrinkToFit() != value) {
        ChangeFormat([&](TCellFormat& f) { f.SetShrinkToFit(value); });
    }
}

void TFormattedObject::SetIndent(int value) {
    if (FFormat->Indent() != value) {
        ChangeFormat([&](TCellFormat& f) { f.SetIndent(value); });
    }
}

void TFormattedObject::SetRotation(int value) {
    if (FFormat->Rotation() != value) {
        ChangeFormat([&](TCellFormat& f) { f.SetRotation(value); });
    }
}

void TFormattedObject::SetLocked(bool value) {
    if (FFormat->Locked() != value) {
        ChangeFormat([&](TCellFormat& f) { f.SetLocked(value); });
    }
}

void TFormattedObject::SetHidden(bool value) {
    if (FFormat->Hidden() != value) {
        ChangeFormat([&](TCellFormat& f) { f.SetHidden(value); });
    }
}

void TFormattedObject::SetNumberFormat(int number) {
    if (FFormat->NumberFormatIndex() != number) {
        // SetNumberFormatIndex throws for an unknown number before AssignFormat runs, so the
        // holder keeps its old format.
        ChangeFormat([&](TCellFormat& f) { f.SetNumberFormatIndex(number); });
    }
}

void TFormattedObject::SetBorderStyle(TBorderSide side, TCellBorderStyle style) {
    if (FFormat->BorderStyle(side) != style) {
        ChangeFormat([&](TCellFormat& f) { f.SetBorderStyle(side, style); });
    }
}

void TFormattedObject::SetBorderColor(TBorderSide side, TExcelColor color) {
    if (FFormat->BorderColor(side) != color) {
        ChangeFormat([&](TCellFormat& f) { f.SetBorderColor(side, color); });
    }
}

void TFormattedObject::SetDiagonalStyle(TCellBorderStyle style) {
    if (FFormat->DiagonalStyle() != style) {
        ChangeFormat([&](TCellFormat& f) { f.SetDiagonalStyle(style); });
    }
}

void TFormattedObject::SetDiagonalColor(TExcelColor color) {
    if (FFormat->DiagonalColor() != color) {
        ChangeFormat([&](TCellFormat& f) { f.SetDiagonalColor(color); });
    }
}

void TFormattedObject::SetFillPattern(TExcelFillPattern pattern) {
    if (FFormat->FillPattern() != pattern) {
        ChangeFormat([&](TCellFormat& f) { f.SetFillPattern(pattern); });
    }
}

void TFormattedObject::SetPatternColor(TExcelColor color) {
    if (FFormat->PatternColor() != color) {
        ChangeFormat([&](TCellFormat& f) { f.SetPatternColor(color); });
    }
}

void TFormattedObject::SetPatternBgColor(TExcelColor color) {
    if (FFormat->PatternBgColor() != color) {
        ChangeFormat([&](TCellFormat& f) { f.SetPatternBgColor(color); });
    }
}

void TFormattedObject::SetFont(const TToolkitFont& font) {
    TXFonts* fonts = FFormat->Owner()->Fonts();
    if (!fonts) {
        throw std::logic_error("CellFormat has no fonts");
    }
    // The old font use is given back before the new font is acquired; the index then goes into a
    // fresh copy of the format.
    fonts->Release(FFormat->FontIndex());
    const int index = fonts->Acquire(font);
    // Made even when the index stays: the format is looked up afresh.
    ChangeFormat([&](TCellFormat& f) { f.SetFontIndex(index); });
}

} // namespace malvor
