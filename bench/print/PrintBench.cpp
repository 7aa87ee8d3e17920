// Printing worksheets to PDF: 99 pages of nine new puzzles, as the command
// line makes them and as the Print command makes them on the main window.
#include "app/Program.h"
#include "bench/support/BenchDialogs.h"
#include "engine/Random.h"
#include "engine/SuGrid.h"
#include "print/PdfPages.h"
#include "print/windows/PrintCommands.h"
#include "print/windows/Unit3.h"
#include "ui/SuMain.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace malvor;

namespace {

void BM_CommandLinePages(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("fichas.pdf"));
    random::seed(1);
    for (auto _ : state) {
        TPdfPages pdf(file, TPdfPages::A4Page(), TPdfPages::Resolution);
        PrintDocument(pdf, {9, int(state.range(0)), false}, [](int, int) {
            std::int32_t counter = 0;
            TGridData record(2, counter, 20);
            record.Build(RemovalAttempts(2));
            JobPuzzle puzzle;
            for (int col = 0; col < 9; ++col)
                for (int row = 0; row < 9; ++row)
                    puzzle.digits[col][row] = record.Cells[col][row];
            puzzle.levelCaption = QStringLiteral("(médio)");
            return puzzle;
        });
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel("pages");
}

void BM_PrintCommandPages(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("fichas.pdf"));
    // The PDF save dialog answered with one name, every question with its default.
    bench::BenchDialogs seam(bench::BenchDialogs::Boxes::Default, file);
    Program program({});
    program.show();
    auto* imp = static_cast<TFormImp*>(program.formImp());
    imp->PrinterSetupDialog1.PrinterNames = [] { return QStringList(); };
    imp->Aleatorio->setChecked(state.range(1) != 0);
    for (auto _ : state) {
        program.printCommands()->PrintMultipleGrids(9, int(state.range(0)));
        if (!seam.error.isEmpty())
            state.SkipWithError(qPrintable(seam.error));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel("pages");
}

} // namespace

BENCHMARK(BM_CommandLinePages)->Arg(1)->Arg(99)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintCommandPages)
    ->Args({1, 0})
    ->Args({99, 0})
    ->Args({99, 1})
    ->ArgNames({"pages", "random"})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The main window writes its settings: into a folder of the run, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
