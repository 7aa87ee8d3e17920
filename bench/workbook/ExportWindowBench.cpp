// What a batch costs through the export window on the real main window, with
// the main window shown (each puzzle painted) and hidden (nothing painted),
// beside the same batch from malvor-sudoku-cli export. Every run draws the
// same puzzles from the same seed. And what one status text painted at once
// costs, as every command outside a batch paints its texts; a run paints no
// more than one frame per refresh of the screen.
//
// Offscreen:  QT_QPA_PLATFORM=offscreen export_window_bench
// On X:       xvfb-run -a env QT_QPA_PLATFORM=xcb export_window_bench
#include "app/Program.h"
#include "bench/support/BenchDialogs.h"
#include "engine/Random.h"
#include "ui/GuardedApplication.h"
#include "ui/SuMain.h"
#include "workbook/windows/FilenameEdit.h"
#include "workbook/windows/XLS_Export.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

using namespace malvor;

constexpr std::uint64_t Seed = 20260;

int itemOf(int count) {
    for (int i = 0; i < 10; ++i)
        if (TfrmXLs::CountOfItem(i) == count)
            return i;
    return -1;
}

struct Session {
    QTemporaryDir folder;
    // No box may stop a measured run: each one ends it as an error.
    bench::BenchDialogs boxes{bench::BenchDialogs::Boxes::Cancel};
    std::unique_ptr<Program> program;

    Session() { program = std::make_unique<Program>(QStringList{}); }
};

// Made after the application and gone before it.
std::unique_ptr<Session> current;

Session& session() {
    if (!current)
        current = std::make_unique<Session>();
    return *current;
}

void BM_ExportWindow(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool shown = state.range(1) != 0;
    Session& s = session();
    TForm1& form = s.program->form1();
    TfrmXLs& window = *s.program->frmXLs();
    if (shown) {
        form.show();
        window.show();
        for (int i = 0; i < 500 && !form.windowHandle()->isExposed(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } else {
        window.hide();
        form.hide();
    }
    const QString book = s.folder.filePath(QStringLiteral("janela.xls"));
    window.Fich->SetFileName(book);
    window.setNpIndex(itemOf(count));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(book);
        random::seed(Seed);
        state.ResumeTiming();
        window.Gerar->click();
        if (!s.boxes.shown.isEmpty()) {
            state.SkipWithError(s.boxes.shown.toStdString().c_str());
            break;
        }
    }
    state.counters["puzzles"] = count;
}
BENCHMARK(BM_ExportWindow)
    ->ArgNames({"count", "shown"})
    ->Args({10, 1})
    ->Args({10, 0})
    ->Args({100, 1})
    ->Args({100, 0})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One new status text, painted at once as Generate and Solve paint theirs:
// what each of a run's status texts costs on this screen.
void BM_StatusTextPainted(benchmark::State& state) {
    Session& s = session();
    TForm1& form = s.program->form1();
    form.show();
    for (int i = 0; i < 500 && !form.windowHandle()->isExposed(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    bool odd = false;
    for (auto _ : state) {
        form.setStatusPanel(0, odd ? QStringLiteral("A gerar...") : QStringLiteral("Pronto"));
        odd = !odd;
    }
}
BENCHMARK(BM_StatusTextPainted)->Unit(benchmark::kMicrosecond)->UseRealTime();

// User and system time of every finished child process so far.
double childCpuMs() {
#ifdef Q_OS_UNIX
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) {
        return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
#else
    return 0;
#endif
}

void BM_CommandLineExport(benchmark::State& state) {
    const int count = int(state.range(0));
    Session& s = session();
    const QString book = s.folder.filePath(QStringLiteral("cli.xls"));
    QStringList arguments = {"export",
                             "--out",
                             book,
                             "--count",
                             QString::number(count),
                             "--level",
                             "2",
                             "--seed",
                             QString::number(Seed)};
    // With a puzzle file per puzzle: every file synced before any takes its place.
    if (state.range(1))
        arguments << QStringLiteral("--sku");
    const double before = childCpuMs();
    for (auto _ : state) {
        QProcess cli;
        cli.start(QStringLiteral(MALVOR_CLI), arguments);
        if (!cli.waitForFinished(-1) || cli.exitCode() != 0) {
            state.SkipWithError("malvor-sudoku-cli export failed");
            break;
        }
    }
    state.counters["puzzles"] = count;
    // The tool's own processor time; the CPU column counts this process alone.
    state.counters["cli_cpu_ms"] =
        benchmark::Counter(childCpuMs() - before, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CommandLineExport)
    ->ArgNames({"count", "sku"})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // The program's settings go to a folder of the benchmark's, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    GuardedApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    current.reset();
    return 0;
}
