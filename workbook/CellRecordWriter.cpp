/*
 * Keeps at most one pending run for the current row, either of blank columns or of RK numbers. The
 * run is written when a cell cannot extend it, before that cell's own record, so records leave in
 * column order. Each record is built in the shared buffer and written to the stream at once.
 */
#include "workbook/CellRecordWriter.h"

#include "workbook/RecordStorage.h"

#include <stdexcept>

namespace malvor {

void TCellRecordWriter::Add(const TCellData& cell) {
    // A blank extends the run only in the same row at the next column; a run that starts at column
    // 3 with 2 blanks takes column 5 next.
    const bool extendsBlanks = cell.kind == TCellData::Blank && blankCount_ > 0 &&
                               cell.row == blankRow_ && cell.col == blankFirst_ + blankCount_;
    if (!extendsBlanks) {
        ++cellNumber_;
        flushBlanks();
    }
    // A pending number run ends at a row change or at any cell that is not a number.
    if (runCount_ > 0 && (cell.row != runRow_ || cell.kind != TCellData::Number))
        flushNumbers();

    switch (cell.kind) {
    case TCellData::Blank:
        if (blankCount_ == 0) {
            blankRow_ = cell.row;
            blankFirst_ = cell.col;
        }
        if (blankCount_ == static_cast<int>(blanks_.size()))
            throw std::runtime_error("Row error in writing MULBLANK");
        blanks_[blankCount_++] = cell.xf;
        break;
    case TCellData::Number: {
        const auto rk = RkValue(cell.value);
        // An RK-form number that does not continue the run is written as NUMBER instead of
        // starting a new run.
        if (rk && (runCount_ == 0 || cell.col == runFirst_ + runCount_)) {
            if (runCount_ == static_cast<int>(run_.size()))
                throw std::runtime_error("RK Cache overflow");
            if (runCount_ == 0) {
                runRow_ = cell.row;
                runFirst_ = cell.col;
            }
            run_[runCount_++] = {cell.xf, *rk};
        } else {
            flushNumbers();
            NUMBER(buffer_, cell.row, cell.col, cell.xf, cell.value);
            buffer_.writeTo(stream_, biff::NUMBER);
        }
        break;
    }
    case TCellData::Text:
        LABELSST(buffer_, cell.row, cell.col, cell.xf, cell.sstIndex);
        buffer_.writeTo(stream_, biff::LABELSST);
        break;
    }
}

void TCellRecordWriter::Finish() {
    flushBlanks();
    flushNumbers();
}

void TCellRecordWriter::flushNumbers() {
    // A single value becomes RK, and two or more become MULRK.
    if (runCount_ == 1) {
        RK(buffer_, runRow_, runFirst_, run_[0].xf, run_[0].rk);
        buffer_.writeTo(stream_, biff::RK);
    } else if (runCount_ > 1) {
        MULRK(buffer_, runRow_, runFirst_, run_.data(), runCount_);
        buffer_.writeTo(stream_, biff::MULRK);
    }
    runCount_ = 0;
}

void TCellRecordWriter::flushBlanks() {
    if (blankCount_ == 1) {
        BLANK(buffer_, blankRow_, blankFirst_, blanks_[0]);
        buffer_.writeTo(stream_, biff::BLANK);
    } else if (blankCount_ > 1) {
        MULBLANK(buffer_, blankRow_, blankFirst_, blanks_.data(), blankCount_);
        buffer_.writeTo(stream_, biff::MULBLANK);
    }
    blankCount_ = 0;
}

} // namespace malvor
