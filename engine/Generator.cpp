#include "engine/Random.h"
#include "engine/SuGrid.h"

#include <cstring>

// The generator: a full grid from a random start, then cells emptied while
// singles still complete the board.
namespace malvor {

void TGridData::Build(int attempts, CellArray* fullGrid) {
    bool visited[9][9] = {};

    for (;;) {
        *Counter = 0;
        Init(2, *Counter, 2000);
        for (int i = 0; i < 50; ++i) {
            const int c = random::below(9);
            const int r = random::below(9);
            const int d = random::below(9) + 1;
            if (Candidate(c, r, d))
                place(c * 9 + r, d);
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
        rebuildCandidates();

        check.CopyFrom(*this);
        *Counter = 0;
        check.Depth = 0;
        if (check.runForResult() != Run::Completed)
            place(c * 9 + r, digit);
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
