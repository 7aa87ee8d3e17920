// What quitting costs while an assistive technology listens: the main window
// closed and every window of the program gone, after a screen reader has read
// every window (every control's interface made, as Orca and the AT-SPI
// check leave it), with Qt's accessibility bridge on a private session bus.
// Compared with the same quit while nothing listens.
//
// On an X display with a session bus of its own (the accessibility bus is
// started on it):
//   xvfb-run -a dbus-run-session -- quit_bench
// or on the desktop, as a player has it.
#include "app/Program.h"
#include "bench/support/BenchDialogs.h"
#include "ui/GuardedApplication.h"
#include "ui/SuConfig.h"
#include "ui/SuMain.h"
#include "workbook/windows/XLS_Export.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

using namespace malvor;

// Every interface below the window made, as a screen reader reading it all does.
int readAll(QAccessibleInterface* node, int depth = 0) {
    if (!node || depth > 20)
        return 0;
    int count = 1;
    (void)node->text(QAccessible::Name);
    (void)node->state();
    for (int i = 0; i < node->childCount(); ++i)
        count += readAll(node->child(i), depth + 1);
    return count;
}

void BM_Quit(benchmark::State& state) {
    const bool listening = state.range(0) != 0;
    const bench::BenchDialogs boxes;
    QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    int interfaces = 0;
    // Qt's bridge reaches the accessibility bus in the event loop, once a window shows.
    {
        Program first{QStringList{}};
        first.show();
        QDeadlineTimer deadline(10000);
        while (!QAccessible::isActive() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (!QAccessible::isActive()) {
        state.SkipWithError("no accessibility bus here: run with a session bus");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<Program>(QStringList{});
        program->show();
        QCoreApplication::processEvents();
        if (listening) {
            interfaces = 0;
            QList<QWidget*> windows{&program->form1(), program->aboutBox(), program->formConfig(),
                                    program->frmXLs(), program->fv(),       program->fAjuda(),
                                    program->formImp()};
            // The secondary windows as a player meets them: shown once, read, closed.
            for (QWidget* window : windows) {
                if (window != &program->form1())
                    window->show();
                QCoreApplication::processEvents();
                interfaces += readAll(QAccessible::queryAccessibleInterface(window));
                if (window != &program->form1())
                    window->hide();
            }
        }
        QCoreApplication::processEvents();
        state.ResumeTiming();
        program->form1().close();
        program.reset();
        QCoreApplication::processEvents();
    }
    state.SetLabel(std::to_string(interfaces) + " interfaces read");
}
// 0: nothing reads the window; 1: a screen reader has read all of it.
BENCHMARK(BM_Quit)->ArgName("read")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Qt's bridge to the accessibility bus, on as for a player with a screen reader.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QStandardPaths::setTestModeEnabled(true);
    GuardedApplication app(argc, argv);
    // A desktop runs the accessibility bus; Qt only watches for it.
    if (QDBusConnection::sessionBus().isConnected())
        QDBusConnection::sessionBus().interface()->startService(QStringLiteral("org.a11y.Bus"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
