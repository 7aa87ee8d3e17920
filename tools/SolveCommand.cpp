/*
 * Reads puzzle lines from a named file or standard input, solves each, and prints one result line
 * per well-formed puzzle: the solution, a conflict or no-solution message, or the board's last
 * message. Malformed lines go to the error stream with their line number, and the loop moves on. A
 * read error ends the run at once. The exit is success only when every puzzle was solved and
 * output stayed good.
 */
#include "engine/MemoryBoard.h"
#include "engine/PuzzleLine.h"
#include "engine/SolvePuzzle.h"
#include "tools/CliCommand.h"
#include "tools/CliIo.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <istream>
#include <optional>
#include <ostream>
#include <system_error>
#include <unistd.h>

namespace malvor::cli {
namespace {

// A puzzle line is 81 cells; more than this is never kept in memory.
constexpr std::size_t LongestLine = PuzzleLine::Cells;

int runSolve(std::span<const std::string> args, std::istream& in, std::ostream& out,
             std::ostream& err) {
    // More than one argument, or one that looks like an option, is a usage error; a lone "-" means
    // standard input, as does no argument.
    if (args.size() > 1 || (args.size() == 1 && args[0].starts_with("-") && args[0] != "-")) {
        reportError(err, "solve", "expected at most one file name");
        return ExitUsage;
    }
    std::string_view name = StandardInput;
    // Starts on the given stream's buffer; open switches to the file and returns a nonzero error
    // code on failure, which strerror turns into text.
    CommandInput source(*in.rdbuf());
    if (args.size() == 1 && args[0] != "-") {
        name = args[0];
        if (const int error = source.open(args[0])) {
            reportFileError(err, "solve", name, std::strerror(error));
            return ExitFailed;
        }
    }

    bool allSolved = true;
    InputLines lines(source.input(), LongestLine);
    InputLines::Line line;
    // Counts every line read, blank and comment lines included, so reported numbers match the
    // file's own lines.
    long long number = 0;
    const auto lineError = [&](const std::string& problem) {
        reportFileError(err, "solve", name, "line " + std::to_string(number) + ": " + problem);
        allSolved = false;
    };
    try {
        // Stops reading as soon as output fails.
        while (out && lines.next(line)) {
            ++number;
            if (line.blank || line.head.front() == '#')
                continue;
            // An overlong line is reported by its full length: a line of 90 characters gives
            // "expected 81 cells, found 90".
            if (line.length > LongestLine) {
                lineError("expected 81 cells, found " + std::to_string(line.length));
                continue;
            }
            std::string problem;
            std::optional<MemoryBoard> board = MemoryBoard::fromLine(line.head, &problem);
            if (!board) {
                lineError(problem);
                continue;
            }
            bool solveSucceeded = false;
            // Every outcome but Solved marks the run as failed, yet still prints a line, so output
            // keeps one line per puzzle.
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
                // Prints an empty line when the board left no message.
                out << (board->messages.empty() ? std::string() : board->messages.back().text)
                    << '\n';
                allSolved = false;
                break;
            }
        }
    } catch (const std::system_error& e) {
        // Output already written stays; the run ends here without reading further lines.
        reportFileError(err, "solve", name, std::strerror(e.code().value()));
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
