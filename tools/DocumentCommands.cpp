// The commands that make documents need Qt; they join the others here, in
// the program that malvor-sudoku-cli hands them to.
#include "files/FileError.h"
#include "files/FileNames.h"
#include "tools/CliCommand.h"

#include <ostream>

namespace malvor::cli {

std::span<const CliCommand> commands() {
    static const CliCommand table[] = {
        generateCommand(), solveCommand(),  explainCommand(),
        rateCommand(),     exportCommand(), printCommand(),
    };
    return table;
}

void reportFileError(std::ostream& err, std::string_view command, const FileError& error) {
    const QByteArray path = fileNameBytes(error.fileName());
    reportFileError(err, command, std::string_view(path.constData(), std::size_t(path.size())),
                    error.systemText().toLocal8Bit().toStdString());
}

} // namespace malvor::cli
