// What the program's start costs, up to its main window shown, with the
// settings it left last time, with none, and with a settings file it will not
// open: a named pipe, a folder, and a file of 1 GB (sparse: nothing of it is
// on the disk, and nothing of it is read).
//
// Offscreen:  QT_QPA_PLATFORM=offscreen startup_bench
#include "app/Program.h"
#include "bench/support/BenchDialogs.h"
#include "ui/GuardedApplication.h"
#include "ui/SuMain.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

using namespace malvor;

enum class Store { Written, Empty, NamedPipe, Folder, HugeFile };

// A settings folder of its own, with the program's file in the given state.
bool makeStore(const QString& folder, Store kind) {
    const QString file = folder + QStringLiteral("/Malvor/Malvor Sudoku.conf");
    if (!QDir().mkpath(folder + QStringLiteral("/Malvor")))
        return false;
    switch (kind) {
    case Store::Written: {
        QFile out(file);
        return out.open(QIODevice::WriteOnly) &&
               out.write("[1.0]\nAjuda=0\nAltura=600\nBarraN=1\nLargura=700\nNivel=2\nRealce=0\n") >
                   0;
    }
    case Store::Empty:
        return true;
    case Store::NamedPipe:
#ifdef Q_OS_UNIX
        return ::mkfifo(QFile::encodeName(file).constData(), 0644) == 0;
#else
        return false;
#endif
    case Store::Folder:
        return QDir().mkpath(file);
    case Store::HugeFile: {
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.resize(qint64(1) << 30);
    }
    }
    return false;
}

void BM_Start(benchmark::State& state) {
    const auto kind = static_cast<Store>(state.range(0));
    // The box that says the values cannot be kept is answered at once.
    const bench::BenchDialogs boxes;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        if (!folder.isValid() || !makeStore(folder.path(), kind)) {
            state.SkipWithError("the settings folder could not be made");
            break;
        }
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        state.ResumeTiming();
        auto program = std::make_unique<Program>(QStringList{});
        program->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Start)
    ->ArgName("store")
    ->Arg(int(Store::Written))
    ->Arg(int(Store::Empty))
    ->Arg(int(Store::NamedPipe))
    ->Arg(int(Store::Folder))
    ->Arg(int(Store::HugeFile))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // The program's settings go to folders of the benchmark's, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    GuardedApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
