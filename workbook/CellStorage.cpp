/*
 * Stores a sheet's cells in blocks made on demand and walks them in ascending key order. Slot is
 * the single path that makes or reuses a cell: it creates any missing blocks, gives a new cell its
 * format through TCellFormats::Refer, and keeps the cell count, string count and used bounds. Find
 * and Slot share the remembered last cell, which only ever points at a live cell and is reset by
 * Clear before the blocks are freed.
 */
#include "workbook/CellStorage.h"

#include <algorithm>
#include <stdexcept>

namespace malvor {

TCellStorage::TCellStorage(TCellFormats& formats) : FFormats(formats) {}

TCellStorage::~TCellStorage() {
    Clear();
}

void TCellStorage::CheckPosition(int col, int row) const {
    if (col < 0 || col > MaxCol || row < 0 || row > MaxRow) {
        throw std::out_of_range("Invalid cell position " + std::to_string(col) + ":" +
                                std::to_string(row));
    }
}

const TCell* TCellStorage::Find(int col, int row) const {
    // Outside the sheet Find returns nullptr, whereas CheckPosition throws.
    if (col < 0 || col > MaxCol || row < 0 || row > MaxRow) {
        return nullptr;
    }
    const uint32_t key = Key(col, row);
    if (FLast && FLastKey == key) {
        return FLast;
    }
    // Example: column 20, row 300 (key 76820) uses level indexes 1, 44, 1 and 4.
    const Block2* b2 = FLevel1[row >> 8].get();
    if (!b2) {
        return nullptr;
    }
    const Block3* b3 = b2->Blocks[row & 0xFF].get();
    if (!b3) {
        return nullptr;
    }
    const Block4* b4 = b3->Blocks[col >> 4].get();
    if (!b4) {
        return nullptr;
    }
    const TCell* cell = &b4->Cells[col & 0x0F];
    // Empty slots are not remembered, so the cache only ever holds a live cell.
    if (cell->FKind == ckNone) {
        return nullptr;
    }
    FLast = cell;
    FLastKey = key;
    return cell;
}

TCell* TCellStorage::Find(int col, int row) {
    return const_cast<TCell*>(static_cast<const TCellStorage*>(this)->Find(col, row));
}

TCell& TCellStorage::Slot(int col, int row, TCellKind kind, int formatIndex) {
    CheckPosition(col, row);
    const uint32_t key = Key(col, row);
    TCell* cell;
    if (FLast && FLastKey == key) {
        cell = const_cast<TCell*>(FLast);
    } else {
        auto& b2 = FLevel1[row >> 8];
        if (!b2) {
            b2 = std::make_unique<Block2>();
        }
        auto& b3 = b2->Blocks[row & 0xFF];
        if (!b3) {
            b3 = std::make_unique<Block3>();
        }
        auto& b4 = b3->Blocks[col >> 4];
        if (!b4) {
            b4 = std::make_unique<Block4>();
        }
        cell = &b4->Cells[col & 0x0F];
    }
    // formatIndex is used only here; an existing cell keeps its format.
    if (cell->FKind == ckNone) {
        // A new cell: it starts with the format its position gives.
        cell->FFormat = FFormats.Refer(formatIndex);
        cell->FKey = key;
        if (FCount == 0) {
            FMinCol = FMaxCol = col;
            FMinRow = FMaxRow = row;
        } else {
            FMinCol = std::min(FMinCol, col);
            FMaxCol = std::max(FMaxCol, col);
            FMinRow = std::min(FMinRow, row);
            FMaxRow = std::max(FMaxRow, row);
        }
        ++FCount;
    } else if (cell->FKind == ckString) {
        // Overwriting a string cell first takes it off the string count, so a string replaced by
        // another string leaves the count unchanged.
        --FStringCount;
    }
    if (kind == ckString) {
        ++FStringCount;
    }
    cell->FKind = kind;
    FLast = cell;
    FLastKey = key;
    return *cell;
}

TCell& TCellStorage::SetFloat(int col, int row, double value, int formatIndex) {
    TCell& cell = Slot(col, row, ckFloat, formatIndex);
    cell.FFloat = value;
    return cell;
}

TCell& TCellStorage::SetString(int col, int row, const TSSTEntry* entry, int formatIndex) {
    TCell& cell = Slot(col, row, ckString, formatIndex);
    cell.FString = entry;
    return cell;
}

TCell& TCellStorage::SetBlank(int col, int row, int formatIndex) {
    TCell& cell = Slot(col, row, ckBlank, formatIndex);
    // Zeroing the union leaves no earlier string pointer in it.
    cell.FFloat = 0.0;
    return cell;
}

const TCell* TCellStorage::FirstAtOrAfter(uint32_t key) const {
    if (FCount == 0) {
        return nullptr;
    }
    // The key is split into the four level indexes; key 0x012C15 (row 300, column 21) starts at 1,
    // 44, 1 and 5.
    for (uint32_t i1 = key >> 16; i1 < 256; ++i1) {
        const Block2* b2 = FLevel1[i1].get();
        if (!b2) {
            // A missing block moves the key to the start of the next block, so the inner loops
            // begin at index 0.
            key = (i1 + 1) << 16;
            continue;
        }
        for (uint32_t i2 = (key >> 8) & 0xFF; i2 < 256; ++i2) {
            const Block3* b3 = b2->Blocks[i2].get();
            if (b3) {
                for (uint32_t i3 = (key >> 4) & 0x0F; i3 < 16; ++i3) {
                    const Block4* b4 = b3->Blocks[i3].get();
                    if (b4) {
                        for (uint32_t i4 = key & 0x0F; i4 < 16; ++i4) {
                            if (b4->Cells[i4].FKind != ckNone) {
                                return &b4->Cells[i4];
                            }
                        }
                    }
                    key &= ~0x0Fu;
                }
            }
            key &= ~0xFFu;
        }
        key = (i1 + 1) << 16;
    }
    return nullptr;
}

const TCell* TCellStorage::NextCell(const TCell* after) const {
    if (!after) {
        return FirstAtOrAfter(0);
    }
    const uint32_t key = after->FKey + 1;
    // Column 255 of row 10 plus one is column 0 of row 11, by the key layout. Past Key(255, 65535)
    // the walk returns nullptr.
    return key > Key(MaxCol, MaxRow) ? nullptr : FirstAtOrAfter(key);
}

void TCellStorage::Clear() {
    // The cache is dropped first because it points into the blocks freed below. Freeing those
    // blocks destroys the cells, which releases their formats through their list, so the format
    // list must outlive this storage.
    FLast = nullptr;
    FLastKey = 0;
    for (auto& b2 : FLevel1) {
        b2.reset();
    }
    FCount = 0;
    FStringCount = 0;
    FMinCol = FMaxCol = FMinRow = FMaxRow = 0;
}

TUsedRange TCellStorage::UsedRange() const {
    if (FCount == 0) {
        // Bounds only grow between calls to Clear. An empty sheet gives all zeros, the same result
        // as a single cell at column 0, row 0.
        return {};
    }
    return {FMinCol, FMinRow, FMaxCol, FMaxRow};
}

} // namespace malvor
