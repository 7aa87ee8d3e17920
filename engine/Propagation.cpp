#include "engine/SuGrid.h"

#include <bit>

// Propagation: the sweeps of the two single rules over a record.
namespace malvor {

namespace {

constexpr std::uint64_t EveryByte = 0x0101010101010101ull;

// The first of a digit's unit counts, at or after unit `from`, that is 0 or 1;
// -1 when there is none. Placed bytes are passed over. The lowest byte that
// the borrow trick flags is always a true one.
int firstLowCount(const std::uint64_t (&counts)[4], int from) {
    for (int w = from >> 3; w < 4; ++w) {
        std::uint64_t x = counts[w];
        if (w == from >> 3)
            x |= ~(~0ull << (8 * (from & 7))); // bytes before `from` out of reach
        const std::uint64_t low = (x - 2 * EveryByte) & ~x & (0x80 * EveryByte);
        if (low != 0)
            return w * 8 + std::countr_zero(low) / 8;
    }
    return -1;
}

int countAt(const std::uint64_t (&counts)[4], int unit) {
    return static_cast<int>((counts[unit / 8] >> (8 * (unit % 8))) & 0xFF);
}

} // namespace

bool TGridData::PropagatePass() {
    return sweep(false) != Sweep::Nothing;
}

// One sweep of both rules. The singles stay current while the sweep places
// digits, so every test sees the flags as they stand at that moment, exactly
// as a scan over the board would. `resultOnly`: stop as soon as the board
// cannot be completed.
TGridData::Sweep TGridData::sweep(bool resultOnly) {
    Sweep outcome = Sweep::Nothing;

    // Naked singles, column by column.
    for (int i = NakedSingles.first(); i >= 0; i = NakedSingles.firstFrom(i + 1)) {
        place(i, std::countr_zero(static_cast<unsigned>(Candidates[i])));
        outcome = Sweep::Placed;
        if (resultOnly && DeadCells != 0)
            return Sweep::Hopeless;
    }

    // Hidden singles, digit by digit: columns, rows, then boxes, the order in
    // which the counts lie. A digit whose counts have not changed since they
    // were last read through holds no single.
    for (int d = 1; d <= 9; ++d) {
        const unsigned digit = 1u << d;
        if ((ChangedDigits & digit) == 0)
            continue;
        ChangedDigits &= ~digit;
        std::uint64_t(&counts)[4] = UnitCounts[d - 1];
        for (int unit = firstLowCount(counts, 0); unit >= 0;
             unit = firstLowCount(counts, unit + 1)) {
            if (countAt(counts, unit) == 0) {
                if (!Clashing) {
                    DigitLost = true;
                    if (resultOnly)
                        return Sweep::Hopeless;
                }
                continue;
            }
            for (const std::uint8_t i : geometry::CellsOfUnit[unit])
                if (Candidates[i] & digit) {
                    place(i, d);
                    break;
                }
            outcome = Sweep::Placed;
            if (resultOnly && DeadCells != 0)
                return Sweep::Hopeless;
        }
    }
    return outcome;
}

bool TGridData::IsFull() const {
    for (const auto& column : Cells)
        for (const std::int32_t value : column)
            if (value == 0)
                return false;
    return true;
}

bool TGridData::Propagate() {
    if (*Counter > Limit)
        return false;
    ++*Counter;
    while (sweep(false) != Sweep::Nothing) {
    }
    return IsFull();
}

// Propagation to the end when only its result counts: it stops once the
// board can no longer be completed, a cell without candidates or, on a board
// without a clash, a unit without a cell for a digit it lacks. Until it stops
// its sweeps are Propagate's own, so a board it completes is the one
// Propagate completes. No run is counted.
TGridData::Run TGridData::settle() {
    if (DigitLost || DeadCells != 0)
        return Run::Hopeless;
    Sweep outcome;
    while ((outcome = sweep(true)) == Sweep::Placed) {
    }
    if (outcome == Sweep::Hopeless)
        return Run::Hopeless;
    return IsFull() ? Run::Completed : Run::Stuck;
}

// A propagation run of the search whose record is thrown away unless it
// completes the board.
TGridData::Run TGridData::runForResult() {
    if (*Counter > Limit)
        return Run::Refused;
    ++*Counter;
    return settle();
}

} // namespace malvor
