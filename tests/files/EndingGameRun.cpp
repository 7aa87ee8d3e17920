// The whole game, offscreen, for GameSignalsTest: set up as the game's own
// main sets it up, with one change of the player's on the board and one
// temporary file of a job, then it tells the test it is ready by a file.
//   ending-game-run READY_FILE          the event loop runs on
//   ending-game-run READY_FILE busy     the main thread never comes back to it
//   ending-game-run READY_FILE stuck    nor does the timer that would end it
//   ending-game-run READY_FILE paste    then it pastes from the clipboard
#include "app/Program.h"
#include "files/EndingSignals.h"
#include "files/windows/BoardFile.h"
#include "ui/GuardedApplication.h"
#include "ui/SuMain.h"

#include <QFile>
#include <QTimer>
#include <csignal>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    malvor::installEndingSignalHandlers();
    malvor::GuardedApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Malvor"));
    QCoreApplication::setApplicationName(QStringLiteral("Malvor Sudoku"));
    if (argc < 2)
        return 2;
    const QString ready = QString::fromLocal8Bit(argv[1]);
    const bool stuck = argc > 2 && std::strcmp(argv[2], "stuck") == 0;
    const bool busy = stuck || (argc > 2 && std::strcmp(argv[2], "busy") == 0);
    const bool paste = argc > 2 && std::strcmp(argv[2], "paste") == 0;
    malvor::Program program({});
    program.endOnSignalsAsAClose();
    program.show();
    QTimer::singleShot(0, [&] {
        malvor::TForm1& form = program.form1();
        form.board().setText(4, 4, QStringLiteral("7"));
        malvor::parkBoard(form);
        QFile(ready).open(QIODevice::WriteOnly);
        if (stuck) {
            sigset_t alarm;
            sigemptyset(&alarm);
            sigaddset(&alarm, SIGALRM);
            ::sigprocmask(SIG_BLOCK, &alarm, nullptr);
        }
        if (paste)
            form.ColarPuzzle1->trigger();
        if (busy)
            for (;;)
                ::pause();
    });
    return app.exec();
}
