// malvor-sudoku-cli: the game's engine from the command line.
#include "tools/CliCommand.h"

#include <iostream>
#include <string>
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
    out << "Exit status: 0 on success, 1 when some puzzle failed, 2 for bad arguments.\n";
}

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        printUsage(std::cerr);
        return malvor::cli::ExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printUsage(std::cout);
        return malvor::cli::ExitOk;
    }
    for (const auto& command : malvor::cli::commands()) {
        if (command.name != args[0])
            continue;
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        for (const std::string& arg : rest)
            if (arg == "--help" || arg == "-h") {
                std::cout << "Usage: malvor-sudoku-cli " << command.synopsis << "\n\n"
                          << command.help;
                return malvor::cli::ExitOk;
            }
        const int status = command.run(rest, std::cin, std::cout, std::cerr);
        std::cout.flush();
        return status;
    }
    std::cerr << "malvor-sudoku-cli: unknown command '" << args[0] << "'\n\n";
    printUsage(std::cerr);
    return malvor::cli::ExitUsage;
}
