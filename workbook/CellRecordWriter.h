#pragma once

#include "workbook/BiffRecords.h"

#include <array>
#include <cstdint>

namespace malvor {

// A cell as the writer sees it.
struct TCellData {
    enum Kind : std::uint8_t { Blank, Number, Text };
    Kind kind = Blank;
    std::uint16_t row = 0;
    std::uint16_t col = 0;
    std::uint16_t xf = 15;
    double value = 0;           // Number
    std::uint32_t sstIndex = 0; // Text
};

// Turns a sheet's cells, given row by row and within a row by column, into
// cell records: runs of blanks into BLANK or MULBLANK, runs of numbers with
// an RK form in directly next columns into RK or MULRK, other numbers into
// NUMBER, texts into LABELSST.
class TCellRecordWriter {
public:
    TCellRecordWriter(TXLSStream& stream, TRecordBuffer& buffer)
        : stream_(stream), buffer_(buffer) {}

    void Add(const TCellData& cell);
    // Writes what is still pending; call after the last cell.
    void Finish();
    // The number of the cell now being written, from 1; a blank run counts once.
    int cellNumber() const { return cellNumber_; }

private:
    void flushNumbers();
    void flushBlanks();

    TXLSStream& stream_;
    TRecordBuffer& buffer_;
    int cellNumber_ = 0;

    std::uint16_t runRow_ = 0;
    std::uint16_t runFirst_ = 0;
    int runCount_ = 0;
    std::array<TRkPair, 256> run_{};

    std::uint16_t blankRow_ = 0;
    std::uint16_t blankFirst_ = 0;
    int blankCount_ = 0;
    std::array<std::uint16_t, 256> blanks_{};
};

} // namespace malvor
