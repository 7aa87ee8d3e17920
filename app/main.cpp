#include "app/Program.h"
#include "ui/GuardedApplication.h"
#include "ui/SuMain.h"

int main(int argc, char** argv) {
    malvor::GuardedApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Malvor"));
    QCoreApplication::setApplicationName(QStringLiteral("Malvor Sudoku"));
    malvor::Program::loadQtTranslations(app);
    // Matches the installed desktop entry, so the desktop shows our name and picture.
    QGuiApplication::setDesktopFileName(QStringLiteral("malvor-sudoku"));
    malvor::Program program(QCoreApplication::arguments().mid(1));
    QApplication::setWindowIcon(program.form1().windowIcon());
    program.show();
    return app.exec();
}
