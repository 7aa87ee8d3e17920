/*
 * Keeps a board record's candidate bookkeeping current as digits are placed. Each placement
 * updates the per-cell flags, the per-digit cell sets, the per-digit unit count bytes, the
 * naked-single set and the dead-cell count, so the single rules can read them without scanning.
 * Init starts from an empty board through resetCandidates, while rebuildCandidates recomputes
 * everything from Cells in one pass. place writes the digit first and then calls placeDigit.
 * LoadFromView parses each text with ParseCellText and places it, and StoreToView writes the
 * digits back.
 */
#include "engine/SuGrid.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace malvor {

// CopyFrom duplicates a record with memcpy, which is only valid for a trivially copyable type.
static_assert(std::is_trivially_copyable_v<TGridData>, "a record is copied as one flat block");

namespace {

// Multiplying a byte by this repeats it in all eight bytes, and masking with it keeps the low bit
// of each byte.
constexpr std::uint64_t EveryByte = 0x0101010101010101ull;

bool isSingle(unsigned bits) {
    // Exactly one bit is set: clearing the lowest bit leaves zero, as in 0b1000 & 0b0111. Zero
    // itself is excluded.
    return bits != 0 && (bits & (bits - 1)) == 0;
}

// For every cell, 0xFF in the count bytes of its column, row and box.
constexpr auto UnitBytesOfCell = [] {
    // Unit u's byte is in word u / 8 at shift 8 * (u % 8); for example, unit 20 is word 2, bits 32
    // to 39.
    std::array<std::array<std::uint64_t, 4>, 81> table{};
    for (int i = 0; i < 81; ++i)
        for (const std::uint8_t unit : geometry::UnitsOfCell[i])
            table[i][unit / 8] |= 0xFFull << (8 * (unit % 8));
    return table;
}();

// The same with 1 in those bytes: what a cell adds to its units' counts.
constexpr auto UnitOnesOfCell = [] {
    std::array<std::array<std::uint64_t, 4>, 81> table{};
    for (int i = 0; i < 81; ++i)
        for (int k = 0; k < 4; ++k)
            table[i][k] = UnitBytesOfCell[i][k] & EveryByte;
    return table;
}();

// The count words of a digit with no cell counted: only the bytes after unit
// 26 hold Placed.
constexpr std::array<std::uint64_t, 4> NoCounts = {0, 0, 0, 0x8080808080000000ull};
static_assert(TGridData::Placed == 0x80);

// One cell fewer, or one more, can take the digit in each of the cell's units.
void uncount(std::uint64_t (&counts)[4], int i) {
    const auto& units = UnitOnesOfCell[i];
    counts[0] -= units[0];
    counts[1] -= units[1];
    counts[2] -= units[2];
    counts[3] -= units[3];
}
void count(std::uint64_t (&counts)[4], int i) {
    const auto& units = UnitOnesOfCell[i];
    counts[0] += units[0];
    counts[1] += units[1];
    counts[2] += units[2];
    counts[3] += units[3];
}

} // namespace

TGridData::TGridData(std::int32_t depth, std::int32_t& counter, std::int32_t limit) {
    Init(depth, counter, limit);
}

void TGridData::Init(std::int32_t depth, std::int32_t& counter, std::int32_t limit) {
    Counter = &counter;
    Depth = depth;
    Limit = limit;
    // All cells become 0, meaning empty, so every candidate flag can be set by resetCandidates.
    std::memset(Cells, 0, sizeof Cells);
    resetCandidates();
}

void TGridData::resetCandidates() {
    for (std::uint16_t& flags : Candidates)
        flags = AllDigits;
    for (auto& counts : UnitCounts)
        for (int k = 0; k < 4; ++k)
            counts[k] = NoCounts[k] + (k < 3 ? 9 * EveryByte : 0x0000000009090909ull);
    for (geometry::CellSet& cells : DigitCells)
        cells = geometry::CellSet::all();
    NakedSingles = {};
    DeadCells = 0;
    // Every digit is marked changed, so the first sweep reads all of them.
    ChangedDigits = AllDigits;
    Clashing = false;
    DigitLost = false;
}

// The flags as a fresh record would have them after every non-empty cell was
// placed, computed in one go.
void TGridData::rebuildCandidates() {
    std::uint16_t present[27] = {};
    Clashing = false;
    for (int i = 0; i < 81; ++i)
        if (const int d = Cells[i / 9][i % 9]; d != 0)
            for (const std::uint8_t unit : geometry::UnitsOfCell[i]) {
                // A digit already present in the unit means a second copy, for example two 5s in
                // one row.
                Clashing = Clashing || (present[unit] & (1u << d)) != 0;
                present[unit] = static_cast<std::uint16_t>(present[unit] | (1u << d));
            }

    // The counts restart from NoCounts and then gain one per candidate cell through count below.
    for (auto& counts : UnitCounts)
        std::copy(NoCounts.begin(), NoCounts.end(), counts);
    for (geometry::CellSet& cells : DigitCells)
        cells = {};
    NakedSingles = {};
    DeadCells = 0;
    ChangedDigits = AllDigits;
    DigitLost = false;
    for (int i = 0; i < 81; ++i) {
        if (Cells[i / 9][i % 9] != 0) {
            // A filled cell keeps only the mark and adds to no digit's cells or counts.
            Candidates[i] = FilledMark;
            continue;
        }
        const auto& units = geometry::UnitsOfCell[i];
        const unsigned left =
            AllDigits & ~(present[units[0]] | present[units[1]] | present[units[2]]);
        Candidates[i] = static_cast<std::uint16_t>(left);
        // The loop visits the set bits lowest first; rest &= rest - 1 clears the bit just visited.
        for (unsigned rest = left; rest != 0; rest &= rest - 1) {
            const int d = std::countr_zero(rest);
            DigitCells[d - 1].add(i);
            count(UnitCounts[d - 1], i);
        }
        DeadCells += left == 0;
        NakedSingles.assign(i, isSingle(left));
    }
    // A unit holding d has no cell left with d as a candidate, so its byte goes from 0 to exactly
    // Placed, as placeDigit leaves it.
    for (int unit = 0; unit < 27; ++unit)
        for (unsigned rest = present[unit]; rest != 0; rest &= rest - 1)
            UnitCounts[std::countr_zero(rest) - 1][unit / 8] |= std::uint64_t{Placed}
                                                                << (8 * (unit % 8));
}

TGridData TGridData::CreateCopy(const TGridData& source) {
    TGridData copy;
    copy.CopyFrom(source);
    return copy;
}

void TGridData::CopyFrom(const TGridData& source) {
    // The Counter pointer is copied as well, so a copy shares the caller's counter.
    std::memcpy(static_cast<void*>(this), &source, sizeof(TGridData));
    Depth = source.Depth - 1;
}

void TGridData::PlaceDigit(int c, int r, int d) {
    // Cells are numbered column by column: (c, r) is c * 9 + r.
    placeDigit(c * 9 + r, d);
}

void TGridData::placeDigit(int i, int d) {
    const unsigned own = Candidates[i];
    // A dead cell stops counting as dead once it is filled.
    if (own == 0)
        --DeadCells; // an empty cell without candidates, filled after all
    // This also covers a cell that is already filled, whose flags are just FilledMark.
    if ((own & (1u << d)) == 0)
        Clashing = true;
    Candidates[i] = FilledMark;
    NakedSingles.remove(i);
    ChangedDigits |= (own & AllDigits) | (1u << d);
    // The cell leaves the cell set and unit counts of every digit it still had.
    for (unsigned rest = own & AllDigits; rest != 0; rest &= rest - 1) {
        const int e = std::countr_zero(rest);
        DigitCells[e - 1].remove(i);
        uncount(UnitCounts[e - 1], i);
    }

    // Strike d from the peers that still have it.
    geometry::CellSet& cells = DigitCells[d - 1];
    // Only peers that still hold d are struck; the cell itself already left DigitCells[d - 1] in
    // the loop above.
    const geometry::CellSet struck = cells & geometry::SightOfCell[i];
    cells = cells.without(geometry::SightOfCell[i]);
    const unsigned bit = 1u << d;
    for (int w = 0; w < 2; ++w)
        for (std::uint64_t rest = struck.words[w]; rest != 0; rest &= rest - 1) {
            // The set spans two 64-bit words, so cell index = 64 * word + bit.
            const int peer = 64 * w + std::countr_zero(rest);
            const unsigned left = Candidates[peer] & ~bit;
            Candidates[peer] = static_cast<std::uint16_t>(left);
            uncount(UnitCounts[d - 1], peer);
            DeadCells += left == 0;
            // A peer left with one candidate becomes a naked single, and with none it stops being
            // one.
            NakedSingles.assign(peer, isSingle(left));
        }

    // d now stands in the cell's column, row and box.
    std::uint64_t(&counts)[4] = UnitCounts[d - 1];
    for (int k = 0; k < 4; ++k)
        counts[k] = (counts[k] & ~UnitBytesOfCell[i][k]) |
                    (UnitBytesOfCell[i][k] & (std::uint64_t{Placed} * EveryByte));
}

CellTextKind ParseCellText(std::string_view text, int* value) {
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
    // Only spaces and tabs are trimmed.
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return CellTextKind::Empty;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A lone sign such as "+" is not an integer.
    if (text.empty())
        return CellTextKind::NotInteger;
    std::int64_t number = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9')
            return CellTextKind::NotInteger;
        number = number * 10 + (ch - '0');
        // Capping at 2^31 keeps long digit strings from overflowing and still admits
        // "-2147483648".
        if (number > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            return CellTextKind::NotInteger;
    }
    if (negative)
        number = -number;
    // The positive 2147483648 is rejected here; only its negative form fits int32.
    if (number > std::numeric_limits<std::int32_t>::max())
        return CellTextKind::NotInteger;
    if (value)
        *value = static_cast<int>(number);
    // The value is written even when out of range: "0" or "-3" gives OutOfRange with *value set.
    return number >= 1 && number <= 9 ? CellTextKind::Digit : CellTextKind::OutOfRange;
}

bool TGridData::LoadFromView(EngineView& board) {
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 9; ++r) {
            const std::string text = board.text(c, r);
            // Two spaces are not skipped here: trimmed to Empty, they are reported as not an
            // integer.
            if (text.empty() || text == " ")
                continue;
            int number = 0;
            switch (ParseCellText(text, &number)) {
            case CellTextKind::Empty:
            case CellTextKind::NotInteger:
                board.showMessage("Error: \"" + text + "\" is not an integer number");
                // Digits placed before the failing cell stay in the record.
                return false;
            case CellTextKind::OutOfRange:
                board.showMessage("Error: \"" + text + "\" is not in range");
                return false;
            case CellTextKind::Digit:
                // Placing does not check candidates, so a repeated digit sets Clashing instead of
                // failing the load.
                place(c * 9 + r, number);
                break;
            }
        }
    }
    return true;
}

void TGridData::StoreToView(EngineView& board) const {
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 9; ++r) {
            const char digit = static_cast<char>('0' + Cells[c][r]);
            board.setText(c, r,
                          Cells[c][r] == 0 ? std::string_view(" ") : std::string_view(&digit, 1));
        }
    }
}

} // namespace malvor
