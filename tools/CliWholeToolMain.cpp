// The whole of malvor-sudoku-cli, the commands that need Qt included; it is
// started by malvor-sudoku-cli, not by the user.
#include "tools/CliCommand.h"
#include "tools/CliTool.h"

int main(int argc, char** argv) {
    return malvor::cli::runTool(malvor::cli::commands(), argc, argv);
}
