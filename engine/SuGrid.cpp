#include "engine/SuGrid.h"

#include "engine/Random.h"

#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace malvor {

static_assert(std::is_trivially_copyable_v<TGridData>, "a record is copied as one flat block");

TGridData::TGridData(std::int32_t depth, std::int32_t& counter, std::int32_t limit) {
    Init(depth, counter, limit);
}

void TGridData::Init(std::int32_t depth, std::int32_t& counter, std::int32_t limit) {
    Counter = &counter;
    Depth = depth;
    Limit = limit;
    std::memset(Cells, 0, sizeof Cells);
    resetCandidates();
}

void TGridData::resetCandidates() {
    static constexpr std::uint8_t freshCell[10] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (auto& column : Candidates)
        for (auto& cell : column)
            std::memcpy(cell, freshCell, sizeof freshCell);
}

TGridData TGridData::CreateCopy(const TGridData& source) {
    TGridData copy;
    copy.CopyFrom(source);
    return copy;
}

void TGridData::CopyFrom(const TGridData& source) {
    std::memcpy(static_cast<void*>(this), &source, sizeof(TGridData));
    Depth = source.Depth - 1;
}

void TGridData::PlaceDigit(int c, int r, int d) {
    std::uint8_t* cell = Candidates[c][r];
    cell[0] = 1;
    std::memset(cell + 1, 0, 9);
    for (int i = 0; i < 9; ++i)
        Candidates[c][i][d] = 0;
    for (int i = 0; i < 9; ++i)
        Candidates[i][r][d] = 0;
    const int bc = c - c % 3;
    const int br = r - r % 3;
    for (int i = bc; i < bc + 3; ++i)
        for (int j = br; j < br + 3; ++j)
            Candidates[i][j][d] = 0;
}

CellTextKind ParseCellText(std::string_view text, int* value) {
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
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
    if (text.empty())
        return CellTextKind::NotInteger;
    std::int64_t number = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9')
            return CellTextKind::NotInteger;
        number = number * 10 + (ch - '0');
        if (number > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            return CellTextKind::NotInteger;
    }
    if (negative)
        number = -number;
    if (number > std::numeric_limits<std::int32_t>::max())
        return CellTextKind::NotInteger;
    if (value)
        *value = static_cast<int>(number);
    return number >= 1 && number <= 9 ? CellTextKind::Digit : CellTextKind::OutOfRange;
}

bool TGridData::LoadFromView(EngineView& board) {
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 9; ++r) {
            const std::string text = board.text(c, r);
            if (text.empty() || text == " ")
                continue;
            int number = 0;
            switch (ParseCellText(text, &number)) {
            case CellTextKind::Empty:
            case CellTextKind::NotInteger:
                board.showMessage("Error: \"" + text + "\" is not an integer number");
                return false;
            case CellTextKind::OutOfRange:
                board.showMessage("Error: \"" + text + "\" is not in range");
                return false;
            case CellTextKind::Digit:
                place(c, r, number);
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

bool TGridData::PropagatePass() {
    int placed = 0;

    // Naked singles. Flags are single bytes 0/1, so eight of them sum in one word.
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 9; ++r) {
            const std::uint8_t* cell = Candidates[c][r];
            if (cell[0] != 0)
                continue;
            std::uint64_t low;
            std::memcpy(&low, cell + 1, sizeof low);
            if ((low * 0x0101010101010101ull >> 56) + cell[9] != 1)
                continue;
            const int d = low != 0 ? std::countr_zero(low) / 8 + 1 : 9;
            place(c, r, d);
            ++placed;
        }
    }

    // Hidden singles, digit by digit: columns, rows, then boxes.
    for (int d = 1; d <= 9; ++d) {
        for (int c = 0; c < 9; ++c) {
            int found = -1;
            int count = 0;
            for (int r = 0; r < 9 && count < 2; ++r)
                if (Candidates[c][r][d]) {
                    found = r;
                    ++count;
                }
            if (count == 1) {
                place(c, found, d);
                ++placed;
            }
        }
        for (int r = 0; r < 9; ++r) {
            int found = -1;
            int count = 0;
            for (int c = 0; c < 9 && count < 2; ++c)
                if (Candidates[c][r][d]) {
                    found = c;
                    ++count;
                }
            if (count == 1) {
                place(found, r, d);
                ++placed;
            }
        }
        for (int b = 0; b < 3; ++b) {
            for (int a = 0; a < 3; ++a) {
                int foundC = -1;
                int foundR = -1;
                int count = 0;
                for (int c = 3 * b; c < 3 * b + 3 && count < 2; ++c)
                    for (int r = 3 * a; r < 3 * a + 3; ++r)
                        if (Candidates[c][r][d]) {
                            foundC = c;
                            foundR = r;
                            ++count;
                        }
                if (count == 1) {
                    place(foundC, foundR, d);
                    ++placed;
                }
            }
        }
    }
    return placed > 0;
}

bool TGridData::IsFull() const {
    for (const auto& column : Cells)
        for (const std::int32_t value : column)
            if (value == 0)
                return false;
    return true;
}

bool TGridData::HasDeadEnd() const {
    for (const auto& column : Candidates)
        for (const auto& cell : column) {
            if (cell[0] != 0)
                continue;
            std::uint64_t low;
            std::memcpy(&low, cell + 1, sizeof low);
            if (low == 0 && cell[9] == 0)
                return true;
        }
    return false;
}

bool TGridData::Propagate() {
    if (*Counter > Limit)
        return false;
    ++*Counter;
    while (PropagatePass()) {
    }
    return IsFull();
}

bool TGridData::Solve() {
    if (Propagate())
        return true;
    if (Depth <= 0)
        return false;
    if (HasDeadEnd())
        return false;

    // Trial phase: one placement, then propagation, on a copy.
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            for (int d = 1; d <= 9; ++d) {
                if (!Candidates[c][r][d])
                    continue;
                TGridData trial = CreateCopy(*this);
                trial.place(c, r, d);
                if (trial.Propagate()) {
                    CopyFrom(trial);
                    return true;
                }
                if (*Counter > Limit)
                    return false;
            }

    // Recursive phase: the same placements, each searched one level deeper.
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r)
            for (int d = 1; d <= 9; ++d) {
                if (!Candidates[c][r][d])
                    continue;
                TGridData trial = CreateCopy(*this);
                trial.place(c, r, d);
                if (trial.Solve()) {
                    CopyFrom(trial);
                    return true;
                }
            }
    return false;
}

void TGridData::Build(int attempts, CellArray* fullGrid) {
    bool visited[9][9] = {};

    for (;;) {
        *Counter = 0;
        Init(2, *Counter, 2000);
        for (int i = 0; i < 50; ++i) {
            const int c = random::below(9);
            const int r = random::below(9);
            const int d = random::below(9) + 1;
            if (Candidates[c][r][d])
                place(c, r, d);
        }
        if (Solve())
            break;
    }
    if (fullGrid)
        std::memcpy(*fullGrid, Cells, sizeof Cells);

    // Only 81 distinct cells exist: more attempts could never find a new one.
    if (attempts > 81)
        attempts = 81;
    TGridData check = CreateCopy(*this);
    for (int k = 0; k < attempts; ++k) {
        int c;
        int r;
        do {
            c = random::below(9);
            r = random::below(9);
        } while (visited[c][r]);
        visited[c][r] = true;

        const int digit = Cells[c][r];
        Cells[c][r] = 0;
        resetCandidates();
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 9; ++j)
                if (Cells[i][j] != 0)
                    PlaceDigit(i, j, Cells[i][j]);

        check.CopyFrom(*this);
        *Counter = 0;
        check.Depth = 0;
        if (!check.Propagate())
            place(c, r, digit);
    }
}

int RemovalAttempts(int level) {
    switch (level) {
    case 0:
        return 48;
    case 1:
        return 55;
    case 2:
        return 65;
    case 3:
        return 81;
    default:
        return 62;
    }
}

} // namespace malvor
