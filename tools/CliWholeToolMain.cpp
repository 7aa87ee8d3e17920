// The whole of malvor-sudoku-cli, the commands that need Qt included; it is
// started by malvor-sudoku-cli, not by the user.
#include "files/EndingSignals.h"
#include "files/StandardStreams.h"
#include "tools/CliCommand.h"
#include "tools/CliTool.h"

int main(int argc, char** argv) {
    malvor::openClosedStandardStreams();
    // Ctrl+C or a kill leaves no half-written file; a file size limit is an error.
    malvor::installEndingSignalHandlers();
    return malvor::cli::runTool(malvor::cli::commands(), argc, argv);
}
