#include "app/Program.h"
#include "files/EndingSignals.h"
#include "files/FileNames.h"
#include "files/StandardStreams.h"
#include "ui/GuardedApplication.h"
#include "ui/SuMain.h"

int main(int argc, char** argv) {
    malvor::openClosedStandardStreams();
    // Ctrl+C or a kill during a job leaves no half-written file behind.
    malvor::installEndingSignalHandlers();
    malvor::GuardedApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Malvor"));
    QCoreApplication::setApplicationName(QStringLiteral("Malvor Sudoku"));
    malvor::Program::loadQtTranslations(app);
    // Matches the installed desktop entry, so the desktop shows our name and picture.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.malvor.Sudoku"));
    // The arguments Qt left, as the system's bytes: a file name that is not
    // UTF-8 still names its file.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << malvor::fileNameFromBytes(argv[i]);
    malvor::Program program(arguments);
    program.endOnSignalsAsAClose();
    QApplication::setWindowIcon(program.form1().windowIcon());
    program.show();
    return app.exec();
}
