/*
 * Keeps the workbook's font list, with five built-in Arial fonts at the front and program fonts
 * appended after them. Acquire reuses a matching font and counts one more use, or appends a copy
 * at the next position. Chart fonts never match and are always appended. SameAs compares every
 * field, the name without regard to letter case, and Release lowers a program font's use count but
 * never removes the font.
 */
#include "workbook/XLSFonts2.h"

namespace malvor {

TXFont TXFont::FromToolkitFont(const TToolkitFont& font) {
    TXFont f;
    f.Name = font.Name;
    f.Charset = font.Charset;
    f.Family = 2;
    f.Color = PaletteIndexOf(font.Color);
    // Points become twentieths: 12 pt gives 240.
    f.Height = font.Size * 20;
    f.Style = (font.Bold ? xfsBold : 0) | (font.Italic ? xfsItalic : 0) |
              (font.StrikeOut ? xfsStrikeOut : 0);
    f.Underline = font.Underline ? xulSingle : xulNone;
    f.SubSuperscript = xssNone;
    return f;
}

bool TXFont::SameAs(const TXFont& other) const {
    return Charset == other.Charset && Family == other.Family && Color == other.Color &&
           Height == other.Height && Style == other.Style &&
           SubSuperscript == other.SubSuperscript && Underline == other.Underline &&
           Name.compare(other.Name, Qt::CaseInsensitive) == 0;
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
    // A chart font skips the lookup, so each one gets a new position.
    const int found = font.OwnedByChart ? -1 : FindFont(font);
    if (found >= 0) {
        ++FItems[size_t(found)]->FUseCount;
        return found;
    }
    auto f = std::make_unique<TXFont>(font);
    f->FIndex = Count();
    f->FUseCount = 1;
    FItems.push_back(std::move(f));
    return FItems.back()->FIndex;
}

void TXFonts::Release(int index) {
    // Positions below DefaultCount are built in and are never counted down.
    if (index < DefaultCount || index >= Count()) {
        return;
    }
    TXFont& f = *FItems[size_t(index)];
    if (!f.OwnedByChart && f.FUseCount > 0) {
        --f.FUseCount;
    }
}

} // namespace malvor
