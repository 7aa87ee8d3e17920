// malvor-sudoku-cli: the game's engine from the command line.
#include "tools/CliCommand.h"
#include "tools/CliIo.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void printUsage(std::ostream& out) {
    out << "Usage: malvor-sudoku-cli <command> [options]\n\n"
           "Puzzles are exchanged one a line: 81 characters row by row from the top-left\n"
           "cell, digits 1-9 and '.' or '0' for an empty cell.\n\n"
           "Commands:\n";
    for (const auto& command : malvor::cli::commands())
        out << "  malvor-sudoku-cli " << command.synopsis << "\n";
    out << "\n";
    for (const auto& command : malvor::cli::commands())
        out << command.help << "\n";
    out << "Exit status: 0 on success, 1 when some puzzle or some output failed, 2 for bad\n"
           "arguments.\n";
}

// Everything written must have reached standard output, also what sat in a
// buffer until the end; a failure turns a success into exit status 1.
int finishOutput(std::ostream& out, const malvor::cli::FdOutputBuffer& buffer,
                 std::string_view command, int status) {
    out.flush();
    int error = buffer.error();
    if (error == 0 && ::close(STDOUT_FILENO) != 0 && errno != EBADF)
        error = errno;
    if (error == 0)
        return status;
    malvor::cli::reportFileError(std::cerr, command, malvor::cli::StandardOutput,
                                 std::strerror(error));
    return status == malvor::cli::ExitOk ? malvor::cli::ExitFailed : status;
}

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    malvor::cli::FdOutputBuffer outBuffer(STDOUT_FILENO);
    std::ostream out(&outBuffer);
    malvor::cli::FdInputBuffer inBuffer(STDIN_FILENO);
    std::istream in(&inBuffer);

    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        printUsage(std::cerr);
        return malvor::cli::ExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printUsage(out);
        return finishOutput(out, outBuffer, "help", malvor::cli::ExitOk);
    }
    for (const auto& command : malvor::cli::commands()) {
        if (command.name != args[0])
            continue;
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        for (const std::string& arg : rest)
            if (arg == "--help" || arg == "-h") {
                out << "Usage: malvor-sudoku-cli " << command.synopsis << "\n\n" << command.help;
                return finishOutput(out, outBuffer, command.name, malvor::cli::ExitOk);
            }
        const int status = command.run(rest, in, out, std::cerr);
        return finishOutput(out, outBuffer, command.name, status);
    }
    std::cerr << "malvor-sudoku-cli: unknown command '" << malvor::cli::escapeForMessage(args[0])
              << "'\n\n";
    printUsage(std::cerr);
    return malvor::cli::ExitUsage;
}
