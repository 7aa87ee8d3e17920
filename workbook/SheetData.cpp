/*
 * Keeps a worksheet's layout and contents, and the set of sheets that share one string table.
 * TPrintSettings and TSheet pass their option words on to the sheet's record storage, splitting
 * each bit set among the fields that hold it. Columns sit in a fixed 256-slot array and rows in a
 * vector sorted by row number. Each gains an entry only when its width or height differs from the
 * default, and DefaultFormatIndex consults both when a cell is set. Text cells first enter the
 * owner's shared string table and then refer to that entry.
 */
#include "workbook/SheetData.h"

#include <algorithm>
#include <stdexcept>

namespace malvor {

// ---- TPrintSettings --------------------------------------------------------

TPrintSettings::TPrintSettings(TRecordStorageSheet& storage) : FStorage(storage) {
    // SetOptions also writes the four flag fields, so a new sheet's records start with all of them
    // cleared and only the portrait bit set.
    FStorage.setStartingPage(1);
    SetOptions(psoPortrait);
}

void TPrintSettings::SetOptions(TPrintSetupOptions options) {
    // FOptions keeps every bit passed, including bits no field below stores, so Options() returns
    // the value exactly as given.
    FOptions = options;
    // Only these bits form the page setup option word; each of the four higher bits goes to a flag
    // of its own.
    constexpr TPrintSetupOptions setupBits =
        psoLeftToRight | psoPortrait | psoNoColor | psoDraftQuality | psoNotes;
    FStorage.setSetupOptions(uint16_t(options & setupBits));
    FStorage.setPrintHeaders(options & psoRowColHeading);
    FStorage.setPrintGridlines(options & psoGridlines);
    FStorage.setHorizCenter(options & psoHorizCenter);
    FStorage.setVertCenter(options & psoVertCenter);
}

// ---- Columns ---------------------------------------------------------------

TXLSColumn::TXLSColumn(TCellFormats& formats, int formatIndex, int col, int width)
    : TFormattedObject(formats, formatIndex), FCol(col), FWidth(width) {}

void TXLSColumns::SetColumnWidth(int first, int last, int width) {
    // The range is checked before the loop, so a bad range changes no column.
    if (first < 0 || first > last || last > 255) {
        throw std::out_of_range("Invalid columns");
    }
    for (int col = first; col <= last; ++col) {
        auto& column = FItems[size_t(col)];
        // An existing column takes any width, the default included, and keeps its slot; a missing
        // column is created only for a non-default width, with the default cell format.
        if (column) {
            column->SetWidth(width);
        } else if (width != DefaultWidth) {
            column =
                std::make_unique<TXLSColumn>(FFormats, TCellFormats::DefaultCellFormat, col, width);
        }
    }
}

const TXLSColumn* TXLSColumns::Item(int col) const {
    // A column outside 0..255 gives null instead of throwing, so callers such as
    // DefaultFormatIndex can pass any number.
    return col >= 0 && col <= 255 ? FItems[size_t(col)].get() : nullptr;
}

TXLSColumn* TXLSColumns::Item(int col) {
    return col >= 0 && col <= 255 ? FItems[size_t(col)].get() : nullptr;
}

// ---- Rows ------------------------------------------------------------------

TXLSRow::TXLSRow(TCellFormats& formats, int formatIndex, int row, int height)
    : TFormattedObject(formats, formatIndex), FRow(uint16_t(row)), FHeight(uint16_t(height)) {
    // A row with a format of its own gets the OwnFormat flag, so the flag travels with the row's
    // options word.
    if (FormatIndex() != TCellFormats::DefaultCellFormat) {
        FOptions |= OwnFormat;
    }
}

// Searches only the first count items, which must be sorted by row. When rows 0 to 9 are all
// present, the fast path finds row 5 at index 5; otherwise a binary search returns the index or
// -1.
int TXLSRows::IndexOf(int row, int count) const {
    // Rows set from the top down sit at their own index.
    if (row < count && FItems[size_t(row)].Row() == row) {
        return row;
    }
    int lo = 0;
    int hi = count - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int r = FItems[size_t(mid)].Row();
        if (r == row) {
            return mid;
        }
        if (r < row) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return -1;
}

const TXLSRow* TXLSRows::Find(int row) const {
    const int i = IndexOf(row, Count());
    return i < 0 ? nullptr : &FItems[size_t(i)];
}

void TXLSRows::SetRowHeight(int first, int last, int height) {
    if (first < 0 || first > 65535 || last < 0 || last > 65535 || first > last) {
        throw std::out_of_range("Invalid rows");
    }
    // New rows go behind the sorted ones, in ascending order, and are merged
    // in at the end, so the search below only ever sees the sorted part.
    const int sorted = Count();
    for (int row = first; row <= last; ++row) {
        // Only the first sorted items are searched, and the rows of the range are distinct, so
        // each row is appended at most once.
        const int i = IndexOf(row, sorted);
        if (i >= 0) {
            TXLSRow& r = FItems[size_t(i)];
            r.FHeight = uint16_t(height);
            // Going back to the default height keeps the row in the list and only clears its
            // custom-height flag.
            if (height == DefaultHeight) {
                r.FOptions &= uint16_t(~TXLSRow::CustomHeight);
            } else {
                r.FOptions |= TXLSRow::CustomHeight;
            }
        } else if (height != DefaultHeight) {
            FItems.emplace_back(FFormats, TCellFormats::DefaultCellFormat, row, height);
            FItems.back().FOptions |= TXLSRow::CustomHeight;
        }
    }
    if (Count() != sorted) {
        // Example: sorted rows 3 and 10 plus appended rows 4 and 5 merge into 3, 4, 5, 10. The
        // appended part is already ascending because the loop counts up.
        std::inplace_merge(FItems.begin(), FItems.begin() + sorted, FItems.end(),
                           [](const TXLSRow& a, const TXLSRow& b) { return a.Row() < b.Row(); });
    }
}

// ---- TSheet ----------------------------------------------------------------

TSheet::TSheet(TSheets& owner, TCellFormats& formats)
    : FOwner(owner), FCells(formats), FColumns(formats), FRows(formats), FPrintSettings(FStorage),
      FApplyFormat(formats, FCells,
                   [this](int col, int row) { return DefaultFormatIndex(col, row); }) {}

bool TSheet::SetName(const QString& name) {
    // The name is compared without regard to case against every other sheet. On a clash the name
    // stays as it was and the owner's message handler is told.
    for (const auto& other : FOwner.FItems) {
        if (other.get() != this && other->Name().compare(name, Qt::CaseInsensitive) == 0) {
            FOwner.Message(QStringLiteral("Sheet name \"") + name +
                           QStringLiteral("\" allready exists"));
            return false;
        }
    }
    FName = name;
    return true;
}

void TSheet::SetOptions(TSheetOptions options) {
    FOptions = options;
    // Only these five bits belong to the window options; protection, R1C1 mode and iteration stay
    // in FOptions alone.
    constexpr TSheetOptions windowBits =
        soShowFormulas | soGridlines | soRowColHeadings | soFrozenPanes | soShowZeros;
    // The selected bit is not a sheet option, so it is read back and kept while the rest of the
    // word is rebuilt from Base and the new bits.
    const uint16_t selected = FStorage.window2Options() & window2::Selected;
    FStorage.setWindow2Options(uint16_t(window2::Base | (options & windowBits) | selected));
}

int TSheet::DefaultFormatIndex(int col, int row) const {
    // A column's own format wins over the row's; a cell with neither gets the default format.
    if (const TXLSColumn* c = FColumns.Item(col);
        c && c->FormatIndex() != TCellFormats::DefaultCellFormat) {
        return c->FormatIndex();
    }
    if (const TXLSRow* r = FRows.Find(row);
        r && r->FormatIndex() != TCellFormats::DefaultCellFormat) {
        return r->FormatIndex();
    }
    return TCellFormats::DefaultCellFormat;
}

TCell& TSheet::SetCellText(int col, int row, QStringView text) {
    // The text enters the shared string table first, and the cell keeps a pointer to that entry.
    const TSSTEntry* entry = FOwner.FSST.AddString(text);
    return FCells.SetString(col, row, entry, DefaultFormatIndex(col, row));
}

TCell& TSheet::SetCellNumber(int col, int row, double value) {
    return FCells.SetFloat(col, row, value, DefaultFormatIndex(col, row));
}

// ---- TSheets ---------------------------------------------------------------

TSheets::~TSheets() {
    FItems.clear(); // the cells go before the string table they refer to
}

TSheet* TSheets::Add(const QString& name) {
    FItems.push_back(std::make_unique<TSheet>(*this, FFormats));
    TSheet* sheet = FItems.back().get();
    if (!sheet->SetName(name)) {
        // A clashing name is replaced by "Sheet" plus the new count, so a third sheet becomes
        // Sheet3.
        sheet->FName = QStringLiteral("Sheet") + QString::number(Count());
    }
    return sheet;
}

int TSheets::IndexOf(const QString& name) const {
    // Returns the first match found without regard to case, or -1.
    for (int i = 0; i < Count(); ++i) {
        if (FItems[size_t(i)]->Name().compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

int TSheets::StringCellCount() const {
    int n = 0;
    for (const auto& sheet : FItems) {
        n += sheet->Cells().StringCellCount();
    }
    return n;
}

void TSheets::Message(const QString& text) const {
    if (OnMessage) {
        OnMessage(text);
    }
}

} // namespace malvor
