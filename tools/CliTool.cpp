/*
 * Runs a command table from main's arguments. No arguments or an unknown command prints usage to
 * standard error with status 2, and help prints it to standard output. A matching command shows
 * its own help when any later argument asks for it, else it runs. Output goes through
 * FdOutputBuffer, and finishOutput flushes and closes standard output, so a failed write turns
 * success into status 1.
 */
#include "tools/CliTool.h"

#include "tools/CliIo.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace malvor::cli {
namespace {

void printUsage(std::ostream& out, std::span<const CliCommand> commands) {
    out << "Usage: malvor-sudoku-cli <command> [options]\n\n"
           "Puzzles are exchanged one a line: 81 characters row by row from the top-left\n"
           "cell, digits 1-9 and '.' or '0' for an empty cell.\n\n"
           "Commands:\n";
    for (const auto& command : commands)
        out << "  malvor-sudoku-cli " << command.synopsis << "\n";
    out << "\n";
    for (const auto& command : commands)
        out << command.help << "\n";
    out << "Exit status: 0 on success, 1 when some puzzle or some file failed, 2 for bad\n"
           "arguments.\n";
}

// Everything written must have reached standard output, also what sat in a
// buffer until the end; a failure turns a success into exit status 1.
int finishOutput(std::ostream& out, const FdOutputBuffer& buffer, std::string_view command,
                 int status) {
    out.flush();
    int error = buffer.error();
    // Closing standard output can report a failure the writes did not; EBADF from close is not
    // counted.
    if (error == 0 && ::close(STDOUT_FILENO) != 0 && errno != EBADF)
        error = errno;
    if (error == 0)
        return status;
    reportFileError(std::cerr, command, StandardOutput, std::strerror(error));
    // A failing status such as 2 is kept; only success becomes 1.
    return status == ExitOk ? ExitFailed : status;
}

} // namespace

int runTool(std::span<const CliCommand> commands, int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    FdOutputBuffer outBuffer(STDOUT_FILENO);
    std::ostream out(&outBuffer);
    FdInputBuffer inBuffer(STDIN_FILENO);
    std::istream in(&inBuffer);

    const std::vector<std::string> args(argv + 1, argv + argc);
    // No arguments at all is a usage error, so usage goes to standard error.
    if (args.empty()) {
        printUsage(std::cerr, commands);
        return ExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printUsage(out, commands);
        return finishOutput(out, outBuffer, "help", ExitOk);
    }
    for (const auto& command : commands) {
        if (command.name != args[0])
            continue;
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        // --help or -h anywhere in a command's arguments wins, even as an option's value or after
        // a bad option, and the command does not run.
        for (const std::string& arg : rest)
            if (arg == "--help" || arg == "-h") {
                out << "Usage: malvor-sudoku-cli " << command.synopsis << "\n\n" << command.help;
                return finishOutput(out, outBuffer, command.name, ExitOk);
            }
        const int status = command.run(rest, in, out, std::cerr);
        return finishOutput(out, outBuffer, command.name, status);
    }
    std::cerr << "malvor-sudoku-cli: unknown command '" << escapeForMessage(args[0]) << "'\n\n";
    printUsage(std::cerr, commands);
    return ExitUsage;
}

} // namespace malvor::cli
