/*
 * Measures what turning sample puzzles into a workbook costs in three ways: filling the workbook
 * alone, filling and then writing it to a file, and writing a workbook that is already filled.
 * Each benchmark makes its puzzles, workbook and builder once, before the timed loop. Each counts
 * the batch's puzzles as items processed per iteration, so the three results compare per puzzle.
 */
#include "SamplePuzzles.h"
#include "workbook/PuzzleWorkbookBuilder.h"
#include "workbook/XLSWorkbook.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace malvor;

namespace {

// The export keeps one component for the whole run of the program and fills
// it again for every batch; the benchmarks do the same.
void BM_Fill(benchmark::State& state) {
    const auto puzzles = test::SamplePuzzles(int(state.range(0)));
    TXLSWorkbook xls;
    TPuzzleWorkbookBuilder builder(xls);
    for (auto _ : state) {
        builder.Build(puzzles);
        // Reading the format count after each fill keeps the compiler from dropping Build's work
        // as unused.
        benchmark::DoNotOptimize(xls.Formats().Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FillAndWrite(benchmark::State& state) {
    const auto puzzles = test::SamplePuzzles(int(state.range(0)));
    // The temporary folder, and the file written into it, are removed when the benchmark returns.
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("lote.xls"));
    TXLSWorkbook xls;
    TPuzzleWorkbookBuilder builder(xls);
    for (auto _ : state) {
        builder.Build(puzzles);
        builder.Write(file);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Write(benchmark::State& state) {
    const auto puzzles = test::SamplePuzzles(int(state.range(0)));
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("lote.xls"));
    TXLSWorkbook xls;
    TPuzzleWorkbookBuilder builder(xls);
    // Filled once, before the loop, so that only Write is timed.
    builder.Build(puzzles);
    for (auto _ : state) {
        builder.Write(file);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_Fill)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillAndWrite)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Write)->Arg(100)->Unit(benchmark::kMicrosecond);
