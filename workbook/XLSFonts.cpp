/*
 * Builds the workbook's font list and shares its entries among the formats that use them. A
 * toolkit font becomes a TXFont by scaling points to twentieths and folding its flags into a style
 * byte. Lookups compare every field, treating names as equal regardless of letter case. Acquire
 * returns an existing font's position and counts one more use, or appends a copy; Release counts
 * one use less. Fonts owned by a chart never match a lookup, so each is added as an entry of its
 * own.
 */
#include "workbook/XLSFonts.h"

namespace malvor {

TXFont TXFont::FromToolkitFont(const TToolkitFont& font) {
    TXFont f;
    f.Name = font.Name;
    f.Charset = font.Charset;
    f.Family = 2;
    f.Color = PaletteIndexOf(font.Color);
    // Points become twentieths of a point: 10 pt gives 200.
    f.Height = font.Size * 20;
    f.Style = (font.Bold ? xfsBold : 0) | (font.Italic ? xfsItalic : 0) |
              (font.StrikeOut ? xfsStrikeOut : 0);
    f.Underline = font.Underline ? xulSingle : xulNone;
    f.SubSuperscript = xssNone;
    return f;
}

namespace {

bool SameName(const QString& a, const QString& b) {
    // Exact equality is checked first, so identical names skip the case-insensitive compare.
    return a == b || a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

bool TXFont::SameAs(const TXFont& other) const {
    return Charset == other.Charset && Family == other.Family && Color == other.Color &&
           Height == other.Height && Style == other.Style &&
           SubSuperscript == other.SubSuperscript && Underline == other.Underline &&
           SameName(Name, other.Name);
}

TXFonts::TXFonts() {
    for (int i = 0; i < DefaultCount; ++i) {
        auto f = std::make_unique<TXFont>();
        f->Name = QStringLiteral("Arial");
        f->FIndex = i;
        FItems.push_back(std::move(f));
    }
}

int TXFonts::FindFont(const TXFont& font) const {
    for (const auto& f : FItems) {
        // Chart fonts are skipped, so a lookup never returns one, and the first matching program
        // font wins.
        if (!f->OwnedByChart && f->SameAs(font)) {
            return f->FIndex;
        }
    }
    return -1;
}

int TXFonts::FindFont(const TToolkitFont& font) const {
    return FindFont(TXFont::FromToolkitFont(font));
}

int TXFonts::Acquire(const TXFont& font) {
    // A chart font is always appended, even when an equal font exists.
    const int found = font.OwnedByChart ? -1 : FindFont(font);
    if (found >= 0) {
        ++FItems[size_t(found)]->FUseCount;
        return found;
    }
    auto f = std::make_unique<TXFont>(font);
    // The new font's position is the list size before the push, which matches its place in the
    // vector.
    f->FIndex = Count();
    f->FUseCount = 1;
    FItems.push_back(std::move(f));
    return FItems.back()->FIndex;
}

int TXFonts::Acquire(const TToolkitFont& font) {
    // Compared field by field, so a font already in the list costs no copy.
    const TExcelColor color = PaletteIndexOf(font.Color);
    const int height = font.Size * 20;
    const uint8_t style = (font.Bold ? xfsBold : 0) | (font.Italic ? xfsItalic : 0) |
                          (font.StrikeOut ? xfsStrikeOut : 0);
    const TXUnderline underline = font.Underline ? xulSingle : xulNone;
    // Family 2 and no sub- or superscript are the values FromToolkitFont sets, so this loop
    // matches the same fonts as FindFont on a converted copy.
    for (const auto& f : FItems) {
        if (!f->OwnedByChart && f->Charset == font.Charset && f->Family == 2 && f->Color == color &&
            f->Height == height && f->Style == style && f->SubSuperscript == xssNone &&
            f->Underline == underline && SameName(f->Name, font.Name)) {
            ++f->FUseCount;
            return f->FIndex;
        }
    }
    return Acquire(TXFont::FromToolkitFont(font));
}

void TXFonts::Release(int index) {
    // The five built-in fonts and positions outside the list are ignored, and the use count never
    // goes below zero.
    if (index < DefaultCount || index >= Count()) {
        return;
    }
    TXFont& f = *FItems[size_t(index)];
    if (!f.OwnedByChart && f.FUseCount > 0) {
        --f.FUseCount;
    }
}

} // namespace malvor
