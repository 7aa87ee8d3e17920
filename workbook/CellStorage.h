#pragma once

#include "workbook/CellFormats.h"

#include <cstdint>
#include <memory>

namespace malvor {

class TSSTEntry;

enum TCellKind : uint8_t { ckNone = 0, ckBlank = 1, ckFloat = 4, ckString = 5 };

// A cell of a sheet: its key (row * 256 + column), its format and its value.
// Cells live inside the blocks of their store, so making one costs no
// allocation of its own; an empty slot has the kind ckNone.
class TCell : public TFormattedObject {
public:
    TCell() = default;

    TCellKind CellKind() const { return FKind; }
    uint32_t CellKey() const { return FKey; }
    int Col() const { return int(FKey & 0xFF); }
    int Row() const { return int(FKey >> 8); }

    double AsFloat() const { return FKind == ckFloat ? FFloat : 0.0; }
    // The shared string entry of a text cell; its Index() is the number the
    // file carries.
    const TSSTEntry* SstEntry() const { return FKind == ckString ? FString : nullptr; }

private:
    friend class TCellStorage;

    union {
        double FFloat = 0.0;
        const TSSTEntry* FString;
    };
    uint32_t FKey = 0;
    TCellKind FKind = ckNone;
};

// Names of the cell kinds, for code that speaks of them by class.
struct TBlankCell {
    static constexpr TCellKind Kind = ckBlank;
};
struct TFloatCell {
    static constexpr TCellKind Kind = ckFloat;
};
struct TStringCell {
    static constexpr TCellKind Kind = ckString;
};

struct TUsedRange {
    int FirstCol = 0;
    int FirstRow = 0;
    int LastCol = 0;
    int LastRow = 0;
};

// The cells of a sheet: a sparse table in four levels over the cell key
// (row / 256, row % 256, column / 16, column % 16). Blocks are made on first
// use and freed only by Clear. The last cell found or stored is remembered,
// because the export touches each cell several times in a row.
class TCellStorage {
public:
    static constexpr int MaxCol = 255;
    static constexpr int MaxRow = 65535;

    explicit TCellStorage(TCellFormats& formats);
    TCellStorage(const TCellStorage&) = delete;
    TCellStorage& operator=(const TCellStorage&) = delete;
    ~TCellStorage();

    static uint32_t Key(int col, int row) { return uint32_t(row) << 8 | uint32_t(col); }

    TCell* Find(int col, int row);
    const TCell* Find(int col, int row) const;

    // Stores a value at the position. A new cell starts with the given format;
    // a cell already there keeps its format and only its value changes.
    TCell& SetFloat(int col, int row, double value, int formatIndex);
    TCell& SetString(int col, int row, const TSSTEntry* entry, int formatIndex);
    TCell& SetBlank(int col, int row, int formatIndex);

    // The first cell whose key is above the given cell's (the first of all
    // for nullptr), in ascending key order.
    const TCell* NextCell(const TCell* after) const;
    const TCell* FirstAtOrAfter(uint32_t key) const;

    void Clear();

    int CellCount() const { return FCount; }
    int StringCellCount() const { return FStringCount; }
    TUsedRange UsedRange() const;

private:
    struct Block4 {
        TCell Cells[16];
    };
    struct Block3 {
        std::unique_ptr<Block4> Blocks[16];
    };
    struct Block2 {
        std::unique_ptr<Block3> Blocks[256];
    };

    TCell& Slot(int col, int row, TCellKind kind, int formatIndex);
    void CheckPosition(int col, int row) const;

    TCellFormats& FFormats;
    std::unique_ptr<Block2> FLevel1[256];
    mutable const TCell* FLast = nullptr;
    mutable uint32_t FLastKey = 0;
    int FCount = 0;
    int FStringCount = 0;
    int FMinCol = 0, FMaxCol = 0, FMinRow = 0, FMaxRow = 0;
};

} // namespace malvor
