#include "engine/MemoryBoard.h"
#include "engine/SolvePuzzle.h"
#include "tools/CliCommand.h"

#include <fstream>
#include <istream>
#include <ostream>

namespace malvor::cli {
namespace {

int runSolve(std::span<const std::string> args, std::istream& in, std::ostream& out,
             std::ostream& err) {
    if (args.size() > 1 || (args.size() == 1 && args[0].starts_with("-") && args[0] != "-")) {
        err << "malvor-sudoku-cli solve: expected at most one file name\n";
        return ExitUsage;
    }
    std::ifstream file;
    std::istream* input = &in;
    if (args.size() == 1 && args[0] != "-") {
        file.open(args[0], std::ios::binary);
        if (!file) {
            err << "malvor-sudoku-cli solve: cannot open '" << args[0] << "'\n";
            return ExitUsage;
        }
        input = &file;
    }

    bool allSolved = true;
    std::string line;
    long long number = 0;
    while (std::getline(*input, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos || line.front() == '#')
            continue;
        std::string problem;
        std::optional<MemoryBoard> board = MemoryBoard::fromLine(line, &problem);
        if (!board) {
            err << "malvor-sudoku-cli solve: line " << number << ": " << problem << "\n";
            allSolved = false;
            continue;
        }
        bool solveSucceeded = false;
        switch (SolvePuzzle(*board, solveSucceeded)) {
        case SolveOutcome::Solved:
            out << board->toLine() << '\n';
            break;
        case SolveOutcome::Conflict:
            out << "O puzzle tem erros!\n";
            allSolved = false;
            break;
        case SolveOutcome::NoSolution:
            out << "Não consigo encontrar uma solução!\n";
            allSolved = false;
            break;
        case SolveOutcome::Rejected: // the line form holds only digits and empty cells
            out << (board->messages.empty() ? std::string() : board->messages.back().text) << '\n';
            allSolved = false;
            break;
        }
    }
    if (input->bad()) {
        err << "malvor-sudoku-cli solve: read error after line " << number << "\n";
        return ExitFailed;
    }
    return allSolved && out ? ExitOk : ExitFailed;
}

} // namespace

CliCommand solveCommand() {
    return {"solve", "solve [FILE]",
            "solve: reads puzzles from FILE or standard input (blank lines and lines\n"
            "  starting with '#' are skipped) and prints each one's solution line, found as\n"
            "  the game's Solve command finds it. A puzzle with a digit twice in a row,\n"
            "  column or box prints \"O puzzle tem erros!\", one without a solution\n"
            "  \"Não consigo encontrar uma solução!\". A malformed line is reported on\n"
            "  standard error with its line number, and the next line follows.\n",
            runSolve};
}

} // namespace malvor::cli
