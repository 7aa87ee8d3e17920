#include "app/Program.h"
#include "ui/GuardedApplication.h"

int main(int argc, char** argv) {
    malvor::GuardedApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Malvor"));
    QCoreApplication::setApplicationName(QStringLiteral("Malvor Sudoku"));
    malvor::Program::loadQtTranslations(app);
    malvor::Program program(QCoreApplication::arguments().mid(1));
    program.show();
    return app.exec();
}
