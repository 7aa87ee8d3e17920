// The hint's technique engine: one hint on the hardest states of hard and
// expert puzzles, every hint of a whole puzzle, and a whole explanation.
#include "engine/Technique.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace malvor::technique;

std::vector<Board> puzzlesIn(const char* name, std::size_t most) {
    std::ifstream in(std::string(MALVOR_SOURCE_DIR) + "/tests/data/" + name);
    std::vector<Board> boards;
    for (std::string line; boards.size() < most && std::getline(in, line);) {
        if (line.size() < 81 || line[0] == '#')
            continue;
        Board board{};
        for (int i = 0; i < 81; ++i)
            board[i] = line[i] >= '1' && line[i] <= '9' ? std::uint8_t(line[i] - '0') : 0;
        boards.push_back(board);
    }
    if (boards.empty())
        throw std::runtime_error(std::string("puzzle corpus missing: ") + name);
    return boards;
}

struct HintState {
    Board board;
    Candidates candidates;
    double seconds = 0; // what finding its step took once
};

// Every state a puzzle passes through on its way to the end, each with the
// time its hint took when first met.
std::vector<HintState> statesOf(const Board& puzzle) {
    std::vector<HintState> states;
    Board board = puzzle;
    Candidates candidates = candidatesOf(board);
    while (std::find(board.begin(), board.end(), 0) != board.end()) {
        const auto start = std::chrono::steady_clock::now();
        const std::optional<Step> step = nextStep(board, candidates, true);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (!step)
            throw std::runtime_error("a puzzle the engine cannot finish");
        states.push_back({board, candidates, took.count()});
        apply(*step, board, candidates);
    }
    return states;
}

struct Corpus {
    std::vector<Board> puzzles;
    std::vector<HintState> every;   // all states of all puzzles
    std::vector<HintState> hardest; // the slowest state of each puzzle, slowest first
};

Corpus corpusOf(const char* name, std::size_t most) {
    Corpus corpus;
    corpus.puzzles = puzzlesIn(name, most);
    for (const Board& puzzle : corpus.puzzles) {
        const std::vector<HintState> states = statesOf(puzzle);
        corpus.every.insert(corpus.every.end(), states.begin(), states.end());
        corpus.hardest.push_back(*std::max_element(
            states.begin(), states.end(),
            [](const HintState& a, const HintState& b) { return a.seconds < b.seconds; }));
    }
    std::sort(corpus.hardest.begin(), corpus.hardest.end(),
              [](const HintState& a, const HintState& b) { return a.seconds > b.seconds; });
    return corpus;
}

const Corpus& hardCorpus() {
    static const Corpus corpus = corpusOf("hard-puzzles.txt", 1000);
    return corpus;
}

// A fixed set: the first 50 qqwing "expert" puzzles of the test data.
const Corpus& expertCorpus() {
    static const Corpus corpus = corpusOf("expert-puzzles.txt", 50);
    return corpus;
}

void hintOn(benchmark::State& state, const HintState& hint) {
    for (auto _ : state)
        benchmark::DoNotOptimize(nextStep(hint.board, hint.candidates, true));
}

// One hint each iteration, going round all the states.
void hintsRound(benchmark::State& state, const std::vector<HintState>& states) {
    std::size_t k = 0;
    for (auto _ : state) {
        const HintState& hint = states[k++ % states.size()];
        benchmark::DoNotOptimize(nextStep(hint.board, hint.candidates, true));
    }
}

// The slowest hint of the puzzle ranked by the argument (0: the slowest of all).
void BM_HintHardestStateHardCorpus(benchmark::State& state) {
    hintOn(state, hardCorpus().hardest.at(std::size_t(state.range(0))));
}
BENCHMARK(BM_HintHardestStateHardCorpus)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_HintEveryStateHardCorpus(benchmark::State& state) {
    hintsRound(state, hardCorpus().every);
}
BENCHMARK(BM_HintEveryStateHardCorpus)->Unit(benchmark::kMillisecond);

void BM_HintHardestStateExpert(benchmark::State& state) {
    hintOn(state, expertCorpus().hardest.at(std::size_t(state.range(0))));
}
BENCHMARK(BM_HintHardestStateExpert)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_HintEveryStateExpert(benchmark::State& state) {
    hintsRound(state, expertCorpus().every);
}
BENCHMARK(BM_HintEveryStateExpert)->Unit(benchmark::kMicrosecond);

// A whole explanation, counting the solutions first, one puzzle each iteration.
void BM_ExplainExpert(benchmark::State& state) {
    const auto& puzzles = expertCorpus().puzzles;
    std::size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(explain(puzzles[k++ % puzzles.size()]));
}
BENCHMARK(BM_ExplainExpert)->Unit(benchmark::kMillisecond);

void BM_ExplainHardCorpus(benchmark::State& state) {
    const auto& puzzles = hardCorpus().puzzles;
    std::size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(explain(puzzles[k++ % puzzles.size()]));
}
BENCHMARK(BM_ExplainHardCorpus)->Unit(benchmark::kMillisecond);

} // namespace
