// The engine's speed: generating, the search solver, the set-based solver and
// the whole solve routine.
#include "engine/MemoryBoard.h"
#include "engine/Random.h"
#include "engine/SetSolver.h"
#include "engine/SolutionCount.h"
#include "engine/SolvePuzzle.h"
#include "engine/SuGrid.h"

#include <array>
#include <benchmark/benchmark.h>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace malvor;

std::vector<std::string> hardPuzzles() {
    std::ifstream in(std::string(MALVOR_SOURCE_DIR) + "/tests/data/hard-puzzles.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    if (lines.empty())
        throw std::runtime_error("hard puzzle corpus missing");
    return lines;
}

std::vector<MemoryBoard> boardsOf(const std::vector<std::string>& lines) {
    std::vector<MemoryBoard> boards;
    for (const std::string& line : lines)
        boards.push_back(*MemoryBoard::fromLine(line));
    return boards;
}

// Reads a puzzle and ignores what the solver writes back: the solver's own cost.
class SilentBoard : public EngineView {
public:
    explicit SilentBoard(const MemoryBoard& source) : source_(source) {}
    std::string text(int col, int row) const override { return source_.text(col, row); }
    void setText(int, int, std::string_view) override {}
    void showMessage(std::string_view) override {}
    void showError(std::string_view) override {}

private:
    const MemoryBoard& source_;
};

// Items are puzzles; the counter "puzzle" is the time one puzzle takes.
void perPuzzle(benchmark::State& state, std::size_t puzzles) {
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(puzzles));
    state.counters["puzzle"] = benchmark::Counter(static_cast<double>(puzzles),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

void BM_Build(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    random::seed(1);
    std::int32_t counter = 0;
    TGridData record(2, counter, 20);
    for (auto _ : state) {
        record.Build(RemovalAttempts(level));
        benchmark::DoNotOptimize(record.Cells);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Build)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A hundred puzzles made by the generator at one level, from a fixed seed.
std::vector<MemoryBoard> generatedPuzzles(std::uint64_t seed, int level) {
    random::seed(seed);
    std::vector<MemoryBoard> puzzles;
    for (int i = 0; i < 100; ++i) {
        std::int32_t counter = 0;
        TGridData record(2, counter, 20);
        record.Build(RemovalAttempts(level));
        MemoryBoard board;
        record.StoreToView(board);
        puzzles.push_back(board);
    }
    return puzzles;
}

// A board as the generator's random start leaves it: 50 random tries, each
// placing its digit where it is still a candidate.
TGridData randomStart(std::uint64_t seed, std::int32_t& counter) {
    random::seed(seed);
    TGridData record(2, counter, 5000);
    for (int i = 0; i < 50; ++i) {
        const int c = random::below(9);
        const int r = random::below(9);
        const int d = random::below(9) + 1;
        if (record.Candidate(c, r, d)) {
            record.Cells[c][r] = d;
            record.PlaceDigit(c, r, d);
        }
    }
    return record;
}

// One propagation run as a trial makes it: the record copied, then Propagate.
void propagateRuns(benchmark::State& state, const std::vector<TGridData>& boards) {
    std::int32_t counter = 0;
    TGridData work = TGridData::CreateCopy(boards.front());
    std::size_t next = 0;
    for (auto _ : state) {
        work.CopyFrom(boards[next]);
        counter = 0;
        work.Counter = &counter;
        benchmark::DoNotOptimize(work.Propagate());
        benchmark::DoNotOptimize(work.Cells);
        next = (next + 1) % boards.size();
    }
    state.SetItemsProcessed(state.iterations());
}

// Random starts: few digits, propagation stalls or meets a contradiction.
void BM_PropagateRandomStart(benchmark::State& state) {
    std::int32_t counter = 0;
    std::vector<TGridData> boards;
    for (std::uint64_t seed = 1; seed <= 100; ++seed)
        boards.push_back(randomStart(seed, counter));
    propagateRuns(state, boards);
}
BENCHMARK(BM_PropagateRandomStart)->Unit(benchmark::kNanosecond);

// Generated level-3 puzzles: propagation fills the whole board.
void BM_PropagateGenerated(benchmark::State& state) {
    std::int32_t counter = 0;
    std::vector<TGridData> boards;
    for (MemoryBoard& puzzle : generatedPuzzles(4, 3)) {
        TGridData record(2, counter, 5000);
        record.LoadFromView(puzzle);
        boards.push_back(record);
    }
    propagateRuns(state, boards);
}
BENCHMARK(BM_PropagateGenerated)->Unit(benchmark::kNanosecond);

void BM_EngineSolveGenerated(benchmark::State& state) {
    std::vector<MemoryBoard> puzzles = generatedPuzzles(2, 3);
    std::size_t next = 0;
    for (auto _ : state) {
        std::int32_t counter = 0;
        TGridData record(2, counter, 5000);
        record.LoadFromView(puzzles[next]);
        benchmark::DoNotOptimize(record.Solve());
        next = (next + 1) % puzzles.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EngineSolveGenerated)->Unit(benchmark::kMicrosecond);

void BM_SolveRoutineGenerated(benchmark::State& state) {
    std::vector<MemoryBoard> puzzles = generatedPuzzles(3, 2);
    std::size_t next = 0;
    for (auto _ : state) {
        MemoryBoard board = puzzles[next];
        bool succeeded = false;
        benchmark::DoNotOptimize(SolvePuzzle(board, succeeded));
        next = (next + 1) % puzzles.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SolveRoutineGenerated)->Unit(benchmark::kMicrosecond);

// One iteration solves the whole hard corpus.
void BM_SetSolverHardCorpus(benchmark::State& state) {
    const std::vector<MemoryBoard> puzzles = boardsOf(hardPuzzles());
    TSetSolver solver;
    for (auto _ : state) {
        for (const MemoryBoard& puzzle : puzzles) {
            SilentBoard view(puzzle);
            if (solver.Run(view) != TSetSolver::Result::Solved)
                state.SkipWithError("unsolved puzzle");
        }
    }
    perPuzzle(state, puzzles.size());
}
BENCHMARK(BM_SetSolverHardCorpus)->Unit(benchmark::kMillisecond);

void BM_SolveRoutineHardCorpus(benchmark::State& state) {
    const std::vector<MemoryBoard> puzzles = boardsOf(hardPuzzles());
    for (auto _ : state) {
        for (const MemoryBoard& puzzle : puzzles) {
            MemoryBoard board = puzzle;
            bool succeeded = false;
            if (SolvePuzzle(board, succeeded) != SolveOutcome::Solved)
                state.SkipWithError("unsolved puzzle");
        }
    }
    perPuzzle(state, puzzles.size());
}
BENCHMARK(BM_SolveRoutineHardCorpus)->Unit(benchmark::kMillisecond);

std::array<std::uint8_t, 81> cellsOf(const std::string& line) {
    std::array<std::uint8_t, 81> cells{};
    for (std::size_t i = 0; i < 81; ++i)
        cells[i] = line[i] >= '1' && line[i] <= '9' ? std::uint8_t(line[i] - '0') : 0;
    return cells;
}

// What a paste costs before the window takes the puzzle: its solutions
// counted up to two, over the hard corpus (one solution each).
void BM_PasteCountHardCorpus(benchmark::State& state) {
    std::vector<std::array<std::uint8_t, 81>> puzzles;
    for (const std::string& line : hardPuzzles())
        puzzles.push_back(cellsOf(line));
    for (auto _ : state)
        for (const auto& puzzle : puzzles)
            if (CountSolutionsUpTo(puzzle, 2, 1000000) != 1)
                state.SkipWithError("not one solution");
    perPuzzle(state, puzzles.size());
}
BENCHMARK(BM_PasteCountHardCorpus)->Unit(benchmark::kMillisecond);

// Givens with no solution that a search by cells alone takes minutes over.
void BM_PasteCountNoSolution(benchmark::State& state) {
    const auto trap = cellsOf(
        ".....5.8....6.1.43..........1.5........1.6...3.......553.....61........4.........");
    for (auto _ : state)
        if (CountSolutionsUpTo(trap, 2, 1000000) != 0)
            state.SkipWithError("a solution found");
}
BENCHMARK(BM_PasteCountNoSolution)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
